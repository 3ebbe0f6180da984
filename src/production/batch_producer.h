#pragma once

#include "production/batch_job.h"

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

class OfficePool;

// Produces the documents of a batch on a pool of offices: one worker thread
// per office, each with its own connection to the database and documents
// folder, each taking the next contract when it is free.
//
// Every file is written under a temporary name in the output folder and
// renamed once complete, so a failed, cancelled or killed batch leaves no
// half-written file behind. A contract that fails does not stop the
// others; one the office failed on is tried once more on a fresh office
// (the one it failed on is replaced when it died). A cancel takes effect
// between documents: those under way are finished, no new one is begun.
class BatchProducer
{
public:
    // databasePath: the database file the workers open for themselves;
    // documentsFolder: the user's documents folder (each worker writes
    // its working copies in a folder of its own below it); languageFolder:
    // where Ruble.lng is.
    BatchProducer(OfficePool &pool, QString databasePath, QString documentsFolder, QString languageFolder);

    // Told from the worker threads, one at a time: a contract begins (with
    // how many have finished so far), a contract has finished.
    using StartedObserver = std::function<void(const BatchItem &item, int finished, int total)>;
    using FinishedObserver = std::function<void(const BatchResult &result, int finished, int total)>;
    void setStartedObserver(StartedObserver observer) { m_started = std::move(observer); }
    void setFinishedObserver(FinishedObserver observer) { m_finished = std::move(observer); }

    // The decimal separator of amounts (default: the comma, whatever the
    // system's language).
    void setDecimalSeparator(const QString &separator) { m_decimalSeparator = separator; }

    // Runs the batch and returns when every worker is done; the items come
    // from BatchPlan. Blocks the calling thread: a window runs it on a
    // thread of its own.
    BatchSummary run(const QVector<BatchItem> &items, const BatchTask &task);

    // From any thread: no new document is begun.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

private:
    class Worker;
    friend class Worker;

    void notifyStarted(struct BatchState &state, const BatchItem &item);
    void notifyFinished(struct BatchState &state, const BatchResult &result);

    OfficePool &m_pool;
    QString m_databasePath;
    QString m_documentsFolder;
    QString m_languageFolder;
    QString m_decimalSeparator;
    StartedObserver m_started;
    FinishedObserver m_finished;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_notifyMutex;
};
