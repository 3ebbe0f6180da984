/*
 * Builds the supplied database from the schema.sql resource compiled into the program, either in a
 * new SQLite file or in an empty PostgreSQL database. Both paths open a connection under a unique
 * name, then run applySchema, insert the first administrator and install the sample content inside
 * one TransactionGuard, and commit only after all three steps. On a file, any failure removes the
 * file again; on a server, a database that already has tables is refused before anything is
 * written. createTableIfMissing takes the statements for a single table out of the same script, so
 * that table can be added to an older file.
 */
#include "data/database_builder.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_error.h"
#include "data/password_hash.h"
#include "data/pg_schema.h"
#include "data/sql_dialect.h"
#include "data/sample_content.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace DatabaseBuilder {

QString defaultAdminLogin()
{
    return QStringLiteral("admin");
}

QString schemaScript()
{
    // The script comes from the program's Qt resources, so failing to open it means the build
    // lacks the resource.
    QFile schema(QStringLiteral(":/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("В программе нет описания базы данных (schema.sql): программа собрана неправильно."));
    return QString::fromUtf8(schema.readAll());
}

void applySchema(AdoConnection &connection)
{
    // A server gets the whole script through PgSchema::apply; a file gets it split by
    // SqlDialects::scriptStatements, each piece run as its own statement.
    if (connection.isServer()) {
        PgSchema::apply(connection, schemaScript());
        return;
    }
    AdoQuery query(connection);
    for (const QString &statement : SqlDialects::scriptStatements(schemaScript())) {
        // clear() drops the previous statement's text and parameters before the next one is set.
        query.clear();
        query.setText(statement);
        query.execSql();
    }
}

namespace {

void addFirstAdministrator(AdoConnection &connection, const QString &adminPassword)
{
    AdoQuery query(connection);
    query.add(QStringLiteral("INSERT INTO Пользователи (ФИО, Логин, Пароль, Статус_ID)"));
    query.add(QStringLiteral("VALUES (:ФИО, :Логин, :Пароль, :Статус_ID)"));
    query.paramByName(QStringLiteral("ФИО")).setValue(QStringLiteral("Администратор"));
    query.paramByName(QStringLiteral("Логин")).setValue(defaultAdminLogin());
    // Only the hash from PasswordHash::hash is stored, not the password given.
    query.paramByName(QStringLiteral("Пароль")).setValue(PasswordHash::hash(adminPassword));
    query.paramByName(QStringLiteral("Статус_ID")).setValue(1);
    query.execSql();
}

} // namespace

void requireEmptyServer(AdoConnection &connection)
{
    const QStringList present = PgSchema::tables(connection);
    if (!present.isEmpty()) {
        throw DatabaseError(QStringLiteral("База данных %1 не пуста (в ней есть таблицы: %2); она не будет изменена.")
                                .arg(connection.filePath(), present.join(QStringLiteral(", "))));
    }
}

void createSuppliedOnServer(const QString &url, const QString &adminPassword)
{
    // A fresh UUID in the name keeps this connection apart from every other connection Qt has
    // registered.
    AdoConnection connection(QStringLiteral("builder-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    connection.create(url);
    // The emptiness check runs before the transaction starts, so a refused database is left
    // exactly as it was.
    requireEmptyServer(connection);
    TransactionGuard transaction(connection);
    applySchema(connection);
    addFirstAdministrator(connection, adminPassword);
    SampleContent::install(connection);
    transaction.commit();
}

void createSupplied(const QString &path, const QString &adminPassword)
{
    // An existing file is refused before anything opens it.
    if (QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("Файл \"%1\" уже существует; он не будет изменён.").arg(path));

    const QString connectionName = QStringLiteral("builder-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The connection is a local of the try block, so it is destroyed before the catch handler
    // removes the file.
    try {
        AdoConnection connection(connectionName);
        connection.create(path);
        {
            // commit() is reached only after all three steps succeed, and the guard leaves scope
            // before connection.close().
            TransactionGuard transaction(connection);
            applySchema(connection);

            addFirstAdministrator(connection, adminPassword);

            SampleContent::install(connection);
            transaction.commit();
        }
        connection.close();
    } catch (...) {
        // The half-built file is removed, then the same error is thrown again.
        QFile::remove(path);
        throw;
    }
}

bool hasTable(AdoConnection &connection, const QString &table)
{
    // Names are compared case-blind against the tables the driver lists.
    return connection.database().tables().contains(table, Qt::CaseInsensitive);
}

void createTableIfMissing(AdoConnection &connection, const QString &table)
{
    if (hasTable(connection, table))
        return;
    QFile schema(QStringLiteral(":/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("В программе нет описания базы данных (schema.sql): программа собрана неправильно."));
    // The table's statement and those of its indexes, as applySchema would
    // run them.
    const QRegularExpression ofTable(QStringLiteral("^CREATE (TABLE %1 \\(|INDEX \\S+ ON %1 \\()")
                                         .arg(QRegularExpression::escape(table)));
    QStringList wanted;
    // Statements in the script end with a ';' at the start of its own line: the split is on a
    // newline, ';', any white space, then a newline.
    for (const QString &raw : QString::fromUtf8(schema.readAll()).split(QRegularExpression(QStringLiteral("\\n;\\s*\\n")))) {
        QStringList lines;
        for (const QString &line : raw.split(u'\n')) {
            // Comment lines are dropped so that a statement preceded by comments still begins with
            // CREATE, as the ^ anchor requires.
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                lines.append(line);
        }
        const QString statement = lines.join(u'\n').trimmed();
        if (ofTable.match(statement).hasMatch())
            wanted.append(statement);
    }
    // No matching statement means the built-in schema does not describe that table.
    if (wanted.isEmpty())
        throw DatabaseError(QStringLiteral("В описании базы данных нет таблицы «%1»: программа собрана неправильно.").arg(table));
    AdoQuery query(connection);
    for (const QString &statement : wanted) {
        query.clear();
        query.setText(statement);
        query.execSql();
    }
}

} // namespace DatabaseBuilder
