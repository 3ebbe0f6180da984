#include "spelling/windows1251.h"

#include "spelling/spelling_error.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char kCodecName[] = "windows-1251";

[[noreturn]] void unknownCodec(const char *codecName)
{
    throw SpellingError(QStringLiteral("Кодировка %1 не поддерживается: текст в ней не прочитать и не записать")
                            .arg(QString::fromLatin1(codecName)));
}

QStringEncoder encoderFor(const char *codecName)
{
    // Stateless flags: an unmappable character sets hasError(), which is
    // all we ask of it.
    QStringEncoder encoder(codecName, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        unknownCodec(codecName);
    return encoder;
}

} // namespace

namespace Windows1251 {

QString decode(QByteArrayView bytes, const char *codecName)
{
    QStringDecoder decoder(codecName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        unknownCodec(codecName);
    // Every byte of a single-byte code page maps; 0x98 included (U+0098).
    return decoder.decode(bytes);
}

std::optional<QByteArray> encode(QStringView text, const char *codecName)
{
    QStringEncoder encoder = encoderFor(codecName);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    return decode(bytes, kCodecName);
}

std::optional<QByteArray> encode(QStringView text)
{
    return encode(text, kCodecName);
}

QString toCodePage(QStringView text)
{
    if (encode(text))
        return text.toString();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the 16-bit range is one character, one '?'.
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = text.mid(i, length);
        if (encode(character))
            result.append(character);
        else
            result.append(QLatin1Char('?'));
        i += length - 1;
    }
    return result;
}

} // namespace Windows1251
