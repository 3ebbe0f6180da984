// seprana-cli generate --out-dir and seprana-cli documents with the real
// office: the files, the progress, the summary and the exit status, and
// the kept copies listed and exported.
#include "batch_fixture.h"
#include "support/cli_fixture.h"

#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "production/kept_documents.h"

#include <QCryptographicHash>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace OfficeFixture;

// Drives the seprana-cli program as a separate process against a fixture database and checks its
// exit status, its stdout and stderr, and the files it leaves; slots that need a real office are
// skipped when the probe in initTestCase failed.
class TestGenerateBatchCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusals_data();
    void refusals();
    void failedContractMakesTheExitNonZero();
    void allWithSelectorsAndKeptDocuments();
    void keepingCanBeTurnedOff();

private:
    CliFixture::Result cli(const QStringList &args);

    // Applied in initTestCase; its cache home is where cleanupTestCase looks for offices still
    // running after the runs.
    OwnFolders m_folders;
    QTemporaryDir m_dir;
    // Program folder made inside m_dir; the CLI is run from it, and keepingCanBeTurnedOff writes
    // its config.ini there.
    QString m_program;
    // Home folder passed to every run, kept inside m_dir with the program folder.
    QString m_home;
    // Result of one WordStart probe; OFFICE_REQUIRE skips the office-dependent slots when it is
    // false, citing m_officeProblem.
    bool m_haveOffice = false;
    QString m_officeProblem;
};

void TestGenerateBatchCli::initTestCase()
{
    // Applied before the probe and before every run, so the cache home that cleanupTestCase scans
    // is the one in force throughout.
    QVERIFY(m_folders.apply());
    m_program = CliFixture::makeProgramFolder(m_dir);
    QVERIFY(!m_program.isEmpty());
    m_home = m_dir.filePath(u"home"_s);
    // A single probe decides for the whole suite whether an office can be started, so each office
    // slot does not repeat the check.
    OfficeProcess office;
    MyWord probe(office);
    m_haveOffice = probe.WordStart();
    m_officeProblem = probe.lastError();
}

void TestGenerateBatchCli::cleanupTestCase()
{
    const QList<qint64> left = officesUnder(m_folders.cacheHome());
    // Survivors are killed and waited for before the check fails, so a leaked office is reported
    // and still does not outlive the suite.
    killAndWait(left);
    QVERIFY2(left.isEmpty(), "an office outlived its seprana-cli run");
}

CliFixture::Result TestGenerateBatchCli::cli(const QStringList &args)
{
    // Every run shares the one program folder and home; only the arguments differ.
    return CliFixture::run(m_program + u"/seprana-cli"_s, args, m_home);
}

void TestGenerateBatchCli::refusals_data()
{
    // Each row pairs arguments the CLI must refuse with a fragment of the message it must print;
    // for example, two --contract with --out must point at --out-dir, and --offices 0 must name
    // --offices.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("problem");
    QTest::newRow("out and out-dir") << QStringList{u"--contract"_s, u"1"_s, u"--out"_s, u"a.pdf"_s, u"--out-dir"_s, u"."_s}
                                     << u"--out and --out-dir"_s;
    QTest::newRow("neither contract nor all") << QStringList{u"--out-dir"_s, u"."_s} << u"--contract or --all"_s;
    QTest::newRow("both contract and all")
        << QStringList{u"--contract"_s, u"1"_s, u"--all"_s, u"--out-dir"_s, u"."_s} << u"--contract or --all"_s;
    QTest::newRow("selector without all")
        << QStringList{u"--contract"_s, u"1"_s, u"--firm"_s, u"Альфа"_s, u"--out-dir"_s, u"."_s} << u"go with --all"_s;
    QTest::newRow("unknown format") << QStringList{u"--all"_s, u"--format"_s, u"doc"_s, u"--out-dir"_s, u"."_s}
                                    << u"--format is pdf, odt or docx"_s;
    QTest::newRow("from without to") << QStringList{u"--all"_s, u"--from"_s, u"01.11.2026"_s, u"--out-dir"_s, u"."_s}
                                     << u"--from and --to go together"_s;
    QTest::newRow("bad date")
        << QStringList{u"--all"_s, u"--from"_s, u"1 ноября"_s, u"--to"_s, u"01.12.2026"_s, u"--out-dir"_s, u"."_s}
        << u"dates are written"_s;
    QTest::newRow("several to one file")
        << QStringList{u"--contract"_s, u"1"_s, u"--contract"_s, u"2"_s, u"--out"_s, u"a.pdf"_s} << u"--out-dir"_s;
    QTest::newRow("format without out-dir") << QStringList{u"--contract"_s, u"1"_s, u"--out"_s, u"a.pdf"_s,
                                                           u"--format"_s, u"pdf"_s}
                                            << u"go with --out-dir"_s;
    QTest::newRow("zero offices") << QStringList{u"--all"_s, u"--offices"_s, u"0"_s, u"--out-dir"_s, u"."_s}
                                  << u"--offices"_s;
}

