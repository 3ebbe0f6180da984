#include "data/schema_upgrade.h"

#include "data/ado_connection.h"
#include "data/database_check.h"
#include "data/pg_schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace SchemaUpgrade {

const QList<AddedColumn> &addedColumns()
{
    // Built on first call. Both apply overloads run the entries in this order. Each definition is
    // pasted after ADD COLUMN as it stands.
    static const QList<AddedColumn> columns = {
        {QStringLiteral("Шаблоны"), QStringLiteral("ЦеныСНДС"), QStringLiteral("BOOLEAN DEFAULT TRUE")},
        // The firm's own VAT rate (5 or 7 for a simplified-tax payer);
        // empty: the general rate in force on the contract's date.
        {QStringLiteral("Фирмы"), QStringLiteral("СтавкаНДС"), QStringLiteral("INTEGER")},
        // A party's signatory documents and a sole trader's registration
        // (PartyRecord), in both registers.
        {QStringLiteral("Фирмы"), QStringLiteral("ДатаЕГРИП"), QStringLiteral("VARCHAR(10) COLLATE JETTEXT")},
        {QStringLiteral("Фирмы"), QStringLiteral("СвидСерия"), QStringLiteral("VARCHAR(20) COLLATE JETTEXT")},
        {QStringLiteral("Фирмы"), QStringLiteral("СвидНомер"), QStringLiteral("VARCHAR(50) COLLATE JETTEXT")},
        {QStringLiteral("Фирмы"), QStringLiteral("СвидДата"), QStringLiteral("VARCHAR(10) COLLATE JETTEXT")},
        {QStringLiteral("Фирмы"), QStringLiteral("ДоверенностьНомер"), QStringLiteral("VARCHAR(50) COLLATE JETTEXT")},
        {QStringLiteral("Фирмы"), QStringLiteral("ДоверенностьДата"), QStringLiteral("VARCHAR(10) COLLATE JETTEXT")},
        {QStringLiteral("Фирмы"), QStringLiteral("ПолПодписанта"), QStringLiteral("VARCHAR(1) COLLATE JETTEXT")},
        {QStringLiteral("Клиенты"), QStringLiteral("ДатаЕГРИП"), QStringLiteral("VARCHAR(10) COLLATE JETTEXT")},
        {QStringLiteral("Клиенты"), QStringLiteral("СвидСерия"), QStringLiteral("VARCHAR(20) COLLATE JETTEXT")},
        {QStringLiteral("Клиенты"), QStringLiteral("СвидНомер"), QStringLiteral("VARCHAR(50) COLLATE JETTEXT")},
        {QStringLiteral("Клиенты"), QStringLiteral("СвидДата"), QStringLiteral("VARCHAR(10) COLLATE JETTEXT")},
        {QStringLiteral("Клиенты"), QStringLiteral("ДоверенностьНомер"), QStringLiteral("VARCHAR(50) COLLATE JETTEXT")},
        {QStringLiteral("Клиенты"), QStringLiteral("ДоверенностьДата"), QStringLiteral("VARCHAR(10) COLLATE JETTEXT")},
        {QStringLiteral("Клиенты"), QStringLiteral("ПолПодписанта"), QStringLiteral("VARCHAR(1) COLLATE JETTEXT")},
    };
    return columns;
}

