/*
 * Checks that filter criteria become a statement with bound values that selects exactly the
 * expected contracts, and that the loader reads the rows back correctly. A Fixture fills a test
 * database with users, groups, clients, one firm, one template and six contracts, and records each
 * contract's ID under a readable name. shown() adds ordering, loads the rows and maps each ID back
 * to its name, so every test compares lists of names. Tests that only read share one fixture built
 * in initTestCase. Tests that insert or rewrite rows build their own, so the shared contracts stay
 * as the expected lists assume.
 */
#include "data/ado_query.h"
#include "data/database_error.h"
#include "journal/filter_criteria.h"
#include "journal/journal_loader.h"
#include "journal/journal_statement.h"
#include "support/test_database.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Lets QTest::addColumn and QFETCH carry FilterCriteria through QVariant in the data-driven
// criteria test.
Q_DECLARE_METATYPE(FilterCriteria)

namespace {

// The fixture's contracts, by the name the tests use for them.
struct Fixture
{
    TestDatabase db;
    // Keys must be unique, since insert replaces an earlier entry. shown() looks names up with
    // ids.key, which gives an empty QString for an ID that was never recorded.
    QHash<QString, int> ids;

    Fixture()
    {
        const int ivanov = db.addUser(u"Иванов И.И."_s, u"ivanov"_s, u"secret"_s, 2);
        const int petrov = db.addUser(u"Петров П.П."_s, u"petrov"_s, u"secret"_s, 2);
        const int wholesale = db.addGroup(u"Оптовые"_s);
        const int retail = db.addGroup(u"Розница"_s);
        // Client names test the text match: letter case, an apostrophe, a percent sign, and an
        // underscore beside "Лютик11", which an unescaped underscore wildcard in "к_1" would also
        // match.
        const int romashka = db.addClient(u"ООО Ромашка"_s, wholesale);
        const int romashkaPlus = db.addClient(u"ромашка-плюс"_s, retail);
        const int dartagnan = db.addClient(u"Д'Артаньян и Ко"_s, retail);
        const int percent = db.addClient(u"100% Скидки"_s, wholesale);
        const int underscore = db.addClient(u"Лютик_1"_s, 0);
        const int lookalike = db.addClient(u"Лютик11"_s, 0);
        const int firm = db.addFirm(u"Альфа"_s);
        const int contract = db.addTemplate(u"Договор"_s);
        // Each contract's time is parsed from text with a fixed format, so the boundary seconds
        // below are exact.
        auto add = [&](const QString &name, int client, int number, const QString &when, double amount,
                       int author) {
            ids.insert(name, db.addContract(firm, client, contract, number,
                                            QDateTime::fromString(when, u"yyyy-MM-dd HH:mm:ss"_s), amount,
                                            author));
        };
        // The first four times straddle 2024-03-10: one second before it, its first second, its
        // last second and the next morning. A date filter that dropped or misread the time would
        // fail on them. Amounts include zero and a negative value, and numbers jump from 3 to 10.
        add(u"late evening before"_s, romashka, 1, u"2024-03-09 23:59:59"_s, 100.0, 1);
        add(u"midnight"_s, romashkaPlus, 2, u"2024-03-10 00:00:00"_s, 250.5, ivanov);
        add(u"last second"_s, dartagnan, 3, u"2024-03-10 23:59:59"_s, 0.0, ivanov);
        add(u"next morning"_s, percent, 10, u"2024-03-11 08:30:00"_s, 1000.0, petrov);
        add(u"underscore"_s, underscore, 11, u"2024-04-01 12:00:00"_s, -50.0, petrov);
        add(u"lookalike"_s, lookalike, 12, u"2024-04-02 12:00:00"_s, 5000.0, 1);
    }

    // Works on a copy, so the caller's statement gains no ORDER clause.
    QStringList shown(const JournalStatement &statement)
    {
        JournalStatement ordered = statement;
        JournalSql::addOrder(ordered);
        const JournalRows rows = JournalLoader::load(db.connection(), ordered);
        QStringList names;
        for (int i = 0; i < rows.size(); ++i)
            names.append(ids.key(rows.at(i).id));
        return names;
    }
};

// The six contracts in the order an ordered, unfiltered load returns them, which is their
// insertion order.
const QStringList kAll = {u"late evening before"_s, u"midnight"_s, u"last second"_s,
                          u"next morning"_s, u"underscore"_s, u"lookalike"_s};

} // namespace

class TestJournalFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void criteria_data();
    void criteria();
    void criteriaCombine();
    void dateCriterionReadsEveryStoredForm();
    void loaderTakesAnyIdTheColumnHolds_data();
    void loaderTakesAnyIdTheColumnHolds();
    void loaderRefusesIdsBeyondTheColumn();
    void containsPattern_data();
    void containsPattern();
    void statementKeepsItsValues();
    void baseQueryAndSelectors();
    void loaderReadsEveryColumn();
    void loaderReportsEngineErrors();

private:
    // Building a database takes a while; the reading tests share one.
    std::unique_ptr<Fixture> m_shared;
};

void TestJournalFilter::initTestCase()
{
    // Built once for the whole run, so tests that use m_shared must leave its rows unchanged.
    m_shared = std::make_unique<Fixture>();
}

void TestJournalFilter::cleanupTestCase()
{
    m_shared.reset();
}

void TestJournalFilter::criteria_data()
{
    QTest::addColumn<FilterCriteria>("criteria");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing ticked") << FilterCriteria{} << kAll;

    FilterCriteria c;
    c.byNumber = true;
    c.numberFrom = 2;
    c.numberTo = 10;
    // Bounds are inclusive: numbers 2, 3 and 10 match, while 1, 11 and 12 do not.
    QTest::newRow("number 2..10") << c << QStringList{u"midnight"_s, u"last second"_s, u"next morning"_s};
    c.numberTo = 0;
    // numberTo of 0 with numberFrom of 2 is an empty range, not an open upper bound.
    QTest::newRow("only the lower number bound changed") << c << QStringList{};

    c = {};
    c.byDate = true;
    // A single day covers 00:00:00 through 23:59:59 of that day and excludes 23:59:59 of the day
    // before.
    c.dateFrom = c.dateTo = QDate(2024, 3, 10);
    QTest::newRow("one day, any time of day") << c << QStringList{u"midnight"_s, u"last second"_s};
    c.dateFrom = QDate(2024, 3, 9);
    c.dateTo = QDate(2024, 3, 11);
    QTest::newRow("three days")
        << c << QStringList{u"late evening before"_s, u"midnight"_s, u"last second"_s, u"next morning"_s};
    c.dateFrom = QDate(2024, 3, 12);
    c.dateTo = QDate(2024, 3, 1);
    // Reversed bounds are not swapped; they select nothing.
    QTest::newRow("reversed days") << c << QStringList{};

    c = {};
    c.byAmount = true;
    c.amountFrom = 0;
    c.amountTo = 1000;
    // Both bounds are inclusive: 0.0 ("last second") and 1000.0 ("next morning") are in, while -50
    // and 5000 are out.
    QTest::newRow("amount 0..1000")
        << c << QStringList{u"late evening before"_s, u"midnight"_s, u"last second"_s, u"next morning"_s};
    c.amountFrom = -100;
    c.amountTo = -1;
    QTest::newRow("negative amounts") << c << QStringList{u"underscore"_s};

    c = {};
    c.byAuthor = true;
    c.author = u"Иванов И.И."_s;
    QTest::newRow("author") << c << QStringList{u"midnight"_s, u"last second"_s};
    c.author = u"иванов и.и."_s;
    // The author match ignores letter case, Cyrillic included.
    QTest::newRow("author in another letter case") << c << QStringList{u"midnight"_s, u"last second"_s};
    c.author = QString();
    // A ticked author with an empty name matches nothing, unlike empty client text, which matches
    // everything.
    QTest::newRow("author ticked, none chosen") << c << QStringList{};
    c.author = u"x' OR '1'='1"_s;
    // Spliced into the SQL text, these quotes would turn the condition true for every row. Bound
    // as a value, the text names no author.
    QTest::newRow("author with quotes") << c << QStringList{};

    c = {};
    c.byGroup = true;
    c.group = u"Розница"_s;
    // Only "ромашка-плюс" and "Д'Артаньян и Ко" are in Розница.
    QTest::newRow("category") << c << QStringList{u"midnight"_s, u"last second"_s};
    c.group = u"Нет такой"_s;
    QTest::newRow("unknown category") << c << QStringList{};

    c = {};
    c.byClient = true;
    c.clientText = u"РОМАШКА"_s;
    // A case-insensitive substring match: "РОМАШКА" finds both "ООО Ромашка" and "ромашка-плюс".
    QTest::newRow("client text in another letter case")
        << c << QStringList{u"late evening before"_s, u"midnight"_s};
    c.clientText = u"д'арт"_s;
    QTest::newRow("client text with an apostrophe") << c << QStringList{u"last second"_s};
    c.clientText = u"%"_s;
    QTest::newRow("client text percent is literal") << c << QStringList{u"next morning"_s};
    c.clientText = u"к_1"_s;
    // "Лютик_1" matches and "Лютик11" does not, so the underscore is not a wildcard.
    QTest::newRow("client text underscore is literal") << c << QStringList{u"underscore"_s};
    c.clientText = QString();
    QTest::newRow("client text empty") << c << kAll;
    c.clientText = u"\\"_s;
    // The backslash is the pattern's escape character, so it is doubled, and no client name
    // contains one.
    QTest::newRow("client text backslash") << c << QStringList{};
}

