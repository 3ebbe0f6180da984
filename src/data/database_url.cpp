/*
 * Splits a server location typed as text into host, port, database and user, and builds it back
 * again. parse() first checks the scheme with isServer() and then lets QUrl split the rest,
 * refusing anything it cannot use. url() rebuilds the text without a password, and display() gives
 * the short form used in messages.
 */
#include "data/database_url.h"

#include <QUrl>

std::optional<ServerAddress> ServerAddress::parse(const QString &text)
{
    if (!DatabaseUrl::isServer(text))
        return std::nullopt;
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !url.password().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    ServerAddress address;
    address.host = url.host();
    // A URL with no port gets the default 5432; any explicit port outside 1 to 65535 is refused.
    address.port = url.port(5432);
    if (address.port <= 0 || address.port > 65535)
        return std::nullopt;
    // The database is the path without its leading slash: "/db" gives "db", while "/" (empty) and
    // "/a/b" ("a/b") are both refused.
    address.database = url.path().mid(1);
    if (address.database.isEmpty() || address.database.contains(u'/'))
        return std::nullopt;
    address.user = url.userName();
    return address;
}

QString ServerAddress::url() const
{
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setHost(host);
    url.setPort(port);
    url.setUserName(user);
    url.setPath(u'/' + database);
    return url.toString(QUrl::FullyEncoded);
}

QString ServerAddress::display() const
{
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(database);
}

namespace DatabaseUrl {

bool isServer(const QString &location)
{
    const QString text = location.trimmed();
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

} // namespace DatabaseUrl
