#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class AdoConnection;

// The database on a PostgreSQL server is made from the same schema.sql as
// the file: each statement is translated (counters become identity columns
// that only grow, BLOB bytea, DATETIME timestamp, the version a function),
// after the server-side pieces the statements rely on: the case-blind
// collation "jettext" and DateValue(). A table added to schema.sql is so
// added on the server too; a construct the translation does not know is
// refused with its statement named, never passed on half-understood.
namespace PgSchema {

// The statements that make the server side of the text rules.
QStringList serverFunctions();

// One statement of schema.sql as the server runs it; throws DatabaseError
// for what has no translation.
QString translate(const QString &sqliteStatement);

// The whole server schema from the text of schema.sql.
QStringList fromScript(const QString &script);

// The schema version the server database carries (0 when none).
QString versionQuery();

// Runs the schema on an open, empty server database, inside the caller's
// transaction, and sets every identity past the rows the script inserted.
void apply(AdoConnection &connection, const QString &script);

// Sets each table's identity past its largest ID, so the next row gets a
// new one (after rows were written with their IDs given); past the
// number given for a table in usedUpTo (by its name) when that is larger,
// so IDs a file handed out once are not handed out again.
void advanceIdentities(AdoConnection &connection, const QHash<QString, qint64> &usedUpTo = {});

// Removes everything apply() made (the tables, the collation, the
// functions) from a database that was empty before it: what a failed
// set-up leaves is then the empty database it found.
void removeAll(AdoConnection &connection);

// The tables of the database's schema; empty for an empty database.
QStringList tables(AdoConnection &connection);

} // namespace PgSchema
