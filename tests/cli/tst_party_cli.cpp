// seprana-cli client and firm run as a script would: every card field by
// its name, the card's checks refusing what the card marks (nothing
// written), edits that change only what is named, and the firm's tax
// regime; on a file and on the server.
#include "support/cli_fixture.h"

#include "data/ado_query.h"
#include "support/test_database.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Setup
{
    Setup() { db.addGroup(u"Покупатели"_s); }

    CliFixture::Result cli(const QStringList &args)
    {
        return CliFixture::run(CliFixture::builtCli(), args + QStringList{u"--db"_s, db.path()},
                               dir.filePath(u"home"_s));
    }

    int count(const QString &table)
    {
        AdoQuery query(db.connection());
        query.setText(u"SELECT count(*) AS n FROM %1"_s.arg(table));
        query.open();
        return query.fieldByName(u"n"_s).asInteger();
    }

    QMap<QString, QString> shown(const QString &command, const QString &name)
    {
        const CliFixture::Result r = cli({command, u"show"_s, name});
        QMap<QString, QString> values;
        for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts))
            values.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
        return values;
    }

    TestDatabase db;
    QTemporaryDir dir;
};

const QStringList kAlfa{u"client"_s, u"add"_s, u"--Name"_s, u"Альфа"_s, u"--Category"_s, u"Покупатели"_s,
                        u"--Firm"_s, u"ООО «Альфа»"_s, u"--INN"_s, u"7707083893"_s, u"--KPP"_s, u"773601001"_s};

} // namespace

class TestPartyCli : public QObject
{
    Q_OBJECT

private slots:
    void clientAddedWithEveryNamedField();
    void clientRefusals_data();
    void clientRefusals();
    void clientFromARequisitesText();
    void editChangesOnlyWhatIsNamed();
    void firmsTaxRegime_data();
    void firmsTaxRegime();
    void helpNamesEveryRequisite();
};

void TestPartyCli::clientAddedWithEveryNamedField()
{
    Setup s;
    const CliFixture::Result r =
        s.cli(kAlfa + QStringList{u"--Address"_s, u"125009, г. Москва, ул. Тверская, д. 1"_s, u"--EMail"_s,
                                  u"info@alfa.example"_s, u"--Boss"_s, u"Иванов Иван Иванович"_s, u"--BossPosition"_s,
                                  u"Генеральный директор"_s, u"--AttorneyNumber"_s, u"15"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.out.startsWith(u"client ID="_s), qPrintable(r.out));
    const QMap<QString, QString> values = s.shown(u"client"_s, u"Альфа"_s);
    QCOMPARE(values.value(u"Name"_s), u"Альфа"_s);
    QCOMPARE(values.value(u"Category"_s), u"Покупатели"_s);
    QCOMPARE(values.value(u"Firm"_s), u"ООО «Альфа»"_s);
    QCOMPARE(values.value(u"INN"_s), u"7707083893"_s);
    QCOMPARE(values.value(u"KPP"_s), u"773601001"_s);
    QCOMPARE(values.value(u"Address"_s), u"125009, г. Москва, ул. Тверская, д. 1"_s);
    QCOMPARE(values.value(u"EMail"_s), u"info@alfa.example"_s);
    QCOMPARE(values.value(u"AttorneyNumber"_s), u"15"_s);
    // The card's "Предложить" from the head's name and position.
    QCOMPARE(values.value(u"Director"_s), u"Генерального директора Иванова Ивана Ивановича"_s);
    QCOMPARE(values.value(u"Signature"_s), u"И.И. Иванов"_s);

    const QJsonObject json = QJsonDocument::fromJson(s.cli({u"client"_s, u"show"_s, u"Альфа"_s, u"--json"_s}).out.toUtf8()).object();
    QCOMPARE(json.value(u"INN"_s).toString(), u"7707083893"_s);

    const CliFixture::Result list = s.cli({u"client"_s, u"list"_s});
    QVERIFY2(list.out.contains(u"\tАльфа\t7707083893/773601001\tПокупатели\n"_s), qPrintable(list.out));
}

void TestPartyCli::clientRefusals_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("said");
    QTest::newRow("wrong ИНН") << QStringList{u"--INN"_s, u"7707083894"_s} << u"ИНН"_s;
    QTest::newRow("wrong БИК") << QStringList{u"--BIK"_s, u"12345"_s} << u"БИК"_s;
    QTest::newRow("wrong date") << QStringList{u"--EgripDate"_s, u"31.02.2024"_s} << u"ЕГРИП"_s;
    QTest::newRow("no such category") << QStringList{u"--Category"_s, u"Нет такой"_s} << u"Категории «Нет такой» нет"_s;
}

void TestPartyCli::clientRefusals()
{
    QFETCH(QStringList, extra);
    QFETCH(QString, said);
    Setup s;
    const int before = s.count(u"Клиенты"_s);
    const CliFixture::Result r = s.cli(kAlfa + extra);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QCOMPARE(s.count(u"Клиенты"_s), before);
    // What the card only marks is written when the script says so.
    if (!said.startsWith(u"Категории"_s)) {
        QVERIFY(r.err.contains(u"--force"_s));
        const CliFixture::Result forced = s.cli(kAlfa + extra + QStringList{u"--force"_s});
        QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
        QCOMPARE(s.count(u"Клиенты"_s), before + 1);
    }
}

