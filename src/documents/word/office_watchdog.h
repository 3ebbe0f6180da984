#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

// Bounds the waits on the office: while a call is armed, a thread of its own
// watches the clock and, once the limit has passed, runs the expiry action
// (which kills the office, so the blocked call returns with an error).
class OfficeWatchdog
{
public:
    explicit OfficeWatchdog(std::function<void()> onExpiry);
    ~OfficeWatchdog();
    OfficeWatchdog(const OfficeWatchdog &) = delete;
    OfficeWatchdog &operator=(const OfficeWatchdog &) = delete;

    // Starts watching one call; the token goes to disarm().
    quint64 arm(std::chrono::milliseconds limit);
    // True when the limit of this call ran out and the expiry action ran.
    bool expired(quint64 token);
    // Ends watching; returns what expired() would.
    bool disarm(quint64 token);

private:
    using Clock = std::chrono::steady_clock;
    void run();

    const std::function<void()> m_onExpiry;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<quint64, Clock::time_point> m_armed;
    std::set<quint64> m_expired;
    quint64 m_nextToken = 1;
    bool m_stopping = false;
    std::thread m_thread; // started with the first arm()
};
