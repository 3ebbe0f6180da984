#include "cli/cli_command.h"

#include "spelling/date_in_words.h"
#include "spelling/spelling_error.h"
#include "spelling/tinword.h"

#include <QDate>

namespace {

const char *const kUsage =
    "usage: seprana-cli date-words [--lng FILE] YYYY-MM-DD\n"
    "  prints the date as a contract gets it, the date in words, the month's\n"
    "  name in the genitive and in the nominative, and the weekday (with the\n"
    "  blank every word of the word list carries), one per line.\n";

} // namespace

int runDateWords(const QStringList &args, CliStreams io)
{
    QString languageFile;
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lng") && i + 1 < args.size())
            languageFile = args[++i];
        else
            rest.append(args[i]);
    }
    if (rest.size() != 1) {
        io.err << kUsage;
        return 2;
    }
    const QDate date = QDate::fromString(rest.first(), Qt::ISODate);
    if (!date.isValid()) {
        io.err << "date-words: not a date: " << rest.first() << '\n' << kUsage;
        return 2;
    }

    TInWord speller;
    try {
        if (!languageFile.isEmpty())
            speller.LoadFromFile(languageFile);
        io.out << DateInWords(date) << '\n'
               << speller.GetDate(date) << '\n'
               << speller.GetMonth(date, false) << '\n'
               << speller.GetMonth(date, true) << '\n'
               << speller.GetDayOfWeek(date) << '\n';
    } catch (const SpellingError &e) {
        io.err << "date-words: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
