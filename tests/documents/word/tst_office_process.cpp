// The office behind the word processor: starting it (and failing to, in
// bounded time), replacing a killed or hung office, viewing a document, and
// what stays open when connections and the program end.
#include "documents/word/my_word.h"
#include "documents/word/office_connection.h"
#include "documents/word/office_process.h"
#include "documents/word/office_processes.h"
#include "documents/word/office_profile.h"
#include "documents/word/uno_support.h"
#include "support/office_fixture.h"

#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <unistd.h>
#include <algorithm>
#include <memory>

using namespace OfficeFixture;
using namespace std::chrono_literals;
using namespace css;

namespace {

// Polls every 50 ms until the process is gone or `ms` runs out. It returns a final check rather
// than the loop's exit reason, so a process that ends during the last sleep still counts as gone.
// With `ms` = 10000 that is about 200 checks.
bool waitUntilGone(qint64 pid, int ms)
{
    QDeadlineTimer deadline(ms);
    while (OfficeProcesses::alive(pid, {}) && !deadline.hasExpired())
        QThread::msleep(50);
    return !OfficeProcesses::alive(pid, {});
}

// The profile folder an office runs on, from its command line.
QString profileOf(qint64 pid)
{
    // Reads the Linux command line of the process. If the process has ended or cannot be read, the
    // empty string comes back and callers test for it.
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Arguments in cmdline are separated by NUL bytes, so splitting on '\0' gives one entry per
    // argument, plus an empty last one.
    const QList<QByteArray> arguments = file.readAll().split('\0');
    for (const QByteArray &argument : arguments) {
        if (argument.startsWith("-env:UserInstallation="))
            return QUrl::fromEncoded(argument.mid(int(qstrlen("-env:UserInstallation=")))).toLocalFile();
    }
    // No UserInstallation argument: empty, which the tests check with isEmpty.
    return {};
}

// An office as a program that has since died would have left it: profile
// and pipe named after a process that no longer runs.
struct Orphan
{
    // Found from the pipe name once the office answers. While it is 0, the cleanup guard kills
    // nothing.
    qint64 pid = 0;
    QString profile;
    // Shared with the connection that is made from it, and created once for all connection
    // attempts.
    std::shared_ptr<LocalUno> local;
    // Null until the office answers on its pipe. The test resets it before the later run starts,
    // so no client of this test still holds the office.
    std::unique_ptr<OfficeConnection> connection;
};

// Runs `true` to completion and hands out the id QProcess reports for it. Names built from it
// stand for a program that is not running. 999999 is used when the reported id is not positive.
qint64 deadProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    process.waitForFinished(10000);
    return process.processId() > 0 ? process.processId() : 999999;
}

// QVERIFY failures here return only from this function, possibly leaving `orphan` half filled. The
// caller checks QTest::currentTestFailed before going on, and its guard cleans up whatever fields
// were set.
void startOrphan(Orphan &orphan, bool headless)
{
    // The random hex suffix keeps rows and repeated runs from reusing one profile or pipe name.
    const QString id = QStringLiteral("%1-orphan%2").arg(deadProcessId()).arg(QRandomGenerator::global()->generate(), 0, 16);
    orphan.profile = OfficeProcesses::profileRoot() + u'/' + id;
    QVERIFY(QDir().mkpath(orphan.profile));
    QVERIFY(OfficeProfile::prepare(orphan.profile).has_value());
    // The same id goes into the profile folder and the pipe name, so both point at the same
    // made-up dead program.
    const QString pipe = QStringLiteral("seprana-") + id;
    // Started detached, so no OfficeProcess owns it. It is headless without a display and
    // invisible on one, and it accepts UNO connections on the pipe.
    QVERIFY(QProcess::startDetached(QStringLiteral(SEPRANA_OFFICE_PROGRAM_DIR "/soffice"),
                                    {QStringLiteral("-env:UserInstallation=")
                                         + QString::fromLatin1(QUrl::fromLocalFile(orphan.profile).toEncoded()),
                                     headless ? QStringLiteral("--headless") : QStringLiteral("--invisible"),
                                     QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                                     QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
                                     QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe)}));
    orphan.local = std::make_shared<LocalUno>();
    QDeadlineTimer deadline(60000);
    // Each constructor call throws while the pipe is not yet open. The loop sleeps 100 ms and
    // retries until it connects or 60 s pass.
    while (!orphan.connection && !deadline.hasExpired()) {
        try {
            orphan.connection = std::make_unique<OfficeConnection>(orphan.local, pipe);
        } catch (...) {
            QThread::msleep(100);
        }
    }
    QVERIFY2(orphan.connection, "the orphan office did not answer within 60 s");
    // The office's pid is found through the pipe name on its command line, which is unique to this
    // orphan.
    orphan.pid = OfficeProcesses::officeWithMarker(pipe.toUtf8());
    QVERIFY(orphan.pid > 0);
}

