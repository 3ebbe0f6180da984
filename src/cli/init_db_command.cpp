#include "cli/cli_command.h"

#include "common/app_settings.h"
#include "data/database_builder.h"
#include "data/database_error.h"

#include <QFileInfo>

int runInitDb(const QStringList &args, CliStreams io)
{
    if (args.size() != 1) {
        io.err << "usage: seprana-cli init-db PATH\n";
        return 2;
    }
    const QString path = args.first();
    if (QFileInfo::exists(path)) {
        io.err << "init-db: " << path << " already exists; it is left untouched.\n";
        return 1;
    }
    try {
        DatabaseBuilder::createSupplied(path, AppSettings::builtInDefaultPassword());
    } catch (const SepranaError &e) {
        io.err << "init-db: " << e.message() << '\n';
        return 1;
    }
    io.out << "created " << path << '\n';
    return 0;
}
