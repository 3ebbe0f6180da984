/*
 * Runs export or printing of the journal's selected contracts as one batch on a background thread.
 * exportSelected and printSelected ask through the batch seam for a folder and format or for a
 * printer, then start plans the items, makes a BatchProducer on the office pool and shows a
 * progress form fed from the producer's observers through queued calls. When the run ends, finish
 * is queued back to this object's thread, joins the thread, drops the producer and shows a summary
 * form. A set m_producer marks a batch under way; stop and the destructor cancel and join, after
 * which finish returns at once.
 */
#include "app/batch_commands.h"

#include "app/batch_progress_form.h"
#include "app/batch_summary_form.h"

#include "common/app_settings.h"
#include "data/ado_connection.h"
#include "journal/forms/journal_controller.h"
#include "production/batch_plan.h"
#include "production/batch_producer.h"
#include "production/office_pool.h"

#include <QDir>
#include <QMainWindow>
#include <QStandardPaths>
#include <QUrl>

BatchCommands::BatchCommands(AdoConnection &connection, const AppContext &context, JournalController &journal,
                             QMainWindow *window)
    : QObject(window)
    , m_connection(connection)
    , m_context(context)
    , m_journal(journal)
    , m_window(window)
{
}

BatchCommands::~BatchCommands()
{
    // The window is going: nothing is told any more, the thread is waited for.
    if (m_producer)
        m_producer->cancel();
    // Joining here keeps the thread from using this object or the producer after they are
    // destroyed.
    if (m_thread.joinable())
        m_thread.join();
}

void BatchCommands::stop()
{
    if (m_producer)
        m_producer->cancel();
    if (m_thread.joinable())
        m_thread.join();
    // With no producer nothing was running, so no form is hidden and no runningChanged is sent.
    if (!m_producer)
        return;
    // The batch's own report, still on its way, finds nothing to report.
    m_producer.reset();
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
    }
    emit runningChanged(false);
}

TBatchProgressForm *BatchCommands::progressForm() const
{
    return m_progress;
}

TBatchSummaryForm *BatchCommands::summaryForm() const
{
    return m_summary;
}

OfficePool &BatchCommands::pool()
{
    // The pool is made on first use, sized from the office limit in the settings, and kept for
    // every later batch.
    if (!m_pool)
        m_pool = std::make_unique<OfficePool>(OfficePool::defaultSize(AppSettings(m_context.settingsFolder()).officeLimit()));
    return *m_pool;
}

void BatchCommands::exportSelected()
{
    // No second batch starts while one runs, nor without a batch seam to ask the user.
    if (isRunning() || !m_context.seams.batch)
        return;
    const QList<int> ids = m_journal.selectedContractIds();
    if (ids.isEmpty())
        return;
    // The first export offers the user's documents folder; later ones offer the folder last
    // chosen.
    if (m_lastFolder.isEmpty())
        m_lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const std::optional<ExportChoice> choice =
        m_context.seams.batch->chooseExport(m_window, m_lastFolder, m_lastFormat, int(ids.size()));
    if (!choice)
        return;
    const std::optional<BatchFormat> format = BatchFormats::fromName(choice->format);
    // An unknown format name and a missing folder both end here with the folder message.
    if (!format || !QDir(choice->folder).exists()) {
        if (m_context.seams.messages)
            m_context.seams.messages->error(m_window, QStringLiteral("Экспорт"),
                                            QStringLiteral("Папка \"%1\" не найдена.")
                                                .arg(QDir::toNativeSeparators(choice->folder)));
        return;
    }
    // The choice is remembered only once checked, so a missing folder is not offered next time.
    m_lastFolder = choice->folder;
    m_lastFormat = choice->format;
    BatchTask task;
    task.format = *format;
    task.outputFolder = QDir(choice->folder).absolutePath();
    start(ids, task, QStringLiteral("Экспорт"));
}

void BatchCommands::printSelected()
{
    if (isRunning() || !m_context.seams.batch)
        return;
    const QList<int> ids = m_journal.selectedContractIds();
    if (ids.isEmpty())
        return;
    const std::optional<PrintChoice> choice = m_context.seams.batch->choosePrinter(m_window, int(ids.size()));
    if (!choice)
        return;
    BatchTask task;
    task.kind = BatchTask::Kind::Print;
    task.printer = choice->printer;
    task.copies = choice->copies;
    task.duplex = choice->duplex;
    start(ids, task, QStringLiteral("Печать выбранных"));
}

void BatchCommands::start(const QList<int> &ids, const BatchTask &chosen, const QString &caption)
{
    BatchTask task = chosen;
    // Keeping documents and the user name are filled in here for both kinds of batch.
    task.keep = AppSettings(m_context.settingsFolder()).keepDocuments();
    task.user = m_userName;
    // The plan is built on the window's thread with the window's connection; the producer receives
    // only the database file path.
    const QVector<BatchItem> items = BatchPlan::make(m_connection, ids, task);

    m_producer = std::make_unique<BatchProducer>(pool(), m_connection.filePath(), m_documentsFolder,
                                                 m_context.programDir);
    auto *progress = new TBatchProgressForm(caption, int(items.size()), m_window);
    // The form deletes itself when closed, which is why the observers hold it through QPointer.
    progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress = progress;
    connect(progress, &TBatchProgressForm::cancelRequested, this, [this] {
        if (m_producer)
            m_producer->cancel();
    });
    // Told on the batch's thread; the window hears of it on its own.
    m_producer->setStartedObserver([progress = QPointer<TBatchProgressForm>(progress)](const BatchItem &item,
                                                                                     int finished, int) {
        // With the form as context object, a call queued after the form is gone is not delivered;
        // the QPointer check covers the rest.
        QMetaObject::invokeMethod(progress, [progress, title = item.title, finished] {
            if (progress)
                progress->showStarted(title, finished);
        }, Qt::QueuedConnection);
    });
    m_producer->setFinishedObserver([progress = QPointer<TBatchProgressForm>(progress)](const BatchResult &,
                                                                                      int finished, int) {
        QMetaObject::invokeMethod(progress, [progress, finished] {
            if (progress)
                progress->showFinished(finished);
        }, Qt::QueuedConnection);
    });
    progress->show();

    emit runningChanged(true);
    BatchProducer *producer = m_producer.get();
    // Items, task and caption are copied into the thread; the raw producer pointer stays valid
    // because m_producer is reset only after the thread is joined.
    m_thread = std::thread([this, producer, items, task, caption] {
        const BatchSummary summary = producer->run(items, task);
        // If stop has already reset the producer, the queued finish returns without reporting.
        QMetaObject::invokeMethod(this, [this, summary, task, caption] { finish(summary, task, caption); },
                                  Qt::QueuedConnection);
    });
}

void BatchCommands::finish(const BatchSummary &summary, const BatchTask &task, const QString &caption)
{
    // The thread queued this call as its last step, so joining only waits for it to return.
    if (m_thread.joinable())
        m_thread.join();
    if (!m_producer)
        return; // already reported
    m_producer.reset();
    m_lastSummary = summary;
    // Closing would ask to cancel: the window simply goes.
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
    }
    // Only an export hands a folder to the summary; a print passes an empty one.
    const QString folder = task.kind == BatchTask::Kind::Export ? task.outputFolder : QString();
    auto *form = new TBatchSummaryForm(caption, summary, folder, m_window);
    connect(form, &TBatchSummaryForm::openFolderRequested, this, [this](const QString &path) {
        if (m_context.seams.shell)
            m_context.seams.shell->open(QUrl::fromLocalFile(path));
    });
    m_summary = form;
    form->show();
    emit runningChanged(false);
    emit finished();
}
