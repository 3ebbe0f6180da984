#pragma once

#include <QDate>
#include <QString>

class QSqlDatabase;
struct sqlite3;

// What the statements of this program expect of the database engine beyond
// plain SQLite: text compared without regard to letter case (Cyrillic too),
// a Unicode LIKE with % and _, and DateValue(). Registered on every
// connection before anything else runs.
namespace JetCompat {

// Name of the collation the schema puts on every text column.
inline constexpr const char *kTextCollation = "JETTEXT";

// Storage form of a date-time value.
inline constexpr const char *kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

// Installs the rules on the connection to filePath; throws DatabaseError.
void registerOn(const QSqlDatabase &db, const QString &filePath);

// The same on a bare engine handle; returns the engine's result code. The
// connection and the loadable module seprana_sqlite both come here, so the
// sqlite3 shell reads the file as the program does.
int installOn(sqlite3 *db);

// Case-blind comparison used by the collation (exposed for tests and for
// sorting in models the same way the database does).
int compareText(const QString &a, const QString &b);

// LIKE with % (any run) and _ (one character), case-blind; escape may be
// null for no escape character.
bool likeMatches(const QString &pattern, const QString &text, QChar escape = QChar());

// The calendar day of a stored date-time, or of a date written as text
// ("yyyy-MM-dd", "dd.MM.yyyy", "dd.MM.yy", the system's short format).
QDate dateValue(const QString &text);

} // namespace JetCompat