namespace {

bool hasTable(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    // Only a real table counts: a view or index of that name does not. A failing query reads as
    // absent.
    query.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = :name"));
    query.bindValue(QStringLiteral(":name"), table);
    return query.exec() && query.next();
}

bool hasColumn(const QSqlDatabase &db, const QString &table, const QString &column)
{
    QSqlQuery query(db);
    // A missing table yields no rows, so every column of it reads as absent.
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return false;
    while (query.next()) {
        // Column 1 of table_info is the column's name, and the match ignores case.
        if (query.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool missesAColumn(const QSqlDatabase &db)
{
    for (const AddedColumn &added : addedColumns()) {
        if (!hasColumn(db, added.table, added.column))
            return true;
    }
    return false;
}

int fileVersion(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // A failed read counts as version 0, the value SQLite keeps for a file that never set one.
    if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
        return query.value(0).toInt();
    return 0;
}

// The server keeps unquoted names with their Latin letters in lower case.
QString serverName(const QString &name)
{
    // For example, "ЦеныСНДС" keeps its Cyrillic capitals, while "ID" becomes "id".
    QString lowered;
    lowered.reserve(name.size());
    for (QChar c : name)
        lowered.append(c.unicode() < 128 ? c.toLower() : c);
    return lowered;
}

} // namespace

void apply(const QSqlDatabase &db, const QString &filePath)
{
    Q_UNUSED(filePath);
    // All three checks must pass to skip. A current version number alone is not enough, since a
    // listed column could still be absent.
    if (fileVersion(db) >= DatabaseCheck::kSchemaVersion && hasTable(db, QStringLiteral("Позиции"))
        && !missesAColumn(db))
        return;
    // transaction() is not const, so a copy of the handle is taken. It refers to the same
    // connection, so query below runs inside that transaction.
    QSqlDatabase writable = db;
    if (!writable.transaction())
        return;
    QSqlQuery query(db);
    bool done = true;
    // If the index fails after the table was made, done turns false, and the rollback removes the
    // table too.
    if (!hasTable(db, QStringLiteral("Позиции"))) {
        done = query.exec(QStringLiteral(
                   "CREATE TABLE Позиции (ID INTEGER PRIMARY KEY AUTOINCREMENT, Контракт_ID INTEGER, "
                   "НомерСтроки INTEGER, Наименование VARCHAR(255) COLLATE JETTEXT, "
                   "ЕдИзм VARCHAR(50) COLLATE JETTEXT, Количество BIGINT, Цена BIGINT, СтавкаНДС INTEGER, "
                   "Сумма BIGINT, НДС BIGINT)"))
               && query.exec(QStringLiteral(
                   "CREATE INDEX Позиции_Контракт ON Позиции (Контракт_ID, НомерСтроки)"));
    }
    for (const AddedColumn &added : addedColumns()) {
        // Once a statement fails, done stays false and the remaining columns are skipped instead
        // of tried.
        if (done && !hasColumn(db, added.table, added.column))
            done = query.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                  .arg(added.table, added.column, added.definition));
    }
    // The version is raised only after every column exists. A partial upgrade therefore keeps the
    // old number, and the check at the top will not skip it later.
    if (done && fileVersion(db) < DatabaseCheck::kSchemaVersion)
        done = query.exec(QStringLiteral("PRAGMA user_version = %1").arg(DatabaseCheck::kSchemaVersion));
    if (done)
        writable.commit();
    else
        writable.rollback();
}

void apply(AdoConnection &connection)
{
    QSqlDatabase db = connection.database();
    QList<AddedColumn> missing;
    QSqlQuery query(db);
    // A failed lookup abandons the upgrade before anything is changed.
    for (const AddedColumn &added : addedColumns()) {
        query.prepare(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                                     "AND table_name = :t AND column_name = :c"));
        query.bindValue(QStringLiteral(":t"), serverName(added.table));
        query.bindValue(QStringLiteral(":c"), serverName(added.column));
        if (!query.exec())
            return;
        if (!query.next())
            missing.append(added);
    }
    if (missing.isEmpty())
        return;
    // Only the tables' owner may add columns; anyone else works on with
    // what is there.
    if (!db.transaction())
        return;
    bool done = true;
    for (const AddedColumn &added : std::as_const(missing)) {
        if (done)
            done = query.exec(PgSchema::translate(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(added.table, added.column, added.definition)));
    }
    if (done)
        done = query.exec(PgSchema::translate(QStringLiteral("PRAGMA user_version = %1").arg(DatabaseCheck::kSchemaVersion)));
    if (done)
        db.commit();
    else
        db.rollback();
}

} // namespace SchemaUpgrade