void TestJournalFilter::criteria()
{
    QFETCH(FilterCriteria, criteria);
    QFETCH(QStringList, expected);
    QCOMPARE(m_shared->shown(JournalFilter::statement(criteria)), expected);
}

void TestJournalFilter::criteriaCombine()
{
    Fixture &fixture = *m_shared;
    FilterCriteria c;
    c.byDate = true;
    c.dateFrom = QDate(2024, 3, 1);
    c.dateTo = QDate(2024, 3, 31);
    c.byClient = true;
    c.clientText = u"ромашка"_s;
    c.byAuthor = true;
    c.author = u"Иванов И.И."_s;
    // The ticked criteria are ANDed. March holds four contracts, "ромашка" keeps "late evening
    // before" and "midnight", and Иванов keeps "midnight" and "last second". Only "midnight" is in
    // all three.
    QCOMPARE(fixture.shown(JournalFilter::statement(c)), QStringList{u"midnight"_s});

    // The unticked criteria add nothing, whatever their inputs hold.
    c.byNumber = false;
    // Applied, these reversed bounds would empty the result.
    c.numberFrom = 500;
    c.numberTo = 400;
    QCOMPARE(fixture.shown(JournalFilter::statement(c)), QStringList{u"midnight"_s});
    // The base three lines, then one line each for date, client and author.
    QCOMPARE(JournalFilter::statement(c).lines().size(), 3 + 1 + 1 + 1);
}

void TestJournalFilter::dateCriterionReadsEveryStoredForm()
{
    // Builds its own fixture because it adds and rewrites contracts.
    Fixture fixture;
    AdoQuery q(fixture.db.connection());
    // Dates written by other tools or imported from files come in the
    // Russian form as well.
    const QStringList stored = {u"2024-03-10"_s, u"2024-03-10 07:00:00"_s, u"2024-03-10T08:00:00"_s,
                                u"10.03.2024"_s, u"10.03.2024 09:00"_s, u"2024-03-11"_s,
                                u"11.03.2024 10:00:00"_s, u"2024-03-09 23:59:59"_s, u"09.03.2024"_s};
    for (const QString &when : stored) {
        const int id = fixture.db.addContract(1, 1, 1, 1, QDateTime::currentDateTime(), 1);
        q.clear();
        // Overwrites the date column with the raw text, bypassing the QDateTime that addContract
        // takes.
        q.add(u"UPDATE Контракты SET ДатаДок=:When WHERE ID=:ID"_s);
        q.paramByName(u"When"_s).setValue(when);
        q.paramByName(u"ID"_s).setValue(id);
        q.execSql();
        // Keyed by the stored text, so shown() names each row by its date form.
        fixture.ids.insert(when, id);
    }
    FilterCriteria c;
    c.byDate = true;
    c.dateFrom = c.dateTo = QDate(2024, 3, 10);
    c.byClient = true;   // only the contracts made here
    c.clientText = u"ООО Ромашка"_s;
    // All five forms of 10 March match: date only, with a space or a T before the time, and
    // day-first with or without a time.
    QCOMPARE(fixture.shown(JournalFilter::statement(c)),
             (QStringList{u"2024-03-10"_s, u"2024-03-10 07:00:00"_s, u"2024-03-10T08:00:00"_s,
                          u"10.03.2024"_s, u"10.03.2024 09:00"_s}));
    c.dateTo = QDate(2024, 3, 11);
    // Widening to 11 March adds "2024-03-11" and "11.03.2024 10:00:00", giving 5 + 2 = 7.
    QCOMPARE(fixture.shown(JournalFilter::statement(c)).size(), 7);
    c.dateFrom = QDate(2024, 3, 9);
    c.dateTo = QDate(2024, 3, 9);
    // The fixture's own contract on 9 March comes first in the ordered result, ahead of the two
    // stored forms.
    QCOMPARE(fixture.shown(JournalFilter::statement(c)),
             (QStringList{u"late evening before"_s, u"2024-03-09 23:59:59"_s, u"09.03.2024"_s}));
}

