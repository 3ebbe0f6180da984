#include "app/login_check.h"

#include "data/ado_query.h"
#include "data/password_hash.h"

namespace LoginCheck {

std::optional<CurrentUser> authenticate(AdoConnection &connection, const QString &login,
                                        const QString &password)
{
    AdoQuery query(connection);
    query.add(QStringLiteral("SELECT * FROM Пользователи WHERE Логин=:Логин ORDER BY ID"));
    query.paramByName(QStringLiteral("Логин")).setValue(login);
    query.open();
    for (int i = 0; i < query.recordCount(); ++i, query.next()) {
        if (PasswordHash::verify(query.fieldByName(QStringLiteral("Пароль")).asString(), password)) {
            CurrentUser user;
            user.id = query.fieldByName(QStringLiteral("ID")).asInteger();
            user.fullName = query.fieldByName(QStringLiteral("ФИО")).asString();
            user.status = query.fieldByName(QStringLiteral("Статус_ID")).asString();
            return user;
        }
    }
    return std::nullopt;
}

} // namespace LoginCheck
