#include "items/decimal_text.h"

namespace DecimalText {

namespace {

qint64 power10(int decimals)
{
    qint64 p = 1;
    for (int i = 0; i < decimals; ++i)
        p *= 10;
    return p;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

} // namespace

std::optional<qint64> parse(const QString &typed, int decimals, bool allowNegative, qint64 limit)
{
    const QString text = typed.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == QChar(0x2212))) {
        if (!allowNegative)
            return std::nullopt;
        negative = true;
        ++i;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    bool lastWasDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 0x80) {
            whole = whole * 10 + (c.unicode() - u'0');
            if (whole > limit)
                return std::nullopt;
            ++wholeDigits;
            lastWasDigit = true;
        } else if (isBlank(c)) {
            // Only between digits.
            if (!lastWasDigit || i + 1 >= text.size() || !text.at(i + 1).isDigit())
                return std::nullopt;
            lastWasDigit = false;
        } else {
            break;
        }
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    if (i < text.size()) {
        const QChar c = text.at(i);
        if (c != u',' && c != u'.')
            return std::nullopt;
        ++i;
        for (; i < text.size(); ++i) {
            const QChar d = text.at(i);
            if (!d.isDigit() || d.unicode() >= 0x80 || fractionDigits == decimals)
                return std::nullopt;
            fraction = fraction * 10 + (d.unicode() - u'0');
            ++fractionDigits;
        }
    }
    if (wholeDigits == 0 && fractionDigits == 0)
        return std::nullopt;
    for (int k = fractionDigits; k < decimals; ++k)
        fraction *= 10;
    const qint64 scale = power10(decimals);
    if (whole > limit / scale)
        return std::nullopt;
    const qint64 value = whole * scale + fraction;
    if (value > limit)
        return std::nullopt;
    return negative ? -value : value;
}

QString format(qint64 value, int decimals, const QString &groupSeparator, QChar decimalSeparator, bool trimZeros)
{
    const bool negative = value < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    const quint64 scale = quint64(power10(decimals));
    const QString digits = QString::number(magnitude / scale);
    QString whole;
    for (qsizetype k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0)
            whole += groupSeparator;
        whole += digits.at(k);
    }
    QString fraction;
    if (decimals > 0)
        fraction = QStringLiteral("%1").arg(magnitude % scale, decimals, 10, QChar(u'0'));
    if (trimZeros) {
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
    }
    QString text = negative ? QStringLiteral("-") + whole : whole;
    if (!fraction.isEmpty())
        text += decimalSeparator + fraction;
    return text;
}

} // namespace DecimalText
