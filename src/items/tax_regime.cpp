#include "items/tax_regime.h"

VatRate TaxRegime::rateOn(const QDate &date, const VatRateTable &table) const
{
    if (exempt)
        return VatRate::none();
    if (ownPercent) {
        const VatRate own = VatRate::ofPercent(*ownPercent);
        if (table.inForce(own, date))
            return own;
    }
    return table.generalOn(date).value_or(VatRate::none());
}

QString TaxRegime::text() const
{
    if (exempt)
        return QStringLiteral("без НДС");
    if (ownPercent)
        return QStringLiteral("УСН, НДС %1").arg(VatRate::ofPercent(*ownPercent).text());
    return QStringLiteral("общая ставка");
}
