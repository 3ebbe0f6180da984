#include "data/ado_connection.h"

#include "data/database_error.h"
#include "data/jet_compat.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

AdoConnection::AdoConnection(QString connectionName)
    : m_name(std::move(connectionName))
{
}

AdoConnection::~AdoConnection()
{
    close();
}

void AdoConnection::open(const QString &filePath)
{
    openFile(filePath, false);
}

void AdoConnection::create(const QString &filePath)
{
    openFile(filePath, true);
}

void AdoConnection::openFile(const QString &filePath, bool mayCreate)
{
    close();
    if (!mayCreate && !QFileInfo(filePath).isFile())
        throw DatabaseError(QStringLiteral("Не удается найти файл базы данных \"%1\".").arg(filePath));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(filePath);
    if (!mayCreate)
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString message = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DatabaseError(message);
    }
    m_filePath = filePath;
    try {
        JetCompat::registerOn(db);
        QSqlQuery check(db);
        // Reading the schema proves the file is a database at all.
        if (!check.exec(QStringLiteral("PRAGMA schema_version")))
            throw DatabaseError(check.lastError().text());
        // A page cache big enough for the journal's joins over a million
        // contracts (the default 2 MB sends every client lookup to the
        // file), and reads straight from a mapped file.
        QSqlQuery pragmas(db);
        pragmas.exec(QStringLiteral("PRAGMA cache_size = -65536"));
        pragmas.exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
    } catch (...) {
        close();
        throw;
    }
}

void AdoConnection::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_filePath.clear();
}

bool AdoConnection::isConnected() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase AdoConnection::database() const
{
    if (!QSqlDatabase::contains(m_name))
        throw DatabaseError(QStringLiteral("Нет соединения с базой данных."));
    return QSqlDatabase::database(m_name, false);
}

void AdoConnection::beginTransaction()
{
    QSqlDatabase db = database();
    if (!db.transaction())
        throw DatabaseError(db.lastError().text());
}

void AdoConnection::commit()
{
    QSqlDatabase db = database();
    if (!db.commit())
        throw DatabaseError(db.lastError().text());
}

void AdoConnection::rollback()
{
    QSqlDatabase db = database();
    if (!db.rollback())
        throw DatabaseError(db.lastError().text());
}

TransactionGuard::TransactionGuard(AdoConnection &connection)
    : m_connection(connection)
{
    m_connection.beginTransaction();
}

TransactionGuard::~TransactionGuard()
{
    if (!m_done) {
        try {
            m_connection.rollback();
        } catch (...) {
            // Nothing more can be done from a destructor; the engine drops
            // an unfinished transaction when the connection closes anyway.
        }
    }
}

void TransactionGuard::commit()
{
    m_connection.commit();
    m_done = true;
}
