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
    };
    return table;
}

void usage(QTextStream &err)
{
    err << "usage: seprana-cli COMMAND [ARGS]\ncommands:";
    for (const auto &entry : commands())
        err << ' ' << entry.first;
    err << '\n';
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
