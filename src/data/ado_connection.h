#pragma once

#include <QSqlDatabase>
#include <QString>

// The program's one database connection. Opening it registers the text
// rules the statements rely on (see jet_compat.h). Failures throw
// DatabaseError with the engine's message.
class AdoConnection
{
public:
    // connectionName must be unique in the process (tests open several).
    explicit AdoConnection(QString connectionName = QStringLiteral("seprana"));
    ~AdoConnection();

    AdoConnection(const AdoConnection &) = delete;
    AdoConnection &operator=(const AdoConnection &) = delete;

    // Opens an existing database file; a missing file is an error, never
    // silently created.
    void open(const QString &filePath);
    // Opens (creating if needed) a database file; used to build a new one.
    void create(const QString &filePath);
    void close();

    bool isConnected() const;
    QString filePath() const { return m_filePath; }
    QString connectionName() const { return m_name; }
    QSqlDatabase database() const;

    // One transaction; throws on failure. Prefer TransactionGuard.
    void beginTransaction();
    void commit();
    void rollback();

private:
    void openFile(const QString &filePath, bool mayCreate);

    QString m_name;
    QString m_filePath;
};

// Rolls the transaction back on scope exit unless commit() was called.
class TransactionGuard
{
public:
    explicit TransactionGuard(AdoConnection &connection);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void commit();

private:
    AdoConnection &m_connection;
    bool m_done = false;
};
