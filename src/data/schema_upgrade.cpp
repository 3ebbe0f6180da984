#include "data/schema_upgrade.h"

#include "data/database_check.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace SchemaUpgrade {

namespace {

bool hasTable(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = :name"));
    query.bindValue(QStringLiteral(":name"), table);
    return query.exec() && query.next();
}

bool hasColumn(const QSqlDatabase &db, const QString &table, const QString &column)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return false;
    while (query.next()) {
        if (query.value(1).toString() == column)
            return true;
    }
    return false;
}

int fileVersion(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
        return query.value(0).toInt();
    return 0;
}

} // namespace

void apply(const QSqlDatabase &db, const QString &filePath)
{
    Q_UNUSED(filePath);
    if (fileVersion(db) >= DatabaseCheck::kSchemaVersion && hasTable(db, QStringLiteral("Позиции")))
        return;
    QSqlDatabase writable = db;
    if (!writable.transaction())
        return;
    QSqlQuery query(db);
    bool done = true;
    if (!hasTable(db, QStringLiteral("Позиции"))) {
        done = query.exec(QStringLiteral(
                   "CREATE TABLE Позиции (ID INTEGER PRIMARY KEY AUTOINCREMENT, Контракт_ID INTEGER, "
                   "НомерСтроки INTEGER, Наименование VARCHAR(255) COLLATE JETTEXT, "
                   "ЕдИзм VARCHAR(50) COLLATE JETTEXT, Количество BIGINT, Цена BIGINT, СтавкаНДС INTEGER, "
                   "Сумма BIGINT, НДС BIGINT)"))
               && query.exec(QStringLiteral(
                   "CREATE INDEX Позиции_Контракт ON Позиции (Контракт_ID, НомерСтроки)"));
    }
    if (done && !hasColumn(db, QStringLiteral("Шаблоны"), QStringLiteral("ЦеныСНДС")))
        done = query.exec(QStringLiteral("ALTER TABLE Шаблоны ADD COLUMN ЦеныСНДС BOOLEAN DEFAULT TRUE"));
    if (done)
        done = query.exec(QStringLiteral("PRAGMA user_version = %1").arg(DatabaseCheck::kSchemaVersion));
    if (done)
        writable.commit();
    else
        writable.rollback();
}

} // namespace SchemaUpgrade
