#pragma once

#include "data/database_error.h"

class QSqlError;

// What the engine reports, turned into a sentence the user can act on. The
// engine's result code picks the sentence, which names the database file;
// the engine's own words stay as the detail line.
namespace DatabaseFailure {

// code: an SQLite result code (extended codes are read by their primary
// part); engineText: what the engine said.
DatabaseError fromEngine(int code, const QString &engineText, const QString &filePath);

// The same from a failure reported through QtSql. fallbackCode stands in
// when the driver passed no code on (Qt drops it for transactions).
DatabaseError fromSql(const QSqlError &error, const QString &filePath, int fallbackCode = 0);

} // namespace DatabaseFailure
