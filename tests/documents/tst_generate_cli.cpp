// seprana-cli generate with the real office: the filled document saved to
// a file, and a clear message with a non-zero exit on every failure.
#include "support/cli_fixture.h"
#include "generation_fixture.h"
#include "office_fixture.h"

#include "data/sample_template.h"
#include "documents/word/office_processes.h"

#include <QScopeGuard>
#include <QUrl>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace CliFixture;
using OfficeFixture::OwnFolders;

class TestGenerateCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savesTheFilledDocument_data();
    void savesTheFilledDocument();
    void failures_data();
    void failures();
    void anExistingFileIsReplacedOnlyWhenForced();
    void failedPrintExitsNonZero();
    void officeOfAKilledRunIsEndedByTheNextRun();
    void cleanupTestCase();

private:
    OwnFolders m_folders;
    QTemporaryDir m_dir;
    QString m_program;
    QString m_home;
    std::unique_ptr<TestDatabase> m_db;
    int m_contract = 0;
};

void TestGenerateCli::initTestCase()
{
    QVERIFY(m_folders.apply()); // the runs' offices keep their profiles there
    m_program = makeProgramFolder(m_dir);
    QVERIFY(!m_program.isEmpty());
    m_home = m_dir.filePath(u"home"_s);
    m_db = std::make_unique<TestDatabase>();
    AdoQuery query(m_db->connection());
    query.setText(u"SELECT ID FROM Шаблоны WHERE Шаблон=:Шаблон"_s);
    query.paramByName(u"Шаблон"_s).setValue(SampleTemplate::name());
    query.open();
    m_contract = m_db->addContract(GenerationFixture::addFullFirm(*m_db), GenerationFixture::addFullClient(*m_db),
                                   query.fieldByName(u"ID"_s).asInteger(), 17,
                                   QDateTime(QDate(2020, 3, 5), QTime(9, 30)), 1500.5);

    OfficeProcess office;
    MyWord probe(office);
    const bool started = probe.WordStart();
    OFFICE_REQUIRE(started, probe.lastError());
}

void TestGenerateCli::cleanupTestCase()
{
    // Every run ended the office it started.
    const QList<qint64> left = OfficeFixture::officesUnder(m_folders.cacheHome());
    OfficeFixture::killAndWait(left);
    QVERIFY2(left.isEmpty(), "an office outlived its seprana-cli run");
}

void TestGenerateCli::savesTheFilledDocument_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("txt") << u"Договор 17.txt"_s;
    QTest::newRow("pdf") << u"contract.pdf"_s;
    QTest::newRow("docx") << u"contract.docx"_s;
}

void TestGenerateCli::savesTheFilledDocument()
{
    QFETCH(QString, fileName);
    const QString out = m_dir.filePath(fileName);
    const Result r = run(m_program + u"/seprana-cli"_s,
                         {u"generate"_s, u"--contract"_s, QString::number(m_contract), u"--out"_s, out,
                          u"--db"_s, m_db->path()},
                         m_home);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QVERIFY(r.out.startsWith(u"saved "_s));
    QVERIFY(QFileInfo(out).size() > 0);
    if (fileName.endsWith(u".txt"_s)) {
        const QString text = OfficeFixture::readText(out);
        QVERIFY(text.contains(u"ДОГОВОР № 17"_s));
        QVERIFY(text.contains(u"составляет 1 500,50 руб. (Одна тысяча пятьсот рублей 50 копеек)"_s));
        QVERIFY(OfficeFixture::leftoverPlaceholders(text).isEmpty());
    } else if (fileName.endsWith(u".pdf"_s) && OfficeFixture::havePdfToText()) {
        QVERIFY(OfficeFixture::pdfText(out).contains(u"Договор № 17 от 05.03.2020"_s));
    }
    // The run cleans its working copy up.
    QVERIFY(QFileInfo(documentsFolder(m_home)).isDir());
    QCOMPARE(QDir(documentsFolder(m_home)).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestGenerateCli::failures_data()
{
    QTest::addColumn<QStringList>("args"); // %ID the contract, %DB the database, %DIR a folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no --out") << QStringList{u"--contract"_s, u"%ID"_s, u"--db"_s, u"%DB"_s} << 2
                              << u"--contract and --out are required"_s;
    QTest::newRow("unknown format") << QStringList{u"--contract"_s, u"%ID"_s, u"--db"_s, u"%DB"_s, u"--out"_s,
                                                   u"%DIR/x.xyz"_s}
                                    << 2 << u".pdf, .odt, .doc, .docx or .txt"_s;
    QTest::newRow("folder that does not exist")
        << QStringList{u"--contract"_s, u"%ID"_s, u"--db"_s, u"%DB"_s, u"--out"_s, u"%DIR/none/x.pdf"_s} << 1
        << u"none» нет"_s;
    QTest::newRow("contract that does not exist")
        << QStringList{u"--contract"_s, u"999"_s, u"--db"_s, u"%DB"_s, u"--out"_s, u"%DIR/x.pdf"_s} << 1
        << u"нет контракта с кодом 999"_s;
    QTest::newRow("database that does not exist")
        << QStringList{u"--contract"_s, u"%ID"_s, u"--db"_s, u"%DIR/QV.DBQ"_s, u"--out"_s, u"%DIR/x.pdf"_s} << 1
        << u"QV.DBQ"_s;
}

void TestGenerateCli::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    args.replaceInStrings(u"%ID"_s, QString::number(m_contract));
    args.replaceInStrings(u"%DB"_s, m_db->path());
    args.replaceInStrings(u"%DIR"_s, dir.path());
    args.prepend(u"generate"_s);
    const Result r = run(m_program + u"/seprana-cli"_s, args, m_home);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(dir.filePath(u"x.pdf"_s)));
}

