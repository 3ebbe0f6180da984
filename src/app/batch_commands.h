#pragma once

#include "app/app_context.h"
#include "production/batch_job.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <thread>

class AdoConnection;
class BatchProducer;
class JournalController;
class OfficePool;
class QMainWindow;
class TBatchProgressForm;
class TBatchSummaryForm;

// The journal's "Экспорт..." and "Печать выбранных": the selected contracts
// (the current one alone when nothing else is selected) produced on a pool
// of offices of their own, on a thread of their own, while the journal
// stays usable and its selection stays as it was. A progress window shows
// the way, a summary window the end. The offices stay warm for the next
// batch and end with this object.
class BatchCommands : public QObject
{
    Q_OBJECT

public:
    BatchCommands(AdoConnection &connection, const AppContext &context, JournalController &journal,
                  QMainWindow *window);
    // Cancels a batch under way and waits for its document to finish.
    ~BatchCommands() override;

    void setDocumentsFolder(const QString &folder) { m_documentsFolder = folder; }
    // Whose the kept documents are.
    void setUserName(const QString &name) { m_userName = name; }

    // Cancels a batch under way and waits until its documents under way
    // are finished; its summary is not shown.
    void stop();

    void exportSelected();
    void printSelected();

    bool isRunning() const { return m_thread.joinable(); }
    TBatchProgressForm *progressForm() const;
    TBatchSummaryForm *summaryForm() const;
    const BatchSummary &lastSummary() const { return m_lastSummary; }

signals:
    void runningChanged(bool running);
    void finished();

private:
    void start(const QList<int> &ids, const BatchTask &task, const QString &caption);
    void finish(const BatchSummary &summary, const BatchTask &task, const QString &caption);
    OfficePool &pool();

    AdoConnection &m_connection;
    AppContext m_context;
    JournalController &m_journal;
    QMainWindow *m_window;
    QString m_documentsFolder;
    QString m_userName;
    QString m_lastFolder;
    QString m_lastFormat = QStringLiteral("pdf");
    std::unique_ptr<OfficePool> m_pool;
    std::unique_ptr<BatchProducer> m_producer;
    std::thread m_thread;
    QPointer<TBatchProgressForm> m_progress;
    QPointer<TBatchSummaryForm> m_summary;
    BatchSummary m_lastSummary;
};