// Loads the file into a new frame ("_blank"). With `hidden` false it is loaded visibly as a
// template, so it opens untitled like a document the program shows. The QVERIFY returns early if
// nothing was loaded.
void loadInto(Orphan &orphan, const QString &path, bool hidden)
{
    const uno::Reference<lang::XComponent> document = orphan.connection->desktop()->loadComponentFromURL(
        UnoSupport::fileUrl(path), rtl::OUString::createFromAscii("_blank"), 0,
        UnoSupport::properties({UnoSupport::property("Hidden", uno::Any(hidden)),
                                // shown as the program shows: untitled, from a template
                                UnoSupport::property("AsTemplate", uno::Any(!hidden))}));
    QVERIFY(document.is());
}

} // namespace

// QTest runs the slots in declaration order. Most tests use the shared office. Tests that change
// the program, headless mode or start timing, or that watch what an ending object leaves behind,
// build their own OfficeProcess.
class TestOfficeProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void startFailures_data();
    void startFailures();
    void officeQuittingAtOnceGetsOneMoreStart();
    void killedOfficeIsReplaced();
    void officeStartedAheadServesTheFirstDocument();
    void waitingForAStartIsToldOf();
    void hungOfficeIsStopped();

    void viewedDocumentIsUntiedAndSurvivesQuit();
    void showFalseKeepsDocumentHidden();
    void changedViewedDocumentIsNotClosed();
    void hiddenDocumentsDoNotPileUp();
    void programEndLeavesOnlyVisibleViewedDocuments_data();
    void programEndLeavesOnlyVisibleViewedDocuments();
    void officeStartedAfterTheUserQuitEndsWithTheProgram();
    void officeRunsInAGroupOfItsOwn();
    void officeStartedAheadEndsWithAnEarlyExit_data();
    void officeStartedAheadEndsWithAnEarlyExit();
    void orphanedOfficesAreEnded_data();
    void orphanedOfficesAreEnded();
    void viewedDocumentIsInAVisibleActiveWindow();
    void officeSpeaksRussian();

private:
    // Writes a one-paragraph .fodt into the temporary folder and returns its path.
    QString document(const QString &name, const QString &text);
    // Writes a shell script into the temporary folder, makes it executable and returns its path.
    QString script(const QString &name, const QByteArray &text);

    // One office for the tests that need no special start. It is started in initTestCase and
    // checked in cleanupTestCase: its end() must report nothing left running.
    SharedOffice m_shared;
    // Holds every document and fake office script of the run, and is removed with the test object.
    QTemporaryDir m_dir;
};

void TestOfficeProcess::initTestCase()
{
    // Checked first: every document and script path is built from this folder.
    QVERIFY(m_dir.isValid());
    OFFICE_SUITE_START(m_shared);
}

void TestOfficeProcess::cleanup()
{
    // QTest calls cleanup after every test function and data row, so m_shared.reportFailure runs
    // after each one.
    m_shared.reportFailure();
}

void TestOfficeProcess::cleanupTestCase()
{
    // end() returns a list, and any entry in it means an office still ran after its owner was
    // gone.
    QVERIFY2(m_shared.end().isEmpty(), "an office outlived its OfficeProcess");
}

QString TestOfficeProcess::document(const QString &name, const QString &text)
{
    // One paragraph with the given text; the two further items are left empty.
    return writeFodt(m_dir.filePath(name), {paragraph(text), {}, {}});
}

void TestOfficeProcess::startFailures_data()
{
    // Each row gives the program to start and a piece of text the error message must contain.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");
    // Nothing creates the "нет" folder, so the program does not exist. The message is expected to
    // name the path in native form.
    const QString missing = m_dir.filePath(QStringLiteral("нет/soffice"));
    QTest::newRow("missing program") << missing << QDir::toNativeSeparators(missing);
    // The fake offices live in the test's own folder: the check that nothing
    // is left running looks for their path on every command line of the
    // machine, and "/bin/false" may well be on some other process's.
    QTest::newRow("program that ends at once")
        << script(QStringLiteral("failing-office.sh"), "#!/bin/sh\nexit 1\n") << QStringLiteral("сразу после запуска");
    // Runs on without ever opening the pipe.
    QTest::newRow("office that never answers")
        << script(QStringLiteral("silent-office.sh"), "#!/bin/sh\nwhile :; do sleep 0.2; done\n")
        << QStringLiteral("не ответил");
}

QString TestOfficeProcess::script(const QString &name, const QByteArray &text)
{
    // A short write or failed permission change stops the whole run with qFatal, because the rows
    // that use the script cannot run without it.
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    // Owner read, write and execute only: enough to run it directly through its #! line.
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qFatal("cannot make %s executable", qPrintable(path));
    return path;
}

void TestOfficeProcess::startFailures()
{
    QFETCH(QString, program);
    QFETCH(QString, message);
    // A fresh office per row, so a failed start leaves the shared office untouched.
    OfficeProcess office;
    office.setProgram(program);
    // The 2 s start timeout makes the silent office fail quickly. The 15 s bound below leaves room
    // beyond it, for example for a second start.
    office.setStartTimeout(2s);
    MyWord word(office);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!word.WordStart());
    QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(word.lastError().startsWith(QStringLiteral("Не удается запустить LibreOffice")), qPrintable(word.lastError()));
    QVERIFY2(word.lastError().contains(message), qPrintable(word.lastError()));
    // After a failed start the object reports no process at all, and pid 0.
    QVERIFY(!office.isRunning());
    QCOMPARE(office.processId(), qint64(0));
    // Whatever was started is gone again.
    QVERIFY(OfficeProcesses::withMarker(program.toUtf8()).isEmpty());
    // With no office running, later calls fail as well.
    QVERIFY(!word.WordOpen(document(QStringLiteral("never.fodt"), QStringLiteral("текст"))));
    QVERIFY(!word.WordQuit());
}

