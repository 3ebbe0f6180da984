/*
 * Converts Money to and from text through DecimalText in units of 10^-2, and from a double by way
 * of six-decimal text, with divideRounded doing the half-away-from-zero rounding.
 */
#include "items/money.h"

#include "items/decimal_text.h"

#include <cmath>

Money Money::fromDouble(double amount)
{
    if (!std::isfinite(amount))
        return Money();
    // The shortest decimal form of the double is what was typed: 0.1 + 0.2
    // is 30 kopecks, not 30.000000000000004.
    const QString typed = QString::number(amount, 'f', 6);
    // Example: 0.1 + 0.2 formats as "0.300000", parses to 300000 millionths, and
    // divideRounded(300000, 10000) gives 30 kopecks.
    const std::optional<qint64> micro = DecimalText::parse(typed, 6, true, MaxKopecks * 10000);
    // Beyond the limit the text route fails, so the double is rounded directly and clamped to
    // ±MaxKopecks.
    if (!micro) {
        const long double kopecks = std::round(static_cast<long double>(amount) * 100.0L);
        const long double limit = static_cast<long double>(MaxKopecks);
        return Money(qint64(std::fmax(-limit, std::fmin(limit, kopecks))));
    }
    return Money(divideRounded(*micro, 10000));
}

QString Money::toGroupedText() const
{
    return DecimalText::format(m_kopecks, 2, QStringLiteral(" "), u',', false);
}

QString Money::toPlainText() const
{
    return DecimalText::format(m_kopecks, 2, QString(), u'.', false);
}

std::optional<Money> Money::parse(const QString &text)
{
    const std::optional<qint64> kopecks = DecimalText::parse(text, 2, true, MaxKopecks);
    if (!kopecks)
        return std::nullopt;
    return Money(*kopecks);
}

qint64 divideRounded(qint64 numerator, qint64 denominator)
{
    const qint64 quotient = numerator / denominator;
    const qint64 remainder = numerator % denominator;
    // |remainder| * 2 >= denominator: the half goes away from zero.
    const qint64 twice = remainder < 0 ? -remainder * 2 : remainder * 2;
    if (twice >= denominator)
        return numerator < 0 ? quotient - 1 : quotient + 1;
    return quotient;
}
