#pragma once

#include "documents/contract_data.h"

#include <QList>
#include <QString>

// The VAT of a contract as a whole, as its document states it: with an
// item list, the VAT of its lines as they were saved; without one, the VAT
// inside the contract's amount at the firm's rate in force on the
// contract's date.
struct ContractVat
{
    Money amount;
    // The rates that applied, each once, highest first; empty when no
    // line bears VAT.
    QList<VatRate> rates;

    static ContractVat of(const ContractData &data);

    // "22 %", "22 %, 10 %", "Без НДС".
    QString rateText() const;
    // "в том числе НДС 22 % — 8 745,90 (Восемь тысяч … 90 копеек)"; the rate
    // is left out when the lines bear several; "Без НДС" when none.
    QString sentence(const QString &amountInWords) const;

    // What an exempt firm's document says of VAT.
    static QString exemptText();
};
