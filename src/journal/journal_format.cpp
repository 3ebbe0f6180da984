#include "journal/journal_format.h"

#include "data/stored_date.h"

#include <QDate>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace JournalFormat {

namespace {

void appendDigits(QString &out, int value, int width)
{
    QChar digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out.append(digits, width);
}

} // namespace

QString date(qint32 julianDay)
{
    if (julianDay == 0)
        return {};
    const QDate day = QDate::fromJulianDay(julianDay);
    if (!day.isValid() || day.year() < 0 || day.year() > 9999)
        return day.toString(u"dd.MM.yyyy"_s);
    // Built by hand: the grid formats every visible cell on each repaint.
    QString out;
    out.reserve(10);
    appendDigits(out, day.day(), 2);
    out.append(u'.');
    appendDigits(out, day.month(), 2);
    out.append(u'.');
    appendDigits(out, day.year(), 4);
    return out;
}

QString amount(double value, QChar decimalSeparator)
{
    if (value == 0.0)
        return u"—"_s;
    QString text = QString::number(value, 'f', 2);
    const qsizetype point = text.lastIndexOf(u'.');
    if (point >= 0)
        text[point] = decimalSeparator;
    return text;
}

QChar systemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 ? point.at(0) : u'.';
}

qint32 dayNumber(const QString &stored)
{
    const QDate d = StoredDate::day(stored);
    return d.isValid() ? qint32(d.toJulianDay()) : 0;
}

} // namespace JournalFormat
