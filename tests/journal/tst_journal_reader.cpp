/*
 * Checks that JournalReader shows exactly what its statement's join shows when run directly
 * through a buffered AdoQuery. Rows are compared field by field after each name index is resolved,
 * and each name list must hold just the distinct names shown. This is run for four selections,
 * each on plain data, on rows with missing references or values of the wrong kind, and on
 * far-apart or negative IDs. A second test reads in batches of three and in descending order. A
 * third stores dates in many text forms and requires the reader's day to equal what
 * StoredDate::day or the server makes of them.
 */
#include "data/ado_query.h"
#include "data/database_error.h"
#include "data/stored_date.h"
#include "journal/filter_criteria.h"
#include "journal/journal_reader.h"
#include "journal/journal_statement.h"
#include "support/test_database.h"

#include <QTest>

#include <limits>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// A contract as the journal shows it, every column as a value.
struct Shown
{
    // id, number and amount are taken as the query gives them; day is a Julian day number, with 0
    // standing for a null or unreadable date on both sides.
    qint64 id = 0;
    QString firm, document, client;
    qint32 number = 0;
    qint32 day = 0;
    double amount = 0;

    // Amounts are compared with exact double equality, so the reader must arrive at the very value
    // the query's asFloat gives.
    bool operator==(const Shown &o) const
    {
        return id == o.id && firm == o.firm && document == o.document && client == o.client
               && number == o.number && day == o.day && amount == o.amount;
    }
};

// QCOMPARE prints a mismatching Shown through this overload, which it finds by argument-dependent
// lookup in the same namespace; QTest frees the qstrdup copy.
char *toString(const Shown &s)
{
    return qstrdup(qPrintable(u"%1|%2|%3|%4|%5|%6|%7"_s.arg(s.id).arg(s.firm, s.document, s.client)
                                  .arg(s.number).arg(s.day).arg(s.amount)));
}

// Each record holds its firm, document and client as indexes into the rows' own name lists; at()
// resolves them, so an index outside its list fails here.
QList<Shown> shownBy(const JournalRows &rows)
{
    QList<Shown> out;
    for (int i = 0; i < rows.size(); ++i) {
        const JournalRecord &r = rows.at(i);
        // For example, r.firm == 1 takes the second entry of rows.firms().
        out.append({r.id, rows.firms().at(r.firm), rows.documents().at(r.document), rows.clients().at(r.client),
                    r.number, r.day, r.amount});
    }
    return out;
}

// What the statement gives run as written, the join included, through
// the buffered query: what the journal must show.
QList<Shown> shownByTheJoin(AdoConnection &connection, const JournalStatement &statement)
{
    AdoQuery query(connection);
    statement.applyTo(query);
    QList<Shown> out;
    query.open();
    // Columns are read by position through fieldNames, not by name, so the statement must yield
    // id, firm, document, client, number, date and amount in that order.
    const QStringList columns = query.fieldNames();
    for (; !query.eof(); query.next()) {
        const auto value = [&query, &columns](int column) { return query.fieldByName(columns.at(column)); };
        const AdoField day = value(5);
        // A null date gives an invalid QDate, as does text StoredDate::day cannot read; both end
        // up as day 0 below.
        const QDate date = day.isNull() ? QDate() : StoredDate::day(day.asString());
        // The number is read as a 64-bit integer and narrowed to qint32, as the reader's field is.
        out.append({value(0).asLargeInt(), value(1).asString(), value(2).asString(), value(3).asString(),
                    qint32(value(4).asLargeInt()), date.isValid() ? qint32(date.toJulianDay()) : 0,
                    value(6).asFloat()});
    }
    return out;
}

// Counts the distinct strings of the one member chosen by pointer, e.g. &Shown::client. Comparison
// is exact, so "Альфа" and "альфа" count twice, while a null and an empty QString count once.
int distinct(const QList<Shown> &rows, QString Shown::*column)
{
    std::set<QString> names;
    for (const Shown &row : rows)
        names.insert(row.*column);
    return int(names.size());
}

// Stored in the test data as int, since the data column is declared as int.
enum Selection { Everything, OneFirm, OneCategory, SomeDays };

