#pragma once

// The state of MyWord shared by its sources: the connection and the kept
// documents (my_word.cpp), opening, showing and handing out documents
// (my_word_documents.cpp), and the edits of the active document
// (my_word_editing.cpp). Internal to the word-processor sources.

#include "documents/word/fill_script.h"
#include "documents/word/my_word.h"
#include "documents/word/office_connection.h"
#include "documents/word/office_document.h"
#include "documents/word/office_limits.h"
#include "documents/word/office_process.h"
#include "documents/word/uno_support.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class MyWord::Private
{
public:
    explicit Private(OfficeProcess &office)
        : office(office)
    {
    }

    // Runs one operation on the office, bounded in time, turning every
    // failure into false and a message.
    template<typename Operation>
    bool run(const QString &failure, bool needsDocument, Operation &&operation);
    void closeHiddenDocument();
    // A hidden template document back to how it was loaded, kept for the
    // next use; closed when that fails.
    void keepOrClose(std::unique_ptr<OfficeDocument> hidden, const QByteArray &key);
    void closeKeptTemplates();
    // The kept document of that template, taken out of the keep; null when
    // there is none.
    std::unique_ptr<OfficeDocument> takeKept(const QByteArray &key);
    // Everything reached through the connection went with the office.
    void forgetDocuments();
    void dropConnection()
    {
        fillScript.reset();
        fillScriptTried = false;
        connection.reset();
    }
    // The office's fill routine, put in on first use; null where the office
    // would not take it.
    FillScript *fillScriptOfOffice();

    struct KeptTemplate
    {
        QByteArray key;
        std::unique_ptr<OfficeDocument> document;
    };

    OfficeProcess &office;
    MyWord::PrintSettings printSettings;
    std::unique_ptr<OfficeConnection> connection;
    qint64 connectedOffice = 0; // the office process the connection reached
    std::unique_ptr<OfficeDocument> document;
    // Not empty: the active document is a template to keep after use.
    QByteArray documentKey;
    std::vector<KeptTemplate> kept; // the one used last at the end
    std::unique_ptr<FillScript> fillScript;
    bool fillScriptTried = false;
    QString error;
};

template<typename Operation>
bool MyWord::Private::run(const QString &failure, bool needsDocument, Operation &&operation)
{
    if (!connection) {
        error = failure + QStringLiteral(": нет связи с LibreOffice (текстовый процессор не запущен).");
        return false;
    }
    if (needsDocument && !document) {
        error = failure + QStringLiteral(": в LibreOffice нет открытого документа.");
        return false;
    }
    OfficeProcess::CallLimit limit(office, office.callTimeout());
    try {
        operation();
        error.clear();
        return true;
    } catch (...) {
        const UnoSupport::CaughtError caught = UnoSupport::describeCurrentException();
        const bool expired = limit.expired();
        error = failure + QStringLiteral(": ")
            + (expired ? QStringLiteral("LibreOffice не ответил за %1 с и был остановлен.").arg(secondsText(office.callTimeout()))
                       : caught.text);
        if (expired || caught.officeGone || !office.isRunning()) {
            // Everything reached through this connection died with the office.
            forgetDocuments();
            dropConnection();
        }
        return false;
    }
}
