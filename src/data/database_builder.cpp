#include "data/database_builder.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_error.h"
#include "data/password_hash.h"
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

void applySchema(AdoConnection &connection)
{
    QFile schema(QStringLiteral(":/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("В программе нет описания базы данных (schema.sql): программа собрана неправильно."));
    const QString text = QString::fromUtf8(schema.readAll());
    const QStringList statements = text.split(QRegularExpression(QStringLiteral("\\n;\\s*\\n")));
    AdoQuery query(connection);
    for (const QString &raw : statements) {
        QStringList lines;
        for (const QString &line : raw.split(u'\n')) {
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                lines.append(line);
        }
        const QString statement = lines.join(u'\n').trimmed();
        if (statement.isEmpty() || statement == QStringLiteral(";"))
            continue;
        query.clear();
        query.setText(statement.endsWith(u';') ? statement.chopped(1) : statement);
        query.execSql();
    }
}

void createSupplied(const QString &path, const QString &adminPassword)
{
    if (QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("Файл \"%1\" уже существует; он не будет изменён.").arg(path));

    const QString connectionName = QStringLiteral("builder-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        AdoConnection connection(connectionName);
        connection.create(path);
        {
            TransactionGuard transaction(connection);
            applySchema(connection);

            AdoQuery query(connection);
            query.add(QStringLiteral("INSERT INTO Пользователи (ФИО, Логин, Пароль, Статус_ID)"));
            query.add(QStringLiteral("VALUES (:ФИО, :Логин, :Пароль, :Статус_ID)"));
            query.paramByName(QStringLiteral("ФИО")).setValue(QStringLiteral("Администратор"));
            query.paramByName(QStringLiteral("Логин")).setValue(defaultAdminLogin());
            query.paramByName(QStringLiteral("Пароль")).setValue(PasswordHash::hash(adminPassword));
            query.paramByName(QStringLiteral("Статус_ID")).setValue(1);
            query.execSql();

            SampleContent::install(connection);
            transaction.commit();
        }
        connection.close();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

bool hasTable(AdoConnection &connection, const QString &table)
{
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
    for (const QString &raw : QString::fromUtf8(schema.readAll()).split(QRegularExpression(QStringLiteral("\\n;\\s*\\n")))) {
        QStringList lines;
        for (const QString &line : raw.split(u'\n')) {
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                lines.append(line);
        }
        const QString statement = lines.join(u'\n').trimmed();
        if (ofTable.match(statement).hasMatch())
            wanted.append(statement);
    }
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