// Builds the statement from base for the selection. OneFirm adds its condition to base;
// OneCategory and SomeDays replace base with JournalFilter's statement for the criteria.
JournalStatement statementFor(Selection selection)
{
    JournalStatement st = JournalSql::base();
    FilterCriteria c;
    switch (selection) {
    case Everything:
        break;
    case OneFirm:
        JournalSql::addFirm(st, u"альфа"_s);
        break;
    case OneCategory:
        c.byGroup = true;
        c.group = u"Розница"_s;
        st = JournalFilter::statement(c);
        break;
    case SomeDays:
        c.byDate = true;
        // Contract n is dated 1 March plus n−1 days, so this range takes contracts 2 to 6.
        c.dateFrom = QDate(2024, 3, 2);
        c.dateTo = QDate(2024, 3, 6);
        st = JournalFilter::statement(c);
        break;
    }
    // Every selection gets the order, since shownBy and the join are compared as ordered lists.
    JournalSql::addOrder(st);
    return st;
}

// Two firms, two templates, clients in two categories (two of them of one
// name, one without contracts), eight contracts on eight days.
struct Fixture
{
    TestDatabase db;

    Fixture()
    {
        // The fixture's contract i (0 to 7) has number i+1, the firm Альфа for even i, the client
        // clients[i % 4], the template Договор for i < 4 and Акт after that, the date 1+i March at
        // 9+i:30, and the amount 100.5·i. For example, i = 5 gives number 6 for Бета and
        // ромашка-плюс under Акт, on 6 March at 14:30, for 502.5.
        const int wholesale = db.addGroup(u"Оптовые"_s);
        const int retail = db.addGroup(u"Розница"_s);
        // The first and third clients share one name in different groups, so the clients list must
        // keep that name once.
        const int clients[] = {db.addClient(u"ООО Ромашка"_s, wholesale), db.addClient(u"ромашка-плюс"_s, retail),
                               db.addClient(u"ООО Ромашка"_s, retail), db.addClient(u"Лютик"_s, wholesale)};
        // This client is never given a contract, so its name must not reach any name list.
        db.addClient(u"Без контрактов"_s, retail);
        const int firms[] = {db.addFirm(u"Альфа"_s), db.addFirm(u"Бета"_s)};
        const int templates[] = {db.addTemplate(u"Договор"_s), db.addTemplate(u"Акт"_s)};
        for (int i = 0; i < 8; ++i)
            db.addContract(firms[i % 2], clients[i % 4], templates[i / 4], i + 1,
                           QDateTime(QDate(2024, 3, 1 + i), QTime(9 + i, 30)), 100.5 * i, 1);
    }

    // Executes the statements in order on one query, so a later one sees what an earlier one
    // changed.
    void run(const QStringList &statements)
    {
        AdoQuery query(db.connection());
        for (const QString &sql : statements) {
            // The text is cleared before each add so execSql runs only the current statement.
            query.clear();
            query.add(sql);
            query.execSql();
        }
    }
};

} // namespace

class TestJournalReader : public QObject
{
    Q_OBJECT

private slots:
    void showsWhatTheJoinShows_data();
    void showsWhatTheJoinShows();
    void readsInBatchesAndBackwards();
    void readsDatesAsTheStoredDateReader_data();
    void readsDatesAsTheStoredDateReader();
};

