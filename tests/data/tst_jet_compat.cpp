#include "data/ado_query.h"
#include "data/jet_compat.h"
#include "support/test_database.h"

#include <QtTest>

class TestJetCompat : public QObject
{
    Q_OBJECT

private slots:
    void textEqualityIgnoresCase_data();
    void textEqualityIgnoresCase();
    void orderingIgnoresCase();
    void likeMatches_data();
    void likeMatches();
    void manyRunsMatchAtOnce_data();
    void manyRunsMatchAtOnce();
    void likeInStatements();
    void dateValue_data();
    void dateValue();
    void dateValueInStatements();
    void booleanLiterals();
};

void TestJetCompat::textEqualityIgnoresCase_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("equal");
    QTest::newRow("cyrillic lower") << QStringLiteral("Ромашка") << QStringLiteral("ромашка") << true;
    QTest::newRow("cyrillic upper") << QStringLiteral("Ромашка") << QStringLiteral("РОМАШКА") << true;
    QTest::newRow("yo") << QStringLiteral("Ёлка") << QStringLiteral("ёЛКА") << true;
    QTest::newRow("latin") << QStringLiteral("Admin") << QStringLiteral("ADMIN") << true;
    QTest::newRow("mixed scripts") << QStringLiteral("ООО Alpha") << QStringLiteral("ооо alpha") << true;
    QTest::newRow("e is not yo") << QStringLiteral("Елка") << QStringLiteral("Ёлка") << false;
    QTest::newRow("different") << QStringLiteral("Ромашка") << QStringLiteral("Ромашки") << false;
    QTest::newRow("trailing blank counts") << QStringLiteral("Ромашка") << QStringLiteral("Ромашка ") << false;
}

void TestJetCompat::textEqualityIgnoresCase()
{
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, equal);
    TestDatabase db;
    db.addClient(stored);
    AdoQuery query(db.connection());
    query.setText(QStringLiteral("SELECT ID FROM Клиенты WHERE Организация=:name"));
    query.paramByName(QStringLiteral("name")).setValue(asked);
    query.open();
    QCOMPARE(query.recordCount(), equal ? 1 : 0);
    QCOMPARE(JetCompat::compareText(stored, asked) == 0, equal);
}

void TestJetCompat::orderingIgnoresCase()
{
    TestDatabase db;
    for (const QString &name : {QStringLiteral("яблоко"), QStringLiteral("Банан"), QStringLiteral("арбуз"),
                                QStringLiteral("Вишня"), QStringLiteral("apple")})
        db.addFirm(name);
    AdoQuery query(db.connection());
    query.setText(QStringLiteral("select Firm from Фирмы where Active=True order by Firm"));
    query.open();
    QStringList names;
    for (; !query.eof(); query.next())
        names.append(query.fieldByName(QStringLiteral("Firm")).asString());
    QCOMPARE(names, (QStringList{QStringLiteral("apple"), QStringLiteral("арбуз"), QStringLiteral("Банан"),
                                 QStringLiteral("Вишня"), QStringLiteral("яблоко")}));
}