void TestOfficeProcess::officeQuittingAtOnceGetsOneMoreStart()
{
    // A launcher that notes each start and quits on the first one only.
    const QString starts = m_dir.filePath(QStringLiteral("starts.txt"));
    // Marker file: the first run creates it and exits with 1, and every later run sees it and
    // replaces itself with the real soffice, passing on the arguments.
    const QString quitOnce = m_dir.filePath(QStringLiteral("quit-once"));
    // Each run appends one line to `starts`, so its line count is the number of starts.
    const QString flaky = script(QStringLiteral("flaky-office.sh"),
                                 QStringLiteral("#!/bin/sh\necho start >> '%1'\n"
                                                "if [ ! -e '%2' ]; then : > '%2'; exit 1; fi\n"
                                                "exec '%3' \"$@\"\n")
                                     .arg(starts, quitOnce, QStringLiteral(SEPRANA_OFFICE_PROGRAM_DIR "/soffice"))
                                     .toUtf8());
    // A missing file counts as 0 starts.
    const auto startCount = [&starts] {
        QFile file(starts);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    {
        // Scoped, so this office and its MyWord end before the second half begins.
        OfficeProcess office;
        office.setProgram(flaky);
        MyWord word(office);
        QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
        // Two starts: the one that quit at once and the single retry that brought up the real
        // office.
        QCOMPARE(startCount(), 2);
        QVERIFY(office.isRunning());
        // The retried office is fully usable: it opens a document and finds text in it.
        QVERIFY(word.WordOpen(document(QStringLiteral("second-start.fodt"), QStringLiteral("Договор $A$"))));
        QVERIFY(word.WordFind(QStringLiteral("$A$")));
    }

    // One that always quits is given up after the second start.
    QFile::remove(starts);
    const QString failing = script(QStringLiteral("counted-failing-office.sh"),
                                   QStringLiteral("#!/bin/sh\necho start >> '%1'\nexit 1\n").arg(starts).toUtf8());
    OfficeProcess office;
    office.setProgram(failing);
    MyWord word(office);
    QVERIFY(!word.WordStart());
    QVERIFY2(word.lastError().contains(QStringLiteral("сразу после запуска")), qPrintable(word.lastError()));
    // Exactly 2 for a script that exits every time: one start and one retry, no third attempt.
    QCOMPARE(startCount(), 2);
}

void TestOfficeProcess::killedOfficeIsReplaced()
{
    const QString path = document(QStringLiteral("killed.fodt"), QStringLiteral("Договор $A$"));
    MyWord word(m_shared.office());
    QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
    QVERIFY(word.WordOpen(path));
    // The shared office is killed with SIGKILL, so it gets no chance to shut down on its own.
    const qint64 killed = m_shared->processId();
    QVERIFY(killed > 0);
    QCOMPARE(::kill(pid_t(killed), SIGKILL), 0);
    // Waiting for the process to vanish keeps the next call from reaching a dying office.
    QVERIFY(waitUntilGone(killed, 10000));

    // The document lived in the killed office, so the search fails and sets an error, and the
    // object reports the office as not running.
    QVERIFY(!word.WordFind(QStringLiteral("$A$")));
    QVERIFY(!word.lastError().isEmpty());
    QVERIFY(!m_shared->isRunning());

    QElapsedTimer timer;
    timer.start();
    // A plain WordStart brings up a replacement with a new pid. The time is logged, not asserted.
    QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
    qInfo("timing: replacement office started in %lld ms", timer.elapsed());
    QVERIFY(m_shared->processId() > 0);
    QVERIFY(m_shared->processId() != killed);
    // The document has to be opened again, since it went down with the killed office.
    QVERIFY2(word.WordOpen(path), qPrintable(word.lastError()));
    QVERIFY(word.WordFind(QStringLiteral("$A$")));
}

void TestOfficeProcess::officeStartedAheadServesTheFirstDocument()
{
    OfficeProcess office;
    // Starts the office without waiting. No error is expected straight away.
    office.startInBackground();
    QVERIFY2(office.lastError().isEmpty(), qPrintable(office.lastError()));
    // A second call while the first start is still under way is expected to change nothing.
    office.startInBackground(); // already on its way: nothing more
    MyWord word(office);
    // WordStart takes over the office already starting rather than launching another.
    QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
    const qint64 first = office.processId();
    QVERIFY(first > 0);
    const QString path = document(QStringLiteral("ahead.fodt"), QStringLiteral("Договор $A$"));
    QVERIFY2(word.WordOpen(path), qPrintable(word.lastError()));
    QVERIFY(word.WordFind(QStringLiteral("$A$")));
    QVERIFY(office.isRunning());
    // Once the office runs, a further background start keeps the same process.
    office.startInBackground();
    QCOMPARE(office.processId(), first);
}

void TestOfficeProcess::waitingForAStartIsToldOf()
{
    using Progress = OfficeProcess::StartProgress;
    QList<Progress> told;
    const auto listen = [&told](OfficeProcess &office) {
        // The observer appends into `told`, which lives longer than every office in this function.
        office.setStartObserver([&told](Progress progress) { told.append(progress); });
    };
    // True when there are at least two reports, with exactly one Began first and exactly one Ended
    // last.
    const auto startsAndEnds = [&told] {
        return told.size() >= 2 && told.first() == Progress::Began && told.last() == Progress::Ended
            && told.count(Progress::Began) == 1 && told.count(Progress::Ended) == 1;
    };
    {
        // A start: began, went on now and then, ended once the office answers.
        OfficeProcess office;
        listen(office);
        MyWord word(office);
        QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
        QVERIFY2(startsAndEnds(), qPrintable(QString::number(told.size())));
        // During a real office start the observer is also expected to hear StillWaiting at least
        // once between Began and Ended.
        QVERIFY(told.contains(Progress::StillWaiting));
        // A running office starts nothing: nobody waits.
        told.clear();
        // Quitting the connection leaves the office running, so the next WordStart starts nothing
        // and reports nothing.
        QVERIFY(word.WordQuit());
        QVERIFY(word.WordStart());
        QVERIFY(told.isEmpty());
    }
    {
        // Started ahead: the first document waits for it too.
        told.clear();
        OfficeProcess office;
        listen(office);
        office.startInBackground();
        // A background start alone reports nothing. Began and Ended come once WordStart waits for
        // that start.
        QVERIFY(told.isEmpty());
        MyWord word(office);
        QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
        QVERIFY(startsAndEnds());
    }
    {
        // A start that fails ends the wait as well.
        told.clear();
        OfficeProcess office;
        office.setProgram(script(QStringLiteral("told-failing-office.sh"), "#!/bin/sh\nexit 1\n"));
        listen(office);
        MyWord word(office);
        // A failed start still reports Ended, so a waiting display does not stay up.
        QVERIFY(!word.WordStart());
        QVERIFY(startsAndEnds());
    }
}

void TestOfficeProcess::hungOfficeIsStopped()
{
    MyWord word(m_shared.office());
    QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
    QVERIFY(word.WordOpen(document(QStringLiteral("hung.fodt"), QStringLiteral("текст"))));
    const qint64 hung = m_shared->processId();
    // The usual timeout is saved and restored before any assertion, so a failing check cannot
    // leave the shared office with 2 s.
    const std::chrono::milliseconds usual = m_shared->callTimeout();
    m_shared->setCallTimeout(2s);
    // SIGSTOP freezes the office: its pipe stays open but it answers nothing, so only the call
    // timeout ends the wait.
    QCOMPARE(::kill(pid_t(hung), SIGSTOP), 0);
    QElapsedTimer timer;
    timer.start();
    const bool found = word.WordFind(QStringLiteral("текст"));
    const qint64 waited = timer.elapsed();
    m_shared->setCallTimeout(usual);
    // Runs before any assertion can return, so a failed check leaves no frozen process behind. The
    // assertions below expect the program itself to have ended it.
    if (OfficeProcesses::alive(hung, {})) {
        ::kill(pid_t(hung), SIGKILL); // never leave a stopped office behind
        ::kill(pid_t(hung), SIGCONT);
    }
    QVERIFY(!found);
    // A bound of 15 s against the 2 s call timeout, which leaves time for stopping the office.
    QVERIFY2(waited < 15000, qPrintable(QString::number(waited)));
    // The error names an office that did not answer.
    QVERIFY2(word.lastError().contains(QStringLiteral("не ответил")), qPrintable(word.lastError()));
    QVERIFY(waitUntilGone(hung, 10000));
    QVERIFY(!m_shared->isRunning());
    // With the hung office stopped and no new one started, a call that needs a document fails.
    QVERIFY(!word.WordGoToStart());
    // A new start brings up a different process.
    QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
    QVERIFY(m_shared->processId() != hung);
}

void TestOfficeProcess::viewedDocumentIsUntiedAndSurvivesQuit()
{
    const QString path = document(QStringLiteral("Описание.fodt"), QStringLiteral("Договор $A$"));
    MyWord word(m_shared.office());
    QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
    QVERIFY(word.WordOpen(path));
    QVERIFY(word.WordFind(QStringLiteral("$A$")));
    // Replaces the found $A$, so the document reads "Договор № 42 на просмотр".
    QVERIFY(word.WordType(QStringLiteral("№ 42 на просмотр")));
    QElapsedTimer timer;
    timer.start();
    // The time to show is logged, not asserted.
    QVERIFY2(word.WordShow(true), qPrintable(word.lastError()));
    qInfo("timing: show %lld ms", timer.elapsed());
    // A second show of the same document must also succeed.
    QVERIFY2(word.WordShow(true), qPrintable(word.lastError())); // again: just to the front

    // The working copy is free to go: nothing shown depends on it.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral(".~lock.Описание.fodt#"))));
    // The working copy can be deleted, and exporting the shown document still works without it.
    QVERIFY(QFile::remove(path));
    const QString text = m_dir.filePath(QStringLiteral("shown.txt"));
    QVERIFY2(word.WordExport(text), qPrintable(word.lastError()));
    QVERIFY(readText(text).startsWith(QStringLiteral("Договор № 42 на просмотр")));

    QVERIFY(word.WordQuit());
    // After WordQuit exactly one document stays open. It is visible and has no URL, so it is
    // untitled and not tied to the deleted file.
    QList<OpenDocument> open = documentsIn(m_shared.office());
    QCOMPARE(open.size(), 1);
    QVERIFY(!open.first().hidden);
    QVERIFY2(open.first().url.isEmpty(), qPrintable(open.first().url));
    QCOMPARE(open.first().text, QStringLiteral("Договор № 42 на просмотр"));

    // A later connection and its quit leave it open as well.
    MyWord next(m_shared.office());
    QVERIFY(next.WordStart());
    QVERIFY(next.WordOpen(document(QStringLiteral("next.fodt"), QStringLiteral("другой"))));
    QVERIFY(next.WordCloseDocument());
    QVERIFY(next.WordQuit());
    open = documentsIn(m_shared.office());
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.first().text, QStringLiteral("Договор № 42 на просмотр"));
    // Left empty for the tests after this one, which count the shared office's documents.
    closeAllDocuments(m_shared.office());
}

