#pragma once

#include <QStringList>

class AdoConnection;
class QSqlDatabase;

// Is a file our database? A file picked by mistake (empty, a document, some
// other program's SQLite file, one written by a newer program) must be
// refused with a sentence that names it, before any query fails on it, and
// must not be changed by the refusal. Each check throws DatabaseError.
namespace DatabaseCheck {

// The schema version this program writes and understands; schema.sql sets
// the same number. An older file of ours reads 0 and opens.
inline constexpr int kSchemaVersion = 3;

// The tables every file of ours holds.
QStringList requiredTables();

// The first bytes of the file, read from the disk without the engine
// (which takes an empty file for a new database): an SQLite header or a
// refusal.
inline constexpr int kHeaderSize = 100;
void checkFormat(const QString &filePath, const QByteArray &header);

// On the open connection: our tables, and a version no newer than ours.
// Reads only.
void checkSchema(const QSqlDatabase &db, const QString &filePath);

// The same on a server database: our tables, a version no newer than ours.
void checkServerSchema(AdoConnection &connection);

} // namespace DatabaseCheck