void TestGenerateBatchCli::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, problem);
    BatchFixture fixture;
    // --db goes after the row's own arguments and points at a fresh fixture, so refusals are
    // checked on the argument rules alone; this slot needs no office.
    const CliFixture::Result result = cli(QStringList{u"generate"_s} + args + QStringList{u"--db"_s, fixture.db.path()});
    // Exit code 2 marks refused arguments, apart from 1 for a failed document, and nothing may
    // reach stdout.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(problem), qPrintable(result.err));
    QVERIFY(result.out.isEmpty());
}

void TestGenerateBatchCli::failedContractMakesTheExitNonZero()
{
    OFFICE_REQUIRE(m_haveOffice, m_officeProblem);
    BatchFixture fixture;
    const int good = fixture.contract(1);
    // Two contracts with one office: the fixture's contract and 987654, which the fixture did not
    // create, so the second fails while the first still saves.
    const CliFixture::Result result =
        cli({u"generate"_s, u"--contract"_s, QString::number(good), u"--contract"_s, u"987654"_s, u"--out-dir"_s,
             fixture.outFolder(), u"--offices"_s, u"1"_s, u"--db"_s, fixture.db.path()});
    // One failure out of two is enough for exit code 1.
    QCOMPARE(result.exitCode, 1);
    // No --format is given, so the expected file is a pdf.
    const QString file = QDir(fixture.outFolder()).filePath(u"Договор поставки № 1 Сидоров.pdf"_s);
    QVERIFY2(result.out.contains(u"saved "_s + file), qPrintable(result.out + result.err));
    QVERIFY2(result.out.contains(u"done 1, failed 1"_s), qPrintable(result.out));
    // Not a terminal: a plain line per document, then each failure with its
    // reason.
    QVERIFY2(result.err.contains(u"[1/2] done: "_s + file), qPrintable(result.err));
    QVERIFY2(result.err.contains(u"[2/2] failed: "_s), qPrintable(result.err));
    QVERIFY2(result.err.contains(u"(contract 987654): "_s), qPrintable(result.err));
    // No carriage return: progress is not redrawn over a single line when stderr is not a
    // terminal.
    QVERIFY(!result.err.contains(u'\r'));
    // The failed contract leaves no file in the out folder.
    QCOMPARE(fixture.outFiles(), QStringList{u"Договор поставки № 1 Сидоров.pdf"_s});
}

