#pragma once

#include "documents/contract_data.h"
#include "documents/replacement_plan.h"

class TInWord;

// The replacement plan of one contract with the program's own spelling:
// the date in words, and the amount in words with the language file loaded
// afresh from languageFolder for every document.
namespace GenerationValues {

QString languageFilePath(const QString &languageFolder);

// Loads Ruble.lng (a Spelling failure when it is missing or not a
// language file), then spells the amount; a whole amount loses its
// currency word.
Expected<QString> amountInWords(TInWord &speller, const QString &languageFolder, double amount);

// An exact amount in full words ("Сорок восемь тысяч пятьсот рублей 50
// копеек"), Ruble.lng loaded afresh as for the amount in words.
Expected<QString> fullAmountInWords(TInWord &speller, const QString &languageFolder, Money amount);

QVector<Replacement> plan(const ContractData &data, TInWord &speller,
                          const QString &languageFolder, const QString &decimalSeparator);

// The decimal separator of every number a document gets: the Russian
// comma, whatever the system's language ("48500,5", never "48500.5").
QString documentDecimalSeparator();

} // namespace GenerationValues
