#include "documents/word/my_word.h"

#include "documents/word/office_connection.h"
#include "documents/word/office_document.h"
#include "documents/word/office_limits.h"
#include "documents/word/office_process.h"
#include "documents/word/uno_support.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

using namespace std::chrono_literals;
using UnoSupport::OfficeError;

namespace {

// How long the printing system may take to confirm a job once the office
// has spooled it.
constexpr std::chrono::milliseconds kPrintConfirmation = 30s;

} // namespace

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

    OfficeProcess &office;
    std::unique_ptr<OfficeConnection> connection;
    qint64 connectedOffice = 0; // the office process the connection reached
    std::unique_ptr<OfficeDocument> document;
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
            document.reset();
            connection.reset();
        }
        return false;
    }
}

void MyWord::Private::closeHiddenDocument()
{
    if (document && !document->isShown() && connection) {
        OfficeProcess::CallLimit limit(office, office.callTimeout());
        try {
            document->close();
        } catch (...) {
            // Gone with its office, or closed later by the office at exit.
        }
    }
    document.reset();
}

MyWord::MyWord(OfficeProcess &office)
    : d(std::make_unique<Private>(office))
{
}

MyWord::~MyWord()
{
    try {
        d->closeHiddenDocument();
        d->connection.reset();
    } catch (...) {
        // Nothing may escape a destructor.
    }
}

bool MyWord::WordStart()
{
    // The connection of the last start serves as long as the office it
    // reached runs: a new one would cost more than the rest of a short
    // operation.
    if (d->connection && d->connectedOffice != 0 && d->office.processId() == d->connectedOffice
        && d->office.isRunning()) {
        d->closeHiddenDocument();
        d->error.clear();
        return true;
    }
    try {
        std::unique_ptr<OfficeConnection> fresh = d->office.connect();
        if (!fresh) {
            d->error = QStringLiteral("Не удается запустить LibreOffice: ") + d->office.lastError();
            return false;
        }
        d->closeHiddenDocument();
        d->connection = std::move(fresh);
        d->connectedOffice = d->office.processId();
        d->error.clear();
        return true;
    } catch (...) {
        d->error = QStringLiteral("Не удается запустить LibreOffice: ") + UnoSupport::describeCurrentException().text;
        return false;
    }
}

bool MyWord::WordShow(bool visible)
{
    return d->run(QStringLiteral("Не удается показать документ"), true, [this, visible] {
        if (!visible) {
            if (d->document->isShown())
                throw OfficeError{QStringLiteral("документ уже показан пользователю и остается на экране.")};
            return; // hidden it is
        }
        if (d->document->isShown()) {
            d->document->bringToFront();
            return;
        }
        std::unique_ptr<OfficeDocument> shown = d->document->showCopy(*d->connection);
        std::unique_ptr<OfficeDocument> hidden = std::exchange(d->document, std::move(shown));
        try {
            hidden->close();
        } catch (...) {
            // The user has the document; a hidden leftover goes with the office.
        }
    });
}

bool MyWord::WordOpen(const QString &fileName)
{
    return d->run(QStringLiteral("Не удается открыть документ «%1»").arg(QDir::toNativeSeparators(fileName)), false,
                  [this, &fileName] {
                      std::unique_ptr<OfficeDocument> opened = OfficeDocument::openHidden(*d->connection, fileName);
                      d->closeHiddenDocument();
                      d->document = std::move(opened);
                  });
}

bool MyWord::WordOpenBytes(const QByteArray &bytes, const QString &fileName)
{
    return d->run(QStringLiteral("Не удается открыть документ «%1»").arg(QDir::toNativeSeparators(fileName)), false,
                  [this, &bytes, &fileName] {
                      std::unique_ptr<OfficeDocument> opened;
                      try {
                          opened = OfficeDocument::openHiddenFromMemory(*d->connection, bytes,
                                                                        QFileInfo(fileName).fileName());
                      } catch (...) {
                          if (!d->office.isRunning())
                              throw;
                          opened = OfficeDocument::openHidden(*d->connection, fileName);
                      }
                      d->closeHiddenDocument();
                      d->document = std::move(opened);
                  });
}

