#include "documents/word/office_process_private.h"

#include "documents/word/office_connection.h"
#include "documents/word/office_limits.h"
#include "documents/word/office_processes.h"
#include "documents/word/uno_support.h"

#include <com/sun/star/connection/NoConnectException.hpp>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <utility>

using namespace css;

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

void OfficeProcess::Private::noteInOutputLog(const QString &line) const
{
    if (outputLog.isEmpty())
        return;
    QFile log(outputLog);
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write("seprana: " + line.toUtf8() + '\n');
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
    return d->headless.value_or(OfficeLaunch::shouldBeHeadless());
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
        // A running office may show documents the user is reading: a refusal
        // for a moment is no reason to replace it. Ask again for a while; an
        // office still deaf after that is replaced below.
        if (std::unique_ptr<OfficeConnection> connection =
                d->openConnection(std::min(d->callTimeout, kRefusalPatience), true))
            return connection;
        d->noteInOutputLog(QStringLiteral("a running office refused a connection and is replaced: ") + d->error);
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
