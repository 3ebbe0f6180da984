#include "documents/word/office_process.h"

#include "documents/word/office_connection.h"
#include "documents/word/office_limits.h"
#include "documents/word/office_processes.h"
#include "documents/word/office_profile.h"
#include "documents/word/office_watchdog.h"
#include "documents/word/uno_support.h"

#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <langinfo.h>

#include <utility>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <mutex>
#include <optional>
#include <unistd.h>

using namespace css;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds kDefaultStartTimeout = 60s;
constexpr std::chrono::milliseconds kDefaultCallTimeout = 120s;
// Closing hidden documents and asking the office to end at program exit.
constexpr std::chrono::milliseconds kShutdownLimit = 20s;
// How long an office asked to end (or killed) may take to disappear.
constexpr std::chrono::milliseconds kExitWait = 10s;
constexpr unsigned long kPollMs = 50;
// Starts of a fresh office that quits at once before giving up.
constexpr int kStartAttempts = 2;
// How often a caller waiting for a start hears that it goes on.
constexpr qint64 kStartNoticeMs = 200;

// A dead office makes the bridge write into a closed pipe; SIGPIPE would
// end this program with it (or, under a crash reporter, count as a crash).
// The write fails with EPIPE instead and the call reports the dead office.
void ignoreBrokenPipes()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool platformWithoutWindows(const QString &platform)
{
    return platform.startsWith(QStringLiteral("offscreen")) || platform.startsWith(QStringLiteral("minimal"));
}

// No display, or Qt itself runs without windows (tests, tools): the office
// then runs without any window too.
bool officeShouldBeHeadless()
{
    if (platformWithoutWindows(qEnvironmentVariable("QT_QPA_PLATFORM")))
        return true;
    // "-platform offscreen" on the command line counts as much as the
    // variable; the office part does not link Qt's GUI module to ask it.
    if (const QCoreApplication *app = QCoreApplication::instance()) {
        const QStringList args = app->arguments();
        const qsizetype at = args.indexOf(QStringLiteral("-platform"));
        if (at >= 0 && at + 1 < args.size() && platformWithoutWindows(args.at(at + 1)))
            return true;
    }
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The process group a launched office runs in: the group Qt's detached
// start gives it (a session of its own), never ours.
qint64 ownGroupOf(qint64 pid)
{
    const qint64 group = OfficeProcesses::groupOf(pid);
    return group > 1 && group != qint64(::getpgrp()) ? group : 0;
}

// Tells the start observer about one wait for an office to come up: that
// it began (once), that it goes on, and at the end that it is over.
class StartNotice
{
public:
    explicit StartNotice(const OfficeProcess::StartObserver &observer)
        : m_observer(observer)
    {
    }
    ~StartNotice()
    {
        if (m_began)
            tell(OfficeProcess::StartProgress::Ended);
    }
    StartNotice(const StartNotice &) = delete;
    StartNotice &operator=(const StartNotice &) = delete;

    void waiting()
    {
        if (!m_began) {
            m_began = true;
            m_sinceNotice.start();
            tell(OfficeProcess::StartProgress::Began);
        } else if (m_sinceNotice.elapsed() >= kStartNoticeMs) {
            m_sinceNotice.restart();
            tell(OfficeProcess::StartProgress::StillWaiting);
        }
    }

private:
    void tell(OfficeProcess::StartProgress progress)
    {
        if (!m_observer)
            return;
        try {
            m_observer(progress);
        } catch (...) {
            // What a window makes of the news cannot stop the start.
        }
    }

    const OfficeProcess::StartObserver &m_observer;
    QElapsedTimer m_sinceNotice;
    bool m_began = false;
};

} // namespace

class OfficeProcess::Private
{
public:
    Private()
        : watchdog([this] { killOffice(); })
    {
        ignoreBrokenPipes();
    }

    bool running() const;
    // notice: told while the office is not answering yet (waitForStart).
    std::unique_ptr<OfficeConnection> openConnection(std::chrono::milliseconds limit, bool waitForStart,
                                                     StartNotice *notice = nullptr);
    bool launch();
    void stopOffice();
    void forgetOffice();
    void shutDown();
    void killOffice(); // from the watchdog thread too
    QByteArray marker() const;
    QList<qint64> officeProcesses() const;
    void removeStaleProfiles();