void TestOfficeProcess::showFalseKeepsDocumentHidden()
{
    MyWord word(m_shared.office());
    // Fails before any start, and after a start while no document is open.
    QVERIFY(!word.WordShow(false));
    QVERIFY(word.WordStart());
    QVERIFY(!word.WordShow(false)); // no document
    QVERIFY(word.WordOpen(document(QStringLiteral("hidden.fodt"), QStringLiteral("скрытый"))));
    // On a hidden document, Show(false) succeeds and leaves it hidden.
    QVERIFY2(word.WordShow(false), qPrintable(word.lastError()));
    QList<OpenDocument> open = documentsIn(m_shared.office());
    QCOMPARE(open.size(), 1);
    QVERIFY(open.first().hidden);
    QVERIFY(word.WordShow(true));
    // Once shown, a document cannot be hidden again: the call fails and the document stays
    // visible.
    QVERIFY(!word.WordShow(false));
    open = documentsIn(m_shared.office());
    QCOMPARE(open.size(), 1);
    QVERIFY(!open.first().hidden);
    closeAllDocuments(m_shared.office());
}

void TestOfficeProcess::changedViewedDocumentIsNotClosed()
{
    MyWord word(m_shared.office());
    QVERIFY(word.WordStart());
    QVERIFY(word.WordOpen(document(QStringLiteral("changed.fodt"), QStringLiteral("Текст"))));
    QVERIFY(word.WordShow(true));
    // Unchanged since it was shown: closing it loses nothing.
    QVERIFY2(word.WordCloseDocument(), qPrintable(word.lastError()));
    QVERIFY(documentsIn(m_shared.office()).isEmpty());

    QVERIFY(word.WordOpen(document(QStringLiteral("changed2.fodt"), QStringLiteral("Текст"))));
    QVERIFY(word.WordShow(true));
    QVERIFY(word.WordType(QStringLiteral("правка ")));
    // Typed into after showing: closing is refused with an error naming the change, and the
    // document stays open with the edit.
    QVERIFY(!word.WordCloseDocument());
    QVERIFY2(word.lastError().contains(QStringLiteral("изменен")), qPrintable(word.lastError()));
    const QList<OpenDocument> open = documentsIn(m_shared.office());
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.first().text, QStringLiteral("правка Текст"));
    closeAllDocuments(m_shared.office());
}