void TestJetCompat::likeMatches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escape");
    QTest::addColumn<bool>("matches");
    QTest::newRow("contains, other case") << QStringLiteral("%РОМ%") << QStringLiteral("ООО ромашка") << QString() << true;
    QTest::newRow("prefix") << QStringLiteral("ром%") << QStringLiteral("Ромашка") << QString() << true;
    QTest::newRow("prefix miss") << QStringLiteral("шка%") << QStringLiteral("Ромашка") << QString() << false;
    QTest::newRow("underscore one char") << QStringLiteral("р_машка") << QStringLiteral("Ромашка") << QString() << true;
    QTest::newRow("underscore needs a char") << QStringLiteral("ромашка_") << QStringLiteral("Ромашка") << QString() << false;
    QTest::newRow("empty contains") << QStringLiteral("%%") << QString() << QString() << true;
    QTest::newRow("exact") << QStringLiteral("ёж") << QStringLiteral("ЁЖ") << QString() << true;
    QTest::newRow("escaped percent literal") << QStringLiteral("%50!%%") << QStringLiteral("скидка 50%") << QStringLiteral("!") << true;
    QTest::newRow("escaped percent not wild") << QStringLiteral("%50!%%") << QStringLiteral("скидка 500") << QStringLiteral("!") << false;
    QTest::newRow("escaped underscore") << QStringLiteral("a!_b") << QStringLiteral("a_b") << QStringLiteral("!") << true;
    QTest::newRow("escaped underscore not wild") << QStringLiteral("a!_b") << QStringLiteral("axb") << QStringLiteral("!") << false;
    QTest::newRow("empty matches empty") << QString() << QString() << QString() << true;
    QTest::newRow("empty needs empty") << QString() << QStringLiteral("а") << QString() << false;
    QTest::newRow("run matches nothing") << QStringLiteral("ёж%") << QStringLiteral("ЁЖ") << QString() << true;
    QTest::newRow("run then one char") << QStringLiteral("%_ж") << QStringLiteral("ёж") << QString() << true;
    QTest::newRow("run then one char, too short") << QStringLiteral("%_ж") << QStringLiteral("ж") << QString() << false;
    QTest::newRow("second try after a false start") << QStringLiteral("%аб%аб") << QStringLiteral("ААБАБ") << QString() << true;
    QTest::newRow("last run must reach the end") << QStringLiteral("%аб%в") << QStringLiteral("абвабг") << QString() << false;
    QTest::newRow("runs in order") << QStringLiteral("%в%а%") << QStringLiteral("абв") << QString() << false;
    QTest::newRow("case-blind inside runs") << QStringLiteral("%ЁЖ%ик") << QStringLiteral("ежик ёЖИК") << QString() << true;
    QTest::newRow("escaped letter, case-blind") << QStringLiteral("!а%") << QStringLiteral("АБ") << QStringLiteral("!") << true;
    QTest::newRow("escaped escape") << QStringLiteral("а!!б") << QStringLiteral("а!б") << QStringLiteral("!") << true;
    QTest::newRow("escape at the end is itself") << QStringLiteral("а!") << QStringLiteral("а!") << QStringLiteral("!") << true;
    QTest::newRow("percent as escape") << QStringLiteral("5%%") << QStringLiteral("5%") << QStringLiteral("%") << true;
    QTest::newRow("percent as escape, not wild") << QStringLiteral("5%%") << QStringLiteral("55") << QStringLiteral("%") << false;
    QTest::newRow("percent as escape, last is wild") << QStringLiteral("5%") << QStringLiteral("5 лет") << QStringLiteral("%") << true;
    QTest::newRow("underscore is one unit") << QStringLiteral("_") << QString::fromUtf16(u"\U0001F600") << QString() << false;
    QTest::newRow("two underscores, one emoji") << QStringLiteral("__") << QString::fromUtf16(u"\U0001F600") << QString() << true;
}

void TestJetCompat::likeMatches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, escape);
    QFETCH(bool, matches);
    QCOMPARE(JetCompat::likeMatches(pattern, text, escape.isEmpty() ? QChar() : escape.at(0)), matches);
}

// Patterns of many runs against long texts: with a matcher that tries every
// split of the text between the runs, each of these would take hours.
void TestJetCompat::manyRunsMatchAtOnce_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    const QString runs = QStringLiteral("%а").repeated(10);
    QTest::newRow("no match") << runs + QStringLiteral("%б") << QStringLiteral("а").repeated(80) << false;
    QTest::newRow("match at the very end") << runs + QStringLiteral("%б") << QStringLiteral("А").repeated(80) + QStringLiteral("Б") << true;
    QTest::newRow("one char steps") << QStringLiteral("%_а").repeated(10) + QStringLiteral("%б") << QStringLiteral("а").repeated(80) << false;
    QTest::newRow("latin, other case") << QStringLiteral("%A").repeated(10) + QStringLiteral("%b") << QStringLiteral("a").repeated(80) << false;
}

void TestJetCompat::manyRunsMatchAtOnce()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(JetCompat::likeMatches(pattern, text), matches);
    TestDatabase db;
    AdoQuery query(db.connection());
    query.setText(QStringLiteral("SELECT :text LIKE :pattern AS M"));
    query.paramByName(QStringLiteral("text")).setValue(text);
    query.paramByName(QStringLiteral("pattern")).setValue(pattern);
    query.open();
    QCOMPARE(query.fieldByName(QStringLiteral("M")).asBoolean(), matches);
}

