#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Fixed-point numbers as people type and read them: the common part of
// Money and Quantity.
namespace DecimalText {

// The number in units of 10^-decimals: digits with blanks (ordinary or
// non-breaking) allowed between them, a comma or a full stop before at
// most `decimals` digits, an optional leading minus when allowNegative.
// Nothing for anything else or above limit (in those units).
std::optional<qint64> parse(const QString &text, int decimals, bool allowNegative, qint64 limit);

// value in units of 10^-decimals: the whole part grouped by threes with
// `groupSeparator` (none when empty), `decimalSeparator`, then exactly
// `decimals` digits, or, with trimZeros, the decimals without trailing
// zeros (none at all for a whole number).
QString format(qint64 value, int decimals, const QString &groupSeparator, QChar decimalSeparator, bool trimZeros);

} // namespace DecimalText