void TestOfficeProcess::hiddenDocumentsDoNotPileUp()
{
    const QString first = document(QStringLiteral("first.fodt"), QStringLiteral("первый"));
    const QString second = document(QStringLiteral("second.fodt"), QStringLiteral("второй"));
    {
        MyWord word(m_shared.office());
        QVERIFY(word.WordStart());
        QVERIFY(word.WordOpen(first));
        // Opening a second document closes the first, so the office holds one.
        QVERIFY(word.WordOpen(second)); // the first one, unreachable now, is closed
        QCOMPARE(documentsIn(m_shared.office()).size(), 1);
        // A new WordStart on the same object also closes the hidden document left from before.
        QVERIFY(word.WordStart()); // so is the hidden one of the earlier connection
        QVERIFY(documentsIn(m_shared.office()).isEmpty());
        // Opened again after that, the first document is the only one; it goes when `word` is
        // destroyed at the block's end.
        QVERIFY(word.WordOpen(first));
        QCOMPARE(documentsIn(m_shared.office()).size(), 1);
    }
    // Gone with the object that opened it.
    QVERIFY(documentsIn(m_shared.office()).isEmpty());
}

void TestOfficeProcess::programEndLeavesOnlyVisibleViewedDocuments_data()
{
    QTest::addColumn<bool>("onDisplay");
    QTest::addColumn<bool>("showsDocument");
    QTest::addColumn<bool>("survives");
    // Only a document shown on a display keeps the office alive after the program ends. Every
    // other row expects the office and its profile to be gone.
    QTest::newRow("headless, hidden document") << false << false << false;
    // Nobody can see what a headless office shows.
    QTest::newRow("headless, shown document") << false << true << false;
    QTest::newRow("on a display, hidden document") << true << false << false;
    QTest::newRow("on a display, shown document") << true << true << true;
}

