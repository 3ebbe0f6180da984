// seprana-cli placeholders: the searched texts of one generation with their
// values, TEXT<TAB>VALUE a line, without the office.
#include "support/cli_fixture.h"
#include "generation_fixture.h"

#include "common/app_settings.h"
#include "documents/standard_placeholders.h"

#include <QSettings>

using namespace Qt::StringLiterals;
using namespace CliFixture;

// Each case launches the built command-line program as a child process against a throwaway
// database, then checks its exit code, its stdout listing and its stderr text.
class TestPlaceholdersCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsEveryReplacementInOrder();
    void decimalCommaWhateverTheLocale_data();
    void decimalCommaWhateverTheLocale();
    void findsTheDatabaseAsTheProgramDoes_data();
    void findsTheDatabaseAsTheProgramDoes();
    void failures_data();
    void failures();

private:
    // The default amount 1500.5 is the one whose plain form "1500,5" and word forms the listing
    // test expects.
    int makeContract(TestDatabase &db, double amount = 1500.5);
    // Holds the shared program folder and the "home" folder given to each run. QTemporaryDir
    // deletes both when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_program;
};

// Runs once before the cases. It stops early if the CLI was not built, or if the program folder
// could not be prepared, since every case launches from that folder.
void TestPlaceholdersCli::initTestCase()
{
    QVERIFY(QFileInfo(builtCli()).isExecutable());
    m_program = makeProgramFolder(m_dir);
    QVERIFY(!m_program.isEmpty());
}

// Builds a template with two variables and a contract numbered 17 between the fixture's full firm
// and full client. A value is saved only for the place variable, so the term variable is listed
// with an empty value.
int TestPlaceholdersCli::makeContract(TestDatabase &db, double amount)
{
    const int tpl = db.addTemplate(u"Поставка"_s, QByteArray("doc"), u"Поставка.doc"_s);
    const int place = db.addVariable(tpl, u"Место"_s, u"$МЕСТО$"_s);
    db.addVariable(tpl, u"Срок"_s, u"$СРОК$"_s);
    const int id = db.addContract(GenerationFixture::addFullFirm(db), GenerationFixture::addFullClient(db), tpl, 17,
                                  QDateTime(QDate(2020, 3, 5), QTime(9, 30)), amount);
    // The CR LF pair is there to show how line breaks are written. The listing must turn them into
    // the four characters backslash r backslash n, so that each TEXT, tab, VALUE pair stays on one
    // line.
    db.setValue(id, place, u"склад\r\nПокупателя"_s);
    return id;
}

void TestPlaceholdersCli::listsEveryReplacementInOrder()
{
    TestDatabase db;
    const int id = makeContract(db);
    // The run is given its own home folder, so nothing the user has on this machine can change
    // what the program finds.
    const Result r = run(m_program + u"/seprana-cli"_s,
                         {u"placeholders"_s, u"--contract"_s, QString::number(id), u"--db"_s, db.path()},
                         m_dir.filePath(u"home"_s));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.err.isEmpty());
    // Output ends in a newline. Chopping it before splitting avoids a trailing empty element, so
    // the count is the fixed list plus the template's two variables.
    QVERIFY(r.out.endsWith(u'\n'));
    const QStringList lines = r.out.chopped(1).split(u'\n');
    const qsizetype fixed = StandardPlaceholders::texts().size();
    QCOMPARE(lines.size(), fixed + 2);

    QStringList searched;
    for (const QString &line : lines) {
        // Exactly one tab per line: a value can hold no raw tab, and escaped line breaks keep
        // every pair on its own line.
        QCOMPARE(line.count(u'\t'), 1);
        QVERIFY(!line.contains(u'\r'));
        searched.append(line.section(u'\t', 0, 0));
    }
    // The fixed placeholders come first, in the library's order. The template's variables follow,
    // in the order they were added.
    QCOMPARE(searched.mid(0, fixed), StandardPlaceholders::texts());
    QCOMPARE(searched.mid(fixed), (QStringList{u"$МЕСТО$"_s, u"$СРОК$"_s}));

    // Spot checks at known indexes of the fixed list. For example, amount 1500.5 prints as
    // "1500,5", with no trailing zero, while its word form keeps "50 копеек".
    QCOMPARE(lines.at(0), u"$НОМЕР$\t17"_s);
    QCOMPARE(lines.at(1), u"$ГОРОД$\tМосква"_s);
    QCOMPARE(lines.at(2), u"$ДАТА$\t05.03.2020"_s);
    QCOMPARE(lines.at(3), u"$ДАТА_ПРОПИСЬЮ$\t«05» марта 2020 г."_s);
    QCOMPARE(lines.at(4), u"$СУММА$\t1500,5"_s);
    QCOMPARE(lines.at(5), u"$СУММА_ПРОПИСЬЮ$\tодна тысяча пятьсот рублей, 50 копеек"_s);
    QCOMPARE(lines.at(14), u"$ПОСТАВЩИК_КПП$\t770101001"_s);
    // The fixture's firm block separates its lines with CR LF. It is escaped here the same way the
    // program escapes it before comparing.
    QString firmBlock = GenerationFixture::firmBlock();
    firmBlock.replace(u"\r\n"_s, u"\\r\\n"_s);
    QCOMPARE(lines.at(25), u"$ПОСТАВЩИК_РЕКВИЗИТЫ$\t"_s + firmBlock);
    QCOMPARE(lines.at(34), u"$КЛИЕНТ_КПП$\t"_s); // a sole trader has none
    QCOMPARE(lines.at(39), u"$КЛИЕНТ_ФАКС$\t"_s);
    QVERIFY(lines.at(45).startsWith(u"$КЛИЕНТ_РЕКВИЗИТЫ$\tИП Сидоров Сергей Сергеевич\\r\\nОГРНИП 304780000000012\\r\\n"_s));
    QCOMPARE(lines.at(46), u"$СУММА_ЧИСЛОМ$\t1 500,50"_s);
    QCOMPARE(lines.at(47), u"$СУММА_ПРОПИСЬЮ_ПОЛНОСТЬЮ$\tОдна тысяча пятьсот рублей 50 копеек"_s);
    QCOMPARE(lines.at(fixed), u"$МЕСТО$\tсклад\\r\\nПокупателя"_s);
    QCOMPARE(lines.at(fixed + 1), u"$СРОК$\t"_s);
}