bool MyWord::WordCloseDocument()
{
    return d->run(QStringLiteral("Не удается закрыть документ"), true, [this] {
        if (d->document->isShown() && d->document->isModified())
            throw OfficeError{QStringLiteral("документ изменен пользователем и остается открытым.")};
        d->document->close();
        d->document.reset();
    });
}

bool MyWord::WordQuit()
{
    if (!d->connection) {
        d->error = QStringLiteral("Не удается завершить работу с LibreOffice: нет связи с LibreOffice.");
        return false;
    }
    try {
        d->closeHiddenDocument();
        d->connection.reset();
        d->error.clear();
        return true;
    } catch (...) {
        d->document.reset();
        d->connection.reset();
        d->error = QStringLiteral("Не удается завершить работу с LibreOffice: ")
            + UnoSupport::describeCurrentException().text;
        return false;
    }
}

bool MyWord::WordGoToStart()
{
    return d->run(QStringLiteral("Не удается перейти в начало документа"), true, [this] { d->document->goToStart(); });
}

bool MyWord::WordTouchStart()
{
    return d->run(QStringLiteral("Не удается перейти в начало документа"), true, [this] { d->document->touchStart(); });
}

bool MyWord::WordFind(const QString &text)
{
    bool found = false;
    const bool done = d->run(QStringLiteral("Не удается выполнить поиск «%1»").arg(text), true,
                             [this, &text, &found] { found = d->document->find(text); });
    if (done && !found)
        d->error = QStringLiteral("Текст «%1» не найден.").arg(text);
    return done && found;
}

bool MyWord::WordType(const QString &text)
{
    return d->run(QStringLiteral("Не удается вставить текст"), true, [this, &text] { d->document->type(text); });
}

bool MyWord::WordPrint()
{
    return d->run(QStringLiteral("Не удается напечатать документ"), true,
                  [this] { d->document->print(kPrintConfirmation); });
}

bool MyWord::WordExport(const QString &filePath)
{
    return d->run(QStringLiteral("Не удается сохранить документ в «%1»").arg(QDir::toNativeSeparators(filePath)), true,
                  [this, &filePath] { d->document->exportTo(filePath); });
}

int MyWord::WordReplaceAll(const QString &search, const QString &replacement)
{
    int count = -1;
    const bool done = d->run(QStringLiteral("Не удается заменить «%1»").arg(search), true,
                             [this, &search, &replacement, &count] {
                                 count = d->document->replaceAll(search, replacement);
                             });
    return done ? count : -1;
}

std::optional<QStringList> MyWord::WordFindPattern(const QString &pattern, bool withTexts)
{
    QStringList found;
    const bool done = d->run(QStringLiteral("Не удается выполнить поиск"), true,
                             [this, &pattern, withTexts, &found] { found = d->document->findPattern(pattern, withTexts); });
    if (!done)
        return std::nullopt;
    return found;
}

int MyWord::WordReplaceFound(const QStringList &texts)
{
    int count = -1;
    const bool done = d->run(QStringLiteral("Не удается заменить найденное"), true,
                             [this, &texts, &count] { count = d->document->replaceFound(texts); });
    return done ? count : -1;
}

std::optional<bool> MyWord::WordFoundUniform()
{
    bool uniform = false;
    if (!d->run(QStringLiteral("Не удается выполнить поиск"), true,
                [this, &uniform] { uniform = d->document->foundInOnePortion(); }))
        return std::nullopt;
    return uniform;
}

int MyWord::WordReplacePattern(const QString &pattern, const QString &replacement)
{
    int count = -1;
    const bool done = d->run(QStringLiteral("Не удается выполнить замену"), true,
                             [this, &pattern, &replacement, &count] {
                                 count = d->document->replacePattern(pattern, replacement);
                             });
    return done ? count : -1;
}

QString MyWord::lastError() const
{
    return d->error;
}