    QString program = QStringLiteral(SEPRANA_OFFICE_PROGRAM_DIR "/soffice");
    std::chrono::milliseconds startTimeout = kDefaultStartTimeout;
    std::chrono::milliseconds callTimeout = kDefaultCallTimeout;
    std::optional<bool> headless;
    // Where a test (or someone hunting a fault) wants the office's output.
    QString outputLog = qEnvironmentVariable("SEPRANA_OFFICE_LOG");
    StartObserver startObserver;
    QString error;

    std::shared_ptr<LocalUno> local;
    QString pipeName;
    QString profileDir;
    qint64 officePid = 0;
    // Nobody can see what a headless office shows: it never outlives us.
    bool headlessOffice = true;
    bool staleProfilesRemoved = false;
    bool startPending = false; // launched ahead of need, not yet connected
    bool endedAtOnce = false;  // the last start failed because the office quit at once

    mutable std::mutex markerMutex;
    QByteArray currentMarker; // the pipe's name in the office's command line
    qint64 currentLauncher = 0; // the process we started (soffice, then oosplash)
    qint64 currentGroup = 0;    // the office's process group; 0 if unknown

    OfficeWatchdog watchdog; // last: its thread uses the members above
};

QByteArray OfficeProcess::Private::marker() const
{
    const std::lock_guard lock(markerMutex);
    return currentMarker;
}

// The launcher, the office and a restarted office all carry the pipe's name
// in their command lines; nothing else does. The launcher is counted by its
// number too: while it turns from the soffice script into oosplash, its
// command line reads empty, and an office on its way up is not gone.
QList<qint64> OfficeProcess::Private::officeProcesses() const
{
    QByteArray m;
    qint64 launcher = 0;
    {
        const std::lock_guard lock(markerMutex);
        m = currentMarker;
        launcher = currentLauncher;
    }
    QList<qint64> found = OfficeProcesses::withMarker(m);
    if (!found.contains(launcher) && OfficeProcesses::launcherAlive(launcher, m))
        found.append(launcher);
    return found;
}

// The whole group goes with them: it takes along a process that the
// launcher forked after the scan. The group is only ended while one of ours
// is in it, so a number reused by someone else is never hit.
void OfficeProcess::Private::killOffice()
{
    qint64 group = 0;
    {
        const std::lock_guard lock(markerMutex);
        group = currentGroup;
    }
    bool groupIsOurs = false;
    for (const qint64 pid : officeProcesses()) {
        groupIsOurs = groupIsOurs || (group > 0 && OfficeProcesses::groupOf(pid) == group);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    if (groupIsOurs)
        ::kill(-static_cast<pid_t>(group), SIGKILL);
}

bool OfficeProcess::Private::running() const
{
    const QByteArray m = marker();
    return officePid != 0 && !m.isEmpty() && OfficeProcesses::alive(officePid, m);
}

void OfficeProcess::Private::forgetOffice()
{
    {
        const std::lock_guard lock(markerMutex);
        currentMarker.clear();
        currentLauncher = 0;
        currentGroup = 0;
    }
    officePid = 0;
    pipeName.clear();
    profileDir.clear();
}

void OfficeProcess::Private::stopOffice()
{
    const QByteArray m = marker();
    if (m.isEmpty())
        return;
    killOffice();
    QDeadlineTimer gone(kExitWait);
    // Killed again while waiting: a launcher between two steps (exec, fork)
    // can still bring up the office proper after the first kill.
    while (!officeProcesses().isEmpty() && !gone.hasExpired()) {
        QThread::msleep(kPollMs);
        killOffice();
    }
    if (!profileDir.isEmpty())
        QDir(profileDir).removeRecursively();
    OfficeProcesses::removePipeFile(pipeName);
    forgetOffice();
}

void OfficeProcess::Private::removeStaleProfiles()
{
    if (staleProfilesRemoved)
        return;
    staleProfilesRemoved = true;
    OfficeProcesses::removeStalePipeFiles();
    const QDir root(OfficeProcesses::profileRoot());
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const qint64 owner = name.section(u'-', 0, 0).toLongLong();
        if (owner == QCoreApplication::applicationPid())
            continue;
        if (owner > 0 && OfficeProcesses::alive(owner, QByteArray()))
            continue; // another run of the program is using it
        const QString dir = root.filePath(name);
        const QByteArray profile = QUrl::fromLocalFile(dir).toEncoded();
        const qint64 orphan = OfficeProcesses::officeWithMarker(profile);
        if (orphan == 0) {
            // Killed while its office was still on its way up: what started
            // shows nothing yet, so it goes, with its whole group.
            for (const qint64 pid : OfficeProcesses::withMarker(profile)) {
                if (const qint64 group = ownGroupOf(pid))
                    ::kill(-static_cast<pid_t>(group), SIGKILL);
                ::kill(static_cast<pid_t>(pid), SIGKILL);
            }
        }
        const QString orphanPipe = orphan != 0 ? OfficeProcesses::pipeNameOf(orphan) : QString();
        if (!orphanPipe.isEmpty()) {
            // Its program ended without ending it (crashed, was killed) or
            // left it showing a document: end it now unless it still shows
            // one on the screen.
            {
                const std::lock_guard lock(markerMutex);
                currentMarker = orphanPipe.toUtf8();
                currentLauncher = 0;
                currentGroup = ownGroupOf(orphan);
            }
            pipeName = orphanPipe;
            profileDir = dir;
            officePid = orphan;
            headlessOffice = OfficeProcesses::isHeadless(orphan);
            shutDown();
            continue;
        }
        if (OfficeProcesses::withMarker(profile).isEmpty())
            QDir(dir).removeRecursively();
    }
}

