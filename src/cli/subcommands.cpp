/*
 * Dispatches a command to the subcommand named by its first argument. That subcommand's option
 * table becomes a CommandLine of its own, with --db always added and a positional argument when
 * one is named. Required options and the single positional argument are checked before the
 * database is opened. Only then does the subcommand's run() get the parsed options and an open
 * connection.
 */
#include "cli/subcommands.h"

#include "cli/command_line.h"

#include "common/seprana_error.h"
#include "data/ado_connection.h"

#include <algorithm>

namespace {

// "template add --title TITLE --file DOC [--db PATH]": the required options
// first as they are listed, the others in brackets.
QString synopsis(const QString &label, const Subcommand &sub)
{
    // For example, "template var" gives "template var --template ID --name NAME --code CODE
    // [--values-file FILE] [--db PATH]". A flag shows no value name.
    QString line = label;
    for (const SubcommandOption &option : sub.options) {
        const QString taken = QStringLiteral("--") + option.name + (option.flag ? QString() : u' ' + option.valueName);
        line += u' ' + (option.required ? taken : u'[' + taken + u']');
    }
    if (!sub.positionalName.isEmpty())
        line += u' ' + sub.positionalName;
    return line + QStringLiteral(" [--db PATH]");
}

} // namespace

int runSubcommand(const QString &command, const char *usage, const QList<Subcommand> &all,
                  const QStringList &args, CliStreams io)
{
    // Bare arguments print the usage on stderr with exit code 2. --help or -h prints it on stdout
    // with exit code 0.
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        (args.isEmpty() ? io.err : io.out) << usage;
        return args.isEmpty() ? 2 : 0;
    }
    // The first subcommand with that exact name wins; names are compared case-sensitively.
    const auto found = std::find_if(all.cbegin(), all.cend(),
                                    [&](const Subcommand &sub) { return sub.name == args.first(); });
    if (found == all.cend()) {
        io.err << command << ": unknown subcommand \"" << args.first() << "\"\n" << usage;
        return 2;
    }
    const Subcommand &sub = *found;
    const QString label = command + u' ' + sub.name;

    CommandLine line(label, synopsis(label, sub), QStringLiteral("  ") + sub.description, io);
    for (const SubcommandOption &option : sub.options) {
        if (option.flag)
            line.addFlag(option.name, option.description);
        else
            line.addValueOption(option.name, option.description, option.valueName, option.what);
    }
    line.addDatabaseOption();
    if (!sub.positionalName.isEmpty())
        line.addPositional(sub.positionalName, sub.positionalDescription);
    const QStringList rest = args.mid(1);
    // Subcommands without a positional argument are parsed for options only.
    if (const auto stop = sub.positionalName.isEmpty() ? line.parseOptionsOnly(rest) : line.parse(rest))
        return *stop;
    // A named positional argument must be given exactly once.
    if (!sub.positionalName.isEmpty() && line.positional().size() != 1)
        return line.refuse(QStringLiteral("one %1 is required").arg(sub.positionalName));
    // CommandLine is told nothing about required options, so they are checked here, in table
    // order. The first missing one is refused.
    for (const SubcommandOption &option : sub.options) {
        if (option.required && !line.parsed().isSet(option.name))
            return line.refuse(QStringLiteral("--%1 is required").arg(option.name));
    }

    try {
        // The connection is opened only after every argument check, so refused arguments never
        // touch the database.
        AdoConnection connection(QStringLiteral("cli-") + command);
        connection.open(line.database());
        return sub.run(line.parsed(), connection, io, label);
    } catch (const SepranaError &e) {
        return line.fail(e.message());
    }
}
