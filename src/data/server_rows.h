#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <memory>

class AdoConnection;

// A statement stepped row by row on a PostgreSQL server, for readers of
// many rows (RawStatement's server side): libpq's single-row mode on a
// connection of its own, so the rows stream in while the program's
// connection stays free for other statements, and a value is read in place
// from libpq's text. Parameters are ":name" in the text.
class ServerRows
{
public:
    enum class Type { Integer, Real, Text, Blob, Null };

    ServerRows(AdoConnection &connection, const QString &sql);
    ~ServerRows();
    ServerRows(const ServerRows &) = delete;
    ServerRows &operator=(const ServerRows &) = delete;

    bool bind(const QString &name, const QVariant &value);
    bool next();

    int columnCount() const;
    Type type(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QByteArrayView text(int column) const;
    QVariant value(int column) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
