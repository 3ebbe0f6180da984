#include "journal/journal_loader.h"

#include "data/ado_query.h"
#include "data/database_error.h"
#include "journal/journal_format.h"
#include "journal/journal_statement.h"

#include <QSqlQuery>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace JournalLoader {

namespace {

// NULL reads as the empty text, as everywhere in the program.
QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

qint32 contractId(const QVariant &value)
{
    const qint64 id = value.toLongLong();
    // Cut to the program's width, such an ID would name another contract.
    if (id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
        throw DatabaseError(u"Журнал не загружен: код контракта %1 больше, чем допускает программа (%2)."_s
                                .arg(id)
                                .arg(std::numeric_limits<qint32>::max()));
    return qint32(id);
}

} // namespace

JournalRows load(AdoConnection &connection, const JournalStatement &statement)
{
    JournalRows rows;
    AdoQuery query(connection);
    // A journal statement returns each contract once at most, so room for
    // every contract is enough and saves growing (and copying) a large
    // journal several times over. Memory a narrower load does not fill is
    // never touched.
    query.add(JournalSql::totalCount());
    query.open();
    rows.reserve(std::size_t(std::max(0, query.fieldByName(u"cnt"_s).asInteger())));
    query.close();

    statement.applyTo(query);
    NamePool &firms = rows.firms();
    NamePool &documents = rows.documents();
    NamePool &clients = rows.clients();
    query.forEachRow([&](const QSqlQuery &row) {
        JournalRecord r;
        r.id = contractId(row.value(0));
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
