#pragma once

#include "items/vat_rate.h"
#include "items/vat_rate_table.h"

#include <QDate>

#include <optional>

// How a firm pays VAT: by the general rate in force on a contract's date,
// by a simplified-tax payer's own rate (5 % or 7 %), or not at all (a
// simplified-tax payer exempt from VAT: Фирмы.WithoutNDS).
struct TaxRegime
{
    bool exempt = false;
    std::optional<int> ownPercent; // Фирмы.СтавкаНДС; empty: the general rate

    // The rate the firm's contract of that date takes where a line gives
    // none, and the contract's amount is taxed at: nothing for an exempt
    // firm; its own rate while the table has it in force; else the general
    // rate on the date.
    VatRate rateOn(const QDate &date, const VatRateTable &table = VatRateTable::shipped()) const;

    // What the card and the CLI call the regime: "общая ставка",
    // "УСН, НДС 5 %", "без НДС".
    QString text() const;
};
