#pragma once

#include <QString>

// The client and category registers' sentences, shared by the logic and the
// windows.
namespace ClientMessages {

inline QString caption() { return QStringLiteral("Сообщение"); }
inline QString incomplete() { return QStringLiteral("Все поля должны быть заполнены."); }
inline QString duplicateClient() { return QStringLiteral("Клиент с данным наименованием уже существует."); }
inline QString errorCaption() { return QStringLiteral("Ошибка"); }
inline QString duplicateGroup() { return QStringLiteral("Группа с данным наименованием уже существует!"); }
inline QString emptyGroupName() { return QStringLiteral("Наименование категории не может быть пустым."); }

} // namespace ClientMessages