bool OfficeProcess::Private::launch()
{
    if (!QFileInfo(program).isExecutable()) {
        error = QStringLiteral("LibreOffice не найден: нет программы «%1». Установите LibreOffice Writer.")
                    .arg(QDir::toNativeSeparators(program));
        return false;
    }
    removeStaleProfiles();

    const QString id = QString::number(QCoreApplication::applicationPid()) + u'-'
        + QString::number(QRandomGenerator::global()->generate(), 16);
    const QString dir = OfficeProcesses::profileRoot() + u'/' + id;
    QDir(dir).removeRecursively();
    if (!QDir().mkpath(dir)) {
        error = QStringLiteral("Не удается создать папку профиля LibreOffice «%1».").arg(QDir::toNativeSeparators(dir));
        return false;
    }
    if (const Outcome prepared = OfficeProfile::prepare(dir); !prepared) {
        error = prepared.error();
        QDir(dir).removeRecursively();
        return false;
    }
    const bool withoutWindows = headless.value_or(officeShouldBeHeadless());
    const QString pipe = QStringLiteral("seprana-") + id;

    const QStringList arguments = {
        QStringLiteral("-env:UserInstallation=") + QString::fromLatin1(QUrl::fromLocalFile(dir).toEncoded()),
        withoutWindows ? QStringLiteral("--headless") : QStringLiteral("--invisible"),
        QStringLiteral("--norestore"),
        QStringLiteral("--nologo"),
        QStringLiteral("--nodefault"),
        QStringLiteral("--nolockcheck"),
        QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe),
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Ours points at the office's runtime for our end; the office finds its own.
    environment.remove(QStringLiteral("URE_BOOTSTRAP"));
    // Without a UTF-8 locale the office cannot open files with Cyrillic
    // names (every template is one), so it gets one of its own.
    if (qstrcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));

    QProcess launcher;
    launcher.setProgram(program);
    launcher.setArguments(arguments);
    launcher.setProcessEnvironment(environment);
    launcher.setWorkingDirectory(QDir::homePath());
    launcher.setStandardInputFile(QProcess::nullDevice());
    if (outputLog.isEmpty()) {
        launcher.setStandardOutputFile(QProcess::nullDevice());
        launcher.setStandardErrorFile(QProcess::nullDevice());
    } else {
        launcher.setStandardOutputFile(outputLog, QIODevice::Append);
        launcher.setStandardErrorFile(outputLog, QIODevice::Append);
    }
    // Detached: an office that shows documents to the user outlives us. Qt
    // starts it in a session, and so a process group, of its own; the group
    // is what ends it as a whole.
    qint64 launcherPid = 0;
    if (!launcher.startDetached(&launcherPid)) {
        error = QStringLiteral("Не удается запустить LibreOffice («%1»): %2")
                    .arg(QDir::toNativeSeparators(program), launcher.errorString());
        QDir(dir).removeRecursively();
        return false;
    }
    {
        const std::lock_guard lock(markerMutex);
        currentMarker = pipe.toUtf8();
        currentLauncher = launcherPid;
        currentGroup = ownGroupOf(launcherPid);
    }
    pipeName = pipe;
    profileDir = dir;
    officePid = 0;
    headlessOffice = withoutWindows;
    return true;
}

