/*
 * Produces a batch of contracts on several worker threads, one per office in use, each taking jobs
 * from a shared queue in BatchState under its mutex. Each Worker opens its own database connection
 * and speller, and seats a MyWord and a DocumentGenerator on its office. It writes each contract
 * to a temporary file in its own folder, then copies it into the output folder under a hidden
 * staged name and renames it, or deletes it after printing. A job the office failed on is put back
 * once, and a dead or oversized office is replaced and the worker reseated. Progress goes out
 * through notifyStarted and notifyFinished, and run joins every thread before building the
 * summary.
 */
#include "production/batch_producer.h"

#include "common/seprana_error.h"
#include "data/ado_connection.h"
#include "documents/document_generator.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "documents/working_copy.h"
#include "production/kept_documents.h"
#include "production/office_pool.h"
#include "spelling/tinword.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <condition_variable>
#include <deque>
#include <memory>
#include <thread>

namespace {

// generate64 gives an unsigned 64-bit value, and base 36 writes it in at most 13 digits and
// lower-case letters; it keeps temporary and staged names of different workers and runs apart.
QString randomTag()
{
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The file's complete name moved to its place without overwriting anything:
// when the name was taken meanwhile, "name (2).ext" and so on. The final
// path, empty when it cannot be moved.
QString moveIntoPlace(const QString &temporary, const QString &folder, const QString &fileName)
{
    const QFileInfo wanted(QDir(folder).filePath(fileName));
    const QString base = wanted.completeBaseName();
    const QString extension = wanted.suffix();
    // n 1 tries the name as given, and from 2 on " (n)" goes before the extension: "Договор 5.pdf"
    // becomes "Договор 5 (2).pdf", then "(3)". After 9999 tries the empty path is returned.
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? fileName : QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(extension);
        const QString path = QDir(folder).filePath(name);
        // QFileInfo::exists follows links, so a dangling link reports false; the isSymLink check
        // skips that name too rather than renaming onto it.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        // Renaming within one folder never copies: the file appears whole.
        if (QFile::rename(temporary, path))
            return path;
        // When the rename failed but the temporary is still there, the next number is tried; when
        // it has vanished, there is nothing left to move.
        if (!QFileInfo::exists(temporary))
            return {};
    }
    return {};
}

// The finished file copied under a hidden name beside its place, then moved
// there: the user's folder never holds a half-copied document.
QString copyIntoPlace(const QString &finished, const QString &folder, const QString &fileName)
{
    // Staged in the output folder itself, so the later rename stays within one folder; the leading
    // dot and ".part-" followed by a random tag keep it apart from the user's files and from other
    // workers.
    const QString staged = QDir(folder).filePath(
        QStringLiteral(".%1.part-%2").arg(QFileInfo(fileName).completeBaseName(), randomTag()));
    // On a failed copy any staged piece is removed and the empty path reports the failure.
    if (!QFile::copy(finished, staged)) {
        QFile::remove(staged);
        return {};
    }
    const QString path = moveIntoPlace(staged, folder, fileName);
    // With no free name found the staged copy is deleted, so the folder keeps either the finished
    // file or nothing.
    if (path.isEmpty())
        QFile::remove(staged);
    return path;
}

} // namespace

// One contract waiting for a worker.
struct BatchJob
{
    // The planned item; a non-empty reason makes produce fail it without touching the office.
    BatchItem item;
    // Set when the job is put back after an office failure, so a second office failure is reported
    // instead of retried.
    bool retried = false;
    // The worker whose office failed on it: another takes it when one can.
    int failedOn = -1;
};

// What the workers share while a batch runs; everything under the mutex.
struct BatchState
{
    // Guards every field below; notifyStarted and notifyFinished take it while already holding the
    // producer's notify mutex, never the other way round.
    std::mutex mutex;
    std::deque<BatchJob> queue;
    // Workers still taking jobs; take counts this worker in it, so "more than one" means another
    // is still there.
    int activeWorkers = 0;
    int finished = 0;
    // Set once before any thread starts and only read afterwards, which is why the notify methods
    // read it without the lock.
    int total = 0;
    BatchSummary summary;

