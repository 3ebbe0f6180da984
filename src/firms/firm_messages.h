#pragma once

#include <QString>

// What the firm register says.
namespace FirmMessages {

inline QString noName() { return QStringLiteral("Наименование организации должно быть заполнено."); }
inline QString duplicate() { return QStringLiteral("Фирма с данным наименованием уже существует."); }
inline QString madeDefault(const QString &name)
{
    return QStringLiteral("Организация «%1» установлена по умолчанию.").arg(name);
}

inline QString unknownOwnVatRate(int percent)
{
    return QStringLiteral("Ставки НДС %1 % для упрощённой системы налогообложения нет в таблице ставок.").arg(percent);
}

} // namespace FirmMessages
