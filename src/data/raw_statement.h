#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class AdoConnection;
class ServerRows;
struct sqlite3_stmt;

// One statement stepped straight on the engine under the connection, for
// readers of many rows: a value is read in place when asked for, never
// copied into a QVariant of its own. Parameters are ":name" in the text,
// Cyrillic names too. Every engine failure throws DatabaseError naming the
// file. The statement must go before the connection is closed. On a
// PostgreSQL server the rows stream through ServerRows instead.
class RawStatement
{
public:
    // The storage class of a value in the current row.
    enum class Type { Integer, Real, Text, Blob, Null };

    RawStatement(AdoConnection &connection, const QString &sql);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    // Sets ":name" (given with or without the colon) as QtSql would bind
    // the value; false when the text has no such parameter.
    bool bind(const QString &name, const QVariant &value);

    // Moves to the next row; false after the last one. The first call
    // refuses a parameter the text names but nothing set.
    bool next();

    int columnCount() const;
    Type type(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // The value as UTF-8 text; valid until the next call on the statement.
    QByteArrayView text(int column) const;
    // The value as QtSql's SQLite driver hands it over (NULL: a null
    // QVariant), for the rare value a reader does not take in place.
    QVariant value(int column) const;

private:
    [[noreturn]] void fail(int code) const;

    AdoConnection &m_connection;
    sqlite3_stmt *m_statement = nullptr;
    std::unique_ptr<ServerRows> m_server;
    std::vector<bool> m_bound;
    bool m_started = false;
    bool m_done = false;
};
