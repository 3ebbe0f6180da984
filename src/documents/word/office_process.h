#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class OfficeConnection;

// One LibreOffice process for the whole run of the program: its own profile
// folder and named pipe, --headless when there is no display (or Qt runs
// offscreen), else --invisible. Started on first use, started anew when it
// died, every start and every call bounded in time: an office that does not
// answer in time is killed and forgotten, so nothing here waits forever.
class OfficeProcess
{
public:
    OfficeProcess();
    // Ends the office only when it shows no document to the user: documents
    // the user is reading stay open, and so does their office.
    ~OfficeProcess();
    OfficeProcess(const OfficeProcess &) = delete;
    OfficeProcess &operator=(const OfficeProcess &) = delete;

    // The launcher to run (default: the installed office's soffice).
    void setProgram(const QString &program);
    QString program() const;
    // How long the office may take to answer after launch (default 60 s).
    void setStartTimeout(std::chrono::milliseconds limit);
    std::chrono::milliseconds startTimeout() const;
    // How long one operation may keep waiting on the office (default 120 s).
    void setCallTimeout(std::chrono::milliseconds limit);
    std::chrono::milliseconds callTimeout() const;

    // Where the office writes its own output (standard output and error),
    // appended; by default the file named by SEPRANA_OFFICE_LOG, else
    // nowhere.
    void setOutputLog(const QString &path);
    QString outputLog() const;

    // A caller that has to wait for an office to come up is told so: the
    // wait began, it goes on (every fraction of a second, so that a window
    // can repaint), it is over (the office answers or the start failed).
    // Connections to an office that runs already wait for no start.
    enum class StartProgress { Began, StillWaiting, Ended };
    using StartObserver = std::function<void(StartProgress)>;
    // Called on the thread that calls connect(); none by default.
    void setStartObserver(StartObserver observer);

    // Whether a started office runs without any window: by default when
    // there is no display or Qt itself runs offscreen; set to decide.
    void setHeadless(bool headless);
    bool isHeadless() const;
    bool isRunning() const;
    // The office's own process (soffice.bin); 0 when none runs.
    qint64 processId() const;
    QString lastError() const;

    // A new connection to the office, starting it (or a replacement for a
    // dead or deaf one) when needed. Null, with lastError(), when the office
    // cannot be reached in time.
    std::unique_ptr<OfficeConnection> connect();

    // Launches the office without waiting for it, so that the first
    // document does not wait for the whole start; connect() then waits for
    // it to answer. Does nothing when an office runs.
    void startInBackground();

    // Bounds the calls made while it lives: past the limit the office is
    // killed, which makes the waiting call fail instead of hanging.
    class CallLimit
    {
    public:
        CallLimit(OfficeProcess &office, std::chrono::milliseconds limit);
        ~CallLimit();
        CallLimit(const CallLimit &) = delete;
        CallLimit &operator=(const CallLimit &) = delete;
        // True once the limit ran out and the office was stopped.
        bool expired();

    private:
        OfficeProcess &m_office;
        quint64 m_token;
        bool m_expired = false;
    };

private:
    class Private;
    std::unique_ptr<Private> d;
};