    // The next job for this worker; false when it has nothing left to do.
    bool take(int worker, bool cancelled, BatchJob *job)
    {
        const std::lock_guard lock(mutex);
        // When cancelled the queue is left as it is, so run reports those jobs as not started.
        if (!cancelled) {
            for (auto it = queue.begin(); it != queue.end(); ++it) {
                // A job this worker's office failed on is left for another worker; when this
                // worker is the last active one it takes the job itself, so the job is never
                // stranded.
                if (it->failedOn == worker && activeWorkers > 1)
                    continue;
                *job = std::move(*it);
                queue.erase(it);
                return true;
            }
        }
        // Reached when cancelled or when nothing here is for this worker: it stops for good, and
        // the lower count lets the last worker take jobs failed on its own office.
        --activeWorkers;
        return false;
    }

    void putBack(BatchJob job)
    {
        const std::lock_guard lock(mutex);
        // To the front, so the retry comes before jobs not yet tried.
        queue.push_front(std::move(job));
    }
};

// One thread's worker: its own connection, speller, MyWord and generator on pool office m_index,
// and the folder "batch-N" below the documents folder for the office's output.
class BatchProducer::Worker
{
public:
    Worker(BatchProducer &producer, BatchState &state, const BatchTask &task, int index)
        : m_producer(producer)
        , m_state(state)
        , m_task(task)
        , m_index(index)
        , m_folder(QDir(producer.m_documentsFolder).filePath(QStringLiteral("batch-%1").arg(index)))
    {
    }

    void run()
    {
        // A connection belongs to the thread that made it.
        m_connection = std::make_unique<AdoConnection>(
            QStringLiteral("batch-%1-%2").arg(quintptr(&m_state), 0, 16).arg(m_index));
        // An open failure is kept rather than thrown: the worker still runs, and produce fails
        // every contract it takes with this message.
        try {
            m_connection->open(m_producer.m_databasePath);
        } catch (const SepranaError &e) {
            m_connectionFailure = e.message();
        }
        m_speller = std::make_unique<TInWord>();
        seat();
        BatchJob job;
        // Cancellation is read before each take, so a cancel stops only the documents not yet
        // begun.
        while (m_state.take(m_index, m_producer.isCancelled(), &job)) {
            m_producer.notifyStarted(m_state, job.item);
            BatchResult result = produce(job);
            // Checked after every document, whether it succeeded or not.
            const bool officeDied = !office().isRunning();
            // First office failure: the job goes back marked retried and failedOn this worker,
            // with no result reported and finished not counted; a second office failure falls
            // through and is reported.
            if (!result.done && m_lastKind == ErrorKind::Office && !job.retried) {
                // Tried once more, on a fresh office.
                if (officeDied)
                    replaceOffice();
                job.retried = true;
                job.failedOn = m_index;
                m_state.putBack(std::move(job));
                continue;
            }
            result.retried = job.retried;
            m_producer.notifyFinished(m_state, result);
            // A dead office is replaced even after a success, before the next job.
            if (officeDied) {
                replaceOffice();
            } else {
                // Measured only while the office lives; with limit 1024 an office at 1300 MB is
                // replaced, and with limit 0 none ever is.
                const qint64 resident = m_producer.m_pool.residentMb(m_index);
                noteMemory(resident);
                const qint64 limit = m_producer.m_pool.memoryLimitMb();
                if (limit > 0 && resident > limit)
                    replaceOffice();
            }
        }
        // Torn down before leaving; rmdir removes the folder only when empty, so pieces left by a
        // killed office keep it.
        unseat();
        QDir().rmdir(m_folder);
        m_speller.reset();
        if (m_connection->isConnected())
            m_connection->close();
        m_connection.reset();
    }

private:
    // Looked up on each use because the pool's replace swaps the office object; a kept reference
    // would point at the destroyed one.
    OfficeProcess &office() { return m_producer.m_pool.office(m_index); }