std::unique_ptr<OfficeConnection> OfficeProcess::Private::openConnection(std::chrono::milliseconds limit,
                                                                         bool waitForStart, StartNotice *notice)
{
    const quint64 token = watchdog.arm(limit);
    const QDeadlineTimer deadline(limit);
    const QByteArray m = marker();
    std::unique_ptr<OfficeConnection> connection;
    QString failure;
    endedAtOnce = false;
    for (;;) {
        try {
            connection = std::make_unique<OfficeConnection>(local, pipeName);
            break;
        } catch (const connection::NoConnectException &) {
            if (!waitForStart) {
                failure = QStringLiteral("LibreOffice не принимает соединение");
                break;
            }
        } catch (...) {
            failure = UnoSupport::describeCurrentException().text;
            break;
        }
        if (watchdog.expired(token) || deadline.hasExpired()) {
            failure = QStringLiteral("LibreOffice не ответил за %1 с после запуска").arg(secondsText(limit));
            break;
        }
        if (officeProcesses().isEmpty()) {
            failure = QStringLiteral("LibreOffice завершил работу сразу после запуска");
            endedAtOnce = true;
            break;
        }
        if (notice)
            notice->waiting();
        QThread::msleep(kPollMs);
    }
    if (watchdog.disarm(token) && connection == nullptr)
        failure = QStringLiteral("LibreOffice не ответил за %1 с и был остановлен").arg(secondsText(limit));
    if (connection) {
        // soffice is a launcher; the office proper is soffice.bin.
        officePid = OfficeProcesses::officeWithMarker(m);
        return connection;
    }
    error = failure;
    return nullptr;
}

void OfficeProcess::Private::shutDown()
{
    if (!running()) {
        stopOffice();
        return;
    }
    int shown = 0;
    bool asked = false;
    bool unsure = false;
    const quint64 token = watchdog.arm(kShutdownLimit);
    try {
        if (std::unique_ptr<OfficeConnection> connection = openConnection(kShutdownLimit, false)) {
            const uno::Reference<frame::XDesktop2> desktop = connection->desktop();
            const uno::Reference<container::XEnumeration> components =
                desktop->getComponents()->createEnumeration();
            while (components->hasMoreElements()) {
                const uno::Reference<frame::XModel> model(components->nextElement(), uno::UNO_QUERY);
                bool hidden = false;
                try {
                    if (model.is()) {
                        for (const beans::PropertyValue &arg : model->getArgs()) {
                            if (arg.Name == "Hidden")
                                arg.Value >>= hidden;
                        }
                    }
                    // Nobody sees what a headless office shows: all goes.
                    if (hidden || headlessOffice) {
                        const uno::Reference<util::XCloseable> closeable(model, uno::UNO_QUERY);
                        if (closeable.is())
                            closeable->close(true);
                        continue;
                    }
                } catch (const lang::DisposedException &) {
                    if (!running())
                        throw;
                    continue; // closed meanwhile: shows nothing
                }
                ++shown; // on the user's screen, or something we cannot tell: leave it
            }
            if (shown == 0) {
                asked = true;
                try {
                    desktop->terminate();
                } catch (const lang::DisposedException &) {
                    // It ended before it could answer.
                }
            }
        }
    } catch (...) {
        // Could not tell what it shows: while it lives, it may be the user's.
        unsure = true;
    }
    const bool expired = watchdog.disarm(token);
    if ((shown > 0 || unsure) && !headlessOffice && !expired && running()) {
        // Left to the user together with its profile; a later run removes
        // the profile once the office has ended.
        forgetOffice();
        return;
    }
    if (asked && !expired) {
        QDeadlineTimer gone(kExitWait);
        while (!officeProcesses().isEmpty() && !gone.hasExpired())
            QThread::msleep(kPollMs);
    }
    stopOffice();
}

