#include "data/database_check.h"

#include "data/ado_connection.h"
#include "data/database_error.h"
#include "data/pg_schema.h"
#include "data/database_failure.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace DatabaseCheck {

namespace {

QString notOurs(const QString &filePath, const QString &why)
{
    return QStringLiteral("Файл \"%1\" не является базой данных Сепраны: %2").arg(filePath, why);
}

// Runs one read and hands back its rows' first column.
QVariantList readColumn(const QSqlDatabase &db, const QString &sql, const QString &filePath)
{
    // Forward-only, because the rows are read once from first to last.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw DatabaseFailure::fromSql(query.lastError(), filePath);
    QVariantList values;
    while (query.next())
        values.append(query.value(0));
    // A fetch that stops on an error is told apart from the end of the rows by lastError.
    if (query.lastError().isValid())
        throw DatabaseFailure::fromSql(query.lastError(), filePath);
    return values;
}

} // namespace

QStringList requiredTables()
{
    return {QStringLiteral("Контракты"), QStringLiteral("Значения"), QStringLiteral("Шаблоны"),
            QStringLiteral("Переменные"), QStringLiteral("Фирмы"), QStringLiteral("Клиенты"),
            QStringLiteral("Группы"), QStringLiteral("Пользователи"), QStringLiteral("Статусы")};
}

void checkFormat(const QString &filePath, const QByteArray &header)
{
    // Every SQLite 3 file begins with these 16 bytes, in a header of 100.
    static const QByteArray magic("SQLite format 3\0", 16);
    // An empty file gets its own message, apart from other files that are not SQLite.
    if (header.isEmpty())
        throw DatabaseError(notOurs(filePath, QStringLiteral("файл пуст.")));
    // A header shorter than kHeaderSize is refused even when its first 16 bytes match, so a file
    // cut short is not taken for a database.
    if (!header.startsWith(magic) || header.size() < kHeaderSize)
        throw DatabaseError(notOurs(filePath, QStringLiteral("это не файл базы данных SQLite.")));
}

namespace {

void checkTablesAndVersion(const QStringList &presentTables, int version, const QString &shown,
                           const QString &notOursText)
{
    // Names must match exactly, case included.
    QSet<QString> present(presentTables.begin(), presentTables.end());
    QStringList missing;
    for (const QString &table : requiredTables()) {
        if (!present.contains(table))
            missing.append(table);
    }
    // None of the tables at all means a foreign database; this test comes before the version test,
    // so a foreign database is never reported as a newer one.
    if (missing.size() == requiredTables().size())
        throw DatabaseError(notOursText);
    // A newer version is reported before any missing tables, so the message points to a newer
    // program rather than to an incomplete database.
    if (version > kSchemaVersion) {
        throw DatabaseError(
            QStringLiteral("База данных \"%1\" записана более новой версией Сепраны (версия базы %2, "
                           "эта программа понимает версии до %3). Установите новую версию программы.")
                .arg(shown)
                .arg(version)
                .arg(kSchemaVersion));
    }
    // Reached only when some, but not all, of the tables are present and the version is no newer
    // than ours.
    if (!missing.isEmpty()) {
        throw DatabaseError(QStringLiteral("В базе данных \"%1\" не хватает таблиц: %2.")
                                .arg(shown, missing.join(QStringLiteral(", "))));
    }
}

} // namespace

void checkServerSchema(AdoConnection &connection)
{
    const QString shown = connection.filePath();
    const QStringList present = PgSchema::tables(connection);
    // A database without the version function keeps 0, which always passes the version test.
    int version = 0;
    QSqlQuery query(connection.database());
    // A database without the function is older than versions, or not ours.
    if (query.exec(QStringLiteral("SELECT 1 FROM pg_proc WHERE proname = 'seprana_schema_version'")) && query.next()) {
        // Once the function exists, failing to call it is an error in its own right.
        if (!query.exec(PgSchema::versionQuery()) || !query.next())
            throw connection.failure(query.lastError());
        version = query.value(0).toInt();
    }
    checkTablesAndVersion(present, version, shown,
                          QStringLiteral("База данных \"%1\" на сервере не является базой данных Сепраны: "
                                         "в ней нет ни одной её таблицы.")
                              .arg(shown));
}

void checkSchema(const QSqlDatabase &db, const QString &filePath)
{
    QSet<QString> present;
    // Every table in the file is listed; names that are not in requiredTables play no part.
    const QVariantList names =
        readColumn(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), filePath);
    for (const QVariant &name : names)
        present.insert(name.toString());
    QStringList missing;
    for (const QString &table : requiredTables()) {
        if (!present.contains(table))
            missing.append(table);
    }
    // Same order of tests as checkTablesAndVersion: foreign first, then a newer version, then
    // missing tables.
    if (missing.size() == requiredTables().size())
        throw DatabaseError(notOurs(filePath, QStringLiteral("в нём нет ни одной её таблицы.")));

    const QVariantList version = readColumn(db, QStringLiteral("PRAGMA user_version"), filePath);
    const int fileVersion = version.isEmpty() ? 0 : version.first().toInt();
    if (fileVersion > kSchemaVersion) {
        throw DatabaseError(
            QStringLiteral("База данных \"%1\" записана более новой версией Сепраны (версия базы %2, "
                           "эта программа понимает версии до %3). Установите новую версию программы.")
                .arg(filePath)
                .arg(fileVersion)
                .arg(kSchemaVersion));
    }
    if (!missing.isEmpty()) {
        throw DatabaseError(QStringLiteral("В базе данных \"%1\" не хватает таблиц: %2.")
                                .arg(filePath, missing.join(QStringLiteral(", "))));
    }
}

} // namespace DatabaseCheck
