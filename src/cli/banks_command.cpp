// seprana-cli banks: the Bank of Russia's БИК directory, imported from the
// file it publishes, as "Справочник банков..." in the program imports it.
#include "cli/cli_command.h"
#include "cli/subcommands.h"

#include "banks/bank_import.h"
#include "banks/bank_store.h"

#include <QCommandLineParser>

namespace {

// Printed by runSubcommand as the command's usage text; the show line gives the column order
// showBank writes.
const char *const kUsage =
    "usage: seprana-cli banks SUBCOMMAND [ARGS] [--db PATH]\n"
    "  import FILE   replaces the stored directory with the one in FILE: the\n"
    "                ED807 XML (Windows-1251 or UTF-8, as its declaration says)\n"
    "                or the .zip holding it, at most 100 MB, read as a stream;\n"
    "                prints how many banks were read, added, changed and closed\n"
    "  show BIK      bik<TAB>name<TAB>settlement<TAB>correspondent account<TAB>open|closed\n"
    "Without --db the database is found as the program finds it.\n"
    "Each subcommand takes --help.\n";

// Takes the first positional argument, which the subcommand table names FILE; the import and its
// checks are all inside BankImport::importFile.
int importBanks(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    const Expected<BankImport::Result> result =
        BankImport::importFile(connection, parser.positionalArguments().first());
    if (!result) {
        // The failure's own sentence is printed after the label, and the exit code is 1.
        io.err << label << ": " << result.error() << '\n';
        return 1;
    }
    // The date is printed only when the import produced a valid one; the five counts are always
    // printed, one name: value pair per line.
    if (result->date.isValid())
        io.out << "date: " << result->date.toString(Qt::ISODate) << '\n';
    io.out << "read: " << result->counts.read << '\n'
           << "added: " << result->counts.added << '\n'
           << "changed: " << result->counts.changed << '\n'
           << "closed: " << result->counts.closed << '\n'
           << "dropped: " << result->counts.dropped << '\n';
    return 0;
}

// Exit code 1 both when no directory has been loaded and when the BIK is not in it; the two cases
// get different sentences.
int showBank(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    const QString bik = parser.positionalArguments().first();
    const BankStore store(connection);
    // Checked first, so an empty store is reported as such and not as a missing BIK.
    if (!store.hasDirectory()) {
        io.err << label << ": " << QStringLiteral("Справочник БИК не загружен.") << '\n';
        return 1;
    }
    const std::optional<BankEntry> entry = store.find(bik);
    if (!entry) {
        io.err << label << ": " << QStringLiteral("БИК %1 нет в справочнике банков.").arg(bik) << '\n';
        return 1;
    }
    // One tab-separated line: BIK, name, place(), correspondent account, then open or closed from
    // the closed flag.
    io.out << entry->bik << '\t' << entry->name << '\t' << entry->place() << '\t'
           << entry->corAccount << '\t' << (entry->closed ? "closed" : "open") << '\n';
    return 0;
}

// Each entry gives the name, its help text, its options (none here), the positional argument's
// name and description, and the handler that runSubcommand calls.
QList<Subcommand> subcommands()
{
    return {
        {QStringLiteral("import"),
         QStringLiteral("Replaces the stored БИК directory with the one in FILE, in one transaction; a file that "
                        "is not a directory (broken XML, text not in the encoding its declaration names, above "
                        "100 MB, not a regular file) changes nothing."),
         {}, QStringLiteral("FILE"), QStringLiteral("The ED807 XML file or its .zip."), &importBanks},
        {QStringLiteral("show"), QStringLiteral("Prints the bank of BIK from the stored directory."), {},
         QStringLiteral("BIK"), QStringLiteral("Nine digits."), &showBank},
    };
}

} // namespace

// args is everything after "banks"; runSubcommand picks the subcommand and its handler.
int runBanks(const QStringList &args, CliStreams io)
{
    return runSubcommand(QStringLiteral("banks"), kUsage, subcommands(), args, io);
}
