/*
 * Installs the text rules on a QtSql connection. It takes the engine handle from the driver and
 * refuses anything but an open SQLite handle. It then hands that handle to installOn(); if the
 * result code is not OK, it throws with the engine's own message next to the file name.
 */
#include "data/jet_compat.h"

#include "data/database_error.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace JetCompat {

void registerOn(const QSqlDatabase &db, const QString &filePath)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("Драйвер базы данных не является драйвером SQLite."));
    auto *raw = *static_cast<sqlite3 *const *>(handle.data());
    if (!raw)
        throw DatabaseError(QStringLiteral("База данных не открыта."));
    if (installOn(raw) != SQLITE_OK) {
        throw DatabaseError(QStringLiteral("Не удается подготовить соединение с базой данных \"%1\".")
                                .arg(filePath),
                            QString::fromUtf8(sqlite3_errmsg(raw)));
    }
}

} // namespace JetCompat
