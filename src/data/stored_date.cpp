#include "data/stored_date.h"

#include <QLocale>
#include <QTime>

namespace StoredDate {

namespace {

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Reads one to maxDigits digits at pos and moves past them; -1 when there
// is no digit there.
int number(QStringView text, qsizetype &pos, int maxDigits)
{
    int value = 0;
    int count = 0;
    while (pos < text.size() && count < maxDigits && isDigit(text.at(pos))) {
        value = value * 10 + (text.at(pos).unicode() - u'0');
        ++pos;
        ++count;
    }
    return count == 0 ? -1 : value;
}

int exactDigits(QStringView text, qsizetype &pos, int count)
{
    const qsizetype start = pos;
    const int value = number(text, pos, count);
    return pos - start == count ? value : -1;
}

// A zone written after an ISO time: "Z", "+03", "+0300" or "+03:00". The
// time is taken as written; the zone only has to be well formed.
bool skipZone(QStringView text, qsizetype &pos)
{
    if (pos == text.size())
        return true;
    const QChar c = text.at(pos);
    if (c == u'Z') {
        ++pos;
        return true;
    }
    if (c != u'+' && c != u'-')
        return false;
    ++pos;
    if (exactDigits(text, pos, 2) < 0)
        return false;
    if (pos < text.size() && text.at(pos) == u':')
        ++pos;
    if (pos < text.size())
        return exactDigits(text, pos, 2) >= 0;
    return true;
}

// What follows the date: nothing, or a blank (or the ISO "T") and a time
// of day. Midnight when there is none.
bool readTime(QStringView text, qsizetype pos, bool iso, QTime *time)
{
    *time = QTime(0, 0);
    if (pos == text.size())
        return true;
    const QChar separator = text.at(pos);
    if (separator == u'T' && iso) {
        ++pos;
    } else if (separator == u' ') {
        while (pos < text.size() && text.at(pos) == u' ')
            ++pos;
    } else {
        return false;
    }
    const int hours = number(text, pos, 2);
    if (hours < 0 || pos >= text.size() || text.at(pos) != u':')
        return false;
    ++pos;
    const int minutes = exactDigits(text, pos, 2);
    if (minutes < 0)
        return false;
    int seconds = 0;
    int milliseconds = 0;
    if (pos < text.size() && text.at(pos) == u':') {
        ++pos;
        seconds = exactDigits(text, pos, 2);
        if (seconds < 0)
            return false;
        if (pos < text.size() && (text.at(pos) == u'.' || text.at(pos) == u',')) {
            ++pos;
            // Any number of fraction digits; the first three are milliseconds.
            const qsizetype start = pos;
            while (pos < text.size() && isDigit(text.at(pos))) {
                if (pos - start < 3)
                    milliseconds = milliseconds * 10 + (text.at(pos).unicode() - u'0');
                ++pos;
            }
            if (pos == start)
                return false;
            for (qsizetype shown = pos - start; shown < 3; ++shown)
                milliseconds *= 10;
        }
    }
    if (iso && !skipZone(text, pos))
        return false;
    if (pos != text.size())
        return false;
    *time = QTime(hours, minutes, seconds, milliseconds);
    return time->isValid();
}

bool readIso(QStringView text, QDate *date, QTime *time)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return false;
    qsizetype pos = 0;
    const int year = exactDigits(text, pos, 4);
    ++pos;
    const int month = exactDigits(text, pos, 2);
    ++pos;
    const int dayOfMonth = exactDigits(text, pos, 2);
    if (year < 0 || month < 0 || dayOfMonth < 0)
        return false;
    *date = QDate(year, month, dayOfMonth);
    return date->isValid() && readTime(text, 10, true, time);
}

int fullYear(int twoDigits)
{
    return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits;
}

bool readRussian(QStringView text, QDate *date, QTime *time)
{
    qsizetype pos = 0;
    const int dayOfMonth = number(text, pos, 2);
    if (dayOfMonth < 0 || pos >= text.size() || text.at(pos) != u'.')
        return false;
    ++pos;
    const int month = number(text, pos, 2);
    if (month < 0 || pos >= text.size() || text.at(pos) != u'.')
        return false;
    ++pos;
    const qsizetype yearStart = pos;
    int year = number(text, pos, 4);
    const qsizetype yearDigits = pos - yearStart;
    if (yearDigits == 2)
        year = fullYear(year);
    else if (yearDigits != 4)
        return false;
    *date = QDate(year, month, dayOfMonth);
    return date->isValid() && readTime(text, pos, false, time);
}

bool readSystemShort(QStringView text, QDate *date, QTime *time)
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    qsizetype end = text.indexOf(u' ');
    if (end < 0)
        end = text.size();
    QDate d = QDate::fromString(text.left(end).toString(), format);
    if (!d.isValid())
        return false;
    if (format.count(u'y') == 2)
        d = QDate(fullYear(d.year() % 100), d.month(), d.day());
    *date = d;
    return readTime(text, end, false, time);
}

bool read(QStringView raw, QDate *date, QTime *time)
{
    const QStringView text = raw.trimmed();
    if (text.isEmpty())
        return false;
    // The stored form first: the journal reads a million of them.
    return readIso(text, date, time) || readRussian(text, date, time)
           || readSystemShort(text, date, time);
}

// Two ASCII digits at pos, -1 when either is not one.
int twoDigits(QByteArrayView bytes, qsizetype pos)
{
    const char a = bytes[pos];
    const char b = bytes[pos + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return -1;
    return (a - '0') * 10 + (b - '0');
}

// "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" (or with "T") holding a real date
// and time of day, which read() reads as this date. Anything else, even of
// that shape, is left to read().
bool readWrittenForm(QByteArrayView bytes, QDate *date)
{
    const qsizetype size = bytes.size();
    if ((size != 10 && size != 19) || bytes[4] != '-' || bytes[7] != '-')
        return false;
    const int century = twoDigits(bytes, 0);
    const int yearInCentury = twoDigits(bytes, 2);
    const int month = twoDigits(bytes, 5);
    const int dayOfMonth = twoDigits(bytes, 8);
    if (century < 0 || yearInCentury < 0 || month < 0 || dayOfMonth < 0)
        return false;
    if (size == 19) {
        if ((bytes[10] != ' ' && bytes[10] != 'T') || bytes[13] != ':' || bytes[16] != ':')
            return false;
        const int hours = twoDigits(bytes, 11);
        const int minutes = twoDigits(bytes, 14);
        const int seconds = twoDigits(bytes, 17);
        if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
            return false;
    }
    *date = QDate(century * 100 + yearInCentury, month, dayOfMonth);
    return date->isValid();
}

} // namespace

QDate dayOfUtf8(QByteArrayView utf8)
{
    QDate date;
    if (readWrittenForm(utf8, &date))
        return date;
    return day(QString::fromUtf8(utf8));
}

QDate day(QStringView text)
{
    QDate date;
    QTime time;
    return read(text, &date, &time) ? date : QDate();
}

QDateTime moment(QStringView text)
{
    QDate date;
    QTime time;
    if (!read(text, &date, &time))
        return {};
    return QDateTime(date, time);
}

} // namespace StoredDate
