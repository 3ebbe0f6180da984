#include "journal/journal_loader.h"

#include "data/ado_query.h"
#include "journal/journal_format.h"
#include "journal/journal_statement.h"

#include <QSqlQuery>

namespace JournalLoader {

namespace {

// NULL reads as the empty text, as everywhere in the program.
QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

JournalRows load(AdoQuery &query, const JournalStatement &statement)
{
    statement.applyTo(query);
    JournalRows rows;
    NamePool &firms = rows.firms();
    NamePool &documents = rows.documents();
    NamePool &clients = rows.clients();
    query.forEachRow([&](const QSqlQuery &row) {
        JournalRecord r;
        r.id = qint32(row.value(0).toLongLong());
        r.firm = firms.intern(textOf(row.value(1)));
        r.document = documents.intern(textOf(row.value(2)));
        r.client = clients.intern(textOf(row.value(3)));
        r.number = qint32(row.value(4).toLongLong());
        const QVariant day = row.value(5);
        r.day = day.isNull() ? 0 : JournalFormat::dayNumber(day.toString());
        r.amount = row.value(6).toDouble();
        rows.append(r);
    });
    return rows;
}

} // namespace JournalLoader
