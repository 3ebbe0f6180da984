#include "data/jet_compat.h"

#include "data/stored_date.h"

#include <QLocale>
#include <QStringList>

namespace JetCompat {

namespace {

bool matchFrom(const QString &p, qsizetype pi, const QString &t, qsizetype ti, QChar escape)
{
    while (pi < p.size()) {
        const QChar c = p.at(pi);
        if (!escape.isNull() && c == escape && pi + 1 < p.size()) {
            if (ti >= t.size() || compareText(QString(p.at(pi + 1)), QString(t.at(ti))) != 0)
                return false;
            pi += 2;
            ++ti;
            continue;
        }
        if (c == u'%') {
            while (pi < p.size() && p.at(pi) == u'%')
                ++pi;
            if (pi == p.size())
                return true;
            for (qsizetype k = ti; k <= t.size(); ++k) {
                if (matchFrom(p, pi, t, k, escape))
                    return true;
            }
            return false;
        }
        if (ti >= t.size())
            return false;
        if (c != u'_' && compareText(QString(c), QString(t.at(ti))) != 0)
            return false;
        ++pi;
        ++ti;
    }
    return ti == t.size();
}

} // namespace

int compareText(const QString &a, const QString &b)
{
    const int folded = a.toCaseFolded().compare(b.toCaseFolded());
    return folded < 0 ? -1 : (folded > 0 ? 1 : 0);
}

bool likeMatches(const QString &pattern, const QString &text, QChar escape)
{
    return matchFrom(pattern, 0, text, 0, escape);
}

QDate dateValue(const QString &raw)
{
    // The same reading as the journal's and the documents'.
    return StoredDate::day(raw);
}

} // namespace JetCompat
