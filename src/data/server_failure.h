#pragma once

#include "data/database_error.h"

class QSqlError;
struct ServerAddress;

// What a PostgreSQL server or libpq reports, as a sentence the user can act
// on: which server, and why in Russian; the server's own words stay as the
// detail line. The password is never part of either.
namespace ServerFailure {

// A connection that could not be made.
DatabaseError connecting(const ServerAddress &address, const QString &engineText);

// A failed statement on the open connection to location.
DatabaseError fromSql(const QSqlError &error, const QString &location);

// The same from libpq's own text and SQLSTATE.
DatabaseError fromEngine(const QString &sqlState, const QString &engineText, const QString &location);

} // namespace ServerFailure
