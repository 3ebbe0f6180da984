#include "documents/word/office_watchdog.h"

#include <algorithm>

OfficeWatchdog::OfficeWatchdog(std::function<void()> onExpiry)
    : m_onExpiry(std::move(onExpiry))
{
}

OfficeWatchdog::~OfficeWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

quint64 OfficeWatchdog::arm(std::chrono::milliseconds limit)
{
    const std::lock_guard lock(m_mutex);
    const quint64 token = m_nextToken++;
    m_armed.emplace(token, Clock::now() + std::max(limit, std::chrono::milliseconds(1)));
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_wake.notify_all();
    return token;
}

bool OfficeWatchdog::expired(quint64 token)
{
    const std::lock_guard lock(m_mutex);
    return m_expired.count(token) > 0;
}

bool OfficeWatchdog::disarm(quint64 token)
{
    const std::lock_guard lock(m_mutex);
    m_armed.erase(token);
    return m_expired.erase(token) > 0;
}

void OfficeWatchdog::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_armed.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const auto earliest = std::min_element(m_armed.cbegin(), m_armed.cend(),
                                               [](const auto &a, const auto &b) { return a.second < b.second; });
        if (Clock::now() < earliest->second) {
            m_wake.wait_until(lock, earliest->second);
            continue;
        }
        // One office serves every armed call: stopping it ends them all.
        for (const auto &armed : m_armed)
            m_expired.insert(armed.first);
        m_armed.clear();
        lock.unlock();
        m_onExpiry();
        lock.lock();
    }
}
