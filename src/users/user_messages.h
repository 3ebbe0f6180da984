#pragma once

#include <QString>

// What the user register says when it refuses something.
namespace UserMessages {

inline QString incomplete() { return QStringLiteral("Все поля должны быть заполнены."); }
inline QString duplicate() { return QStringLiteral("Такой пользователь уже существует."); }
inline QString noStatus() { return QStringLiteral("Выберите статус пользователя."); }
inline QString unknownStatus(const QString &name)
{
    return QStringLiteral("Статус «%1» не найден.").arg(name);
}
inline QString unknownLogin(const QString &login)
{
    return QStringLiteral("Пользователь с логином «%1» не найден.").arg(login);
}
inline QString lastAdministratorDeleted()
{
    return QStringLiteral("Нельзя удалить последнего пользователя с полными правами:\n"
                          "без него никто не сможет управлять пользователями.");
}
inline QString lastAdministratorDemoted()
{
    return QStringLiteral("Нельзя лишить полных прав последнего пользователя с полными правами:\n"
                          "без него никто не сможет управлять пользователями.");
}
inline QString selfDeleted()
{
    return QStringLiteral("Нельзя удалить пользователя, под именем которого выполнен вход.");
}

} // namespace UserMessages
