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

// Runs the schema on an open, empty connection.
void applySchema(AdoConnection &connection);

// Does the open database hold that table?
bool hasTable(AdoConnection &connection, const QString &table);
// Creates a table a file made by an older program lacks, with its indexes,
// as the schema describes it; nothing when the table is there. Throws
// DatabaseError when the schema has no such table.
void createTableIfMissing(AdoConnection &connection, const QString &table);

} // namespace DatabaseBuilder
