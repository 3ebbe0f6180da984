// seprana-cli extract: a file of requisites into the eighteen values, and
// the checks of the codes.
#include "clients/requisites_extractor.h"

#include "support/cli_fixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Runs the built program's extract subcommand on files written into a temporary directory, then
// checks its exit code, standard output and standard error. The QTemporaryDir member lives as long
// as the test object, so every file a slot writes stays in place until the last slot has run.
class TestExtractCli : public QObject
{
    Q_OBJECT

private slots:
    void printsTheValuesInOrder();
    void oneLineIsParsedWithoutTheSample();
    void checkLines();
    void json();
    void refusals_data();
    void refusals();

private:
    // Writes the bytes unchanged, with no encoding or line-break conversion, so the CRLF breaks in
    // the fixtures reach the program as written. If the file cannot be opened, the method returns
    // an empty path instead of a file name.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return path;
    }

    CliFixture::Result cli(const QStringList &args)
    {
        // Puts the subcommand name in front of the arguments, so each slot passes only its options
        // and file. The third argument is a "home" path inside the same temporary directory.
        return CliFixture::run(CliFixture::builtCli(), QStringList{u"extract"_s} + args, m_dir.filePath(u"home"_s));
    }

    QTemporaryDir m_dir;
};

void TestExtractCli::printsTheValuesInOrder()
{
    // The sample is written as UTF-8. The comparisons below hold Cyrillic text and guillemets, so
    // the program must read the file back in that encoding.
    const QString path = write(u"sample.txt"_s, RequisitesExtractor::Example().toUtf8());
    const CliFixture::Result result = cli({path});
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    // Eighteen "Name=value" lines, empty values included. SkipEmptyParts drops only the piece
    // after the final break, because a line such as "Buh=" is never an empty string.
    QCOMPARE(lines.size(), 18);
    const QStringList names = {u"Firm"_s, u"INN"_s, u"KPP"_s, u"OGRN"_s, u"OKPO"_s, u"OKATO"_s,
                               u"Address"_s, u"FaktAddress"_s, u"PostAddress"_s, u"Phone"_s, u"Fax"_s,
                               u"BankAccount"_s, u"CorAccount"_s, u"Bank"_s, u"BIK"_s, u"EMail"_s, u"Boss"_s,
                               u"Buh"_s};
    // Checks the order by each line's prefix. The comparisons after the loop pin exact values at
    // index 0 (Firm), index 13 (Bank) and index 17 (Buh, whose value is empty).
    for (int i = 0; i < names.size(); ++i)
        QVERIFY2(lines.at(i).startsWith(names.at(i) + u'='), qPrintable(lines.at(i)));
    QCOMPARE(lines.at(0), u"Firm=ООО «РОМАШКА»"_s);
    QCOMPARE(lines.at(13), u"Bank=«КРЕДИТ-ЦЕНТР» (ПАО) г. Москва"_s);
    QCOMPARE(lines.at(17), u"Buh="_s);
}

void TestExtractCli::oneLineIsParsedWithoutTheSample()
{
    // A single line with no break. Here it must be parsed as given, with INN and KPP taken from it
    // and Firm empty. Passed to extractFrom in the library, a one-line text is instead replaced by
    // the sample, so the command line must not take that path.
    const QString path = write(u"one.txt"_s, "ИНН 7707083893 КПП 773601001"_ba);
    const CliFixture::Result result = cli({path});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.contains(u"INN=7707083893\n"_s));
    QVERIFY(result.out.contains(u"KPP=773601001\n"_s));
    QVERIFY(result.out.contains(u"Firm=\n"_s));
}

void TestExtractCli::checkLines()
{
    const QString path = write(u"codes.txt"_s,
                               "ИНН/КПП 7707083894/773601001\r\nОГРН 1027700132195\r\nБИК 044525225\r\n"
                               "р/с 40702810200000012346\r\n"_ba);
    // With --check, five check lines follow the eighteen values at indices 18 to 22, in the order
    // INN, KPP, OGRN, BIK, BankAccount.
    const CliFixture::Result result = cli({u"--check"_s, path});
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 18 + 5);
    // A check line reads "check NAME ok" or "check NAME bad: message". For BankAccount only the
    // prefix is compared, so the wording of its message can change without failing this test.
    QCOMPARE(lines.at(18), u"check INN bad: Неверное контрольное число ИНН."_s);
    QCOMPARE(lines.at(19), u"check KPP ok"_s);
    QCOMPARE(lines.at(20), u"check OGRN ok"_s);
    QCOMPARE(lines.at(21), u"check BIK ok"_s);
    QVERIFY2(lines.at(22).startsWith(u"check BankAccount bad: "_s), qPrintable(lines.at(22)));

    // Without --check no check lines.
    QCOMPARE(cli({path}).out.split(u'\n', Qt::SkipEmptyParts).size(), 18);
}

