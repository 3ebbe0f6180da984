#include "support/server_test_database.h"

#include "data/database_error.h"
#include "data/database_url.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace ServerTestDatabase {

namespace {

QString quoted(const QString &name)
{
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

// One statement on the server's own database, outside any transaction.
void runOnServer(const QString &sql)
{
    const std::optional<ServerAddress> address = ServerAddress::parse(serverUrl());
    if (!address)
        throw DatabaseError(QStringLiteral("SEPRANA_TEST_DB_URL is no postgresql:// URL: ") + serverUrl());
    const QString name = QStringLiteral("test-admin-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(address->host);
        db.setPort(address->port);
        db.setDatabaseName(address->database);
        db.setUserName(address->user);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(sql))
                failure = query.lastError().text();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty())
        throw DatabaseError(sql + QStringLiteral(": ") + failure);
}

} // namespace

QString serverUrl()
{
    const QString direct = qEnvironmentVariable("SEPRANA_TEST_DB_URL").trimmed();
    if (!direct.isEmpty())
        return direct;
    const QString file = qEnvironmentVariable("SEPRANA_TEST_DB_URL_FILE");
    if (file.isEmpty())
        return {};
    QFile urlFile(file);
    if (!urlFile.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("The test server's URL file cannot be read: ") + file);
    return QString::fromUtf8(urlFile.readAll()).trimmed();
}

QString create(const QString &templateName)
{
    const QString name = QStringLiteral("seprana_test_") + QUuid::createUuid().toString(QUuid::Id128);
    runOnServer(templateName.isEmpty()
                    ? QStringLiteral("CREATE DATABASE %1").arg(quoted(name))
                    : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quoted(name), quoted(templateName)));
    ServerAddress address = *ServerAddress::parse(serverUrl());
    address.database = name;
    return address.url();
}

void drop(const QString &url)
{
    if (url.isEmpty())
        return;
    runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(nameOf(url))));
}

QString nameOf(const QString &url)
{
    const std::optional<ServerAddress> address = ServerAddress::parse(url);
    return address ? address->database : QString();
}

} // namespace ServerTestDatabase