// Each row runs the CLI under a different locale name. The amount must print with a comma and no
// digit grouping every time: 48500.5 gives "48500,5", a whole 1500.0 gives "1500" with no
// fraction, and 1234567.25 gives "1234567,25".
void TestPlaceholdersCli::decimalCommaWhateverTheLocale_data()
{
    // A contract is a Russian paper: its numbers take the comma whatever
    // language the system speaks.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("line");
    QTest::newRow("ru_RU 48500.5") << u"ru_RU.UTF-8"_s << 48500.5 << u"$СУММА$\t48500,5"_s;
    QTest::newRow("C 48500.5") << u"C"_s << 48500.5 << u"$СУММА$\t48500,5"_s;
    QTest::newRow("C.UTF-8 48500.5") << u"C.UTF-8"_s << 48500.5 << u"$СУММА$\t48500,5"_s;
    QTest::newRow("en_US 48500.5") << u"en_US.UTF-8"_s << 48500.5 << u"$СУММА$\t48500,5"_s;
    QTest::newRow("ru_RU 1500 whole") << u"ru_RU.UTF-8"_s << 1500.0 << u"$СУММА$\t1500"_s;
    QTest::newRow("en_US 1500 whole") << u"en_US.UTF-8"_s << 1500.0 << u"$СУММА$\t1500"_s;
    QTest::newRow("de_DE 1234567.25 no grouping") << u"de_DE.UTF-8"_s << 1234567.25 << u"$СУММА$\t1234567,25"_s;
    QTest::newRow("en_US 1234567.25 no grouping") << u"en_US.UTF-8"_s << 1234567.25 << u"$СУММА$\t1234567,25"_s;
}

void TestPlaceholdersCli::decimalCommaWhateverTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(double, amount);
    TestDatabase db;
    const int id = makeContract(db, amount);
    const Result r = run(m_program + u"/seprana-cli"_s,
                         {u"placeholders"_s, u"--contract"_s, QString::number(id), u"--db"_s, db.path()},
                         m_dir.filePath(u"home"_s), locale);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Index 4 is the fifth output line, $СУММА$. QStringList::value returns an empty string when
    // the output is shorter, so the comparison fails instead of crashing.
    QTEST(r.out.split(u'\n').value(4), "line");
}

void TestPlaceholdersCli::findsTheDatabaseAsTheProgramDoes_data()
{
    QTest::addColumn<QString>("where"); // config, per-user, program
    QTest::newRow("config.ini DataBasePath") << u"config"_s;
    QTest::newRow("per-user data folder") << u"per-user"_s;
    QTest::newRow("program folder") << u"program"_s;
}

