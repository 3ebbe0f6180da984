#pragma once

#include "app/app_context.h"

#include <QObject>
#include <QString>

#include <memory>

class AdoConnection;
class DocumentGenerator;
class JournalController;
class QMainWindow;
class TInWord;

// The journal window's "Просмотр" and "Печать": the contract's document
// produced in the office, shown or printed. While the office starts, the
// window says so and keeps repainting.
class DocumentCommands : public QObject
{
    Q_OBJECT

public:
    DocumentCommands(AdoConnection &connection, const AppContext &context, JournalController &journal,
                     QMainWindow *window);
    ~DocumentCommands() override;

    // Documents are produced only where the run has a word processor.
    bool available() const { return m_context.word != nullptr; }
    // The spelling component comes with the database; nothing is produced
    // before it.
    void setSpelling(TInWord *spelling) { m_spelling = spelling; }
    // Where the working copies go; read when the first document is made.
    void setDocumentsFolder(const QString &folder) { m_documentsFolder = folder; }
    // Whose the kept copies of printed documents are.
    void setUserName(const QString &name) { m_userName = name; }

    // Both act on the journal's current row and do nothing on an empty
    // journal.
    void viewCurrent();
    void printCurrent();
    // Produces the contract's document: shown (printDoc false) or printed.
    // A printed one is kept in the database as a PDF of what went to the
    // printer, unless config.ini turns keeping off. A failure is shown in
    // a message box.
    void OpenContract(int contractId, bool printDoc);

    // The generator of the last OpenContract (null before the first).
    const DocumentGenerator *generator() const { return m_generator.get(); }

private:
    AdoConnection &m_connection;
    AppContext m_context;
    JournalController &m_journal;
    QMainWindow *m_window;
    TInWord *m_spelling = nullptr;
    QString m_documentsFolder;
    QString m_userName;
    std::unique_ptr<DocumentGenerator> m_generator;
};
