#include "app/document_commands.h"

#include "app/general_error_handler.h"

#include "common/app_settings.h"
#include "documents/document_generator.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "journal/forms/journal_controller.h"
#include "production/kept_documents.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScopeGuard>
#include <QStatusBar>

namespace {

// The office takes seconds to start: the window says so and keeps
// repainting meanwhile; clicks wait until the office answers.
void showOfficeStart(QMainWindow *window, OfficeProcess::StartProgress progress)
{
    switch (progress) {
    case OfficeProcess::StartProgress::Began:
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        window->statusBar()->showMessage(QStringLiteral("Запускается LibreOffice, подождите…"));
        break;
    case OfficeProcess::StartProgress::StillWaiting:
        break;
    case OfficeProcess::StartProgress::Ended:
        window->statusBar()->clearMessage();
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

DocumentCommands::DocumentCommands(AdoConnection &connection, const AppContext &context, JournalController &journal,
                                   QMainWindow *window)
    : QObject(window)
    , m_connection(connection)
    , m_context(context)
    , m_journal(journal)
    , m_window(window)
{
}

DocumentCommands::~DocumentCommands() = default;

void DocumentCommands::viewCurrent()
{
    if (const int id = m_journal.currentContractId())
        OpenContract(id, false);
}

void DocumentCommands::printCurrent()
{
    if (const int id = m_journal.currentContractId())
        OpenContract(id, true);
}

void DocumentCommands::OpenContract(int contractId, bool printDoc)
{
    if (!m_context.word || !m_spelling)
        return;
    if (!m_generator) {
        m_generator = std::make_unique<DocumentGenerator>(m_connection, *m_context.word, *m_spelling,
                                                          m_documentsFolder, m_context.programDir);
    }
    // Let the window repaint after the menu closed; clicks wait, so a second
    // "Печать" cannot start another document inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    OfficeProcess &office = m_context.word->office();
    office.setStartObserver(
        [window = m_window](OfficeProcess::StartProgress progress) { showOfficeStart(window, progress); });
    const auto unobserved = qScopeGuard([&office] { office.setStartObserver({}); });
    const bool keep = printDoc && AppSettings(m_context.settingsFolder()).keepDocuments();
    // What goes to the printer is also written as a PDF, which is kept.
    const QString keptCopy =
        keep ? QDir(m_documentsFolder)
                   .filePath(QStringLiteral("printed-%1.pdf")
                                 .arg(QRandomGenerator::global()->generate64(), 0, 36))
             : QString();
    const Outcome done = keep ? m_generator->ExportContract(contractId, keptCopy, true)
                              : m_generator->OpenContract(contractId, printDoc);
    if (keep) {
        QFile copy(keptCopy);
        if (done && copy.open(QIODevice::ReadOnly)) {
            const Expected<int> kept =
                KeptDocumentStore(m_connection).keep(contractId, QStringLiteral("pdf"), m_userName, copy.readAll());
            if (!kept && m_context.seams.messages)
                m_context.seams.messages->warning(
                    m_window, QStringLiteral("Печать"),
                    QStringLiteral("Документ напечатан, но не сохранён в базе данных.\n\n") + kept.error());
        }
        copy.close();
        QFile::remove(keptCopy);
    }
    if (done || !m_context.seams.messages)
        return;
    switch (done.kind()) {
    case ErrorKind::Office:
    case ErrorKind::NotFound:
        // The document could not be made: the journal's own box.
        m_context.seams.messages->error(m_window, QStringLiteral("Ошибка"), done.error());
        break;
    default:
        // The database, a file or the language file failed: the box of
        // every such failure in the program.
        m_context.seams.messages->error(m_window, GeneralErrorHandler::caption(), done.error());
        break;
    }
}