// Four selections times three change sets make twelve rows, tagged like "sparse IDs, one firm".
void TestJournalReader::showsWhatTheJoinShows_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("selection");

    // Contracts are picked by НомерДок, the fixture's i+1. Contract 7 is renumbered to '77' before
    // contract 1 is changed, so each statement touches only its own row.
    const QStringList odd = {
        // The contract points at no client, no firm, no template.
        u"DELETE FROM Клиенты WHERE Организация='Лютик'"_s,
        u"UPDATE Контракты SET Фирма_ID=NULL WHERE НомерДок=2"_s,
        u"UPDATE Контракты SET Шаблон_ID='x' WHERE НомерДок=3"_s,
        u"UPDATE Контракты SET Клиент_ID=Клиент_ID+0.5 WHERE НомерДок=5"_s,
        // Values of another kind than the column's.
        u"UPDATE Контракты SET Фирма_ID=CAST(Фирма_ID AS REAL) WHERE НомерДок=6"_s,
        u"UPDATE Контракты SET НомерДок='77', СуммаДок='12.5', ДатаДок=NULL WHERE НомерДок=7"_s,
        u"UPDATE Контракты SET НомерДок=3.7, СуммаДок=NULL, ДатаДок='07.03.2024' WHERE НомерДок=1"_s,
        u"UPDATE Шаблоны SET Шаблон=42 WHERE Шаблон='Акт'"_s,
        u"UPDATE Клиенты SET Организация=NULL WHERE Организация='ромашка-плюс'"_s,
    };
    // Each pair re-points the contracts first, while the subquery still finds the old ID, and
    // changes the row's own ID after that; in the other order the subquery would find nothing.
    const QStringList sparse = {
        // IDs far apart, and below zero.
        u"UPDATE Контракты SET Клиент_ID=90000000 WHERE Клиент_ID=(SELECT ID FROM Клиенты WHERE Организация='Лютик')"_s,
        u"UPDATE Клиенты SET ID=90000000 WHERE Организация='Лютик'"_s,
        u"UPDATE Контракты SET Фирма_ID=-5 WHERE Фирма_ID=(SELECT ID FROM Фирмы WHERE Firm='Бета')"_s,
        u"UPDATE Фирмы SET ID=-5 WHERE Firm='Бета'"_s,
    };
    const std::pair<const char *, Selection> selections[] = {
        {"everything", Everything}, {"one firm", OneFirm}, {"one category", OneCategory}, {"some days", SomeDays}};
    for (const auto &[name, selection] : selections) {
        QTest::addRow("plain, %s", name) << QStringList{} << int(selection);
        QTest::addRow("missing rows and odd values, %s", name) << odd << int(selection);
        QTest::addRow("sparse IDs, %s", name) << sparse << int(selection);
    }
}

void TestJournalReader::showsWhatTheJoinShows()
{
    QFETCH(QStringList, changes);
    QFETCH(int, selection);
    // Each data row builds its own database, so one row's changes never reach another.
    Fixture fixture;
    // A server's typed columns hold no text in an ID or a fraction in a
    // number: the file alone can be given such values.
    if (fixture.db.isServer() && QByteArray(QTest::currentDataTag()).startsWith("missing rows and odd values"))
        QSKIP("a server column holds only values of its own type");
    fixture.run(changes);
    const JournalStatement statement = statementFor(Selection(selection));

    // Taken after the changes on the same connection, so both sides read the same data.
    const QList<Shown> expected = shownByTheJoin(fixture.db.connection(), statement);
    // Without this, an empty join and an empty journal would compare equal and pass.
    QVERIFY(!expected.isEmpty());
    JournalReader reader(fixture.db.connection(), statement);
    reader.readAll();
    // takeRows moves the rows out; the name lists travel with them.
    const JournalRows rows = reader.takeRows();
    QCOMPARE(shownBy(rows), expected);
    // Each name the journal shows is kept once, and none it does not show.
    QCOMPARE(rows.firms().size(), distinct(expected, &Shown::firm));
    QCOMPARE(rows.documents().size(), distinct(expected, &Shown::document));
    QCOMPARE(rows.clients().size(), distinct(expected, &Shown::client));
}

void TestJournalReader::readsInBatchesAndBackwards()
{
    Fixture fixture;
    // The whole forward read is the reference that the batched and backward reads are compared
    // with.
    JournalStatement forwards = JournalSql::base();
    JournalSql::addOrder(forwards);
    JournalReader whole(fixture.db.connection(), forwards);
    whole.readAll();
    const QList<Shown> all = shownBy(whole.rows());
    QCOMPARE(all.size(), 8);

    JournalReader batches(fixture.db.connection(), forwards);
    // read appends to rows() and returns true while rows remain after the batch: 8 rows in batches
    // of 3 give true, true, then false on the last 2.
    QVERIFY(batches.read(3));
    QCOMPARE(batches.rows().size(), 3);
    QVERIFY(batches.read(3));
    // Rows accumulate over reads: after two batches rows() holds the first six in order.
    QCOMPARE(shownBy(batches.rows()), all.mid(0, 6));
    // The last two rows, then nothing more.
    QVERIFY(!batches.read(3));
    QVERIFY(batches.atEnd());
    QVERIFY(!batches.read(3));
    QCOMPARE(shownBy(batches.rows()), all);

    JournalStatement backwards = JournalSql::base();
    JournalSql::addOrder(backwards, Qt::DescendingOrder);
    JournalReader newest(fixture.db.connection(), backwards);
    QVERIFY(newest.read(2));
    // The first row read backwards is the newest, the last row of the forward read.
    QCOMPARE(newest.rows().at(0).id, all.last().id);
    newest.readAll();
    JournalRows rows = newest.takeRows();
    // takeRows leaves the reader with no rows.
    QVERIFY(newest.rows().isEmpty());
    rows.reverse();
    QCOMPARE(shownBy(rows), all);
}

