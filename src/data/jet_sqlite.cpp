// The engine side of the text rules: the collation and the functions as
// SQLite calls them. Built twice from this one file: into the program,
// where the connection installs them, and into the loadable module
// seprana_sqlite, where every engine call goes through the table the
// loading engine hands over (sqlite3ext.h). So the sqlite3 shell compares,
// matches and reads dates exactly as the program does.
#include "data/jet_compat.h"
#include "data/stored_date.h"

#ifdef SEPRANA_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

namespace JetCompat {

namespace {

QString textArg(sqlite3_value *value)
{
    const auto *text = sqlite3_value_text(value);
    if (!text)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(text), sqlite3_value_bytes(value));
}

int collate(void *, int lenA, const void *a, int lenB, const void *b)
{
    return compareText(QString::fromUtf8(static_cast<const char *>(a), lenA),
                       QString::fromUtf8(static_cast<const char *>(b), lenB));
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

void writeDigits(char *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
}

void dateValueFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Text is read in place: a date filter calls this on every contract.
    const QDate day = sqlite3_value_type(argv[0]) == SQLITE_TEXT
                          ? StoredDate::dayOfUtf8(QByteArrayView(
                                reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                sqlite3_value_bytes(argv[0])))
                          : dateValue(textArg(argv[0]));
    if (!day.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const int year = day.year();
    if (year >= 0 && year <= 9999) {
        char iso[10] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0};
        writeDigits(iso, year, 4);
        writeDigits(iso + 5, day.month(), 2);
        writeDigits(iso + 8, day.day(), 2);
        sqlite3_result_text(ctx, iso, int(sizeof iso), SQLITE_TRANSIENT);
        return;
    }
    const QByteArray iso = day.toString(Qt::ISODate).toUtf8();
    sqlite3_result_text(ctx, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
}

} // namespace

int installOn(sqlite3 *db)
{
    int rc = sqlite3_create_collation(db, kTextCollation, SQLITE_UTF8, nullptr, &collate);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 2, flags, nullptr, &likeFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 3, flags, nullptr, &likeFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "DateValue", 1, flags, nullptr, &dateValueFunction, nullptr, nullptr);
    return rc;
}

} // namespace JetCompat
