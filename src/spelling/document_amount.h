#pragma once

#include <QString>
#include <QVariant>

class TInWord;

// The amount of a document in words, as it goes into a contract: spelled by
// the speller with the words it has (the caller loads the language file
// first), 0 when the amount cannot be spelled, and a whole amount without
// its currency word and kopecks: 100 is "сто", 100.50 keeps
// "сто рублей, 50 копеек". A negative amount keeps its sign: −100 is
// "минус сто". The asterisks of an amount too large stay whole.
QString DocumentAmountText(TInWord &speller, double amount);

// An amount in kopecks as contracts write it in full, whole or not:
// "Сорок восемь тысяч пятьсот рублей 50 копеек" for 4850050 — capitalised,
// always the currency word, the kopecks as two digits with their word and
// no comma before them; a negative amount begins "Минус". Spelled by the
// speller with the words it has (the caller loads the language file); the
// speller's own comma is left as it was. An amount too large stays the row
// of asterisks.
QString FullAmountText(TInWord &speller, qint64 kopecks);

// Ruble.lng among the program's own files (ProgramFiles): the language
// file every document's amount is spelled with.
QString ProgramLanguageFile();

// The same for a value as read from the database: a null value is 0, and
// so is anything that does not read as a number.
QString DocumentAmountText(TInWord &speller, const QVariant &amount);