void TestOfficeProcess::programEndLeavesOnlyVisibleViewedDocuments()
{
    QFETCH(bool, onDisplay);
    QFETCH(bool, showsDocument);
    QFETCH(bool, survives);
    // A virtual display only for the rows that run an office on a display.
    std::unique_ptr<VirtualDisplay> display;
    if (onDisplay) {
        display = std::make_unique<VirtualDisplay>();
        OFFICE_REQUIRE(display->error().isEmpty(), display->error());
    }
    qint64 pid = 0;
    QString profile;
    // QVERIFY returns from the function on failure, and the guard then kills an office still
    // running and removes its profile. The surviving row is cleaned up the same way after its
    // checks.
    const auto endSurvivor = qScopeGuard([&pid, &profile] {
        if (pid > 0 && OfficeProcesses::alive(pid, {}))
            killAndWait({pid});
        if (!profile.isEmpty())
            QDir(profile).removeRecursively();
    });
    {
        OfficeProcess office;
        // Headless exactly when there is no display.
        office.setHeadless(!onDisplay);
        MyWord word(office);
        QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
        // Known from the start, so that an office left showing a document is
        // still ended when a step below fails.
        pid = office.processId();
        QVERIFY(pid > 0);
        profile = profileOf(pid);
        // In the shown rows, one document is shown before a hidden one is opened. Every row ends
        // with a hidden document, and only the shown one may keep the office alive.
        if (showsDocument) {
            QVERIFY(word.WordOpen(document(QStringLiteral("end-shown.fodt"), QStringLiteral("на экране"))));
            QVERIFY2(word.WordShow(true), qPrintable(word.lastError()));
        }
        QVERIFY2(word.WordOpen(document(QStringLiteral("end-hidden.fodt"), QStringLiteral("скрытый"))),
                 qPrintable(word.lastError()));
        // Opening documents does not replace the office.
        QCOMPARE(office.processId(), pid);
        QVERIFY(!profile.isEmpty());
    }
    // The end of the block above, where `office` and `word` are destroyed, stands for the end of
    // the program.
    QCOMPARE(OfficeProcesses::alive(pid, {}), survives);
    // An office that ended took its profile along; one left to the user
    // keeps it until a later run finds it ended.
    QCOMPARE(QFileInfo::exists(profile), survives);
}

void TestOfficeProcess::officeStartedAfterTheUserQuitEndsWithTheProgram()
{
    VirtualDisplay display;
    OFFICE_REQUIRE(display.error().isEmpty(), display.error());
    QList<qint64> started;
    // Every office started here is killed on return, whether or not a check failed.
    const auto endLeftovers = qScopeGuard([&started] { killAndWait(started); });
    qint64 second = 0;
    QString secondProfile;
    {
        OfficeProcess office;
        office.setHeadless(false);
        MyWord word(office);
        QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
        QVERIFY(word.WordOpen(document(QStringLiteral("quit-first.fodt"), QStringLiteral("первый"))));
        QVERIFY2(word.WordShow(true), qPrintable(word.lastError()));
        const qint64 first = office.processId();
        started.append(first);
        // The user closes the document and LibreOffice with it.
        QVERIFY(quitOffice(office));

        // The next document starts a new office, which shows it.
        QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
        QVERIFY(word.WordOpen(document(QStringLiteral("quit-second.fodt"), QStringLiteral("второй"))));
        QVERIFY2(word.WordShow(true), qPrintable(word.lastError()));
        second = office.processId();
        started.append(second);
        QVERIFY(second > 0 && second != first);
        secondProfile = profileOf(second);
        QVERIFY(!secondProfile.isEmpty());
        // Read and closed by the user; the program ends.
        closeAllDocuments(office);
        QVERIFY(documentsIn(office).isEmpty());
    }
    // It showed nothing of the user's any more: it went with the program.
    QVERIFY(!OfficeProcesses::alive(second, {}));
    QVERIFY(officesUnder(secondProfile).isEmpty());
    QVERIFY(!QFileInfo::exists(secondProfile));
}

void TestOfficeProcess::officeRunsInAGroupOfItsOwn()
{
    qint64 group = 0;
    {
        OfficeProcess office;
        MyWord word(office);
        QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
        // Group id above 1 and different from the test's own group: the office runs in a process
        // group of its own.
        group = OfficeProcesses::groupOf(office.processId());
        QVERIFY(group > 1);
        QVERIFY(group != ::getpgrp());
        QVERIFY(OfficeProcesses::inGroup(group).contains(office.processId()));
    }
    // Ended as a whole: nothing of the group is left.
    QVERIFY(OfficeProcesses::inGroup(group).isEmpty());
}

