#pragma once

#include <QList>
#include <QString>

// Moves a whole database file onto a PostgreSQL server: the schema made
// from schema.sql, then every table and row of the file with its IDs, the
// stored templates byte for byte, the identities set past the copied IDs;
// all in one transaction on the server, so a failure leaves the target
// database as empty as it was. The file is only read.
namespace DatabaseMigration {

struct TableCount
{
    QString table;
    qint64 rows = 0;
};

// targetUrl must name an existing, empty database. Throws DatabaseError.
QList<TableCount> toServer(const QString &sourceFile, const QString &targetUrl);

} // namespace DatabaseMigration
