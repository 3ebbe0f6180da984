#pragma once

#include "common/expected.h"
#include "items/vat_rate.h"

#include <QDate>
#include <QList>
#include <QString>

// What the rate table says of one rate: from when to when it applies, and
// whether it is the general rate or a simplified-tax payer's.
struct VatRatePeriod
{
    enum class Kind { General, Simplified, Special };

    QDate from;
    QDate to; // invalid: still in force
    int percent = 0;
    Kind kind = Kind::Special;

    bool inForceOn(const QDate &date) const;
};

// The VAT rates Russian law sets, with the dates they apply from, read
// from the table shipped with the program (resources/vat_rates.txt). A new
// rate is a line there: nothing here names a percent.
class VatRateTable
{
public:
    // The table shipped with the program.
    static const VatRateTable &shipped();

    // A table from its text; a line that does not read is refused, named
    // by its number.
    static Expected<VatRateTable> fromText(const QString &text);

    const QList<VatRatePeriod> &periods() const { return m_periods; }

    // The general rate on a date (what a VAT payer's line without a rate
    // takes); nothing before the table's first date.
    std::optional<VatRate> generalOn(const QDate &date) const;

    // The rates one may choose on a date, as the wizard lists them: the
    // general rate first, the others from the highest down, "Без НДС" last.
    QList<VatRate> offeredOn(const QDate &date) const;
    // The simplified-tax payers' rates on a date (5 %, 7 %).
    QList<VatRate> simplifiedOn(const QDate &date) const;
    bool inForce(VatRate rate, const QDate &date) const;
    // Every simplified-tax rate the table knows, whatever its dates: what a
    // firm's card may choose.
    QList<int> simplifiedPercents() const;

    // "20 %, 10 %, 0 %, Без НДС": what a refusal lists.
    QString offeredText(const QDate &date) const;

private:
    QList<VatRatePeriod> m_periods;
};
