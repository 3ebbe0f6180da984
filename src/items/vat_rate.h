#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The VAT rates a line of an item list takes, as Russian documents give
// them. NoVat ("Без НДС") is not the same as 0 %: the document says there
// is no tax at all.
enum class VatRate { Vat20, Vat10, Vat0, NoVat };

namespace VatRates {

// The rate in percent; 0 for Vat0 and NoVat.
int percent(VatRate rate);

// "20 %", "10 %", "0 %", "Без НДС": what the wizard offers and the document
// prints.
QString text(VatRate rate);
// The four in the order the wizard lists them.
QList<VatRate> all();
QStringList texts();

// What the database stores: 20, 10, 0, and -1 for "Без НДС".
int storedCode(VatRate rate);
std::optional<VatRate> fromStoredCode(int code);

// What a person or a file writes: "20", "20%", "20 %", "10", "0", "0%",
// "Без НДС" (any letter case), "без ндс", "-". Nothing for anything else.
std::optional<VatRate> parse(const QString &text);

} // namespace VatRates
