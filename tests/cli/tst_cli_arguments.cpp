// How every seprana-cli command takes its arguments: --help on each, unknown
// options and options without their value refused, and nothing written
// when the arguments are not right.
#include "support/cli_fixture.h"

#include <QDirIterator>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace CliFixture;

// Each test runs the built binary as a child process through CliFixture::run and judges it only by
// exit code, the start of stdout and stderr, and what it left in its home folder.
class TestCliArguments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void arguments_data();
    void arguments();
    void negativeAmountsAreNotOptions();
    void laterGenderWins();

private:
    // Commands that the top-level --help must list, each on a line of its own; filled by
    // initTestCase before any test slot runs.
    QStringList m_commands;
};

namespace {

// Everything under home but the folders the fixture makes for each run.
QStringList contentsOf(const QString &home)
{
    QStringList found;
    // Hidden and System entries are listed too, so a dot-file or a lock file left by a refused run
    // still counts.
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(home).relativeFilePath(it.next());
        // Only the two folders themselves are skipped: a file written inside them shows up as
        // "tmp/…" and fails the comparison with an empty list.
        if (path != u"tmp"_s && path != u"runtime"_s)
            found.append(path);
    }
    // Sorted, so a comparison gives the same order whatever order the file system returns.
    found.sort();
    return found;
}

} // namespace

void TestCliArguments::initTestCase()
{
    // Checked first, so that a failing row later means wrong argument handling and not a missing
    // build.
    QVERIFY(QFileInfo(builtCli()).isExecutable());
    m_commands = {u"banks"_s, u"check"_s,    u"compact"_s,      u"contract"_s, u"date-words"_s, u"extract"_s, u"generate"_s,
                  u"init-db"_s,  u"placeholders"_s, u"spell"_s,    u"template"_s,   u"user"_s};
}