    void seat()
    {
        // The generator is built on this MyWord, so the word must exist first and go last.
        m_word = std::make_unique<MyWord>(office());
        m_word->setPrintSettings({m_task.printer, m_task.copies, m_task.duplex});
        m_generator = std::make_unique<DocumentGenerator>(*m_connection, *m_word, *m_speller, m_folder,
                                                          m_producer.m_languageFolder);
        if (!m_producer.m_decimalSeparator.isEmpty())
            m_generator->setDecimalSeparator(m_producer.m_decimalSeparator);
    }

    void unseat()
    {
        // The generator goes before the MyWord it refers to.
        m_generator.reset();
        m_word.reset();
    }

    void replaceOffice()
    {
        // Unseated first, so nothing still refers to the old office when the pool destroys it.
        unseat();
        m_producer.m_pool.replace(m_index);
        {
            // The summary is shared with the other workers, hence the state lock.
            const std::lock_guard lock(m_state.mutex);
            ++m_state.summary.officesReplaced;
        }
        seat();
    }

    void noteMemory(qint64 mb)
    {
        const std::lock_guard lock(m_state.mutex);
        m_state.summary.peakOfficeMb = std::max(m_state.summary.peakOfficeMb, mb);
    }

    BatchResult produce(const BatchJob &job)
    {
        // Reset, so a failure before ExportContract never counts as an office failure and is never
        // retried.
        m_lastKind = ErrorKind::General;
        BatchResult result;
        result.contractId = job.item.contractId;
        result.title = job.item.title;
        if (!job.item.reason.isEmpty()) {
            result.reason = job.item.reason;
            return result;
        }
        if (!m_connectionFailure.isEmpty()) {
            result.reason = m_connectionFailure;
            return result;
        }
        // Printing still produces a file in the task's format, which is kept when the task asks
        // for it.
        const bool print = m_task.kind == BatchTask::Kind::Print;
        const QString extension = BatchFormats::extension(m_task.format);
        // The office writes only into the worker's own folder: one killed
        // while writing leaves its pieces there, never among the user's
        // files. The name keeps the extension the office picks the format by.
        const QString temporary = QDir(m_folder).filePath(
            QStringLiteral("%1-%2.%3").arg(print ? QStringLiteral("print") : QStringLiteral("export"), randomTag(), extension));
        const Outcome produced = m_generator->ExportContract(job.item.contractId, temporary, print);
        // The working copy is dropped whether the export succeeded or failed.
        forgetWorkingCopy();
        if (!produced) {
            QFile::remove(temporary);
            // Only a failed export records its kind, so only that failure can lead to a retry in
            // run.
            m_lastKind = produced.kind();
            result.reason = produced.error();
            return result;
        }
        QByteArray bytes;
        // The bytes are read before the temporary is removed below.
        if (m_task.keep) {
            QFile file(temporary);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        if (print) {
            QFile::remove(temporary);
        } else {
            // The temporary is removed whether or not the copy found its place.
            result.path = copyIntoPlace(temporary, m_task.outputFolder, job.item.fileName);
            QFile::remove(temporary);
            if (result.path.isEmpty()) {
                result.reason = QStringLiteral("Не удается записать файл \"%1\" в папку \"%2\".")
                                    .arg(job.item.fileName, QDir::toNativeSeparators(m_task.outputFolder));
                return result;
            }
        }
        // Set before keeping: a failed keep leaves the result done with the reason explaining the
        // missing database copy.
        result.done = true;
        if (m_task.keep) {
            // Uses the worker's own connection, which belongs to this thread.
            const Expected<int> kept =
                KeptDocumentStore(*m_connection).keep(job.item.contractId, extension, m_task.user, bytes);
            if (kept)
                result.keptId = *kept;
            else
                result.reason = QStringLiteral("Документ сформирован, но не сохранён в базе данных: ") + kept.error();
        }
        return result;
    }

    // An export leaves its working copy to nobody: it goes at once.
    void forgetWorkingCopy()
    {
        const QString copy = m_generator->lastWorkingCopy();
        // A working copy that WorkingCopy still holds is left in place.
        if (!copy.isEmpty() && !WorkingCopy::isHeld(copy))
            QFile::remove(copy);
    }

    BatchProducer &m_producer;
    BatchState &m_state;
    const BatchTask &m_task;
    const int m_index;
    std::unique_ptr<AdoConnection> m_connection;
    // Empty while the connection opened; otherwise every contract fails with it.
    QString m_connectionFailure;
    const QString m_folder;
    std::unique_ptr<TInWord> m_speller;
    std::unique_ptr<MyWord> m_word;
    std::unique_ptr<DocumentGenerator> m_generator;
    // The kind of the last produce failure, read by run to decide on a retry.
    ErrorKind m_lastKind = ErrorKind::General;
};

BatchProducer::BatchProducer(OfficePool &pool, QString databasePath, QString documentsFolder,
                             QString languageFolder)
    : m_pool(pool)
    , m_databasePath(std::move(databasePath))
    , m_documentsFolder(std::move(documentsFolder))
    , m_languageFolder(std::move(languageFolder))
{
}

// m_notifyMutex makes observer calls from different workers follow one another; the state lock is
// held only to read finished and released before the observer runs.
void BatchProducer::notifyStarted(BatchState &state, const BatchItem &item)
{
    const std::lock_guard lock(m_notifyMutex);
    int finished = 0;
    {
        const std::lock_guard stateLock(state.mutex);
        finished = state.finished;
    }
    if (m_started)
        m_started(item, finished, state.total);
}

// The result is appended and finished counted under one lock, so the summary's results follow the
// numbers passed out: the third result reported gets finished 3.
void BatchProducer::notifyFinished(BatchState &state, const BatchResult &result)
{
    const std::lock_guard lock(m_notifyMutex);
    int finished = 0;
    {
        const std::lock_guard stateLock(state.mutex);
        state.summary.results.append(result);
        finished = ++state.finished;
    }
    if (m_finished)
        m_finished(result, finished, state.total);
}

BatchSummary BatchProducer::run(const QVector<BatchItem> &items, const BatchTask &task)
{
    QElapsedTimer clock;
    clock.start();
    BatchState state;
    state.total = int(items.size());
    for (const BatchItem &item : items)
        state.queue.push_back(BatchJob{item});
    // With 4 offices and 2 items, 2 workers; with no items, 1 worker, which finds the queue empty
    // and stops.
    const int workerCount = std::max(1, std::min(m_pool.size(), state.total));
    // Set before the threads start, so take counts every worker from the beginning.
    state.activeWorkers = workerCount;
    // Every office that will work starts at once, the first document
    // waiting only for its own.
    for (int i = 0; i < workerCount; ++i)
        m_pool.office(i).startInBackground();

    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < workerCount; ++i)
        workers.push_back(std::make_unique<Worker>(*this, state, task, i));
    std::vector<std::thread> threads;
    for (int i = 0; i < workerCount; ++i)
        threads.emplace_back([&workers, i] { workers[std::size_t(i)]->run(); });
    for (std::thread &thread : threads)
        thread.join();
    // Workers are destroyed only after every thread joined, as each refers to state and task.
    workers.clear();

    BatchSummary summary = std::move(state.summary);
    summary.cancelled = m_cancelled;
    // Whatever the workers left in the queue, which happens after a cancel.
    summary.notStarted = int(state.queue.size());
    summary.seconds = double(clock.nsecsElapsed()) / 1e9;
    return summary;
}
