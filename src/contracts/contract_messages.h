#pragma once

#include <QString>

// The sentences the wizard and the command line say about a contract.
namespace ContractMessages {

inline QString noFirm() { return QStringLiteral("Не указана фирма."); }
inline QString noClient() { return QStringLiteral("Не выбран клиент."); }
inline QString noTemplate() { return QStringLiteral("Не указан шаблон."); }

inline QString firmGone(const QString &name)
{
    return QStringLiteral("Фирмы «%1» нет среди действующих фирм: её удалили, переименовали или отключили, "
                          "пока составлялся контракт.\nВыберите фирму снова.").arg(name);
}
inline QString clientGone(const QString &name)
{
    return QStringLiteral("Клиента «%1» нет среди действующих клиентов: его удалили, переименовали или "
                          "отключили, пока составлялся контракт.\nВыберите клиента снова.").arg(name);
}
inline QString templateGone(const QString &name)
{
    return QStringLiteral("Шаблона «%1» нет в базе данных: его удалили или переименовали, пока составлялся "
                          "контракт.\nВыберите шаблон снова.").arg(name);
}
// A contract opened for editing that is no longer there.
inline QString contractMissing(int id)
{
    return QStringLiteral("Контракта с кодом %1 больше нет в базе данных: его удалили.").arg(id);
}
// One that went while it was being edited.
inline QString contractGone(int id)
{
    return QStringLiteral("Контракта с кодом %1 больше нет в базе данных: его удалили, пока он "
                          "редактировался. Изменения не сохранены.").arg(id);
}
// The number as typed: it may be too long for any integer type.
inline QString numberOutOfRange(const QString &number)
{
    return QStringLiteral("Номер документа %1 вне допустимых пределов: номер должен быть от 1 до 10000.")
        .arg(number);
}
inline QString numberOutOfRange(qint64 number) { return numberOutOfRange(QString::number(number)); }
inline QString noDate() { return QStringLiteral("Не указана дата документа."); }

} // namespace ContractMessages