void TestJournalFilter::loaderTakesAnyIdTheColumnHolds_data()
{
    QTest::addColumn<qint64>("id");
    QTest::newRow("two billion") << qint64(2000000000);
    // 2147483647 is the largest signed 32-bit value.
    QTest::newRow("largest") << qint64(2147483647);
}

void TestJournalFilter::loaderTakesAnyIdTheColumnHolds()
{
    // Memory follows the rows, not the IDs: one contract of a huge ID is
    // one row.
    QFETCH(qint64, id);
    Fixture fixture;
    AdoQuery q(fixture.db.connection());
    q.add(u"INSERT INTO Контракты (ID, Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, СуммаДок, Автор_ID)"_s);
    // The date is stored day-first; the day check below shows it is read as 5 March 2020.
    q.add(u"VALUES (:ID, 1, 1, 1, 77, '05.03.2020', 12.5, 1)"_s);
    q.paramByName(u"ID"_s).setValue(id);
    q.execSql();

    JournalStatement st = JournalSql::base();
    JournalSql::addOrder(st);
    const JournalRows rows = JournalLoader::load(fixture.db.connection(), st);
    // The six fixture contracts plus this one. Its ID is the largest, so it is last at index 6.
    QCOMPARE(rows.size(), 7);
    const JournalRecord &r = rows.at(6);
    QCOMPARE(qint64(r.id), id);
    QCOMPARE(r.number, 77);
    QCOMPARE(r.day, qint32(QDate(2020, 3, 5).toJulianDay()));
}

void TestJournalFilter::loaderRefusesIdsBeyondTheColumn()
{
    // Cut to 32 bits, such an ID would name another contract.
    Fixture fixture;
    if (fixture.db.isServer())
        QSKIP("a server's ID column refuses such an ID itself");
    AdoQuery q(fixture.db.connection());
    q.add(u"INSERT INTO Контракты (ID, Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, СуммаДок, Автор_ID)"_s);
    // 4294967297 is 2^32 + 1. Truncated to 32 bits, it becomes 1.
    q.add(u"VALUES (4294967297, 1, 1, 1, 1, '2020-03-05', 1, 1)"_s);
    q.execSql();
    QString message;
    try {
        (void)JournalLoader::load(fixture.db.connection(), JournalSql::base());
    } catch (const DatabaseError &error) {
        message = error.message();
    }
    // If load does not throw, message stays empty and this check fails.
    QVERIFY2(message.contains(u"4294967297"_s), qPrintable(message));
}

void TestJournalFilter::containsPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("plain") << u"Ромашка"_s << u"%Ромашка%"_s;
    // The text is wrapped in percent signs, and percent, underscore and backslash each get a
    // backslash before them. An apostrophe is left as it is, since the value is bound rather than
    // spliced.
    QTest::newRow("percent") << u"100%"_s << u"%100\\%%"_s;
    QTest::newRow("underscore") << u"a_b"_s << u"%a\\_b%"_s;
    QTest::newRow("escape character") << u"a\\b"_s << u"%a\\\\b%"_s;
    QTest::newRow("apostrophe") << u"Д'Арт"_s << u"%Д'Арт%"_s;
    // A null text gives "%%", which matches any value.
    QTest::newRow("empty") << QString() << u"%%"_s;
}

void TestJournalFilter::containsPattern()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QCOMPARE(JournalFilter::containsPattern(text), pattern);
}

