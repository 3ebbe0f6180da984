#include "journal/journal_rows.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

quint32 hashOf(const QString &text)
{
    // FNV-1a over the UTF-16 units.
    quint32 h = 2166136261u;
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

bool sameText(const QString &a, const QString &b)
{
    return a.size() == b.size()
           && std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) == 0;
}

} // namespace

int NamePool::intern(const QString &text)
{
    if (m_last >= 0 && sameText(m_names.at(m_last), text))
        return m_last;
    if ((m_names.size() + 1) * 2 > qsizetype(m_slots.size()))
        grow();
    const quint32 hash = hashOf(text);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = hash & mask;
    while (m_slots[slot] >= 0) {
        const int index = m_slots[slot];
        if (m_hashes[std::size_t(index)] == hash && sameText(m_names.at(index), text))
            return m_last = index;
        slot = (slot + 1) & mask;
    }
    const int index = int(m_names.size());
    m_names.append(text);
    m_hashes.push_back(hash);
    m_slots[slot] = index;
    return m_last = index;
}

void NamePool::grow()
{
    const std::size_t size = std::max<std::size_t>(64, m_slots.size() * 2);
    m_slots.assign(size, -1);
    const std::size_t mask = size - 1;
    for (int index = 0; index < m_names.size(); ++index) {
        std::size_t slot = m_hashes[std::size_t(index)] & mask;
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = index;
    }
}

std::vector<int> NamePool::ranks() const
{
    // Fold once per name rather than once per comparison.
    QStringList folded;
    folded.reserve(m_names.size());
    for (const QString &name : m_names)
        folded.append(name.toCaseFolded());
    std::vector<int> order(std::size_t(m_names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&folded](int a, int b) {
        return folded.at(a) < folded.at(b);
    });
    std::vector<int> rank(order.size());
    int current = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || folded.at(order[i]) != folded.at(order[i - 1]))
            ++current;
        rank[std::size_t(order[i])] = current;
    }
    return rank;
}

void JournalRows::removeAt(int index)
{
    m_records.erase(m_records.begin() + index);
}

void JournalRows::reverse()
{
    std::reverse(m_records.begin(), m_records.end());
}

void JournalRows::clear()
{
    // Give the memory back: the next load may be much smaller.
    std::vector<JournalRecord>().swap(m_records);
    m_clients = NamePool();
    m_documents = NamePool();
    m_firms = NamePool();
}
