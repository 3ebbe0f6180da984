#include "cli/cli_command.h"

#include "spelling/document_amount.h"
#include "spelling/spelling_error.h"
#include "spelling/tinword.h"

#include <QLocale>

#include <optional>

namespace {

const char *const kUsage =
    "usage: seprana-cli spell [--lng FILE] [--male|--female] [--document] AMOUNT...\n"
    "  prints each AMOUNT in words, one line each: with the built-in word list\n"
    "  or FILE; with --document as a contract gets it, from FILE or the\n"
    "  installed Ruble.lng. --male/--female override the currency's gender.\n"
    "  AMOUNT: digits with '.' or ',' before the kopecks; blanks between digit\n"
    "  groups are allowed.\n";

struct SpellOptions
{
    QString languageFile;
    std::optional<bool> male;
    bool document = false;
    QList<double> amounts;
};

std::optional<double> parseAmount(const QString &text)
{
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(' '));
    digits.remove(QChar(0x00A0));
    digits.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Returns the problem, empty when the arguments are fine.
QString parse(const QStringList &args, SpellOptions &options)
{
    bool optionsDone = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!optionsDone && arg.startsWith(QLatin1String("--"))) {
            if (arg == QLatin1String("--")) {
                optionsDone = true;
            } else if (arg == QLatin1String("--lng")) {
                if (i + 1 >= args.size())
                    return QStringLiteral("--lng needs a file name");
                options.languageFile = args[++i];
            } else if (arg.startsWith(QLatin1String("--lng="))) {
                options.languageFile = arg.mid(6);
            } else if (arg == QLatin1String("--male")) {
                options.male = true;
            } else if (arg == QLatin1String("--female")) {
                options.male = false;
            } else if (arg == QLatin1String("--document")) {
                options.document = true;
            } else {
                return QStringLiteral("unknown option ") + arg;
            }
            continue;
        }
        // A leading '-' is a negative amount, not an option.
        const auto amount = parseAmount(arg);
        if (!amount)
            return QStringLiteral("not an amount: ") + arg;
        options.amounts.append(*amount);
    }
    if (options.amounts.isEmpty())
        return QStringLiteral("no amount given");
    return {};
}

} // namespace

int runSpell(const QStringList &args, CliStreams io)
{
    SpellOptions options;
    const QString problem = parse(args, options);
    if (!problem.isEmpty()) {
        io.err << "spell: " << problem << '\n' << kUsage;
        return 2;
    }

    TInWord speller;
    // Like the journal window's hidden label: setting a target spells the
    // starting value, so an amount of 0 is spelled too.
    QObject textRes;
    speller.setTarget(&textRes);

    try {
        if (options.document) {
            const QString file = options.languageFile.isEmpty() ? ProgramLanguageFile() : options.languageFile;
            for (const double amount : std::as_const(options.amounts)) {
                // Generation loads the file for every document; so do we.
                speller.LoadFromFile(file);
                if (options.male)
                    speller.setMale(*options.male);
                io.out << DocumentAmountText(speller, amount) << '\n';
            }
            return 0;
        }

        if (!options.languageFile.isEmpty())
            speller.LoadFromFile(options.languageFile);
        if (options.male)
            speller.setMale(*options.male);
        for (const double amount : std::as_const(options.amounts)) {
            speller.setValue(amount);
            io.out << speller.Text() << '\n';
        }
    } catch (const SpellingError &e) {
        io.out.flush();
        io.err << "spell: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
