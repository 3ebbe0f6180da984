#pragma once

#include <QString>
#include <QStringList>

// The client and category registers' sentences, shared by the logic and the
// windows.
namespace ClientMessages {

inline QString caption() { return QStringLiteral("Сообщение"); }
inline QString incomplete() { return QStringLiteral("Все поля должны быть заполнены."); }
inline QString duplicateClient() { return QStringLiteral("Клиент с данным наименованием уже существует."); }
inline QString errorCaption() { return QStringLiteral("Ошибка"); }
inline QString duplicateGroup() { return QStringLiteral("Группа с данным наименованием уже существует!"); }
// The warning before saving a client whose ИНН another active client has;
// names: those clients' short names.
inline QString sameInn(const QString &innKpp, const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted.append(QStringLiteral("«%1»").arg(name));
    return QStringLiteral("Клиент с ИНН %1 уже есть: %2.\nВсё равно сохранить?").arg(innKpp, quoted.join(QStringLiteral(", ")));
}
inline QString emptyGroupName() { return QStringLiteral("Наименование категории не может быть пустым."); }

} // namespace ClientMessages
