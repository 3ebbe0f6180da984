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

} // namespace DatabaseBuilder
