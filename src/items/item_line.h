#pragma once

#include "common/expected.h"
#include "items/money.h"
#include "items/quantity.h"
#include "items/tax_regime.h"
#include "items/vat_rate.h"

#include <QDate>
#include <QList>

#include <QString>
#include <QVector>

// Whether the prices of a template's item list include VAT (the sum of
// a line is then quantity times price, and the VAT is the part of it the
// rate makes) or are before VAT (the VAT is added to quantity times price).
enum class PriceMode { IncludingVat, BeforeVat };

// One line of an item list as the user gives it.
struct ItemLine
{
    QString name;
    QString unit;
    Quantity quantity;
    Money price;
    // Nothing: the firm's rate on the contract's date (ItemRules::defaultRate).
    std::optional<VatRate> rate;

    friend bool operator==(const ItemLine &a, const ItemLine &b)
    {
        return a.name == b.name && a.unit == b.unit && a.quantity == b.quantity && a.price == b.price
               && a.rate == b.rate;
    }
};

// A line with what the program worked out for it: the sum (with VAT, what
// the buyer pays for the line) and the VAT in it, each rounded to kopecks,
// half away from zero, and the rate that applied (always none for a firm
// that works without VAT).
struct ComputedItem
{
    ItemLine line;
    VatRate appliedRate;
    Money sum;
    Money vat;
};

// The totals are the sums of the lines as they were rounded, so the table
// adds up as printed.
struct ItemTotals
{
    Money total;
    Money vat;
    int count = 0;
};

// How an item list is worked out.
struct ItemRules
{
    PriceMode mode = PriceMode::IncludingVat;
    // The firm's "Без НДС" mark: every line goes without VAT.
    bool firmWithoutVat = false;
    // What a line without a rate takes: the firm's rate on the contract's date.
    VatRate defaultRate;
    // The rates in force on the contract's date (what the wizard offers and
    // a new line may take); empty: any.
    QList<VatRate> offered;
    // The contract's date the rates are of; invalid when not known.
    QDate date;

    // The rules of a firm's contract of a date under the template's price mode.
    static ItemRules of(PriceMode mode, const TaxRegime &regime, const QDate &date,
                        const VatRateTable &table = VatRateTable::shipped());
};

namespace ItemCalculation {

// quantity × price rounded to kopecks, half away from zero.
Money amount(Quantity quantity, Money price);

ComputedItem compute(const ItemLine &line, const ItemRules &rules);
QVector<ComputedItem> compute(const QVector<ItemLine> &lines, const ItemRules &rules);
ItemTotals totals(const QVector<ComputedItem> &items);

// Whether the lines can be saved: each has a name and a quantity above
// zero, a rate in force on the contract's date (rules.offered), no sum
// (nor the total) goes past the largest amount, and the total is not
// negative (a discount line is allowed while it is not). The sentence
// names the line (numbered from 1).
Outcome check(const QVector<ItemLine> &lines, const ItemRules &rules);

} // namespace ItemCalculation
