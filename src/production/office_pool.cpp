/*
 * Holds a fixed number of OfficeProcess objects, each owned through a unique_ptr and made headless
 * with the pool's timeouts. replace swaps one for a fresh, unstarted office, and residentMemoryMb
 * reads a process's memory from /proc.
 */
#include "production/office_pool.h"

#include "documents/word/office_process.h"

#include <QFile>
#include <QThread>

#include <algorithm>

OfficePool::OfficePool(int size)
{
    // A size of 0 or below still gives one office.
    const int count = std::max(1, size);
    m_offices.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        m_offices.push_back(make());
}

OfficePool::~OfficePool() = default;

int OfficePool::defaultSize(int cap)
{
    const int cores = std::max(1, QThread::idealThreadCount());
    // With 8 cores and cap 4, 4; with cap 0, 8.
    return cap > 0 ? std::min(cores, cap) : cores;
}

OfficeProcess &OfficePool::office(int index)
{
    // at throws on an index outside the pool.
    return *m_offices.at(std::size_t(index));
}

void OfficePool::replace(int index)
{
    // The old office is ended (destroyed) before its successor starts.
    m_offices.at(std::size_t(index)).reset();
    // make applies the stored timeouts, so a replacement keeps the pool's settings.
    m_offices.at(std::size_t(index)) = make();
}

void OfficePool::warmUp()
{
    for (const auto &office : m_offices)
        office->startInBackground();
}

void OfficePool::setStartTimeoutMs(int ms)
{
    // Stored for offices made later and applied to those there now.
    m_startTimeoutMs = ms;
    for (const auto &office : m_offices)
        office->setStartTimeout(std::chrono::milliseconds(ms));
}

void OfficePool::setCallTimeoutMs(int ms)
{
    m_callTimeoutMs = ms;
    for (const auto &office : m_offices)
        office->setCallTimeout(std::chrono::milliseconds(ms));
}

qint64 OfficePool::residentMb(int index)
{
    return residentMemoryMb(office(index).processId());
}

std::unique_ptr<OfficeProcess> OfficePool::make() const
{
    auto office = std::make_unique<OfficeProcess>();
    office->setHeadless(true);
    // 0 leaves the office's own default.
    if (m_startTimeoutMs > 0)
        office->setStartTimeout(std::chrono::milliseconds(m_startTimeoutMs));
    if (m_callTimeoutMs > 0)
        office->setCallTimeout(std::chrono::milliseconds(m_callTimeoutMs));
    return office;
}

qint64 residentMemoryMb(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line "VmRSS:   204800 kB" gives 204800 / 1024 = 200 MB; integer division rounds down, and
    // a missing line or file gives 0.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            const QByteArray kb = line.mid(6).trimmed().split(' ').value(0);
            return kb.toLongLong() / 1024;
        }
    }
    return 0;
}
