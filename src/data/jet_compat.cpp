#include "data/jet_compat.h"

#include "data/database_error.h"
#include "data/stored_date.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

namespace JetCompat {

namespace {

QString fromSqlite(const void *data, int bytes)
{
    return QString::fromUtf8(static_cast<const char *>(data), bytes);
}

int collate(void *, int lenA, const void *a, int lenB, const void *b)
{
    return compareText(fromSqlite(a, lenA), fromSqlite(b, lenB));
}

QString textArg(sqlite3_value *value)
{
    const auto *text = sqlite3_value_text(value);
    if (!text)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(text), sqlite3_value_bytes(value));
}

void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString esc = textArg(argv[2]);
        if (esc.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = esc.at(0);
    }
    // SQLite calls like(pattern, text [, escape]).
    sqlite3_result_int(ctx, likeMatches(textArg(argv[0]), textArg(argv[1]), escape) ? 1 : 0);
}

void dateValueFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDate day = dateValue(textArg(argv[0]));
    if (!day.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray iso = day.toString(Qt::ISODate).toUtf8();
    sqlite3_result_text(ctx, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
}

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

void registerOn(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("The database driver is not SQLite."));
    auto *raw = *static_cast<sqlite3 *const *>(handle.data());
    if (!raw)
        throw DatabaseError(QStringLiteral("The database is not open."));

    int rc = sqlite3_create_collation(raw, kTextCollation, SQLITE_UTF8, nullptr, &collate);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(raw, "like", 2, flags, nullptr, &likeFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(raw, "like", 3, flags, nullptr, &likeFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(raw, "DateValue", 1, flags, nullptr, &dateValueFunction, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(raw)));
}

} // namespace JetCompat