void TestGenerateCli::anExistingFileIsReplacedOnlyWhenForced()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"договор.txt"_s);
    QFile existing(out);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("чужой документ");
    existing.close();
    const QStringList args{u"generate"_s, u"--contract"_s, QString::number(m_contract), u"--out"_s, out,
                           u"--db"_s, m_db->path()};
    const Result kept = run(m_program + u"/seprana-cli"_s, args, m_home);
    QCOMPARE(kept.exitCode, 1);
    QVERIFY2(kept.err.contains(u"уже есть и не заменён"_s) && kept.err.contains(u"--force"_s), qPrintable(kept.err));
    QVERIFY(kept.out.isEmpty());
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("чужой документ"));
    existing.close();

    const Result replaced = run(m_program + u"/seprana-cli"_s, args + QStringList{u"--force"_s}, m_home);
    QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.err));
    QVERIFY(OfficeFixture::readText(out).contains(u"ДОГОВОР № 17"_s));
}

void TestGenerateCli::failedPrintExitsNonZero()
{
    // The office this run starts reaches no print server.
    const QString out = m_dir.filePath(u"printed.txt"_s);
    const Result r = run(m_program + u"/seprana-cli"_s,
                         {u"generate"_s, u"--contract"_s, QString::number(m_contract), u"--out"_s, out,
                          u"--db"_s, m_db->path(), u"--print"_s},
                         m_home, u"ru_RU.UTF-8"_s,
                         {u"CUPS_SERVER="_s + m_dir.filePath(u"no-print-server.sock"_s)});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(u"Не удалось напечатать документ."_s), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    // Saving came first and did happen.
    QVERIFY(OfficeFixture::readText(out).contains(u"ДОГОВОР № 17"_s));
}

void TestGenerateCli::officeOfAKilledRunIsEndedByTheNextRun()
{
    const QByteArray profiles = QUrl::fromLocalFile(m_folders.cacheHome()).toEncoded();
    QProcess killed;
    const auto endAll = qScopeGuard([&killed, this] {
        killed.kill();
        killed.waitForFinished(10000);
        OfficeFixture::killAndWait(OfficeFixture::officesUnder(m_folders.cacheHome()));
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LANG"_s, u"C.UTF-8"_s);
    env.insert(u"XDG_DATA_HOME"_s, m_home + u"/share"_s);
    env.insert(u"TMPDIR"_s, m_home + u"/tmp"_s);
    killed.setProcessEnvironment(env);
    killed.start(m_program + u"/seprana-cli"_s,
                 {u"generate"_s, u"--contract"_s, QString::number(m_contract), u"--out"_s,
                  m_dir.filePath(u"killed.pdf"_s), u"--db"_s, m_db->path()});
    QVERIFY(killed.waitForStarted(10000));
    // Killed once its office is up, with no chance to end it.
    QTRY_VERIFY_WITH_TIMEOUT(OfficeProcesses::officeWithMarker(profiles) != 0, 120000);
    QCOMPARE(::kill(pid_t(killed.processId()), SIGKILL), 0);
    QVERIFY(killed.waitForFinished(10000));
    // Its office goes on without it.
    QTRY_VERIFY_WITH_TIMEOUT(OfficeProcesses::officeWithMarker(profiles) != 0, 30000);
    // A fresh profile makes the office restart itself once (a new number),
    // so the orphan is whatever runs on the profiles, not one pid.
    const QList<qint64> orphans = OfficeFixture::officesUnder(m_folders.cacheHome());
    QVERIFY2(!orphans.isEmpty(), "the office went with the killed run on its own");

    const QString out = m_dir.filePath(u"next.txt"_s);
    const Result r = run(m_program + u"/seprana-cli"_s,
                         {u"generate"_s, u"--contract"_s, QString::number(m_contract), u"--out"_s, out,
                          u"--db"_s, m_db->path()},
                         m_home);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    for (const qint64 pid : orphans)
        QVERIFY(!OfficeProcesses::alive(pid, {}));
    QVERIFY(OfficeFixture::officesUnder(m_folders.cacheHome()).isEmpty());
}

OFFICE_TEST_GUILESS_MAIN(TestGenerateCli)
#include "tst_generate_cli.moc"
