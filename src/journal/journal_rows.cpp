#include "journal/journal_rows.h"

#include <algorithm>
#include <numeric>

int NamePool::intern(const QString &text)
{
    if (m_last >= 0 && m_names.at(m_last) == text)
        return m_last;
    const auto found = m_index.constFind(text);
    if (found != m_index.constEnd())
        return m_last = found.value();
    const int index = int(m_names.size());
    m_names.append(text);
    m_index.insert(text, index);
    return m_last = index;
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

void JournalRows::clear()
{
    // Give the memory back: the next load may be much smaller.
    std::vector<JournalRecord>().swap(m_records);
    m_clients = NamePool();
    m_documents = NamePool();
    m_firms = NamePool();
}
