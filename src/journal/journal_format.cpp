#include "journal/journal_format.h"

#include "data/jet_compat.h"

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

int digitsAt(const QString &text, qsizetype from, int count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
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
    // The stored form first, read digit by digit: a million rows go
    // through here on a full load.
    if (stored.size() >= 10 && stored.at(4) == u'-' && stored.at(7) == u'-') {
        const int year = digitsAt(stored, 0, 4);
        const int month = digitsAt(stored, 5, 2);
        const int day = digitsAt(stored, 8, 2);
        if (year >= 0 && month >= 0 && day >= 0) {
            const QDate d(year, month, day);
            if (d.isValid())
                return qint32(d.toJulianDay());
        }
    }
    const QDate d = JetCompat::dateValue(stored);
    return d.isValid() ? qint32(d.toJulianDay()) : 0;
}

} // namespace JournalFormat