// Each row gets its own program folder and home, so a database left in one place by one row cannot
// be found by another. No --db is passed, so the program's own lookup has to find the file.
void TestPlaceholdersCli::findsTheDatabaseAsTheProgramDoes()
{
    QFETCH(QString, where);
    QTemporaryDir dir;
    const QString program = makeProgramFolder(dir);
    const QString home = dir.filePath(u"home"_s);
    TestDatabase db;
    const int id = makeContract(db);
    // The connection is closed before the file is copied, so the copy is taken from a database the
    // test no longer holds open.
    db.connection().close();

    if (where == u"config"_s) {
        // The copy gets a different name, in a folder outside the program folder, so only the path
        // written into the program's settings can lead to it.
        const QString elsewhere = dir.filePath(u"data/Контракты.DBQ"_s);
        QDir().mkpath(dir.filePath(u"data"_s));
        QVERIFY(QFile::copy(db.path(), elsewhere));
        AppSettings(program).setDataBasePath(elsewhere);
    } else if (where == u"per-user"_s) {
        QDir().mkpath(home + u"/share/QV"_s);
        QVERIFY(QFile::copy(db.path(), home + u"/share/QV/QV.DBQ"_s));
    } else {
        QVERIFY(QFile::copy(db.path(), program + u"/QV.DBQ"_s));
    }
    const Result r = run(program + u"/seprana-cli"_s, {u"placeholders"_s, u"--contract"_s, QString::number(id)}, home);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The first line shows that the contract itself was read from the copied file: its number is
    // 17.
    QVERIFY(r.out.startsWith(u"$НОМЕР$\t17\n"_s));
}

// Argument mistakes exit with 2. Failures found while running exit with 1: an unknown contract, an
// unreadable database, or a missing language file. The message only has to appear somewhere in
// stderr.
void TestPlaceholdersCli::failures_data()
{
    QTest::addColumn<QStringList>("args");   // "%DB" stands for the database, "%ID" for the contract
    QTest::addColumn<bool>("languageFile");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString db = u"%DB"_s;
    QTest::newRow("no --contract") << QStringList{u"placeholders"_s, u"--db"_s, db} << true << 2
                                   << u"--contract is required"_s;
    // This row has no --db. The check on the contract argument has to fail before any database is
    // looked for.
    QTest::newRow("--contract abc") << QStringList{u"placeholders"_s, u"--contract"_s, u"abc"_s} << true << 2
                                    << u"positive whole number"_s;
    QTest::newRow("--contract without a value") << QStringList{u"placeholders"_s, u"--contract"_s} << true << 2
                                                << u"--contract needs a contract ID"_s;
    QTest::newRow("unknown option") << QStringList{u"placeholders"_s, u"--contract"_s, u"%ID"_s, u"--fast"_s}
                                    << true << 2 << u"unknown option --fast"_s;
    QTest::newRow("an argument of no option")
        << QStringList{u"placeholders"_s, u"--contract"_s, u"%ID"_s, u"--db"_s, db, u"17"_s} << true << 2
        << u"unexpected argument \"17\""_s;
    QTest::newRow("--contract 0") << QStringList{u"placeholders"_s, u"--contract"_s, u"0"_s, u"--db"_s, db} << true
                                  << 2 << u"positive whole number, not \"0\""_s;
    QTest::newRow("contract that does not exist")
        << QStringList{u"placeholders"_s, u"--contract"_s, u"999"_s, u"--db"_s, db} << true << 1
        << u"there is no contract 999"_s;
    QTest::newRow("database that does not exist")
        << QStringList{u"placeholders"_s, u"--contract"_s, u"%ID"_s, u"--db"_s, u"/nonexistent/QV.DBQ"_s} << true
        << 1 << u"/nonexistent/QV.DBQ"_s;
    // With languageFile false, the program folder is built without Ruble.lng. The amount in words
    // then cannot be spelled, and the run fails with exit code 1.
    QTest::newRow("no Ruble.lng beside the program")
        << QStringList{u"placeholders"_s, u"--contract"_s, u"%ID"_s, u"--db"_s, db} << false << 1
        << u"Ruble.lng"_s;
}

void TestPlaceholdersCli::failures()
{
    QFETCH(QStringList, args);
    QFETCH(bool, languageFile);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString program = makeProgramFolder(dir, languageFile);
    TestDatabase db;
    const int id = makeContract(db);
    // replaceInStrings swaps the markers inside each argument once the database path and contract
    // id are known.
    args.replaceInStrings(u"%DB"_s, db.path());
    args.replaceInStrings(u"%ID"_s, QString::number(id));
    const Result r = run(program + u"/seprana-cli"_s, args, dir.filePath(u"home"_s));
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY2(r.out.isEmpty(), qPrintable(r.out)); // never half a list
}

QTEST_GUILESS_MAIN(TestPlaceholdersCli)
#include "tst_placeholders_cli.moc"
