/*
 * Keeps the БИК directory in the table Банки over an ADO connection. count and find treat a
 * missing connection or table as an empty directory. replaceAll swaps the whole table inside one
 * write transaction: it snapshots the old rows, deletes them all, writes the new entries one by
 * one while reporting progress, and then compares what it wrote with the snapshot to count
 * additions, changes, closures and drops. entryFromRow is the one mapping from a row to a
 * BankEntry that both reading paths use.
 */
#include "banks/bank_store.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_builder.h"

#include <QHash>

namespace {

const QString kTable = QStringLiteral("Банки");

BankEntry entryFromRow(const AdoQuery &query)
{
    BankEntry entry;
    entry.bik = query.fieldByName(QStringLiteral("БИК")).asString();
    entry.name = query.fieldByName(QStringLiteral("Наименование")).asString();
    entry.settlementType = query.fieldByName(QStringLiteral("ТипПункта")).asString();
    entry.settlement = query.fieldByName(QStringLiteral("Пункт")).asString();
    entry.corAccount = query.fieldByName(QStringLiteral("КС")).asString();
    entry.closed = query.fieldByName(QStringLiteral("Закрыт")).asBoolean();
    return entry;
}

} // namespace

BankStore::BankStore(AdoConnection &connection)
    : m_connection(connection)
{
}

bool BankStore::hasDirectory() const
{
    return count() > 0;
}

int BankStore::count() const
{
    // Checking for the table first lets a database made before the directory existed report zero
    // without querying a table it lacks.
    if (!m_connection.isConnected() || !DatabaseBuilder::hasTable(m_connection, kTable))
        return 0;
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT COUNT(*) AS Число FROM Банки"));
    query.open();
    return query.fieldByName(QStringLiteral("Число")).asInteger();
}

std::optional<BankEntry> BankStore::find(const QString &bik) const
{
    if (bik.isEmpty() || !m_connection.isConnected() || !DatabaseBuilder::hasTable(m_connection, kTable))
        return std::nullopt;
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT * FROM Банки WHERE БИК=:БИК ORDER BY БИК"));
    query.paramByName(QStringLiteral("БИК")).setValue(bik);
    query.open();
    if (query.eof())
        return std::nullopt;
    return entryFromRow(query);
}

std::optional<BankStore::Counts> BankStore::replaceAll(const QList<BankEntry> &entries, const Progress &progress)
{
    // Nothing below is kept unless commit at the end is reached; the early return on a stop and
    // any thrown database error both skip it.
    TransactionGuard transaction(m_connection, TransactionGuard::Write);
    DatabaseBuilder::createTableIfMissing(m_connection, kTable);

    // The old rows are read into memory, keyed by БИК, before the wipe, so the counts can be taken
    // against them afterwards.
    QHash<QString, BankEntry> previous;
    {
        AdoQuery query(m_connection);
        query.setText(QStringLiteral("SELECT * FROM Банки ORDER BY БИК"));
        query.open();
        for (; !query.eof(); query.next()) {
            BankEntry entry = entryFromRow(query);
            previous.insert(entry.bik, std::move(entry));
        }
    }
    AdoQuery wipe(m_connection);
    wipe.setText(QStringLiteral("DELETE FROM Банки"));
    wipe.execSql();

    Counts counts;
    QHash<QString, BankEntry> stored;
    const int total = int(entries.size());
    for (const BankEntry &entry : entries) {
        ++counts.read;
        // A БИК listed twice: the later entry stands.
        const bool again = stored.contains(entry.bik);
        AdoQuery query(m_connection);
        // A repeated БИК updates the row this loop already inserted, so the table keeps one row
        // per БИК, holding the later values.
        if (again) {
            query.add(QStringLiteral("UPDATE Банки SET Наименование=:Наименование, ТипПункта=:ТипПункта, "
                                     "Пункт=:Пункт, КС=:КС, Закрыт=:Закрыт"));
            query.add(QStringLiteral("WHERE БИК=:БИК"));
        } else {
            query.add(QStringLiteral("INSERT INTO Банки (БИК, Наименование, ТипПункта, Пункт, КС, Закрыт)"));
            query.add(QStringLiteral("VALUES (:БИК, :Наименование, :ТипПункта, :Пункт, :КС, :Закрыт)"));
        }
        query.paramByName(QStringLiteral("БИК")).setValue(entry.bik);
        query.paramByName(QStringLiteral("Наименование")).setValue(entry.name);
        query.paramByName(QStringLiteral("ТипПункта")).setValue(entry.settlementType);
        query.paramByName(QStringLiteral("Пункт")).setValue(entry.settlement);
        query.paramByName(QStringLiteral("КС")).setValue(entry.corAccount);
        query.paramByName(QStringLiteral("Закрыт")).setValue(entry.closed);
        query.execSql();
        // stored mirrors the table: after a duplicate it holds the later entry, and the counting
        // below uses that one.
        stored.insert(entry.bik, entry);
        // Progress is asked after each write; returning false leaves before commit, so nothing of
        // this import stays.
        if (progress && !progress(counts.read, total))
            return std::nullopt;
    }

    // Example: an old open entry that is now closed counts only as closed, even if its name
    // changed too; a new entry already closed counts as both added and closed.
    for (const BankEntry &entry : std::as_const(stored)) {
        const auto before = previous.constFind(entry.bik);
        if (before == previous.cend()) {
            ++counts.added;
            if (entry.closed)
                ++counts.closed;
            continue;
        }
        if (entry.closed && !before->closed) {
            ++counts.closed;
            continue;
        }
        // Reopened, or anything else different.
        if (!(entry == *before))
            ++counts.changed;
    }
    // Dropped БИК are the old ones absent from the new set; the wipe has already removed their
    // rows.
    for (auto it = previous.cbegin(); it != previous.cend(); ++it) {
        if (!stored.contains(it.key()))
            ++counts.dropped;
    }
    transaction.commit();
    return counts;
}
