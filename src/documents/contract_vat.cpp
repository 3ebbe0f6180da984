#include "documents/contract_vat.h"

#include <algorithm>

ContractVat ContractVat::of(const ContractData &data)
{
    ContractVat vat;
    if (data.firmTax.exempt)
        return vat;
    if (!data.items.isEmpty()) {
        vat.amount = data.totals.vat;
        for (const ComputedItem &item : data.items) {
            if (!item.appliedRate.isNone() && !vat.rates.contains(item.appliedRate))
                vat.rates.append(item.appliedRate);
        }
        std::sort(vat.rates.begin(), vat.rates.end(), [](VatRate a, VatRate b) { return a.percent() > b.percent(); });
        return vat;
    }
    const VatRate rate = data.firmTax.rateOn(data.header.date.date());
    if (rate.isNone())
        return vat;
    // The amount is what the client pays, VAT included.
    ItemLine whole;
    whole.quantity = Quantity::whole(1);
    whole.price = data.header.money();
    whole.rate = rate;
    ItemRules rules;
    rules.mode = PriceMode::IncludingVat;
    vat.amount = ItemCalculation::compute(whole, rules).vat;
    vat.rates.append(rate);
    return vat;
}

QString ContractVat::rateText() const
{
    if (rates.isEmpty())
        return VatRate::none().text();
    QStringList texts;
    for (VatRate rate : rates)
        texts.append(rate.text());
    return texts.join(QStringLiteral(", "));
}

QString ContractVat::sentence(const QString &amountInWords) const
{
    if (rates.isEmpty())
        return VatRate::none().text();
    const QString rate = rates.size() == 1 ? QStringLiteral(" ") + rates.first().text() : QString();
    return QStringLiteral("в том числе НДС%1 — %2 (%3)").arg(rate, amount.toGroupedText(), amountInWords);
}

QString ContractVat::exemptText()
{
    return QStringLiteral("НДС не облагается");
}
