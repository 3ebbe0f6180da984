// How the process table is read to tell whether an office we launched is
// still on its way up.
#include "documents/word/office_processes.h"

#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

class TestOfficeProcesses : public QObject
{
    Q_OBJECT

private slots:
    void launcherAlive_data();
    void launcherAlive();
    void endedLauncherIsNotAlive();
    void detachedProcessHasAGroupOfItsOwn();
};

namespace {

const QByteArray kMarker = QByteArrayLiteral("seprana-test-marker-4711");

// The state letter of /proc/PID/stat ('R', 'S', 'Z' …); 0 when gone.
char processState(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() ? stat.at(close + 2) : 0;
}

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
    auto reap = qScopeGuard([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    });
    QTRY_COMPARE(processState(child), 'Z');
    QVERIFY(!OfficeProcesses::launcherAlive(child, kMarker));
    QVERIFY(!OfficeProcesses::alive(child, {}));
    reap.dismiss();
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
}

void TestOfficeProcesses::detachedProcessHasAGroupOfItsOwn()
{
    // How an office is launched: detached, so its group can be ended as a
    // whole without touching ours.
    qint64 pid = 0;
    QVERIFY(QProcess::startDetached(u"/bin/sh"_qs, {u"-c"_qs, u"sleep 30 & wait"_qs, QString::fromLatin1(kMarker)},
                                    {}, &pid));
    const auto end = qScopeGuard([pid] {
        const qint64 group = OfficeProcesses::groupOf(pid);
        if (group > 1 && group != ::getpgrp())
            ::kill(-pid_t(group), SIGKILL);
    });
    QTRY_COMPARE(OfficeProcesses::inGroup(OfficeProcesses::groupOf(pid)).size(), 2); // the shell and its sleep
    const qint64 group = OfficeProcesses::groupOf(pid);
    QVERIFY(group > 1);
    QVERIFY(group != ::getpgrp());
    QVERIFY(OfficeProcesses::inGroup(group).contains(pid));
    QVERIFY(!OfficeProcesses::inGroup(group).contains(::getpid()));
    QCOMPARE(::kill(-pid_t(group), SIGKILL), 0);
    QTRY_VERIFY(OfficeProcesses::inGroup(group).isEmpty());
    QCOMPARE(OfficeProcesses::groupOf(0), qint64(0));
    QVERIFY(OfficeProcesses::inGroup(0).isEmpty());
}

QTEST_GUILESS_MAIN(TestOfficeProcesses)
#include "tst_office_processes.moc"
