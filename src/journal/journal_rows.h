#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Distinct texts of one journal column. A million contracts name a few
// thousand clients and a few dozen templates and firms, so each row keeps
// only the position of its text here.
class NamePool
{
public:
    int intern(const QString &text);
    const QString &at(int index) const { return m_names.at(index); }
    int size() const { return int(m_names.size()); }
    const QStringList &names() const { return m_names; }

    // Position of every name in the order the database sorts text
    // (case-blind, Cyrillic too); equal names share a rank.
    std::vector<int> ranks() const;

private:
    void grow();

    QStringList m_names;
    // Open addressing over m_names positions (-1: free). A plain table with
    // a byte compare beats a general hash on a million short names.
    std::vector<int> m_slots;
    std::vector<quint32> m_hashes;
    int m_last = -1;   // rows in ID order often repeat the previous name
};

// One contract as the journal shows it, without any text of its own.
struct JournalRecord
{
    qint32 id = 0;
    qint32 client = 0;     // NamePool positions
    qint32 document = 0;
    qint32 firm = 0;
    qint32 number = 0;
    qint32 day = 0;        // Julian day of ДатаДок, 0 when none
    double amount = 0.0;
};

// The rows of one journal load in the order the statement returned them.
class JournalRows
{
public:
    void reserve(std::size_t count) { m_records.reserve(count); }
    void append(const JournalRecord &record) { m_records.push_back(record); }
    void removeAt(int index);
    // Turns the rows round (a load read newest first).
    void reverse();
    void clear();

    int size() const { return int(m_records.size()); }
    bool isEmpty() const { return m_records.empty(); }
    const JournalRecord &at(int index) const { return m_records[std::size_t(index)]; }

    NamePool &clients() { return m_clients; }
    NamePool &documents() { return m_documents; }
    NamePool &firms() { return m_firms; }
    const NamePool &clients() const { return m_clients; }
    const NamePool &documents() const { return m_documents; }
    const NamePool &firms() const { return m_firms; }

private:
    std::vector<JournalRecord> m_records;
    NamePool m_clients;
    NamePool m_documents;
    NamePool m_firms;
};
