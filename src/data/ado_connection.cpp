#include "data/ado_connection.h"

#include "data/database_check.h"
#include "data/schema_upgrade.h"
#include "data/database_compactor.h"
#include "data/database_error.h"
#include "data/database_failure.h"
#include "data/database_file_hold.h"
#include "data/jet_compat.h"
#include "data/server_failure.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>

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
    if (DatabaseUrl::isServer(filePath))
        openServer(filePath, true);
    else
        openFile(filePath, false);
}

void AdoConnection::create(const QString &filePath)
{
    if (DatabaseUrl::isServer(filePath))
        openServer(filePath, false);
    else
        openFile(filePath, true);
}

namespace {

// The server's advisory lock that writing transactions take in turn
// ("SEPRANA" in ASCII, to keep clear of other programs' keys).
constexpr qint64 kWriterLockKey = 0x5345505241'4E41;

// How long opening waits for a compaction of the file to finish.
constexpr int kCompactionWaitMs = 10000;

// An existing file is opened through a URI with mode=rw: the engine would
// otherwise make a new empty file when this one vanished in between.
QString existingFileUri(const QString &filePath)
{
    const QByteArray encoded = QUrl::toPercentEncoding(QFileInfo(filePath).absoluteFilePath(), "/");
    return QStringLiteral("file:") + QString::fromLatin1(encoded) + QStringLiteral("?mode=rw");
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

} // namespace

void AdoConnection::openFile(const QString &filePath, bool mayCreate)
{
    close();
    m_dialect = SqlDialect::Sqlite;
    if (!mayCreate) {
        if (!QFileInfo(filePath).isFile())
            throw DatabaseError(QStringLiteral("Не удается найти файл базы данных \"%1\".").arg(filePath));
        // Taken before the engine opens the file, so it opens the file held
        // and never one a compaction is about to replace.
        m_hold = DatabaseFileHold::take(filePath, kCompactionWaitMs);
        try {
            // Before the engine sees it: a file that is not SQLite is
            // refused without being touched.
            DatabaseCheck::checkFormat(filePath, m_hold->readStart(DatabaseCheck::kHeaderSize, filePath));
        } catch (...) {
            close();
            throw;
        }
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    if (mayCreate) {
        db.setDatabaseName(filePath);
    } else {
        db.setDatabaseName(existingFileUri(filePath));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!db.open()) {
        const DatabaseError error = DatabaseFailure::fromSql(db.lastError(), filePath);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        close();
        throw error;
    }
    m_filePath = filePath;
    try {
        // A new file exists from here on.
        if (mayCreate)
            m_hold = DatabaseFileHold::take(filePath, kCompactionWaitMs);
        JetCompat::registerOn(db, filePath);
        // Only reads: a file that is not ours stays as it was.
        if (!mayCreate) {
            DatabaseCheck::checkSchema(db, filePath);
            SchemaUpgrade::apply(db, filePath);
            // Holding the file, no compaction of it runs: copies beside it
            // are what a killed one left.
            DatabaseCompactor::removeLeftovers(filePath);
        }
        // A page cache big enough for the journal's joins over a million
        // contracts (the default 2 MB sends every client lookup to the
        // file), and reads straight from a mapped file.
        QSqlQuery pragmas(db);
        pragmas.exec(QStringLiteral("PRAGMA cache_size = -65536"));
        pragmas.exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
    } catch (...) {
        // Let go of the handle first, or Qt warns that it is still in use.
        db = QSqlDatabase();
        close();
        throw;
    }
}

DatabaseError AdoConnection::failure(const QSqlError &error) const
{
    if (isServer())
        return ServerFailure::fromSql(error, m_filePath);
    // Qt passes no result code on for a failed BEGIN or COMMIT; the
    // engine still holds the last one.
    int lastCode = 0;
    if (QSqlDatabase::contains(m_name)) {
        if (sqlite3 *raw = handleOf(QSqlDatabase::database(m_name, false)))
            lastCode = sqlite3_extended_errcode(raw);
    }
    return DatabaseFailure::fromSql(error, m_filePath, lastCode);
}

void AdoConnection::close()
{
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    m_filePath.clear();
    // After the engine let go of the file.
    m_hold.reset();
}

DatabaseFileHold &AdoConnection::fileHold() const
{
    if (!m_hold)
        throw DatabaseError(QStringLiteral("Нет соединения с базой данных."));
    return *m_hold;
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
        throw failure(db.lastError());
}

void AdoConnection::beginWriteTransaction()
{
    QSqlDatabase db = database();
    // As BEGIN IMMEDIATE on the file: one writing transaction at a time
    // on the database, the others wait for it to end (the lock goes with
    // the transaction); what it reads then is what the last one committed.
    if (isServer()) {
        if (!db.transaction())
            throw failure(db.lastError());
        QSqlQuery lock(db);
        if (!lock.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWriterLockKey))) {
            const DatabaseError error = failure(lock.lastError());
            db.rollback();
            throw error;
        }
        return;
    }
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw failure(begin.lastError());
}

void AdoConnection::commit()
{
    QSqlDatabase db = database();
    if (!db.commit())
        throw failure(db.lastError());
}

void AdoConnection::rollback()
{
    QSqlDatabase db = database();
    if (!db.rollback())
        throw failure(db.lastError());
}

TransactionGuard::TransactionGuard(AdoConnection &connection, Kind kind)
    : m_connection(connection)
{
    if (kind == Write)
        m_connection.beginWriteTransaction();
    else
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
