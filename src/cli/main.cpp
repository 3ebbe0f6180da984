// seprana-cli: the program's logic without windows, for set-up and scripts.
#include "cli/cli_command.h"

#include <QCoreApplication>
#include <QStringConverter>

#include <cstdio>
#include <functional>
#include <map>

namespace {

using Command = std::function<int(const QStringList &, CliStreams)>;

const std::map<QString, Command> &commands()
{
    static const std::map<QString, Command> table = {
        {QStringLiteral("init-db"), &runInitDb},
        {QStringLiteral("spell"), &runSpell},
        {QStringLiteral("date-words"), &runDateWords},
        {QStringLiteral("placeholders"), &runPlaceholders},
        {QStringLiteral("generate"), &runGenerate},
        {QStringLiteral("template"), &runTemplate},
        {QStringLiteral("extract"), &runExtract},
        {QStringLiteral("user"), &runUser},
        {QStringLiteral("compact"), &runCompact},
        {QStringLiteral("check"), &runCheck},
        {QStringLiteral("contract"), &runContract},
    };
    return table;
}

// One line each for the listing; a command without one is listed by name.
QString summary(const QString &command)
{
    static const std::map<QString, const char *> summaries = {
        {QStringLiteral("init-db"), "create the supplied database in a new file"},
        {QStringLiteral("spell"), "amounts in words"},
        {QStringLiteral("date-words"), "a date in words"},
        {QStringLiteral("placeholders"), "the texts one contract's document is filled with"},
        {QStringLiteral("generate"), "fill one contract's template and save it to a file"},
        {QStringLiteral("check"), "check a database file"},
        {QStringLiteral("extract"), "client requisites from a text, as the client card fills them"},
        {QStringLiteral("user"), "list, add and remove users, set a password"},
        {QStringLiteral("compact"), "compact the database file in place"},
        {QStringLiteral("contract"), "save a new contract to the journal, as the wizard does"},
    };
    const auto found = summaries.find(command);
    return found == summaries.end() ? QString() : QString::fromUtf8(found->second);
}

void usage(QTextStream &stream)
{
    stream << "usage: seprana-cli COMMAND [ARGS]\n"
              "  seprana-cli COMMAND --help tells what a command takes.\n"
              "commands:\n";
    for (const auto &entry : commands()) {
        const QString line = summary(entry.first);
        stream << "  " << (line.isEmpty() ? entry.first : entry.first.leftJustified(14) + line) << '\n';
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("seprana-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        usage(err);
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        usage(out);
        return 0;
    }
    const auto found = commands().find(name);
    if (found == commands().end()) {
        err << "unknown command: " << name << '\n';
        usage(err);
        return 2;
    }
    const int code = found->second(args, CliStreams{out, err});
    out.flush();
    err.flush();
    return code;
}
