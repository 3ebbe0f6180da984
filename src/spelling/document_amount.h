#pragma once

#include <QString>
#include <QVariant>

class TInWord;

// The amount of a document in words, as it goes into a contract: spelled by
// the speller with the words it has (the caller loads the language file
// first), 0 when the amount cannot be spelled, and a whole amount without
// its currency word and kopecks: 100 is "сто", 100.50 keeps
// "сто рублей, 50 копеек". The asterisks of an amount too large stay whole.
QString DocumentAmountText(TInWord &speller, double amount);

// Ruble.lng among the program's own files (ProgramFiles): the language
// file every document's amount is spelled with.
QString ProgramLanguageFile();

// The same for a value as read from the database: a null value is 0, and
// so is anything that does not read as a number.
QString DocumentAmountText(TInWord &speller, const QVariant &amount);
