#pragma once

#include <QString>

// Databases of their own for the tests on a PostgreSQL server. The server
// is named by SEPRANA_TEST_DB_URL (a postgresql:// URL of a database the
// test user may create databases from), or by the file that
// SEPRANA_TEST_DB_URL_FILE names (what scripts/pg-test-server.sh writes,
// used by the CTest fixture). Without either the tests run on files.
namespace ServerTestDatabase {

// The server's URL; empty when the tests run on files.
QString serverUrl();

// Creates an empty database (from `templateName` when given) and returns
// its URL; throws DatabaseError.
QString create(const QString &templateName = {});

// Drops the database of that URL, even with connections still on it.
void drop(const QString &url);

// The database name in a URL.
QString nameOf(const QString &url);

} // namespace ServerTestDatabase
