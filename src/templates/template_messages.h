#pragma once

#include <QString>

// The sentences the template register refuses with; the windows pick the
// box caption from them, the command-line tool prints them as they are.
namespace TemplateMessages {

inline QString incomplete()
{
    return QStringLiteral("Все обязательные поля должны быть корректно заполнены.");
}
inline QString duplicateTitle()
{
    return QStringLiteral("Шаблон с данным наименованием уже существует!");
}
inline QString duplicateVariableName()
{
    return QStringLiteral("Переменная с данным наименованием уже существует!");
}
inline QString duplicateVariableCode()
{
    return QStringLiteral("Переменная с данным кодом уже существует!");
}

// "Ошибка" for a name or code already taken, "Сообщение" for the rest.
inline QString captionFor(const QString &message)
{
    const bool duplicate = message == duplicateTitle() || message == duplicateVariableName()
                           || message == duplicateVariableCode();
    return duplicate ? QStringLiteral("Ошибка") : QStringLiteral("Сообщение");
}

} // namespace TemplateMessages
