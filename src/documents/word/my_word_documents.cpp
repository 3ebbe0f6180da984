/*
 * Opening, showing, closing, printing and exporting of the active document, each wrapped in
 * d->run: it checks the connection (and, when its flag is true, the active document), bounds the
 * call in time and turns any exception into false plus the lastError text. A new document is
 * always loaded before the previous hidden one is closed, so a failed load leaves the active
 * document as it was. Kept templates are told apart by a SHA-256 key of their bytes and name, and
 * beginChanges opens the single undo step through which their changes are later taken back.
 */
#include "documents/word/my_word_private.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>

using namespace std::chrono_literals;
using UnoSupport::OfficeError;

namespace {

// How long the printing system may take to confirm a job once the office
// has spooled it.
constexpr std::chrono::milliseconds kPrintConfirmation = 30s;

// Key of a kept template: the hash of the bytes followed by the UTF-8 name, so the same bytes
// under another name give another key.
QByteArray templateKey(const QByteArray &bytes, const QString &fileName)
{
    QCryptographicHash key(QCryptographicHash::Sha256);
    key.addData(bytes);
    key.addData(fileName.toUtf8());
    return key.result();
}

} // namespace

bool MyWord::WordShow(bool visible)
{
    // The flag true means that with no active document this fails before the lambda runs.
    return d->run(QStringLiteral("Не удается показать документ"), true, [this, visible] {
        // Hiding only checks: a hidden document stays as it is, and a shown one cannot be taken
        // back, so asking for that fails.
        if (!visible) {
            if (d->document->isShown())
                throw OfficeError{QStringLiteral("документ уже показан пользователю и остается на экране.")};
            return; // hidden it is
        }
        // Already shown: its window is just raised.
        if (d->document->isShown()) {
            d->document->bringToFront(*d->connection, d->office.callTimeout());
            return;
        }
        // The folder and the copy in it are removed when the lambda ends; showViewCopy has read
        // the copy by then.
        const QTemporaryDir folder;
        if (!folder.isValid())
            throw OfficeError{QStringLiteral("не удается создать временную папку: %1").arg(folder.errorString())};
        const QString copy = d->document->writeViewCopy(folder.path());
        // The hidden document goes before the shown one comes: a document
        // closed while a new window is being set up can bring the office
        // down with it.
        d->keepOrClose(std::exchange(d->document, nullptr), std::exchange(d->documentKey, QByteArray()));
        // Should this throw, d->document stays null, so no document is active afterwards.
        d->document = OfficeDocument::showViewCopy(*d->connection, copy, d->office.callTimeout());
    });
}

bool MyWord::WordOpen(const QString &fileName)
{
    // The flag false lets a document be opened while none is active.
    return d->run(QStringLiteral("Не удается открыть документ «%1»").arg(QDir::toNativeSeparators(fileName)), false,
                  [this, &fileName] {
                      // Loaded before the old one is closed: a load that throws leaves the
                      // previous active document in place.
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
                          // The title is only the file's name, without its folder.
                          opened = OfficeDocument::openHiddenFromMemory(*d->connection, bytes,
                                                                        QFileInfo(fileName).fileName());
                      } catch (...) {
                          // With the office gone, the exception goes on so run drops the
                          // connection; otherwise the file itself is loaded from disk.
                          if (!d->office.isRunning())
                              throw;
                          opened = OfficeDocument::openHidden(*d->connection, fileName);
                      }
                      d->closeHiddenDocument();
                      d->document = std::move(opened);
                  });
}

bool MyWord::WordOpenTemplate(const QByteArray &bytes, const QString &fileName)
{
    // Only the bare file name goes into the key, so the same template reached from different
    // folders shares one key.
    const QByteArray key = templateKey(bytes, QFileInfo(fileName).fileName());
    const QString failure = QStringLiteral("Не удается открыть документ «%1»").arg(QDir::toNativeSeparators(fileName));
    // The key is set only after beginChanges succeeds: a document whose changes cannot be taken
    // back keeps an empty documentKey and is not kept.
    const auto beginChanges = [this, &key] {
        d->document->beginChanges();
        d->documentKey = key;
    };
    // A kept template becomes the active document without any loading.
    if (std::unique_ptr<OfficeDocument> kept = d->takeKept(key)) {
        d->closeHiddenDocument();
        d->document = std::move(kept);
        if (d->run(failure, true, beginChanges))
            return true;
        // Not to be used again: loading afresh closes it.
    }
    if (!WordOpenBytes(bytes, fileName))
        return false;
    // Kept only where every change can be taken back; otherwise it serves
    // once, as a document from memory does.
    if (!d->run(failure, true, beginChanges) && !d->document)
        return false; // the office went
    // run's failure message is cleared, since the document did open.
    d->error.clear();
    return true;
}

bool MyWord::WordCloseDocument()
{
    return d->run(QStringLiteral("Не удается закрыть документ"), true, [this] {
        // Shown and changed by the user: refused.
        if (d->document->isShown() && d->document->isModified())
            throw OfficeError{QStringLiteral("документ изменен пользователем и остается открытым.")};
        // Hidden documents go through closeHiddenDocument, as everywhere else the active hidden
        // document is replaced.
        if (!d->document->isShown()) {
            d->closeHiddenDocument();
            return;
        }
        d->document->close();
        d->document.reset();
    });
}

bool MyWord::WordPrint()
{
    return d->run(QStringLiteral("Не удается напечатать документ"), true,
                  [this] {
                      // Copies below 1 (0 or negative) print one copy.
                      d->document->print(kPrintConfirmation, d->printSettings.printer,
                                         std::max(1, d->printSettings.copies), d->printSettings.duplex);
                  });
}

void MyWord::setPrintSettings(const PrintSettings &settings)
{
    // Used from the next WordPrint on; nothing is checked here.
    d->printSettings = settings;
}

bool MyWord::WordExport(const QString &filePath)
{
    return d->run(QStringLiteral("Не удается сохранить документ в «%1»").arg(QDir::toNativeSeparators(filePath)), true,
                  [this, &filePath] { d->document->exportTo(filePath); });
}
