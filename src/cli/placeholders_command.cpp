/*
 * Runs the placeholders command in one of two modes. With --standard it prints the fixed
 * placeholders and reads no database. Otherwise it opens the database, loads one contract and
 * builds the same replacement plan a generation uses. It then works out every value and prints
 * each search text with its value, separated by a tab.
 */
#include "cli/cli_command.h"
#include "cli/command_line.h"

#include "data/ado_connection.h"
#include "documents/contract_loader.h"
#include "documents/generation_values.h"
#include "documents/standard_placeholders.h"
#include "common/seprana_error.h"
#include "common/program_files.h"
#include "spelling/tinword.h"

#include <QCoreApplication>

namespace {

const char *const kSynopsis = "placeholders --contract ID [--db PATH] | placeholders --standard";
const char *const kDescription =
    "  prints every text one generation of the contract searches, in order,\n"
    "  with its value: TEXT<TAB>VALUE, one per line; line breaks inside a\n"
    "  value are written as \\r and \\n. Without --db the database is found\n"
    "  as the program finds it. With --standard, no database is read: the\n"
    "  fixed placeholders every document knows, in replacement order, as\n"
    "  TEXT<TAB>WHAT IT STANDS FOR<TAB>PAGE OF THE STANDARD VARIABLES WINDOW.\n";

// Line breaks written out so one replacement stays on one line.
QString escaped(QString text)
{
    // Each break becomes a two-character escape. For example, a value "a\r\nb" is printed as
    // a\r\nb written out on one line.
    text.replace(u'\r', QStringLiteral("\\r"));
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}

} // namespace

int runPlaceholders(const QStringList &args, CliStreams io)
{
    CommandLine line("placeholders", kSynopsis, kDescription, io);
    line.addContractOption();
    line.addDatabaseOption();
    const QCommandLineOption standard =
        line.addFlag(QStringLiteral("standard"), QStringLiteral("List the fixed placeholders instead."));
    // A returned value means parsing already ended the run (help or a refused argument) with that
    // exit code.
    if (const auto stop = line.parseOptionsOnly(args))
        return *stop;
    if (line.isSet(standard)) {
        // --standard reads nothing from the database, so it refuses the database options instead
        // of ignoring them.
        if (line.parsed().isSet(QStringLiteral("contract")) || line.parsed().isSet(QStringLiteral("db")))
            return line.refuse(QStringLiteral("--standard takes neither --contract nor --db"));
        for (const StandardPlaceholder &placeholder : StandardPlaceholders::all())
            io.out << placeholder.text << '\t' << placeholder.description << '\t'
                   << StandardPlaceholders::pageCaption(placeholder.page) << '\n';
        return 0;
    }
    const Expected<int> contractId = line.contractId();
    if (!contractId)
        return line.refuse(contractId.error());
    // A contract ID of 0 is taken to mean that --contract was not given.
    if (*contractId == 0)
        return line.refuse(QStringLiteral("--contract is required"));

    // The program folder is passed to the plan, which may resolve files against it.
    const QString programDir = ProgramFiles::folder(ProgramFiles::executableFolder());
    const QString dbPath = line.database();
    try {
        AdoConnection connection(QStringLiteral("cli-placeholders"));
        connection.open(dbPath);
        const Expected<ContractData> data = ContractLoader(connection).load(*contractId);
        // A missing contract gets a message naming both the ID and the database path; any other
        // load error passes on its own message.
        if (!data && data.kind() == ErrorKind::NotFound)
            return line.fail(QStringLiteral("there is no contract %1 in %2").arg(*contractId).arg(dbPath));
        if (!data)
            return line.fail(data.error());
        TInWord speller;
        const QVector<Replacement> plan = GenerationValues::plan(
            *data, speller, programDir, GenerationValues::documentDecimalSeparator());
        // Worked out in full before anything is printed, so a failure never
        // leaves half a list behind.
        QStringList lines;
        for (const Replacement &replacement : plan) {
            // Values are worked out one by one. The first one that fails ends the run with exit
            // code from fail() and no output.
            const Expected<QString> value = replacement.value();
            if (!value)
                return line.fail(value.error());
            lines.append(escaped(replacement.search) + u'\t' + escaped(*value));
        }
        for (const QString &text : std::as_const(lines))
            io.out << text << '\n';
    } catch (const SepranaError &e) {
        // Failures opening the database or loading the contract arrive as exceptions and are
        // reported like returned errors.
        return line.fail(e.message());
    }
    return 0;
}