void TestCliArguments::arguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // the start of stdout
    QTest::addColumn<QString>("err"); // the start of stderr

    QTest::newRow("--help lists the commands") << QStringList{u"--help"_s} << 0
                                               << u"usage: seprana-cli COMMAND [ARGS]\n"_s << QString();
    QTest::newRow("-h lists the commands") << QStringList{u"-h"_s} << 0 << u"usage: seprana-cli COMMAND"_s
                                           << QString();
    // With no command at all the usage goes to stderr with exit 2, where --help puts it on stdout
    // with exit 0.
    QTest::newRow("no command") << QStringList() << 2 << QString() << u"usage: seprana-cli COMMAND"_s;
    // An option as the first word is taken as a command name, so "--db" is an unknown command and
    // not a global option.
    QTest::newRow("unknown command") << QStringList{u"--db"_s} << 2 << QString()
                                     << u"unknown command: --db\nusage: seprana-cli COMMAND"_s;

    // Commands that read their options directly; the ones made of subcommands get their rows
    // further down.
    const QStringList commands{u"init-db"_s,  u"spell"_s,   u"date-words"_s, u"placeholders"_s,
                               u"generate"_s, u"check"_s,   u"compact"_s,    u"extract"_s};
    for (const QString &command : commands) {
        const auto name = [&command](const char *what) { return QByteArray(command.toUtf8() + what); };
        // The trailing space makes "usage: seprana-cli spell " match only that command's own
        // usage, followed by its arguments.
        const QString usage = u"usage: seprana-cli "_s + command + u' ';
        QTest::newRow(name(" --help").constData()) << QStringList{command, u"--help"_s} << 0 << usage << QString();
        QTest::newRow(name(" -h").constData()) << QStringList{command, u"-h"_s} << 0 << usage << QString();
        // --help still wins after a positional argument, and arguments() then checks that no x.DBQ
        // was made.
        QTest::newRow(name(" --help among other arguments").constData())
            << QStringList{command, u"x.DBQ"_s, u"--help"_s} << 0 << usage << QString();
        QTest::newRow(name(" unknown option").constData()) << QStringList{command, u"--loud"_s, u"x.DBQ"_s} << 2 << QString()
                                                << command + u": unknown option --loud\n"_s + usage;
        // Only the message line is pinned for a short option; whatever follows it is not checked.
        QTest::newRow(name(" unknown short option").constData()) << QStringList{command, u"-q"_s} << 2 << QString()
                                                      << command + u": unknown option -q\n"_s;
    }

    // command may be two words, such as "user passwd", which are split into separate arguments
    // below.
    struct Missing
    {
        QString command;
        QString option;
        QString what;
    };
    const Missing missing[] = {
        {u"init-db"_s, u"--db"_s, u"a database file or URL"_s},
        {u"spell"_s, u"--lng"_s, u"a file name"_s},
        {u"date-words"_s, u"--lng"_s, u"a file name"_s},
        {u"placeholders"_s, u"--contract"_s, u"a contract ID"_s},
        {u"placeholders"_s, u"--db"_s, u"a database file or URL"_s},
        {u"generate"_s, u"--contract"_s, u"a contract ID"_s},
        {u"generate"_s, u"--out"_s, u"a file name"_s},
        {u"generate"_s, u"--db"_s, u"a database file or URL"_s},
        {u"check"_s, u"--db"_s, u"a database file or URL"_s},
        {u"compact"_s, u"--db"_s, u"a database file or URL"_s},
        {u"user passwd"_s, u"--db"_s, u"a database file or URL"_s},
        {u"banks import"_s, u"--db"_s, u"a database file or URL"_s},
        {u"template add"_s, u"--title"_s, u"a title"_s},
        {u"contract new"_s, u"--var"_s, u"CODE=VALUE"_s},
    };
    for (const Missing &m : missing) {
        // For example {"init-db", "--db", "a database file or URL"} gives args {init-db, --db} and
        // expects stderr to start "init-db: --db needs a database file or URL\n".
        QTest::newRow(qPrintable(m.command + u' ' + m.option + u" without its value"_s))
            << (m.command.split(u' ') + QStringList{m.option}) << 2 << QString()
            << m.command + u": "_s + m.option + u" needs "_s + m.what + u'\n';
    }

    // The commands made of subcommands read each subcommand's arguments the
    // same way.
    const QStringList subcommands{u"user add"_s,        u"user passwd"_s,  u"template add"_s, u"template export"_s,
                                  u"contract new"_s,    u"banks import"_s, u"banks show"_s};
    for (const QString &subcommand : subcommands) {
        const QStringList words = subcommand.split(u' ');
        const QString usage = u"usage: seprana-cli "_s + subcommand + u' ';
        QTest::newRow(qPrintable(subcommand + u" --help"_s)) << (words + QStringList{u"--help"_s}) << 0 << usage
                                                             << QString();
        QTest::newRow(qPrintable(subcommand + u" unknown option"_s))
            << (words + QStringList{u"--loud"_s}) << 2 << QString()
            << subcommand + u": unknown option --loud\n"_s + usage;
    }

    QTest::newRow("init-db without a file") << QStringList{u"init-db"_s} << 2 << QString()
                                            << u"init-db: the database file to create is needed\n"_s;
    QTest::newRow("init-db with two files") << QStringList{u"init-db"_s, u"a.DBQ"_s, u"b.DBQ"_s} << 2 << QString()
                                            << u"init-db: one database file only, not 2\n"_s;
    // A positional file and a --db value together count as two files, giving the same message as
    // two positional files.
    QTest::newRow("init-db with a file and --db")
        << QStringList{u"init-db"_s, u"a.DBQ"_s, u"--db"_s, u"b.DBQ"_s} << 2 << QString()
        << u"init-db: one database file only, not 2\n"_s;
    QTest::newRow("generate with an argument of no option")
        << QStringList{u"generate"_s, u"--contract"_s, u"1"_s, u"--out"_s, u"x.pdf"_s, u"more"_s} << 2 << QString()
        << u"generate: unexpected argument \"more\"\n"_s;
    // "-1" after --contract is taken as its value, not as an option, and is then refused for not
    // being positive.
    QTest::newRow("generate --contract -1")
        << QStringList{u"generate"_s, u"--contract"_s, u"-1"_s, u"--out"_s, u"x.pdf"_s} << 2 << QString()
        << u"generate: the contract ID must be a positive whole number, not \"-1\"\n"_s;
    // --out=FILE is accepted as the value of --out, so the only complaint left is the missing
    // --contract.
    QTest::newRow("generate --out=FILE without --contract")
        << QStringList{u"generate"_s, u"--out=x.pdf"_s} << 2 << QString()
        << u"generate: --contract and --out are required\n"_s;
    // Only the "spell: " prefix is pinned; the wording of the refusal is left free.
    QTest::newRow("--male takes no value") << QStringList{u"spell"_s, u"--male=yes"_s, u"1"_s} << 2 << QString()
                                           << u"spell: "_s;
    QTest::newRow("date-words without a date") << QStringList{u"date-words"_s} << 2 << QString()
                                               << u"date-words: no date given\n"_s;
}

