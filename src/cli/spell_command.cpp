/*
 * Spells money amounts in words. The arguments are first rewritten so that negative amounts are
 * not taken for options, then parsed into doubles. When both --male and --female are given, the
 * last one counts. Without --document each amount goes through one TInWord via setValue() and
 * Text(). With --document the language file is reloaded before each amount and the text comes from
 * DocumentAmountText().
 */
#include "cli/cli_command.h"
#include "cli/command_line.h"

#include "spelling/document_amount.h"
#include "spelling/spelling_error.h"
#include "spelling/tinword.h"

#include <QLocale>

#include <optional>

namespace {

const char *const kSynopsis = "spell [--lng FILE] [--male|--female] [--document] AMOUNT...";
const char *const kDescription =
    "  prints each AMOUNT in words, one line each: with the built-in word list\n"
    "  or FILE; with --document as a contract gets it, from FILE or the\n"
    "  installed Ruble.lng. --male/--female override the currency's gender.\n"
    "  AMOUNT: digits with '.' or ',' before the kopecks; blanks between digit\n"
    "  groups are allowed. A negative amount is spelled with its minus word.\n";

// A minus sign that the option parser takes for a minus, not a dash.
constexpr char16_t kMinus = 0x2212;

// Blanks and no-break spaces are dropped, a comma becomes a dot and U+2212 becomes '-', then the C
// locale parses the result. For example, "1 234,50" becomes "1234.50", which is 1234.5. "1,234.50"
// becomes "1.234.50" and is refused.
std::optional<double> parseAmount(const QString &text)
{
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(' '));
    digits.remove(QChar(0x00A0));
    digits.replace(QLatin1Char(','), QLatin1Char('.'));
    digits.replace(QChar(kMinus), QLatin1Char('-'));
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// A leading '-' is a negative amount, not an option: such arguments get a
// real minus sign before the parser sees them. The value of --lng is left
// as it is.
QStringList negativeAmountsMarked(QStringList args)
{
    // After "--" the parser takes everything as positional, so nothing there needs marking.
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString &arg = args[i];
        if (arg == QLatin1String("--"))
            break;
        // A value following --lng is left alone even when it looks like an amount, so a file named
        // "-5" stays "-5".
        const bool isValue = i > 0 && args.at(i - 1) == QLatin1String("--lng");
        // "-12,5" gets U+2212 in place of its dash, which parseAmount() still reads as negative.
        // "-x" and "--male" are left for the parser.
        if (!isValue && arg.size() > 1 && arg.startsWith(u'-') && !arg.startsWith(QLatin1String("--"))
            && parseAmount(arg))
            arg[0] = QChar(kMinus);
    }
    return args;
}

} // namespace

int runSpell(const QStringList &args, CliStreams io)
{
    CommandLine line("spell", kSynopsis, kDescription, io);
    const QCommandLineOption lng = line.addValueOption(
        QStringLiteral("lng"), QStringLiteral("The language file to spell with."), QStringLiteral("FILE"),
        QStringLiteral("a file name"));
    const QCommandLineOption male = line.addFlag(QStringLiteral("male"), QStringLiteral("A masculine currency."));
    const QCommandLineOption female =
        line.addFlag(QStringLiteral("female"), QStringLiteral("A feminine currency."));
    const QCommandLineOption document =
        line.addFlag(QStringLiteral("document"), QStringLiteral("The amount as a contract gets it."));
    if (const auto stop = line.parse(negativeAmountsMarked(args)))
        return *stop;

    QList<double> amounts;
    for (const QString &arg : line.positional()) {
        const auto amount = parseAmount(arg);
        if (!amount)
            return line.refuse(QStringLiteral("not an amount: ") + QString(arg).replace(QChar(kMinus), u'-'));
        amounts.append(*amount);
    }
    if (amounts.isEmpty())
        return line.refuse(QStringLiteral("no amount given"));
    // The later of --male and --female counts.
    std::optional<bool> masculine;
    // optionNames() lists options in the order given, repeats included. For example, "--female
    // --male" ends with masculine set to true.
    for (const QString &name : line.parsed().optionNames()) {
        if (name == male.names().constFirst())
            masculine = true;
        else if (name == female.names().constFirst())
            masculine = false;
    }
    const QString languageFile = line.value(lng);

    TInWord speller;
    // Like the journal window's hidden label: setting a target spells the
    // starting value, so an amount of 0 is spelled too.
    QObject textRes;
    speller.setTarget(&textRes);

    try {
        if (line.isSet(document)) {
            const QString file = languageFile.isEmpty() ? ProgramLanguageFile() : languageFile;
            QStringList lines;
            for (const double amount : std::as_const(amounts)) {
                // Generation loads the file for every document; so do we.
                speller.LoadFromFile(file);
                // The gender is set after each load so that it overrides what the file sets, as
                // --male/--female promise.
                if (masculine)
                    speller.setMale(*masculine);
                // Lines are collected first, so a SpellingError here prints nothing. In plain mode
                // below, amounts already spelled are printed before a failure.
                lines.append(DocumentAmountText(speller, amount));
            }
            for (const QString &text : std::as_const(lines))
                io.out << text << '\n';
            return 0;
        }

        // Without --lng the speller keeps its built-in word list.
        if (!languageFile.isEmpty())
            speller.LoadFromFile(languageFile);
        if (masculine)
            speller.setMale(*masculine);
        for (const double amount : std::as_const(amounts)) {
            // Text() is read after setValue(), so each line spells the amount just set.
            speller.setValue(amount);
            io.out << speller.Text() << '\n';
        }
    } catch (const SpellingError &e) {
        // A bad language file or amount surfaces as a SpellingError; fail() reports it and gives
        // the exit code.
        return line.fail(e.message());
    }
    return 0;
}