void TestExtractCli::json()
{
    const QString path = write(u"json.txt"_s,
                               "ООО «Лютик»\r\nИНН/КПП 7707083894/773601001\r\nОГРН 1027700132195\r\n"
                               "р/с 40702810938000000001 в ПАО Сбербанк\r\nБИК 044525225\r\n"
                               "Генеральный директор: Иванов Иван Иванович\r\n"_ba);
    // With --json, standard output must hold one parsable JSON object and standard error must stay
    // empty.
    const CliFixture::Result result = cli({u"--json"_s, path});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.isEmpty());
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + u'\n' + result.out));

    // Every value by its name, the checked ones with their finding.
    const QStringList names = {u"Firm"_s, u"INN"_s, u"KPP"_s, u"OGRN"_s, u"OKPO"_s, u"OKATO"_s,
                               u"Address"_s, u"FaktAddress"_s, u"PostAddress"_s, u"Phone"_s, u"Fax"_s,
                               u"BankAccount"_s, u"CorAccount"_s, u"Bank"_s, u"BIK"_s, u"EMail"_s, u"Boss"_s,
                               u"Buh"_s, u"BossPosition"_s};
    // Nineteen names: the eighteen values plus BossPosition. Each one must be an object with a
    // "value" key, even when the value is empty.
    for (const QString &name : names)
        QVERIFY2(object.value(name).toObject().contains(u"value"_s), qPrintable(name));
    const auto field = [&object](const QString &name, const QString &key) {
        return object.value(name).toObject().value(key).toString();
    };
    QCOMPARE(field(u"Firm"_s, u"value"_s), u"ООО «Лютик»"_s);
    // Firm carries no "check" key, unlike the checked codes. CorAccount is absent from the input,
    // so its check reads "empty" rather than "bad".
    QVERIFY(!object.value(u"Firm"_s).toObject().contains(u"check"_s));
    QCOMPARE(field(u"INN"_s, u"value"_s), u"7707083894"_s);
    QCOMPARE(field(u"INN"_s, u"check"_s), u"bad"_s);
    QCOMPARE(field(u"INN"_s, u"problem"_s), u"Неверное контрольное число ИНН."_s);
    QCOMPARE(field(u"KPP"_s, u"check"_s), u"ok"_s);
    QCOMPARE(field(u"OGRN"_s, u"check"_s), u"ok"_s);
    QCOMPARE(field(u"BIK"_s, u"check"_s), u"ok"_s);
    QCOMPARE(field(u"CorAccount"_s, u"check"_s), u"empty"_s);
    QCOMPARE(field(u"Bank"_s, u"value"_s), u"ПАО Сбербанк"_s);
    QCOMPARE(field(u"BossPosition"_s, u"value"_s), u"Генеральный директор"_s);

    // What the card would propose for the signatory.
    const QJsonObject signatory = object.value(u"Signatory"_s).toObject();
    // The signatory is built from the Boss and BossPosition lines: the title and full name in the
    // genitive case, the basis document, and a signature of initials followed by the surname.
    QCOMPARE(signatory.value(u"director"_s).toString(), u"Генерального директора Иванова Ивана Ивановича"_s);
    QCOMPARE(signatory.value(u"basis"_s).toString(), u"Устава"_s);
    QCOMPARE(signatory.value(u"signature"_s).toString(), u"И.И. Иванов"_s);

    // --json carries the checks: both at once is refused, nothing printed.
    const CliFixture::Result both = cli({u"--json"_s, u"--check"_s, path});
    // Because the JSON already carries the checks, combining --json with --check is a usage error.
    // It exits with code 2, prints nothing to standard output and names --json on standard error.
    QCOMPARE(both.exitCode, 2);
    QVERIFY(both.out.isEmpty());
    QVERIFY2(both.err.contains(u"--json"_s), qPrintable(both.err));
}

void TestExtractCli::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    // Exit code 1 means the file cannot be read, whether it is missing or is the root folder. Exit
    // code 2 means a usage error: no file argument, or an unknown option. The err column is a
    // substring that standard error must contain.
    QTest::newRow("missing file") << QStringList{u"/nonexistent/requisites.txt"_s} << 1 << u"requisites.txt"_s;
    QTest::newRow("a folder") << QStringList{u"/"_s} << 1 << u"Не удается прочитать файл"_s;
    QTest::newRow("no file") << QStringList() << 2 << u"FILE"_s;
    QTest::newRow("unknown option") << QStringList{u"--frobnicate"_s, u"x"_s} << 2 << u"frobnicate"_s;
}

void TestExtractCli::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    const CliFixture::Result result = cli(args);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
    // Every refusal leaves standard output empty, so no partial values are printed before the
    // error.
    QVERIFY(result.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestExtractCli)
#include "tst_extract_cli.moc"
