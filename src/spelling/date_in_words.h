#pragma once

#include <QDate>
#include <QString>

// A document's date in words: 5 March 2020 is «05» марта 2020 г.
// The month names are fixed and do not come from the language file.
// An invalid date raises SpellingError.
QString DateInWords(const QDate &date);
