#pragma once

#include "data/database_error.h"
#include "data/database_url.h"
#include "data/sql_dialect.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

class DatabaseFileHold;
class QSqlError;

// The program's one database connection. Opening it checks that the file is
// our database and registers the text rules the statements rely on (see
// jet_compat.h). Failures throw DatabaseError: a Russian sentence naming
// the file, the engine's words as the detail line.
//
// While open it holds its file (see database_file_hold.h): a compaction
// elsewhere is refused, and opening waits while one runs.
class AdoConnection
{
public:
    // connectionName must be unique in the process (tests open several).
    explicit AdoConnection(QString connectionName = QStringLiteral("seprana"));
    ~AdoConnection();

    AdoConnection(const AdoConnection &) = delete;
    AdoConnection &operator=(const AdoConnection &) = delete;

    // Opens an existing database file; a missing file is an error, never
    // silently created, and a file that is not our database (see
    // database_check.h) is refused untouched. Copies a killed compaction
    // left beside the file are removed. A "postgresql://" location opens
    // that server's database and checks it the same way.
    void open(const QString &filePath);
    // Opens (creating if needed) a database file; used to build a new one.
    // On a server it connects to the database, which must exist, without
    // checking its tables.
    void create(const QString &filePath);
    void close();

    bool isConnected() const;
    // The file path, or the server's address as given.
    QString filePath() const { return m_filePath; }
    SqlDialect dialect() const { return m_dialect; }
    bool isServer() const { return m_dialect == SqlDialect::Postgres; }
    QString connectionName() const { return m_name; }
    QSqlDatabase database() const;
    // The hold on the open file; throws when not connected.
    DatabaseFileHold &fileHold() const;

    // One transaction; throws on failure. Prefer TransactionGuard.
    void beginTransaction();
    // A transaction that holds the write lock from its first statement, so
    // what it reads cannot change under it before it writes (another
    // writer waits for the busy timeout).
    void beginWriteTransaction();
    void commit();
    void rollback();

    // A failure the engine reported on this connection, as the user reads it.
    DatabaseError failure(const QSqlError &error) const;

private:
    void openFile(const QString &filePath, bool mayCreate);
    void openServer(const QString &url, bool checkSchema);

    QString m_name;
    SqlDialect m_dialect = SqlDialect::Sqlite;
    QString m_filePath;
    std::unique_ptr<DatabaseFileHold> m_hold;
};

// Rolls the transaction back on scope exit unless commit() was called.
class TransactionGuard
{
public:
    enum Kind { Deferred, Write };
    explicit TransactionGuard(AdoConnection &connection, Kind kind = Deferred);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void commit();

private:
    AdoConnection &m_connection;
    bool m_done = false;
};