void TestJournalFilter::statementKeepsItsValues()
{
    FilterCriteria c;
    c.byClient = true;
    c.clientText = u"Д'Арт"_s;
    c.byNumber = true;
    c.numberFrom = 3;
    c.numberTo = 7;
    const JournalStatement st = JournalFilter::statement(c);
    // No value is ever written into the text.
    QVERIFY(!st.text().contains(u"Арт"_s));
    QVERIFY(!st.text().contains(u'7'));
    QCOMPARE(st.value(u"ClientText"_s).toString(), u"%Д'Арт%"_s);
    // The number bound is a bound value too, which is why "7" is absent from the text.
    QCOMPARE(st.value(u":BeginID"_s).toInt(), 3);

    // Applying it to a query that had other text and values replaces both.
    AdoQuery query(m_shared->db.connection());
    query.add(u"SELECT 1"_s);
    // Gives the query text and a parameter that applyTo must discard.
    query.paramByName(u"Other"_s).setValue(1);
    st.applyTo(query);
    QCOMPARE(query.lines(), st.lines());
    QVERIFY(!query.parameterNames().contains(u"Other"_s));
}

void TestJournalFilter::baseQueryAndSelectors()
{
    const JournalStatement base = JournalSql::base();
    QCOMPARE(base.lines(),
             (QStringList{u"SELECT Контракты.ID, Firm, Шаблон, Организация, НомерДок, ДатаДок, СуммаДок"_s,
                          u"FROM Контракты, Фирмы, Клиенты, Шаблоны"_s,
                          u"WHERE Фирмы.ID=Фирма_ID and Клиенты.ID=Клиент_ID and Шаблоны.ID=Шаблон_ID"_s}));

    Fixture fixture;
    // A firm name with an apostrophe, selected below in lower case.
    const int beta = fixture.db.addFirm(u"O'Brien"_s);
    const int act = fixture.db.addTemplate(u"Акт"_s);
    const int other = fixture.db.addContract(beta, 1, act, 1, QDateTime(QDate(2024, 5, 1), QTime(9, 0)), 1, 1);
    fixture.ids.insert(u"other firm"_s, other);

    JournalStatement st = JournalSql::base();
    JournalSql::addFirm(st, u"o'brien"_s);
    QCOMPARE(fixture.shown(st), QStringList{u"other firm"_s});
    st = JournalSql::base();
    // Every fixture contract uses Договор, so this selects all six and not the Акт contract.
    JournalSql::addDocType(st, u"Договор"_s);
    QCOMPARE(fixture.shown(st), kAll);
    JournalSql::addFirm(st, u"O'Brien"_s);
    // Selectors are ANDed: no contract is both Договор and O'Brien.
    QCOMPARE(fixture.shown(st), QStringList{});
}

void TestJournalFilter::loaderReadsEveryColumn()
{
    Fixture &fixture = *m_shared;
    JournalStatement st = JournalSql::base();
    JournalSql::addOrder(st);
    const JournalRows rows = JournalLoader::load(fixture.db.connection(), st);
    QCOMPARE(rows.size(), 6);
    // Index 1 in the ordered load is "midnight".
    const JournalRecord &r = rows.at(1);
    QCOMPARE(r.id, fixture.ids.value(u"midnight"_s));
    // Client, document and firm are indexes into per-load name lists.
    QCOMPARE(rows.clients().at(r.client), u"ромашка-плюс"_s);
    QCOMPARE(rows.documents().at(r.document), u"Договор"_s);
    QCOMPARE(rows.firms().at(r.firm), u"Альфа"_s);
    QCOMPARE(r.number, 2);
    QCOMPARE(r.day, qint32(QDate(2024, 3, 10).toJulianDay()));
    QCOMPARE(r.amount, 250.5);
    // One firm and one template, kept once.
    QCOMPARE(rows.firms().size(), 1);
    QCOMPARE(rows.documents().size(), 1);
}

void TestJournalFilter::loaderReportsEngineErrors()
{
    JournalStatement st = JournalSql::base();
    // An unknown column makes the engine fail, and load reports that as DatabaseError.
    st.add(u"AND НетТакогоСтолбца=1"_s);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, JournalLoader::load(m_shared->db.connection(), st));
}

QTEST_MAIN(TestJournalFilter)
#include "tst_journal_filter.moc"
