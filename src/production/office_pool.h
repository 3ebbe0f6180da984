#pragma once

#include <QtGlobal>

#include <memory>
#include <mutex>
#include <vector>

class OfficeProcess;

// Warm offices for producing many documents at once: each with its own
// profile and pipe (every OfficeProcess has its own), each driven by one
// worker at a time. An office that crashed, was killed or grew past the
// memory bound is replaced by a fresh one. Every office ends with the pool;
// the pool's offices never show anything, so they run headless.
class OfficePool
{
public:
    // size: how many offices (at least 1).
    explicit OfficePool(int size);
    ~OfficePool();
    OfficePool(const OfficePool &) = delete;
    OfficePool &operator=(const OfficePool &) = delete;

    // As many as the machine has cores, no more than cap (cap 0: no cap).
    static int defaultSize(int cap = 0);

    int size() const { return int(m_offices.size()); }
    OfficeProcess &office(int index);
    // Ends the office and puts a new one (not started) in its place.
    void replace(int index);
    // Launches every office without waiting, so the first documents find
    // them warm.
    void warmUp();

    // An office past this many MB of resident memory is replaced between
    // documents (default 1024; 0: never).
    void setMemoryLimitMb(qint64 limit) { m_memoryLimitMb = limit; }
    qint64 memoryLimitMb() const { return m_memoryLimitMb; }
    // The office's resident memory in MB now; 0 when it does not run.
    qint64 residentMb(int index);

    // How long one start and one call may take (tests make them short).
    void setStartTimeoutMs(int ms);
    void setCallTimeoutMs(int ms);

private:
    std::unique_ptr<OfficeProcess> make() const;

    std::vector<std::unique_ptr<OfficeProcess>> m_offices;
    qint64 m_memoryLimitMb = 1024;
    int m_startTimeoutMs = 0; // 0: the office's default
    int m_callTimeoutMs = 0;
};

// The resident memory of a process in MB, from /proc; 0 when it is gone.
qint64 residentMemoryMb(qint64 pid);
