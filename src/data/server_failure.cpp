/*
 * Turns failures reported by libpq or a PostgreSQL server into DatabaseError values. Each carries
 * a Russian sentence for the user and the engine's own trimmed text as the detail. Connection
 * failures are classified by searching the lowercased libpq message for known phrases. Failed
 * statements are classified by their SQLSTATE. A location that parses as a server address is shown
 * through ServerAddress::display.
 */
#include "data/server_failure.h"

#include "data/database_url.h"

#include <QSqlError>

namespace ServerFailure {

namespace {

QString reasonFor(const ServerAddress &address, const QString &text)
{
    // Phrases are tested in order and the first hit wins. A text holding both "database" and "does
    // not exist" is therefore reported as a missing database before the role test is reached.
    // "ssl" is tested late, so a message that only mentions SSL is still classed by an earlier,
    // more specific phrase.
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("connection refused")))
        return QStringLiteral("сервер не принимает соединения (не запущен или не слушает этот порт)");
    if (lower.contains(QLatin1String("could not translate host name"))
        || lower.contains(QLatin1String("name or service not known")))
        return QStringLiteral("имя сервера \"%1\" не найдено").arg(address.host);
    if (lower.contains(QLatin1String("timeout")) || lower.contains(QLatin1String("timed out")))
        return QStringLiteral("сервер не ответил вовремя");
    if (lower.contains(QLatin1String("no password supplied")) || lower.contains(QLatin1String("fe_sendauth")))
        return QStringLiteral("сервер требует пароль, а его нет ни в PGPASSWORD, ни в файле ~/.pgpass");
    if (lower.contains(QLatin1String("password authentication failed")))
        return QStringLiteral("сервер не принял пароль пользователя \"%1\" (пароль берётся из PGPASSWORD "
                              "или файла ~/.pgpass)")
            .arg(address.user);
    if (lower.contains(QLatin1String("database")) && lower.contains(QLatin1String("does not exist")))
        return QStringLiteral("на сервере нет базы данных \"%1\"").arg(address.database);
    if (lower.contains(QLatin1String("role")) && lower.contains(QLatin1String("does not exist")))
        return QStringLiteral("на сервере нет пользователя \"%1\"").arg(address.user);
    if (lower.contains(QLatin1String("no pg_hba.conf entry")))
        return QStringLiteral("сервер не пускает этого пользователя с этого компьютера (pg_hba.conf)");
    if (lower.contains(QLatin1String("permission denied")))
        return QStringLiteral("у пользователя \"%1\" нет права на эту базу данных").arg(address.user);
    if (lower.contains(QLatin1String("too many connections")))
        return QStringLiteral("на сервере занято наибольшее число соединений");
    if (lower.contains(QLatin1String("ssl")))
        return QStringLiteral("не удалось договориться о шифровании (SSL)");
    // A text matching none of the phrases gets a general refusal. The engine's words still reach
    // the user as the detail line.
    return QStringLiteral("сервер отказал в соединении");
}

QString sentenceFor(const QString &state, const QString &location)
{
    // SQLSTATE classes: https://www.postgresql.org/docs/current/errcodes-appendix.html
    const QString where = QStringLiteral("на сервере PostgreSQL %1").arg(location);
    // Class 08 holds every connection exception, so it is matched by prefix. Class 23 is matched
    // the same way, after its unique-violation code 23505 has been taken out first.
    if (state.startsWith(QLatin1String("08")))
        return QStringLiteral("Потеряна связь с сервером PostgreSQL %1.").arg(location);
    if (state == QLatin1String("23505"))
        return QStringLiteral("Такая запись уже есть в базе данных %1: изменения не сохранены.").arg(where);
    if (state.startsWith(QLatin1String("23")))
        return QStringLiteral("Запись нарушает правила базы данных %1: изменения не сохранены.").arg(where);
    // Both codes mean the transaction lost to concurrent work, so repeating the action can
    // succeed.
    if (state == QLatin1String("40001") || state == QLatin1String("40P01"))
        return QStringLiteral("Запись столкнулась с работой другого пользователя %1. Повторите действие.")
            .arg(where);
    if (state == QLatin1String("42501"))
        return QStringLiteral("Нет права на это действие в базе данных %1.").arg(where);
    // Only some sentences use where. The connection and disk sentences name the server location
    // directly.
    if (state == QLatin1String("53100"))
        return QStringLiteral("Нет места на диске сервера PostgreSQL %1: изменения не сохранены.").arg(location);
    if (state == QLatin1String("57014"))
        return QStringLiteral("Запрос к серверу PostgreSQL %1 прерван.").arg(location);
    return QStringLiteral("Ошибка базы данных %1.").arg(where);
}

QString shownLocation(const QString &location)
{
    // A location that does not parse is shown as given.
    if (const auto address = ServerAddress::parse(location))
        return address->display();
    return location;
}

} // namespace

DatabaseError connecting(const ServerAddress &address, const QString &engineText)
{
    return DatabaseError(QStringLiteral("Не удается подключиться к серверу PostgreSQL %1 (пользователь \"%2\"): %3.")
                             .arg(address.display(), address.user, reasonFor(address, engineText)),
                         engineText.trimmed());
}

DatabaseError fromSql(const QSqlError &error, const QString &location)
{
    // databaseText is the server's message alone. When it is empty, Qt's full text is used so the
    // detail line is not blank.
    return fromEngine(error.nativeErrorCode(), error.databaseText().isEmpty() ? error.text() : error.databaseText(),
                      location);
}

DatabaseError fromEngine(const QString &sqlState, const QString &engineText, const QString &location)
{
    return DatabaseError(sentenceFor(sqlState, shownLocation(location)), engineText.trimmed());
}

} // namespace ServerFailure
