/*
 * Reads an item-list file in two stages: readText turns the bytes into text, trying UTF-8 first
 * and Windows-1251 only after that fails, and read hands the text to ItemText::parseTable. Every
 * refusal is a Failure whose sentence begins with the file's name from named. lineAt turns a byte
 * or character position into the line number the sentence quotes, counting the newlines before it,
 * so a position on the first line gives 1.
 */
#include "items/item_file.h"

#include "common/regular_file.h"
#include "items/item_text.h"

#include <QFile>
#include <QStringDecoder>

namespace ItemFile {

namespace {

QString named(const QString &path)
{
    return QStringLiteral("Файл спецификации «%1»").arg(path);
}

// The number of the line (from 1) position stands on.
qsizetype lineAt(QByteArrayView bytes, qsizetype position)
{
    return bytes.first(position).count('\n') + 1;
}

qsizetype lineAt(QStringView text, qsizetype position)
{
    return text.first(position).count(u'\n') + 1;
}

constexpr char16_t kReplacement = 0xFFFD;
// The one byte Windows-1251 leaves unassigned (0x98) reads as this.
constexpr char16_t kUnassigned1251 = 0x0098;

} // namespace

Expected<QString> readText(const QString &path)
{
    QFile file(path);
    if (const Outcome opened = RegularFile::open(file, MaxBytes, QStringLiteral("Файл спецификации")); !opened)
        return opened.failure();
    // Asking for one byte more than MaxBytes lets the size check below tell a file of exactly
    // MaxBytes from a larger one.
    QByteArray bytes = file.read(MaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Failure{QStringLiteral("%1 не прочитан: ошибка чтения (%2).").arg(named(path), file.errorString()),
                       ErrorKind::File};
    if (bytes.size() > MaxBytes)
        return Failure{QStringLiteral("%1 больше %2: такой файл не читается.")
                           .arg(named(path), RegularFile::sizeText(MaxBytes)),
                       ErrorKind::File};
    // NUL is looked for in the raw bytes, before decoding, because neither decoder below reports
    // it as an error.
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        return Failure{QStringLiteral("%1: в строке %2 нулевой байт. Это не текстовый файл или текст в UTF-16; "
                                      "сохраните его как текст в UTF-8 или Windows-1251.")
                           .arg(named(path))
                           .arg(lineAt(bytes, nul)),
                       ErrorKind::File};
    // The byte-order mark is removed from the bytes themselves, so the Windows-1251 attempt below
    // does not read it as three characters.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        // Text that is valid UTF-8 but already holds U+FFFD is refused, since that character marks
        // an earlier lossy conversion.
        if (const qsizetype spoiled = text.indexOf(QChar(kReplacement)); spoiled >= 0)
            return Failure{QStringLiteral("%1: в строке %2 знак «\uFFFD» — след испорченной перекодировки; "
                                          "исправьте текст этой строки.")
                               .arg(named(path))
                               .arg(lineAt(text, spoiled)),
                           ErrorKind::File};
        return text;
    }
    QStringDecoder cp1251("windows-1251", QStringDecoder::Flag::Stateless);
    // isValid is false when this Qt build has no Windows-1251 codec; the file is then refused with
    // advice to save it as UTF-8.
    if (!cp1251.isValid())
        return Failure{QStringLiteral("%1 не в кодировке UTF-8, а кодировку Windows-1251 эта сборка программы не "
                                      "читает; сохраните файл в UTF-8.")
                           .arg(named(path)),
                       ErrorKind::File};
    text = cp1251(bytes);
    const qsizetype unassigned = text.indexOf(QChar(kUnassigned1251));
    if (cp1251.hasError() || unassigned >= 0)
        return Failure{QStringLiteral("%1 не читается ни в UTF-8, ни в Windows-1251 (строка %2); сохраните его "
                                      "как текст в UTF-8.")
                           .arg(named(path))
                           .arg(unassigned >= 0 ? lineAt(text, unassigned) : 1),
                       ErrorKind::File};
    return text;
}

Expected<QVector<ItemLine>> read(const QString &path)
{
    const Expected<QString> text = readText(path);
    if (!text)
        return text.failure();
    // parseTable's message already names the row; it is prefixed here with the file's name.
    const Expected<QVector<ItemLine>> lines = ItemText::parseTable(*text);
    if (!lines)
        return Failure{QStringLiteral("%1: %2").arg(named(path), lines.error())};
    // A file of only blank lines, or only a heading, parses without error into an empty list,
    // which is refused here.
    if (lines->isEmpty())
        return Failure{QStringLiteral("%1 не содержит ни одной строки спецификации: нужны строки с полями "
                                      "наименование, единица, количество, цена и ставка НДС, разделёнными "
                                      "табуляцией.")
                           .arg(named(path))};
    return *lines;
}

} // namespace ItemFile
