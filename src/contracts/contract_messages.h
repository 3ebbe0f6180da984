#pragma once

#include "contracts/contract_draft.h"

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
    return QStringLiteral("Номер документа %1 вне допустимых пределов: номер должен быть от %2 до %3.")
        .arg(number)
        .arg(ContractNumber::Min)
        .arg(ContractNumber::Max);
}
inline QString numberOutOfRange(qint64 number) { return numberOutOfRange(QString::number(number)); }
inline QString noDate() { return QStringLiteral("Не указана дата документа."); }
inline QString negativeAmount(const QString &amount)
{
    return QStringLiteral("Сумма договора не может быть отрицательной (%1). Скидка уменьшает сумму, "
                          "но не делает её меньше нуля.")
        .arg(amount);
}

// A number another contract of the template already has: said, not refused.
inline QString numberTaken(qint64 number, const QString &templateTitle)
{
    return QStringLiteral("Номер %1 уже есть у другого документа по шаблону «%2».").arg(number).arg(templateTitle);
}
inline QString numberTakenSaved(qint64 number, const QString &templateTitle)
{
    return numberTaken(number, templateTitle) + QStringLiteral(" Контракт сохранён с этим номером.");
}
// The number the wizard proposed went to another contract, saved by
// someone else in the meantime.
inline QString proposedNumberTaken(qint64 proposed, qint64 saved, const QString &templateTitle)
{
    return QStringLiteral("Номер %1 тем временем получил другой контракт по шаблону «%2». "
                          "Контракт сохранён под номером %3.").arg(proposed).arg(templateTitle).arg(saved);
}

// What the wizard says of a stored number, date or amount its control
// cannot show; the stored one is kept until the user gives another.
inline QString numberNotShown(const QString &stored)
{
    return stored.isEmpty()
               ? QStringLiteral("Номер документа в базе не записан; пока вы не введёте номер, он так и останется.")
               : QStringLiteral("Номер документа в базе — «%1», поле его показать не может; пока вы не "
                                "введёте другой, он так и останется.").arg(stored);
}
inline QString dateNotShown(const QString &stored)
{
    return stored.isEmpty()
               ? QStringLiteral("Дата документа в базе не записана; пока вы не выберете дату, она так и останется.")
               : QStringLiteral("Дата документа в базе — «%1», прочесть её как дату нельзя; пока вы не "
                                "выберете другую, она так и останется.").arg(stored);
}
inline QString amountNotShown(const QString &stored)
{
    return QStringLiteral("Сумма документа в базе — %1, поле её показать не может; пока вы не введёте "
                          "другую, она так и останется.").arg(stored);
}

} // namespace ContractMessages