void TestJetCompat::likeInStatements()
{
    TestDatabase db;
    db.addClient(QStringLiteral("ООО Ромашка"));
    db.addClient(QStringLiteral("ЗАО РОМАШКА-2"));
    db.addClient(QStringLiteral("Д'Артаньян и 100% сыновья"));
    db.addClient(QStringLiteral("Лютик"));
    auto count = [&db](const QString &sql, const QString &value) {
        AdoQuery q(db.connection());
        q.setText(sql);
        q.paramByName(QStringLiteral("p")).setValue(value);
        q.open();
        return q.recordCount();
    };
    QCOMPARE(count(QStringLiteral("SELECT ID FROM Клиенты WHERE Организация LIKE :p"), QStringLiteral("%ромаш%")), 2);
    QCOMPARE(count(QStringLiteral("SELECT ID FROM Клиенты WHERE Организация LIKE :p ESCAPE '\\'"),
                   QStringLiteral("%100\\%%")), 1);
    QCOMPARE(count(QStringLiteral("SELECT ID FROM Клиенты WHERE Организация LIKE :p"), QStringLiteral("%д'ар%")), 1);
}

void TestJetCompat::dateValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("day");
    QTest::newRow("stored with time") << QStringLiteral("2020-03-05 23:59:59") << QDate(2020, 3, 5);
    QTest::newRow("stored midnight") << QStringLiteral("2020-03-05 00:00:00") << QDate(2020, 3, 5);
    QTest::newRow("iso T") << QStringLiteral("2020-03-05T10:00:00") << QDate(2020, 3, 5);
    QTest::newRow("russian short") << QStringLiteral("05.03.2020") << QDate(2020, 3, 5);
    QTest::newRow("russian short, time") << QStringLiteral("05.03.2020 10:11:12") << QDate(2020, 3, 5);
    QTest::newRow("two-digit year") << QStringLiteral("05.03.20") << QDate(2020, 3, 5);
    QTest::newRow("garbage") << QStringLiteral("завтра") << QDate();
    QTest::newRow("empty") << QString() << QDate();
}

void TestJetCompat::dateValue()
{
    QFETCH(QString, text);
    QFETCH(QDate, day);
    QCOMPARE(JetCompat::dateValue(text), day);
}

void TestJetCompat::dateValueInStatements()
{
    TestDatabase db;
    const int f = db.addFirm(QStringLiteral("Ф"));
    const int c = db.addClient(QStringLiteral("К"));
    const int t = db.addTemplate(QStringLiteral("Т"));
    db.addContract(f, c, t, 1, QDateTime(QDate(2020, 3, 4), QTime(23, 59)), 0);
    db.addContract(f, c, t, 2, QDateTime(QDate(2020, 3, 5), QTime(0, 0)), 0);
    db.addContract(f, c, t, 3, QDateTime(QDate(2020, 3, 5), QTime(18, 45, 10)), 0);
    db.addContract(f, c, t, 4, QDateTime(QDate(2020, 3, 6), QTime(0, 1)), 0);
    AdoQuery query(db.connection());
    query.add(QStringLiteral("SELECT НомерДок FROM Контракты"));
    query.add(QStringLiteral("WHERE DateValue(ДатаДок)>=DateValue('05.03.2020')"));
    query.add(QStringLiteral("AND DateValue(ДатаДок)<=DateValue(:по) ORDER BY ID"));
    query.paramByName(QStringLiteral("по")).setValue(QDate(2020, 3, 5));
    query.open();
    QCOMPARE(query.recordCount(), 2);
    QCOMPARE(query.fieldByName(QStringLiteral("НомерДок")).asInteger(), 2);
    query.next();
    QCOMPARE(query.fieldByName(QStringLiteral("НомерДок")).asInteger(), 3);
}

void TestJetCompat::booleanLiterals()
{
    TestDatabase db;
    db.addClient(QStringLiteral("Активный"));
    db.addClient(QStringLiteral("Удалённый"), 0, false);
    AdoQuery query(db.connection());
    query.setText(QStringLiteral("SELECT Организация, Активно FROM Клиенты WHERE Активно=False"));
    query.open();
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(query.fieldByName(QStringLiteral("Организация")).asString(), QStringLiteral("Удалённый"));
    QCOMPARE(query.fieldByName(QStringLiteral("Активно")).asBoolean(), false);
}

QTEST_GUILESS_MAIN(TestJetCompat)
#include "tst_jet_compat.moc"
