// seprana-cli compact: compacts and repairs the database file in place, as
// the journal window's "Сжать и восстановить базу данных..." does.
#include "cli/cli_command.h"
#include "cli/command_line.h"

#include "data/ado_connection.h"
#include "data/database_compactor.h"
#include "data/database_url.h"

#include <QSqlError>
#include <QSqlQuery>

#include <QDir>

namespace {

const char *const kSynopsis = "compact [--db PATH|URL]";
const char *const kDescription =
    "  compacts the database file and prints its size in bytes before and\n"
    "  after, and how much smaller it became. The file must not be open in the\n"
    "  program or elsewhere; on any failure it is left as it was. Without --db\n"
    "  the database is found as the program finds it. A PostgreSQL server\n"
    "  maintains its databases itself: there it runs VACUUM ANALYZE and says so.\n";

} // namespace

int runCompact(const QStringList &args, CliStreams io)
{
    CommandLine line("compact", kSynopsis, kDescription, io);
    line.addDatabaseOption();
    if (const auto stop = line.parseOptionsOnly(args))
        return *stop;
    const QString path = line.database();
    if (DatabaseUrl::isServer(path)) {
        try {
            AdoConnection connection(QStringLiteral("cli-compact"));
            connection.open(path);
            QSqlQuery vacuum(connection.database());
            if (!vacuum.exec(QStringLiteral("VACUUM ANALYZE")))
                throw connection.failure(vacuum.lastError());
        } catch (const SepranaError &e) {
            return line.fail(e.message());
        }
        io.out << path << '\n'
               << "the PostgreSQL server maintains its databases itself (autovacuum); "
                  "VACUUM ANALYZE done\n";
        return 0;
    }
    const Expected<DatabaseCompactor::Sizes> sizes = DatabaseCompactor::compact(path);
    if (!sizes)
        return line.fail(sizes.error());
    const qint64 saved = sizes->before - sizes->after;
    io.out << QDir::toNativeSeparators(path) << '\n'
           << "size before: " << sizes->before << '\n'
           << "size after: " << sizes->after << '\n'
           << "smaller by: " << saved << " bytes ("
           << QString::number(sizes->before > 0 ? 100.0 * double(saved) / double(sizes->before) : 0.0, 'f', 1)
           << "%)\n";
    return 0;
}