void TestJournalReader::readsDatesAsTheStoredDateReader_data()
{
    QTest::addColumn<QString>("stored");
    // The tag is the stored text itself; the forms include out-of-range parts, other separators,
    // padding, a zone or fraction, dotted days, a non-ASCII digit, blanks and text that is no
    // date.
    for (const char *stored : {"2024-03-10 07:05:09", "2024-03-10", "2024-03-10T23:59:59", "0001-01-01 00:00:00",
                               "9999-12-31 23:59:59", "2024-02-29 12:00:00", "2023-02-29 12:00:00",
                               "2024-13-01", "2024-03-10 24:00:00", "2024-03-10 23:60:00", "2024-03-10 23:59:60",
                               "0000-03-10", "2024-03-10 7:05:09", "2024-03-10 07:05", "2024-03-10 07:05:09.250",
                               "2024-03-10T07:05:09Z", "2024-03-10x07:05:09", " 2024-03-10 07:05:09 ",
                               "2024-03-10 07:05:09+03:00", "10.03.2024", "1.3.24 7:05", "10.03.2024 07:05:09",
                               "2024-0３-10", "", "  ", "вчера"})
        QTest::newRow(stored) << QString::fromUtf8(stored);
}

void TestJournalReader::readsDatesAsTheStoredDateReader()
{
    // The journal reads the bytes the engine holds; the result must be the
    // one reader's, whatever the form.
    QFETCH(QString, stored);
    // A fresh database with one contract, so the journal holds exactly one row.
    TestDatabase db;
    const int firm = db.addFirm(u"Альфа"_s);
    const int contract = db.addContract(firm, db.addClient(u"Лютик"_s), db.addTemplate(u"Акт"_s), 1,
                                        QDateTime::currentDateTime(), 1);
    AdoQuery update(db.connection());
    update.add(u"UPDATE Контракты SET ДатаДок=:When WHERE ID=:ID"_s);
    // Bound as a QString, so the file engine keeps the text exactly as given.
    update.paramByName(u"When"_s).setValue(stored);
    update.paramByName(u"ID"_s).setValue(contract);
    if (db.isServer()) {
        // A server keeps a date-time, not the text: it refuses what is no
        // date, and the journal shows the day it keeps.
        try {
            update.execSql();
        } catch (const DatabaseError &) {
            QSKIP("the server takes no such date-time");
        }
        AdoQuery kept(db.connection());
        kept.setText(u"SELECT ДатаДок FROM Контракты WHERE ID=:ID"_s);
        kept.paramByName(u"ID"_s).setValue(contract);
        kept.open();
        // The expected day is the one the server column kept, read back as a date-time.
        const QDate day = kept.fieldByName(u"ДатаДок"_s).asDateTime().date();
        JournalReader reader(db.connection(), JournalSql::base());
        reader.readAll();
        QCOMPARE(reader.rows().size(), 1);
        QCOMPARE(reader.rows().at(0).day, day.isValid() ? qint32(day.toJulianDay()) : 0);
        return;
    }
    update.execSql();

    JournalReader reader(db.connection(), JournalSql::base());
    reader.readAll();
    QCOMPARE(reader.rows().size(), 1);
    // The reference is StoredDate::day on the same text; when it gives an invalid date, the reader
    // must show 0.
    const QDate expected = StoredDate::day(stored);
    QCOMPARE(reader.rows().at(0).day, expected.isValid() ? qint32(expected.toJulianDay()) : 0);
}

QTEST_GUILESS_MAIN(TestJournalReader)
#include "tst_journal_reader.moc"
