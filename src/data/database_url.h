#pragma once

#include <QString>

#include <optional>

// Where a PostgreSQL database is: "postgresql://user@host:port/db" (the
// scheme "postgres://" too). The password is never part of it: libpq takes
// it from PGPASSWORD or ~/.pgpass, so it is neither stored in config.ini
// nor shown in a message.
struct ServerAddress
{
    QString host;
    int port = 5432;
    QString database;
    QString user;

    // Nothing when text is no server address (a file path), or is one
    // that cannot be used (no database, a bad port, a password in it).
    static std::optional<ServerAddress> parse(const QString &text);

    QString url() const;
    // For messages: "host:port/db".
    QString display() const;
};

namespace DatabaseUrl {

// Does the location name a server rather than a file?
bool isServer(const QString &location);

} // namespace DatabaseUrl
