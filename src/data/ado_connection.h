#pragma once

#include "data/database_error.h"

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
    // left beside the file are removed.
    void open(const QString &filePath);
    // Opens (creating if needed) a database file; used to build a new one.
    void create(const QString &filePath);
    void close();

    bool isConnected() const;
    QString filePath() const { return m_filePath; }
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

    QString m_name;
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