void TestPartyCli::clientFromARequisitesText()
{
    Setup s;
    const QString text = s.dir.filePath(u"requisites.txt"_s);
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(u"ООО «Берёзка»\nИНН/КПП 7707083893/773601001\nТел.: +7 (812) 555-12-34\n"
               "Генеральный директор Петрова Анна Сергеевна\n"_s.toUtf8());
    file.close();
    const CliFixture::Result r = s.cli({u"client"_s, u"add"_s, u"--Category"_s, u"Покупатели"_s, u"--from-text"_s,
                                        text, u"--Name"_s, u"Берёзка"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QMap<QString, QString> values = s.shown(u"client"_s, u"Берёзка"_s);
    QCOMPARE(values.value(u"INN"_s), u"7707083893"_s);
    QCOMPARE(values.value(u"Phone"_s), u"+7 (812) 555-12-34"_s);
    QCOMPARE(values.value(u"Director"_s), u"Генерального директора Петровой Анны Сергеевны"_s);
    // A second client of the same ИНН and КПП is a duplicate.
    const CliFixture::Result again = s.cli({u"client"_s, u"add"_s, u"--Category"_s, u"Покупатели"_s,
                                            u"--from-text"_s, text, u"--Name"_s, u"Берёзка 2"_s});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(u"«Берёзка»"_s), qPrintable(again.err));
}

void TestPartyCli::editChangesOnlyWhatIsNamed()
{
    Setup s;
    QCOMPARE(s.cli(kAlfa).exitCode, 0);
    const QMap<QString, QString> before = s.shown(u"client"_s, u"Альфа"_s);
    const CliFixture::Result r = s.cli({u"client"_s, u"edit"_s, u"Альфа"_s, u"--Phone"_s, u"+7 495 000-00-00"_s,
                                        u"--KPP"_s, u""_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // A missing КПП is said, not refused.
    QVERIFY2(r.err.contains(u"КПП не указан"_s), qPrintable(r.err));
    QMap<QString, QString> after = s.shown(u"client"_s, u"Альфа"_s);
    QCOMPARE(after.value(u"Phone"_s), u"+7 495 000-00-00"_s);
    QCOMPARE(after.value(u"KPP"_s), QString());
    after.remove(u"Phone"_s);
    after.remove(u"KPP"_s);
    QMap<QString, QString> expected = before;
    expected.remove(u"Phone"_s);
    expected.remove(u"KPP"_s);
    QCOMPARE(after, expected);
    const CliFixture::Result missing = s.cli({u"client"_s, u"edit"_s, u"Нет такого"_s, u"--Phone"_s, u"1"_s});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.err.contains(u"Клиента «Нет такого» нет"_s));
}

void TestPartyCli::firmsTaxRegime_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown");
    QTest::newRow("general") << u"general"_s << 0 << u"general"_s;
    QTest::newRow("exempt") << u"exempt"_s << 0 << u"exempt"_s;
    QTest::newRow("simplified 5") << u"5"_s << 0 << u"5"_s;
    QTest::newRow("simplified 7 %") << u"7%"_s << 0 << u"7"_s;
    QTest::newRow("not a simplified rate") << u"10"_s << 1 << QString();
}

void TestPartyCli::firmsTaxRegime()
{
    QFETCH(QString, given);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    Setup s;
    const int before = s.count(u"Фирмы"_s);
    const CliFixture::Result r = s.cli({u"firm"_s, u"add"_s, u"--Name"_s, u"Гамма"_s, u"--VAT"_s, given, u"--City"_s,
                                        u"Тверь"_s});
    QCOMPARE(r.exitCode, exitCode);
    if (exitCode != 0) {
        QVERIFY2(r.err.contains(u"--VAT «%1» не понят"_s.arg(given)), qPrintable(r.err));
        QCOMPARE(s.count(u"Фирмы"_s), before);
        return;
    }
    QVERIFY2(r.out.startsWith(u"firm ID="_s), qPrintable(r.out + r.err));
    const QMap<QString, QString> values = s.shown(u"firm"_s, u"Гамма"_s);
    QCOMPARE(values.value(u"VAT"_s), shown);
    QCOMPARE(values.value(u"City"_s), u"Тверь"_s);
    const CliFixture::Result list = s.cli({u"firm"_s, u"list"_s});
    QVERIFY2(list.out.contains(u"\tГамма\t\t"_s + shown + u'\n'), qPrintable(list.out));
    // Changed later to the general rate.
    QCOMPARE(s.cli({u"firm"_s, u"edit"_s, u"Гамма"_s, u"--VAT"_s, u"general"_s}).exitCode, 0);
    QCOMPARE(s.shown(u"firm"_s, u"Гамма"_s).value(u"VAT"_s), u"general"_s);
}

void TestPartyCli::helpNamesEveryRequisite()
{
    Setup s;
    for (const QString &command : {u"client"_s, u"firm"_s}) {
        const CliFixture::Result r = s.cli({command, u"add"_s, u"--help"_s});
        QCOMPARE(r.exitCode, 0);
        for (const QString &option : {u"--Firm"_s, u"--INN"_s, u"--KPP"_s, u"--Bank"_s, u"--EMail"_s,
                                      u"--Director"_s, u"--EgripDate"_s, u"--AttorneyDate"_s, u"--force"_s})
            QVERIFY2(r.out.contains(option), qPrintable(command + u": "_s + option));
    }
}

QTEST_GUILESS_MAIN(TestPartyCli)
#include "tst_party_cli.moc"
