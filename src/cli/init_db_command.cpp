#include "cli/cli_command.h"
#include "cli/command_line.h"

#include "common/app_settings.h"
#include "data/database_builder.h"
#include "data/database_error.h"

#include <QFileInfo>

namespace {

const char *const kSynopsis = "init-db PATH";
const char *const kDescription =
    "  creates the supplied database at PATH (or --db PATH): the tables, the\n"
    "  statuses, the first administrator and the sample template. An existing\n"
    "  file is never overwritten.\n";

} // namespace

int runInitDb(const QStringList &args, CliStreams io)
{
    CommandLine line("init-db", kSynopsis, kDescription, io);
    const QCommandLineOption db = line.addValueOption(
        QStringLiteral("db"), QStringLiteral("The database file to create, as PATH."), QStringLiteral("PATH"),
        QStringLiteral("a database file"));
    if (const auto stop = line.parse(args))
        return *stop;
    QStringList paths = line.positional();
    if (line.isSet(db))
        paths.prepend(line.value(db));
    if (paths.isEmpty())
        return line.refuse(QStringLiteral("the database file to create is needed"));
    if (paths.size() > 1)
        return line.refuse(QStringLiteral("one database file only, not %1").arg(paths.size()));
    const QString path = paths.first();
    if (path.isEmpty())
        return line.refuse(QStringLiteral("the database file name is empty"));
    if (QFileInfo::exists(path))
        return line.fail(path + QStringLiteral(" already exists; it is left untouched."));
    try {
        DatabaseBuilder::createSupplied(path, AppSettings::builtInDefaultPassword());
    } catch (const SepranaError &e) {
        return line.fail(e.message());
    }
    io.out << "created " << path << '\n';
    return 0;
}
