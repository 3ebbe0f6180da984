#include "spelling/language_file.h"

#include "spelling/spelling_error.h"
#include "spelling/windows1251.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF", 3);
constexpr QByteArrayView kUtf16LEBom("\xFF\xFE", 2);
constexpr QByteArrayView kUtf16BEBom("\xFE\xFF", 2);

// Qt's UTF-16 decoder lets a lone surrogate through; it is no character.
bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (ch.isSurrogate())
            return true;
    }
    return false;
}

QString decodeUnicode(QByteArrayView body, QStringConverter::Encoding encoding, const QString &name)
{
    // The mark has been taken off already; a second one is text.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless
                                         | QStringConverter::Flag::ConvertInitialBom);
    const bool truncatedUnit = encoding != QStringConverter::Utf8 && body.size() % 2 != 0;
    QString text = decoder.decode(body);
    if (decoder.hasError() || truncatedUnit || hasLoneSurrogate(text))
        throw SpellingError(QStringLiteral("Текст не соответствует кодировке %1, указанной меткой порядка байтов")
                                .arg(name));
    return text;
}

QByteArray encodeUnicode(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString lineBreakJoined(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace

QStringList LanguageFile::splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text[i];
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (ch == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QStringList LanguageFile::decode(const QByteArray &bytes, Encoding *encoding)
{
    Encoding found = Encoding::Windows1251;
    QString text;
    if (bytes.startsWith(kUtf8Bom)) {
        found = Encoding::Utf8;
        text = decodeUnicode(QByteArrayView(bytes).sliced(kUtf8Bom.size()), QStringConverter::Utf8,
                             QStringLiteral("UTF-8"));
    } else if (bytes.startsWith(kUtf16LEBom)) {
        found = Encoding::Utf16LE;
        text = decodeUnicode(QByteArrayView(bytes).sliced(kUtf16LEBom.size()), QStringConverter::Utf16LE,
                             QStringLiteral("UTF-16"));
    } else if (bytes.startsWith(kUtf16BEBom)) {
        found = Encoding::Utf16BE;
        text = decodeUnicode(QByteArrayView(bytes).sliced(kUtf16BEBom.size()), QStringConverter::Utf16BE,
                             QStringLiteral("UTF-16"));
    } else {
        text = Windows1251::decode(bytes);
    }
    if (encoding)
        *encoding = found;
    return splitLines(text);
}

QByteArray LanguageFile::encode(const QStringList &lines, Encoding encoding)
{
    const QString text = lineBreakJoined(lines);
    switch (encoding) {
    case Encoding::Utf8:
        return kUtf8Bom.toByteArray() + encodeUnicode(text, QStringConverter::Utf8);
    case Encoding::Utf16LE:
        return kUtf16LEBom.toByteArray() + encodeUnicode(text, QStringConverter::Utf16LE);
    case Encoding::Utf16BE:
        return kUtf16BEBom.toByteArray() + encodeUnicode(text, QStringConverter::Utf16BE);
    case Encoding::Windows1251:
        break;
    }
    const auto bytes = Windows1251::encode(text);
    if (!bytes) {
        // Writing '?' instead would quietly change the words.
        throw SpellingError(QStringLiteral("В тексте есть символы, которых нет в кодировке Windows-1251"));
    }
    return *bytes;
}

QStringList LanguageFile::read(const QString &fileName, Encoding *encoding)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw SpellingError(QStringLiteral("Не удаётся открыть файл \"%1\": %2")
                                .arg(fileName, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw SpellingError(QStringLiteral("Ошибка чтения файла \"%1\": %2")
                                .arg(fileName, file.errorString()));
    }
    try {
        return decode(bytes, encoding);
    } catch (const SpellingError &e) {
        throw SpellingError(QStringLiteral("Файл \"%1\": %2").arg(fileName, e.message()));
    }
}

void LanguageFile::write(const QString &fileName, const QStringList &lines, Encoding encoding)
{
    const QByteArray bytes = encode(lines, encoding);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw SpellingError(file.errorString());
    if (file.write(bytes) != bytes.size())
        throw SpellingError(file.errorString());
    if (!file.commit())
        throw SpellingError(file.errorString());
}
