#pragma once

#include <QList>
#include <QString>

class AdoConnection;
class QSqlDatabase;

// Brings a database of ours written by an earlier program up to this
// program's schema: what was added since (the item list's lines in Позиции,
// new columns of the registers) is added, nothing is changed or removed.
// Runs after the schema check accepted the database. A file that cannot be
// written (read-only) is left as it is; what needs the new columns then
// fails when it is used.
namespace SchemaUpgrade {

// A column added to a table after the first version, as schema.sql
// declares it (the file's form; the server's is translated from it).
struct AddedColumn
{
    QString table;
    QString column;
    QString definition;
};

// Every column added since the first version, oldest first. A new column
// goes into schema.sql and here.
const QList<AddedColumn> &addedColumns();

void apply(const QSqlDatabase &db, const QString &filePath);

// The same on a server database: the missing columns are added and the
// schema version raised, in one transaction. A role that may not alter
// the tables leaves them as they are.
void apply(AdoConnection &connection);

} // namespace SchemaUpgrade
