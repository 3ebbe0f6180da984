/*
 * Builds the settlement text and the card's bank name from a directory entry, writing the type "г"
 * in the dotted form "г. Москва".
 */
#include "banks/bank_entry.h"

QString BankEntry::place() const
{
    if (settlement.isEmpty() || settlementType.isEmpty())
        return settlement;
    if (settlementType == u"г")
        return QStringLiteral("г. ") + settlement;
    return settlementType + u' ' + settlement;
}

QString BankEntry::cardName() const
{
    const QString where = place();
    return where.isEmpty() ? name : name + QStringLiteral(", ") + where;
}
