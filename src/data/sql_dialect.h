#pragma once

#include <QString>
#include <QStringList>

// The two engines under the program and the little that differs between
// them for the statements it runs. Every statement is written once, in the
// Jet-like form the program always used; what PostgreSQL needs besides is
// either made by the schema on the server (the case-blind collation
// "jettext", DateValue()) or done here, just before a statement runs:
//
//   - "x LIKE y": PostgreSQL compares text case-blind through a
//     nondeterministic collation, which LIKE cannot use; the match is made
//     as "x COLLATE "und-x-icu" ILIKE y", Cyrillic included.
//   - An INSERT hands its row's ID back ("RETURNING ID"), as the server
//     keeps no last-insert ID of its own.
//   - A plain "SELECT columns FROM table [WHERE …]" gets "ORDER BY ID": the
//     file gives such rows in the order they were written, and the lists
//     filled from them keep it; a server gives no order unless asked.
//   - Booleans are bound as booleans (SQLite keeps them as 1/0).
//
// True/False, count(*), max(), joins in WHERE and Cyrillic names work on
// both as written.
enum class SqlDialect { Sqlite, Postgres };

namespace SqlDialects {

// The statement as the engine runs it.
QString statement(SqlDialect dialect, const QString &sql);

// Does the statement (as the engine runs it) hand back the inserted ID
// as its one result row?
bool returnsInsertedId(SqlDialect dialect, const QString &sql);

// The statements, separated by a line holding only ";", with comment lines
// removed: how schema.sql is read.
QStringList scriptStatements(const QString &script);

} // namespace SqlDialects