void TestGenerateBatchCli::allWithSelectorsAndKeptDocuments()
{
    OFFICE_REQUIRE(m_haveOffice, m_officeProblem);
    BatchFixture fixture;
    // A second template gives the --template selector something to leave out.
    const int otherTemplate =
        fixture.db.addTemplate(u"Акт"_s, flatOdt({paragraph(u"Акт $НОМЕР$"_s), {}, {}}), u"Акт.fodt"_s);
    // Four contracts, each but one missing a selector: number 2 is dated 10 December, after --to;
    // number 3 uses the other template; number 4 belongs to a client whose name lacks the fragment
    // given to --client. Only number 1 should be generated.
    const int inside = fixture.contract(1);
    const int later = fixture.db.addContract(fixture.firm, fixture.client, fixture.templateId, 2,
                                             QDateTime(QDate(2026, 12, 10), QTime(9, 0)), 10.0);
    fixture.contract(3, otherTemplate);
    const int stranger = fixture.db.addClient(u"Петров"_s);
    fixture.db.addContract(fixture.firm, stranger, fixture.templateId, 4, QDateTime(QDate(2026, 11, 26), QTime(9, 0)),
                           10.0);
    // Only its presence in the database matters.
    Q_UNUSED(later);

    // The client fragment is lowercase and partial, and the two dates are written in two forms,
    // dd.MM.yyyy and yyyy-MM-dd; all of them must be accepted.
    const CliFixture::Result result =
        cli({u"generate"_s, u"--all"_s, u"--template"_s, u"Договор поставки"_s, u"--client"_s, u"сидор"_s,
             u"--from"_s, u"01.11.2026"_s, u"--to"_s, u"2026-11-30"_s, u"--format"_s, u"docx"_s, u"--out-dir"_s,
             fixture.outFolder(), u"--offices"_s, u"1"_s, u"--db"_s, fixture.db.path()});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(u"done 1, failed 0"_s), qPrintable(result.out));
    QCOMPARE(fixture.outFiles(), QStringList{u"Договор поставки № 1 Сидоров.docx"_s});

    const CliFixture::Result listed =
        cli({u"documents"_s, u"list"_s, u"--contract"_s, QString::number(inside), u"--db"_s, fixture.db.path()});
    QVERIFY2(listed.exitCode == 0, qPrintable(listed.err));
    // One line per kept copy; the single generated document gives exactly one.
    const QStringList lines = listed.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    const QStringList fields = lines.first().split(u'\t');
    // Tab-separated id, format, time, user, size and SHA-256 hex, the layout
    // KeptDocumentStore::line produces.
    QCOMPARE(fields.size(), 6);
    QCOMPARE(fields.at(1), u"docx"_s);
    QVERIFY(QDateTime::fromString(fields.at(2), u"yyyy-MM-dd HH:mm:ss"_s).isValid());
    QVERIFY(!fields.at(3).isEmpty());
    // Size and hash are checked against the file written to the out folder, so the kept copy
    // matches it byte for byte.
    QFile produced(QDir(fixture.outFolder()).filePath(fixture.outFiles().first()));
    QVERIFY(produced.open(QIODevice::ReadOnly));
    const QByteArray bytes = produced.readAll();
    QCOMPARE(fields.at(4), QString::number(bytes.size()));
    QCOMPARE(fields.at(5), QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));

    const QString copy = fixture.docs.filePath(u"copy.docx"_s);
    // Export takes the listed id and must write the same bytes again.
    const CliFixture::Result exported =
        cli({u"documents"_s, u"export"_s, u"--document"_s, fields.at(0), u"--out"_s, copy, u"--db"_s, fixture.db.path()});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    QFile copied(copy);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), bytes);

    // An id with no kept copy gives exit 1, names the id and creates no file.
    const CliFixture::Result gone = cli({u"documents"_s, u"export"_s, u"--document"_s, u"999999"_s, u"--out"_s,
                                         fixture.docs.filePath(u"none.docx"_s), u"--db"_s, fixture.db.path()});
    QCOMPARE(gone.exitCode, 1);
    QVERIFY(gone.err.contains(u"999999"_s));
    QVERIFY(!QFile::exists(fixture.docs.filePath(u"none.docx"_s)));
}

void TestGenerateBatchCli::keepingCanBeTurnedOff()
{
    OFFICE_REQUIRE(m_haveOffice, m_officeProblem);
    BatchFixture fixture;
    const int id = fixture.contract(1);
    {
        // Keep=0 under [Documents] in the program folder's config.ini turns keeping off; the block
        // closes the file before the run reads it.
        QFile ini(m_program + u"/config.ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Documents]\nKeep=0\n");
    }
    const CliFixture::Result result =
        cli({u"generate"_s, u"--contract"_s, QString::number(id), u"--out"_s, fixture.docs.filePath(u"one.pdf"_s),
             u"--db"_s, fixture.db.path()});
    // Removed before the checks, since a failing QVERIFY returns early and would otherwise leave
    // keeping off for the slots after it.
    QFile::remove(m_program + u"/config.ini"_s);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(KeptDocumentStore(fixture.db.connection()).list(id)->size(), 0);

    // Kept again once the setting is gone, for a single contract too.
    const CliFixture::Result again =
        cli({u"generate"_s, u"--contract"_s, QString::number(id), u"--out"_s, fixture.docs.filePath(u"two.pdf"_s),
             u"--db"_s, fixture.db.path()});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    // One copy: the first run kept none.
    QCOMPARE(KeptDocumentStore(fixture.db.connection()).list(id)->size(), 1);
}

OFFICE_TEST_GUILESS_MAIN(TestGenerateBatchCli)
#include "tst_generate_batch_cli.moc"
