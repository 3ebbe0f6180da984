// The connection's server side: a PostgreSQL database reached through
// Qt's QPSQL driver. The password is left to libpq (PGPASSWORD or
// ~/.pgpass); nothing here ever sees it.
#include "data/ado_connection.h"

#include "data/database_check.h"
#include "data/database_url.h"
#include "data/schema_upgrade.h"
#include "data/server_failure.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// How long a server may take to answer a connection, in seconds.
constexpr int kConnectTimeoutSeconds = 10;

} // namespace

void AdoConnection::openServer(const QString &url, bool checkSchema)
{
    close();
    const std::optional<ServerAddress> address = ServerAddress::parse(url);
    if (!address) {
        throw DatabaseError(QStringLiteral("Адрес сервера \"%1\" не понят: нужен вид "
                                           "postgresql://пользователь@сервер:порт/база (пароль в адресе "
                                           "не указывается, он берётся из PGPASSWORD или ~/.pgpass).")
                                .arg(url));
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw DatabaseError(QStringLiteral("В системе нет драйвера PostgreSQL для Qt (пакет libqt6sql6-psql): "
                                           "сервер %1 недоступен.")
                                .arg(address->display()));
    m_dialect = SqlDialect::Postgres;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    db.setHostName(address->host);
    db.setPort(address->port);
    db.setDatabaseName(address->database);
    db.setUserName(address->user);
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=seprana").arg(kConnectTimeoutSeconds));
    if (!db.open()) {
        const DatabaseError error = ServerFailure::connecting(*address, db.lastError().databaseText().isEmpty()
                                                                            ? db.lastError().text()
                                                                            : db.lastError().databaseText());
        db = QSqlDatabase();
        close();
        throw error;
    }
    m_filePath = url;
    try {
        QSqlQuery session(db);
        // Dates are read back as the file keeps them; a date given as text
        // in the Russian form (dd.MM.yyyy) is read day first.
        if (!session.exec(QStringLiteral("SET datestyle = 'ISO, DMY'")))
            throw failure(session.lastError());
        if (checkSchema) {
            DatabaseCheck::checkServerSchema(*this);
            SchemaUpgrade::apply(*this);
        }
    } catch (...) {
        db = QSqlDatabase();
        close();
        throw;
    }
}
