/*
 * On a server, takes the row lock by opening a FOR UPDATE select on that row; on the SQLite driver
 * it returns at once.
 */
#include "data/row_lock.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"

void lockRowForWrite(AdoConnection &connection, const QString &table, int id)
{
    if (connection.database().driverName() == QStringLiteral("QSQLITE"))
        return;
    AdoQuery lock(connection);
    lock.setText(QStringLiteral("SELECT ID FROM %1 WHERE ID=:ID FOR UPDATE").arg(table));
    lock.paramByName(QStringLiteral("ID")).setValue(id);
    lock.open();
}