void TestOfficeProcess::officeStartedAheadEndsWithAnEarlyExit_data()
{
    // The program ends at some stage of the office's start.
    QTest::addColumn<int>("stage");
    // Each row waits for one more stage before ending: 0 does not wait at all, 3 waits until the
    // office answers on its pipe.
    QTest::newRow("right after the launch") << 0;
    QTest::newRow("launcher running") << 1;
    QTest::newRow("office proper running") << 2;
    QTest::newRow("office answering") << 3;
}

void TestOfficeProcess::officeStartedAheadEndsWithAnEarlyExit()
{
    QFETCH(int, stage);
    // Offices already under the cache home, chiefly the shared one, are noted so that newOffices
    // reports only those started in this test.
    const QList<qint64> before = officesUnder(m_shared.cacheHome()); // the shared office
    const auto newOffices = [&before, this] {
        QList<qint64> now = officesUnder(m_shared.cacheHome());
        now.removeIf([&before](qint64 pid) { return before.contains(pid); });
        return now;
    };
    // The first new process whose program, the first command-line argument, ends in "soffice.bin",
    // as opposed to the soffice launcher. 0 if there is none yet.
    const auto officeProper = [&newOffices]() -> qint64 {
        for (const qint64 pid : newOffices()) {
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().split('\0').first().endsWith("soffice.bin"))
                return pid;
        }
        return 0;
    };
    // Answers when the office proper has a pipe name and a connection to it can be made. The
    // connection closes at once when it goes out of scope.
    const auto answers = [&officeProper] {
        const QString pipe = OfficeProcesses::pipeNameOf(officeProper());
        if (pipe.isEmpty())
            return false;
        try {
            OfficeConnection connection(std::make_shared<LocalUno>(), pipe);
            return true;
        } catch (...) {
            return false;
        }
    };
    // Kills whatever new office is left if a check fails and the function returns early.
    const auto endLeftovers = qScopeGuard([&newOffices] { killAndWait(newOffices()); });
    QSet<qint64> groups;
    {
        OfficeProcess office;
        office.startInBackground();
        QVERIFY2(office.lastError().isEmpty(), qPrintable(office.lastError()));
        // The waits add up: stage 3 first waits for stages 1 and 2.
        if (stage >= 1)
            QTRY_VERIFY_WITH_TIMEOUT(!newOffices().isEmpty(), 30000);
        if (stage >= 2)
            QTRY_VERIFY_WITH_TIMEOUT(officeProper() != 0, 60000);
        if (stage >= 3)
            QTRY_VERIFY_WITH_TIMEOUT(answers(), 60000);
        // Groups are recorded while the processes still exist, so they can be checked after the
        // object is gone.
        for (const qint64 pid : newOffices())
            groups.insert(OfficeProcesses::groupOf(pid));
    }
    QVERIFY(newOffices().isEmpty());
    // Nothing comes up later either: a process forked just before the end
    // would be in the office's group, and the group is empty.
    groups.remove(0);
    const auto groupsEmpty = [&groups] {
        return std::all_of(groups.begin(), groups.end(),
                           [](qint64 group) { return OfficeProcesses::inGroup(group).isEmpty(); });
    };
    // Up to 10 s for every recorded group to become empty.
    QTRY_VERIFY_WITH_TIMEOUT(groupsEmpty(), 10000);
    QVERIFY(newOffices().isEmpty());
}

void TestOfficeProcess::orphanedOfficesAreEnded_data()
{
    QTest::addColumn<bool>("onDisplay");
    QTest::addColumn<bool>("showsDocument");
    QTest::addColumn<bool>("spared");
    QTest::newRow("headless, only hidden documents") << false << false << false;
    QTest::newRow("headless, showing a document") << false << true << false;
    QTest::newRow("on a display, only hidden documents") << true << false << false;
    QTest::newRow("on a display, showing a document") << true << true << true;
}

void TestOfficeProcess::orphanedOfficesAreEnded()
{
    QFETCH(bool, onDisplay);
    QFETCH(bool, showsDocument);
    QFETCH(bool, spared);
    std::unique_ptr<VirtualDisplay> display;
    if (onDisplay) {
        display = std::make_unique<VirtualDisplay>();
        OFFICE_REQUIRE(display->error().isEmpty(), display->error());
    }
    Orphan orphan;
    // Drops the connection first, then kills the orphan if its pid is known and removes its
    // profile, whatever happens in the test.
    const auto endOrphan = qScopeGuard([&orphan] {
        orphan.connection.reset();
        if (orphan.pid > 0)
            killAndWait({orphan.pid});
        if (!orphan.profile.isEmpty())
            QDir(orphan.profile).removeRecursively();
    });
    startOrphan(orphan, !onDisplay);
    // startOrphan's QVERIFY only returned from startOrphan, so the test stops here if it failed.
    if (QTest::currentTestFailed())
        return;
    // Every orphan holds a hidden document. Only the rows with a shown document also load a
    // visible, untitled one.
    loadInto(orphan, document(QStringLiteral("orphan-hidden.fodt"), QStringLiteral("скрытый")), true);
    if (showsDocument)
        loadInto(orphan, document(QStringLiteral("orphan-shown.fodt"), QStringLiteral("на экране")), false);
    // The connection is dropped, so the orphan runs on with no client, as after a crash of the
    // program.
    orphan.connection.reset();
    // The socket a killed office of a dead run leaves behind.
    const QString stalePipe = QStringLiteral("/tmp/OSL_PIPE_%1_seprana-%2-stale").arg(::getuid()).arg(deadProcessId());
    QFile pipeFile(stalePipe);
    QVERIFY(pipeFile.open(QIODevice::WriteOnly));
    pipeFile.close();

    {
        // The first start of a later run looks after what earlier runs left.
        OfficeProcess office;
        MyWord word(office);
        QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
    }
    QVERIFY(!QFile::exists(stalePipe));
    // Only the display-and-shown row keeps the orphan and its profile.
    QCOMPARE(OfficeProcesses::alive(orphan.pid, {}), spared);
    QCOMPARE(QFileInfo::exists(orphan.profile), spared);
}

