#pragma once

// The state of OfficeProcess shared by its sources: starting the office
// (office_launch.cpp), connecting to it (office_process.cpp) and ending it
// (office_shutdown.cpp). Internal to the word-processor sources.

#include "documents/word/office_process.h"
#include "documents/word/office_watchdog.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

class LocalUno;

constexpr std::chrono::milliseconds kDefaultStartTimeout = std::chrono::seconds(60);
constexpr std::chrono::milliseconds kDefaultCallTimeout = std::chrono::seconds(120);
// Closing hidden documents and asking the office to end at program exit.
constexpr std::chrono::milliseconds kShutdownLimit = std::chrono::seconds(20);
// How long an office asked to end (or killed) may take to disappear.
constexpr std::chrono::milliseconds kExitWait = std::chrono::seconds(10);
constexpr unsigned long kPollMs = 50;
// How long a running office may refuse a connection before it is replaced.
constexpr std::chrono::milliseconds kRefusalPatience = std::chrono::seconds(15);
// Starts of a fresh office that quits at once before giving up.
constexpr int kStartAttempts = 2;
// How often a caller waiting for a start hears that it goes on.
constexpr qint64 kStartNoticeMs = 200;

namespace OfficeLaunch {

// Makes a write into the pipe of a dead office fail instead of ending
// this program.
void ignoreBrokenPipes();
// Whether an office started now runs without any window.
bool shouldBeHeadless();
// The process group a launched office runs in; 0 when it is ours or unknown.
qint64 ownGroupOf(qint64 pid);

} // namespace OfficeLaunch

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

class OfficeProcess::Private
{
public:
    Private()
        : watchdog([this] { killOffice(); })
    {
        OfficeLaunch::ignoreBrokenPipes();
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
    // Leaves a line for whoever reads the office's output (a test's report).
    void noteInOutputLog(const QString &line) const;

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
