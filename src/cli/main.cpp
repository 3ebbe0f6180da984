// seprana-cli: the program's logic without windows, for set-up and scripts.
#include "cli/cli_command.h"

#include <QCoreApplication>
#include <QStringConverter>

namespace {

// Every command: its name, what runs it and its line in the listing, in
// the listing's order.
struct Command
{
    // The word that selects the command, compared exactly as typed.
    const char *name;
    // Gets the arguments after the command's name and returns the process's exit code.
    int (*run)(const QStringList &args, CliStreams io);
    // UTF-8 text for the listing.
    const char *summary;
};

// The listing prints in this table's order, and find walks it from the top.
const Command kCommands[] = {
    {"banks", &runBanks, "import the Bank of Russia's BIK directory, look a bank up"},
    {"check", &runCheck, "check a database file or server database"},
    {"client", &runClient, "add, edit, show and list clients with the card's fields and checks"},
    {"compact", &runCompact, "compact the database file in place"},
    {"contract", &runContract, "save a new contract to the journal, as the wizard does"},
    {"date-words", &runDateWords, "a date in words"},
    {"documents", &runDocuments, "list and export the documents kept when contracts were produced"},
    {"extract", &runExtract, "client requisites from a text, as the client card fills them"},
    {"firm", &runFirm, "add, edit, show and list firms with the card's fields, tax regime and checks"},
    {"generate", &runGenerate, "fill contracts' templates and save them to files"},
    {"init-db", &runInitDb, "create the supplied database in a new file or an empty server database"},
    {"migrate", &runMigrate, "copy a database file into an empty PostgreSQL database"},
    {"placeholders", &runPlaceholders, "the texts one contract's document is filled with"},
    {"spell", &runSpell, "amounts in words"},
    {"template", &runTemplate, "add templates and their variables, list and export them"},
    {"user", &runUser, "list, add and remove users, set a password"},
};

// The match is exact and case-sensitive. nullptr means no command has that name.
const Command *find(const QString &name)
{
    for (const Command &command : kCommands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

// Names are padded to 14 characters so the summaries line up in one column.
void usage(QTextStream &stream)
{
    stream << "usage: seprana-cli COMMAND [ARGS]\n"
              "  seprana-cli COMMAND --help tells what a command takes.\n"
              "commands:\n";
    for (const Command &command : kCommands)
        stream << "  " << QString::fromLatin1(command.name).leftJustified(14) << QString::fromUtf8(command.summary)
               << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("seprana-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Both streams write UTF-8, so the commands' Russian messages come out intact.
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    // The program's own name is dropped, and the first remaining argument is the command.
    QStringList args = app.arguments().mid(1);
    // No command at all is a usage error: the listing goes to stderr with exit code 2.
    if (args.isEmpty()) {
        usage(err);
        return 2;
    }
    const QString name = args.takeFirst();
    // Asking for help is a success, so the listing goes to stdout with exit code 0.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        usage(out);
        return 0;
    }
    const Command *found = find(name);
    if (!found) {
        err << "unknown command: " << name << '\n';
        usage(err);
        return 2;
    }
    // The command gets the arguments after its name and both streams. Its code becomes the
    // process's exit code after the streams are flushed.
    const int code = found->run(args, CliStreams{out, err});
    out.flush();
    err.flush();
    return code;
}
