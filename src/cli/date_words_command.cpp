#include "cli/cli_command.h"
#include "cli/command_line.h"

#include "spelling/date_in_words.h"
#include "spelling/spelling_error.h"
#include "spelling/tinword.h"

#include <QDate>

namespace {

const char *const kSynopsis = "date-words [--lng FILE] YYYY-MM-DD";
const char *const kDescription =
    "  prints the date as a contract gets it, the date in words, the month's\n"
    "  name in the genitive and in the nominative, and the weekday (with the\n"
    "  blank every word of the word list carries), one per line.\n";

} // namespace

int runDateWords(const QStringList &args, CliStreams io)
{
    CommandLine line("date-words", kSynopsis, kDescription, io);
    const QCommandLineOption lng = line.addValueOption(
        QStringLiteral("lng"), QStringLiteral("The language file to take the words from."),
        QStringLiteral("FILE"), QStringLiteral("a file name"));
    if (const auto stop = line.parse(args))
        return *stop;
    const QStringList rest = line.positional();
    if (rest.size() != 1)
        return line.refuse(rest.isEmpty() ? QStringLiteral("no date given")
                                          : QStringLiteral("one date only, not %1").arg(rest.size()));
    const QDate date = QDate::fromString(rest.first(), Qt::ISODate);
    if (!date.isValid())
        return line.refuse(QStringLiteral("not a date: ") + rest.first());

    TInWord speller;
    try {
        if (line.isSet(lng))
            speller.LoadFromFile(line.value(lng));
        const QStringList lines{DateInWords(date), speller.GetDate(date), speller.GetMonth(date, false),
                                speller.GetMonth(date, true), speller.GetDayOfWeek(date)};
        for (const QString &text : lines)
            io.out << text << '\n';
    } catch (const SpellingError &e) {
        return line.fail(e.message());
    }
    return 0;
}
