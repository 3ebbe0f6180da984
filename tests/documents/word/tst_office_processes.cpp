// How the process table is read to tell whether an office we launched is
// still on its way up.
#include "documents/word/office_processes.h"

#include <QProcess>
#include <QThread>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

class TestOfficeProcesses : public QObject
{
    Q_OBJECT

private slots:
    void launcherAlive_data();
    void launcherAlive();
    void endedLauncherIsNotAlive();
};

namespace {

const QByteArray kMarker = QByteArrayLiteral("seprana-test-marker-4711");

} // namespace

void TestOfficeProcesses::launcherAlive_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<bool>("alive");
    QTest::newRow("carries the marker") << QStringList{u"/bin/sh"_qs, u"-c"_qs, u"sleep 30"_qs, QString::fromLatin1(kMarker)}
                                        << kMarker << true;
    // The number was given to another program after ours ended.
    QTest::newRow("another program") << QStringList{u"/bin/sh"_qs, u"-c"_qs, u"sleep 30"_qs} << kMarker << false;
    QTest::newRow("no marker known") << QStringList{u"/bin/sh"_qs, u"-c"_qs, u"sleep 30"_qs, QString::fromLatin1(kMarker)}
                                     << QByteArray() << false;
}

void TestOfficeProcesses::launcherAlive()
{
    QFETCH(QStringList, command);
    QFETCH(QByteArray, marker);
    QFETCH(bool, alive);
    QProcess process;
    process.start(command.first(), command.mid(1));
    QVERIFY(process.waitForStarted());
    // Right after the start the command line may still read empty (the
    // child is in the middle of exec): wait until the program has it.
    const auto commandLine = [pid = process.processId()] {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_VERIFY(!commandLine().isEmpty());
    QCOMPARE(OfficeProcesses::launcherAlive(process.processId(), marker), alive);
    process.kill();
    QVERIFY(process.waitForFinished());
    QVERIFY(!OfficeProcesses::launcherAlive(process.processId(), marker));
    QVERIFY(!OfficeProcesses::launcherAlive(0, kMarker));
}

void TestOfficeProcesses::endedLauncherIsNotAlive()
{
    // Ended but not yet reaped (a zombie): gone as far as we are concerned.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::execl("/bin/sh", "/bin/sh", "-c", "exit 0", kMarker.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    QTest::qWait(300);
    QVERIFY(!OfficeProcesses::launcherAlive(child, kMarker));
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
}

QTEST_GUILESS_MAIN(TestOfficeProcesses)
#include "tst_office_processes.moc"
