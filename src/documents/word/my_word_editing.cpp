/*
 * Edits of the active document, each run through d->run with a document required, so without a
 * connection or an active document they fail with a message and never reach the office. Methods
 * that return a count start from -1 and return it whenever run fails; those that return an
 * optional give nothing then. A failure after the call limit expired or the office went also drops
 * the connection and every document, so the next call fails until WordStart.
 */
#include "documents/word/my_word_private.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

bool MyWord::WordGoToStart()
{
    // goToStart only forgets the selection; the start itself is looked up at the next typing.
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
    // run succeeded and cleared the error, so a miss gets its own message, and lastError explains
    // the false.
    if (done && !found)
        d->error = QStringLiteral("Текст «%1» не найден.").arg(text);
    return done && found;
}

bool MyWord::WordType(const QString &text)
{
    return d->run(QStringLiteral("Не удается вставить текст"), true, [this, &text] { d->document->type(text); });
}

int MyWord::WordReplaceAll(const QString &search, const QString &replacement)
{
    int count = -1;
    const bool done = d->run(QStringLiteral("Не удается заменить «%1»").arg(search), true,
                             [this, &search, &replacement, &count] {
                                 count = d->document->replaceAll(search, replacement);
                             });
    // Checked against done as well, since a throw inside replaceAll leaves count at -1 either way.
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

int MyWord::WordFillPattern(const QString &pattern, const QStringList &texts)
{
    int count = -1;
    const bool done = d->run(QStringLiteral("Не удается заменить найденное"), true, [this, &pattern, &texts, &count] {
        // The office's fill routine is put in on first use and may be null where the office would
        // not take it; it is passed on as is.
        count = d->document->fillPattern(pattern, texts, d->fillScriptOfOffice());
    });
    return done ? count : -1;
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

std::optional<QByteArray> MyWord::WordFlatText()
{
    QByteArray flat;
    if (!d->run(QStringLiteral("Не удается получить текст документа"), true,
                [this, &flat] { flat = d->document->flatText(*d->connection); }))
        return std::nullopt;
    return flat;
}

bool MyWord::WordReplaceWithFlatText(const QByteArray &flatText)
{
    return d->run(QStringLiteral("Не удается перечитать измененный документ"), true, [this, &flatText] {
        // A shown document is the user's; it is not swapped for a hidden one.
        if (d->document->isShown())
            throw UnoSupport::OfficeError{QStringLiteral("документ уже показан пользователю.")};
        // Read from a file of the document's own name, which goes once read:
        // the office names a print job after the file a document came from
        // (one read from memory prints as "private:stream").
        const QTemporaryDir folder;
        if (!folder.isValid())
            throw UnoSupport::OfficeError{
                QStringLiteral("не удается создать временную папку: %1").arg(folder.errorString())};
        const QString title = d->document->title();
        // An empty title gives "document.fodt"; otherwise only its last part is used, e.g.
        // "forms/letter.odt" gives "letter.odt" in the temporary folder.
        const QString path =
            QDir(folder.path()).filePath(title.isEmpty() ? QStringLiteral("document.fodt") : QFileInfo(title).fileName());
        QFile file(path);
        // A short write or a failed flush counts as failure, with the path in the message.
        if (!file.open(QIODevice::WriteOnly) || file.write(flatText) != flatText.size() || !file.flush())
            throw UnoSupport::OfficeError{
                QStringLiteral("не удается записать «%1»: %2").arg(QDir::toNativeSeparators(path), file.errorString())};
        // Closed before the office reads it, so every byte is on disk.
        file.close();
        // The filter name makes the office read flat XML whatever extension the title gives the
        // file.
        std::unique_ptr<OfficeDocument> changed =
            OfficeDocument::openHidden(*d->connection, path, QStringLiteral("OpenDocument Text Flat XML"));
        // Loaded before the old one is closed: a failed load keeps the previous document active.
        d->closeHiddenDocument();
        d->document = std::move(changed);
    });
}
