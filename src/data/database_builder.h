#pragma once

#include <QString>

class AdoConnection;

// Builds a new supplied database: the schema, the statuses and the first
// administrator. Never touches an existing file.
namespace DatabaseBuilder {

// The login and the built-in default password of the first administrator
// (the login window pre-fills the same password, see AppSettings).
QString defaultAdminLogin();

// Creates the file at path; throws DatabaseError when it exists or when any
// step fails (a half-built file is removed again).
void createSupplied(const QString &path, const QString &adminPassword);

// Runs the schema on an open, empty connection (a file or a server).
void applySchema(AdoConnection &connection);

// Does the open database hold that table?
bool hasTable(AdoConnection &connection, const QString &table);
// Creates a table a file made by an older program lacks, with its indexes,
// as the schema describes it; nothing when the table is there. Throws
// DatabaseError when the schema has no such table.
void createTableIfMissing(AdoConnection &connection, const QString &table);

// The text of schema.sql built into the program.
QString schemaScript();

// The same supplied content in an empty database on a PostgreSQL server,
// in one transaction; a database that holds any table is refused and left
// as it was.
void createSuppliedOnServer(const QString &url, const QString &adminPassword);

// Refuses (DatabaseError) a server database that holds any table.
void requireEmptyServer(AdoConnection &connection);

} // namespace DatabaseBuilder
