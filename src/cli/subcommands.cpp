#include "cli/subcommands.h"

#include "common/database_locator.h"
#include "common/seprana_error.h"
#include "data/ado_connection.h"

#include <QCoreApplication>

#include <algorithm>

int runSubcommand(const QString &command, const char *usage, const QList<Subcommand> &all,
                  const QStringList &args, CliStreams io)
{
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        (args.isEmpty() ? io.err : io.out) << usage;
        return args.isEmpty() ? 2 : 0;
    }
    const auto found = std::find_if(all.cbegin(), all.cend(),
                                    [&](const Subcommand &sub) { return sub.name == args.first(); });
    if (found == all.cend()) {
        io.err << command << ": unknown subcommand \"" << args.first() << "\"\n" << usage;
        return 2;
    }
    const Subcommand &sub = *found;
    const QString label = command + u' ' + sub.name;

    QCommandLineParser parser;
    parser.setApplicationDescription(sub.description);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOptions(sub.options);
    parser.addOption(QCommandLineOption(QStringLiteral("db"), QStringLiteral("The database file."),
                                        QStringLiteral("PATH")));
    if (!sub.positionalName.isEmpty())
        parser.addPositionalArgument(sub.positionalName, sub.positionalDescription);
    if (!parser.parse(QStringList{QStringLiteral("seprana-cli ") + label} + args.mid(1))) {
        io.err << label << ": " << parser.errorText() << '\n';
        return 2;
    }
    // The parser names the executable alone; the usage line names the
    // subcommand too.
    QString helpText = parser.helpText();
    helpText.replace(0, helpText.indexOf(u'\n'), QStringLiteral("Usage: seprana-cli ") + label + QStringLiteral(" [options]"));
    if (parser.isSet(help)) {
        io.out << helpText;
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (sub.positionalName.isEmpty() && !positional.isEmpty()) {
        io.err << label << ": unexpected argument \"" << positional.first() << "\"\n";
        return 2;
    }
    if (!sub.positionalName.isEmpty() && positional.size() != 1) {
        io.err << label << ": one " << sub.positionalName << " is required\n" << helpText;
        return 2;
    }
    for (const QString &name : sub.required) {
        if (!parser.isSet(name)) {
            io.err << label << ": --" << name << " is required\n" << helpText;
            return 2;
        }
    }

    const QString dbPath = parser.isSet(QStringLiteral("db"))
                               ? parser.value(QStringLiteral("db"))
                               : DatabaseLocator::resolveForProgram(QCoreApplication::applicationDirPath());
    try {
        AdoConnection connection(QStringLiteral("cli-") + command);
        connection.open(dbPath);
        return sub.run(parser, connection, io, label);
    } catch (const SepranaError &e) {
        io.err << label << ": " << e.message() << '\n';
        return 1;
    }
}
