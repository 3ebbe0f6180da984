#include "journal/journal_loader.h"

#include "data/ado_query.h"
#include "journal/journal_format.h"
#include "journal/journal_statement.h"

#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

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
    JournalRows rows;
    // No more rows than the largest ID: reserving that much up front saves
    // growing (and copying) a large journal several times over. Memory the
    // load does not fill is never touched, so a short result costs nothing.
    query.clear();
    query.add(u"SELECT max(ID) AS top FROM Контракты"_s);
    query.open();
    rows.reserve(std::size_t(std::max(0, query.fieldByName(u"top"_s).asInteger())));
    query.close();

    statement.applyTo(query);
    NamePool &firms = rows.firms();
    NamePool &documents = rows.documents();
    NamePool &clients = rows.clients();
    // Contracts in creation order come in runs of the same day.
    QString lastDayText;
    qint32 lastDay = 0;
    query.forEachRow([&](const QSqlQuery &row) {
        JournalRecord r;
        r.id = qint32(row.value(0).toLongLong());
        r.firm = firms.intern(textOf(row.value(1)));
        r.document = documents.intern(textOf(row.value(2)));
        r.client = clients.intern(textOf(row.value(3)));
        r.number = qint32(row.value(4).toLongLong());
        const QVariant day = row.value(5);
        if (day.isNull()) {
            r.day = 0;
        } else {
            const QString text = day.toString();
            if (text.size() < 10 || QStringView(text).left(10) != QStringView(lastDayText)) {
                lastDay = JournalFormat::dayNumber(text);
                lastDayText = text.left(10);
            }
            r.day = lastDay;
        }
        r.amount = row.value(6).toDouble();
        rows.append(r);
    });
    return rows;
}

} // namespace JournalLoader
