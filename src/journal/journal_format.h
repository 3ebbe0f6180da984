#pragma once

#include <QChar>
#include <QString>

// How the journal writes its numbers, dates and amounts. Kept apart from the
// model so the column sizing and the tests use the very same texts.
namespace JournalFormat {

// "dd.mm.yyyy" of a Julian day number; empty for 0 (no date stored).
QString date(qint32 julianDay);

// Two decimals, the given decimal separator, no thousands separator;
// a zero amount is "—".
QString amount(double value, QChar decimalSeparator);

// The decimal separator of the system's number format.
QChar systemDecimalSeparator();

// The calendar day of a stored date (any form StoredDate reads) as a
// Julian day; 0 when there is none or it cannot be read.
qint32 dayNumber(const QString &stored);

} // namespace JournalFormat