void TestCliArguments::arguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    // A fresh home per row, so a file left by one row cannot hide or cause a failure in another.
    const QString home = dir.filePath(u"home"_s);
    QVERIFY(QDir().mkpath(home));
    const Result r = run(builtCli(), args, home);
    QCOMPARE(r.exitCode, exitCode);
    // An empty expected stream means the output must be empty, not just start with anything.
    if (out.isEmpty())
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    else
        QVERIFY2(r.out.startsWith(out), qPrintable(r.out));
    if (err.isEmpty())
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    else
        QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
    // Help on stdout names every option it lists; the listing every command.
    if (exitCode == 0 && args.size() > 1)
        QVERIFY(r.out.contains(u"--help"_s));
    // Only the bare --help and -h rows exit 0 with a single argument, so this checks the top-level
    // listing.
    if (exitCode == 0 && args.size() == 1) {
        // Each command on a line of its own with what it does.
        for (const QString &command : std::as_const(m_commands)) {
            // Newline, two spaces, the command, one or more spaces, then a non-blank: "\n  check
            // Checks…" matches, a bare "\n  check" at the end of a line does not.
            const QRegularExpression line(u"\n  "_s + QRegularExpression::escape(command) + u" +\\S"_s);
            QVERIFY2(r.out.contains(line), qPrintable(command));
        }
    }
    // Refused or helped, a run leaves nothing behind: no database named
    // "--help", no half-made file.
    QCOMPARE(contentsOf(home), QStringList());
}

// "-5" and "-1,5" are read as amounts while "-q5" is read as the unknown option -q, so one bad
// option refuses the whole run.
void TestCliArguments::negativeAmountsAreNotOptions()
{
    QTemporaryDir dir;
    const Result r = run(builtCli(), {u"spell"_s, u"-5"_s, u"--male"_s, u"-1,5"_s, u"-q5"_s}, dir.path());
    // Exit 2 even though the two amounts before it were valid: nothing is spelled once an option
    // is refused.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.startsWith(u"spell: unknown option -q\n"_s), qPrintable(r.err));

    // Without -q5 each amount is spelled on its own line in the order given, and --male between
    // them is not taken as an amount.
    const Result ok = run(builtCli(), {u"spell"_s, u"-5"_s, u"--male"_s, u"-1,5"_s}, dir.path());
    QVERIFY2(ok.exitCode == 0, qPrintable(ok.err));
    // "-1,5" reads the comma as the decimal separator: minus one ruble and 50 kopecks.
    QCOMPARE(ok.out, u"минус пять рублей, 00 копеек\nминус один рубль, 50 копеек\n"_s);
}

// Of --female and --male, the one given last decides, whatever order they come in.
void TestCliArguments::laterGenderWins()
{
    QTemporaryDir dir;
    Result r = run(builtCli(), {u"spell"_s, u"--female"_s, u"--male"_s, u"1"_s}, dir.path());
    QCOMPARE(r.out, u"один рубль, 00 копеек\n"_s);
    r = run(builtCli(), {u"spell"_s, u"--male"_s, u"--female"_s, u"1"_s}, dir.path());
    // With --female last, "one" takes its feminine form even before the masculine "рубль".
    QCOMPARE(r.out, u"одна рубль, 00 копеек\n"_s);
}

QTEST_GUILESS_MAIN(TestCliArguments)
#include "tst_cli_arguments.moc"