OfficeProcess::OfficeProcess()
    : d(std::make_unique<Private>())
{
}

OfficeProcess::~OfficeProcess()
{
    try {
        d->shutDown();
    } catch (...) {
        // Nothing may escape a destructor.
    }
}

void OfficeProcess::setProgram(const QString &program)
{
    d->program = program;
}

QString OfficeProcess::program() const
{
    return d->program;
}

void OfficeProcess::setStartTimeout(std::chrono::milliseconds limit)
{
    d->startTimeout = limit;
}

std::chrono::milliseconds OfficeProcess::startTimeout() const
{
    return d->startTimeout;
}

void OfficeProcess::setCallTimeout(std::chrono::milliseconds limit)
{
    d->callTimeout = limit;
}

std::chrono::milliseconds OfficeProcess::callTimeout() const
{
    return d->callTimeout;
}

void OfficeProcess::setOutputLog(const QString &path)
{
    d->outputLog = path;
}

QString OfficeProcess::outputLog() const
{
    return d->outputLog;
}

void OfficeProcess::setStartObserver(StartObserver observer)
{
    d->startObserver = std::move(observer);
}

void OfficeProcess::setHeadless(bool headless)
{
    d->headless = headless;
}

bool OfficeProcess::isHeadless() const
{
    return d->headless.value_or(officeShouldBeHeadless());
}

bool OfficeProcess::isRunning() const
{
    return d->running();
}

qint64 OfficeProcess::processId() const
{
    return d->running() ? d->officePid : 0;
}

QString OfficeProcess::lastError() const
{
    return d->error;
}

std::unique_ptr<OfficeConnection> OfficeProcess::connect()
{
    d->error.clear();
    try {
        if (!d->local)
            d->local = std::make_shared<LocalUno>();
    } catch (...) {
        d->error = UnoSupport::describeCurrentException().text;
        return nullptr;
    }
    // Whoever waits for a start below hears of it: an office takes seconds
    // to come up.
    StartNotice notice(d->startObserver);
    if (std::exchange(d->startPending, false)) {
        // Launched ahead of need: wait for it to come up rather than start
        // another one.
        if (!d->officeProcesses().isEmpty()) {
            if (std::unique_ptr<OfficeConnection> connection = d->openConnection(d->startTimeout, true, &notice))
                return connection;
        }
    } else if (d->running()) {
        if (std::unique_ptr<OfficeConnection> connection = d->openConnection(d->callTimeout, false))
            return connection;
    }
    // Dead, deaf or never started: (re)place it with a fresh one. One that
    // quits right after its start gets one more start with a new profile
    // before the user is told.
    for (int attempt = 1; attempt <= kStartAttempts; ++attempt) {
        notice.waiting();
        d->stopOffice();
        if (!d->launch())
            return nullptr;
        if (std::unique_ptr<OfficeConnection> connection = d->openConnection(d->startTimeout, true, &notice)) {
            d->error.clear();
            return connection;
        }
        d->stopOffice();
        if (!d->endedAtOnce)
            break;
    }
    return nullptr;
}

void OfficeProcess::startInBackground()
{
    if (d->startPending || d->running())
        return;
    d->error.clear();
    try {
        if (!d->local)
            d->local = std::make_shared<LocalUno>();
    } catch (...) {
        d->error = UnoSupport::describeCurrentException().text;
        return;
    }
    d->stopOffice();
    d->startPending = d->launch();
}

OfficeProcess::CallLimit::CallLimit(OfficeProcess &office, std::chrono::milliseconds limit)
    : m_office(office)
    , m_token(office.d->watchdog.arm(limit))
{
}

OfficeProcess::CallLimit::~CallLimit()
{
    if (m_office.d->watchdog.disarm(m_token))
        m_office.d->stopOffice(); // killed: clean up after it now
}

bool OfficeProcess::CallLimit::expired()
{
    return m_office.d->watchdog.expired(m_token);
}
