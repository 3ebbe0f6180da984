#include "templates/document_text.h"

#include "documents/standard_placeholders.h"
#include "documents/word/my_word.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace DocumentText {

std::optional<QString> read(MyWord &word, const QString &documentPath)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return std::nullopt;
    // A copy, so the office leaves no lock file beside the user's document.
    const QString copy = scratch.filePath(QStringLiteral("document.") + QFileInfo(documentPath).suffix());
    const QString text = scratch.filePath(QStringLiteral("document.txt"));
    if (!QFile::copy(documentPath, copy))
        return std::nullopt;
    if (!word.WordStart())
        return std::nullopt;
    const bool exported = word.WordOpen(copy) && word.WordExport(text);
    word.WordCloseDocument();
    word.WordQuit();
    if (!exported)
        return std::nullopt;
    QFile file(text);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString content = QString::fromUtf8(file.readAll());
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    return content;
}

bool mentionsPlaceholder(const QString &text, const QStringList &variableCodes)
{
    const QStringList fixed = StandardPlaceholders::allTexts();
    for (const QStringList *list : {&fixed, &variableCodes}) {
        for (const QString &code : *list) {
            if (!code.isEmpty() && text.contains(code))
                return true;
        }
    }
    return false;
}

QString noPlaceholderWarning(const QString &fileName)
{
    return QStringLiteral("В документе \"%1\" не найдено ни одной переменной (ни стандартной, "
                          "ни переменной шаблона).\nДокументы по такому шаблону останутся незаполненными.")
        .arg(fileName);
}

} // namespace DocumentText