void TestOfficeProcess::viewedDocumentIsInAVisibleActiveWindow()
{
    // Viewing on a display: the filled text in a window of its own that is
    // visible and is the office's active frame. Its size is not asserted:
    // on a virtual display the office now and then maps the window as a
    // sliver after it was sized, window manager or not.
    VirtualDisplay display;
    OFFICE_REQUIRE(display.error().isEmpty(), display.error());

    OfficeProcess office;
    office.setHeadless(false);
    // Declared after `office`, so it runs before the office is destroyed. It is also declared
    // before `word`, so `word` is already gone by then.
    const auto closeAll = qScopeGuard([&office] { closeAllDocuments(office); });
    MyWord word(office);
    QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
    QVERIFY2(word.WordOpen(document(QStringLiteral("window.fodt"), QStringLiteral("Окно"))), qPrintable(word.lastError()));
    QVERIFY2(word.WordShow(true), qPrintable(word.lastError()));

    // A separate connection, used only to look at the office's frames.
    const std::unique_ptr<OfficeConnection> connection = office.connect();
    QVERIFY2(connection, qPrintable(office.lastError()));
    // The shown document must be in the active frame, and that frame's model must be a text
    // document holding the filled text.
    const uno::Reference<frame::XFrame> frame = connection->desktop()->getActiveFrame();
    QVERIFY2(frame.is(), "no active frame");
    const uno::Reference<frame::XController> controller = frame->getController();
    QVERIFY(controller.is());
    const uno::Reference<text::XTextDocument> model(controller->getModel(), uno::UNO_QUERY);
    QVERIFY(model.is());
    QCOMPARE(UnoSupport::toQString(model->getText()->getString()), QStringLiteral("Окно"));

    // The frame's container window must be visible. Its size is deliberately not checked.
    const uno::Reference<awt::XWindow2> window(frame->getContainerWindow(), uno::UNO_QUERY);
    QVERIFY(window.is());
    QVERIFY(window->isVisible());
}

void TestOfficeProcess::officeSpeaksRussian()
{
    // Whatever the locale of the program: the test runs under C.UTF-8.
    QVERIFY2(QFileInfo::exists(QStringLiteral(SEPRANA_OFFICE_PROGRAM_DIR "/resource/ru")),
             "the office's Russian interface is not installed (Debian package libreoffice-l10n-ru)");
    const std::unique_ptr<OfficeConnection> connection = m_shared->connect();
    QVERIFY2(connection, qPrintable(m_shared->lastError()));
    // Settings are read through the office's own configuration provider, so they show what the
    // running office chose.
    const uno::Reference<lang::XMultiServiceFactory> provider(
        connection->context()->getServiceManager()->createInstanceWithContext(
            rtl::OUString::createFromAscii("com.sun.star.configuration.ConfigurationProvider"), connection->context()),
        uno::UNO_QUERY_THROW);
    // Opens read access to the node path and reads one string setting. A value that is not a
    // string leaves it empty.
    const auto setting = [&provider](const char *node, const char *name) {
        uno::Sequence<uno::Any> arguments(1);
        arguments.getArray()[0] <<= UnoSupport::property("nodepath", uno::Any(rtl::OUString::createFromAscii(node)));
        const uno::Reference<container::XNameAccess> access(
            provider->createInstanceWithArguments(rtl::OUString::createFromAscii("com.sun.star.configuration.ConfigurationAccess"),
                                                  arguments),
            uno::UNO_QUERY_THROW);
        rtl::OUString value;
        access->getByName(rtl::OUString::createFromAscii(name)) >>= value;
        return UnoSupport::toQString(value);
    };
    // The office answers with the language of the interface it chose ("ru").
    QCOMPARE(setting("/org.openoffice.Setup/L10N", "ooLocale").section(u'-', 0, 0), QStringLiteral("ru"));
    QCOMPARE(setting("/org.openoffice.Office.Linguistic/General", "UILocale").section(u'-', 0, 0), QStringLiteral("ru"));
    QCOMPARE(setting("/org.openoffice.Office.Linguistic/General", "DefaultLocale"), QStringLiteral("ru-RU"));
}

// The .moc include that follows supplies the meta-object code for the Q_OBJECT class declared in
// this .cpp.
OFFICE_TEST_MAIN(TestOfficeProcess)
#include "tst_office_process.moc"
