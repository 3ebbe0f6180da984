// seprana-cli migrate: moves a database file onto a PostgreSQL server.
#include "cli/cli_command.h"
#include "cli/command_line.h"

#include "data/database_error.h"
#include "data/database_migration.h"
#include "data/database_url.h"

namespace {

const char *const kSynopsis = "migrate --from FILE --to URL";
const char *const kDescription =
    "  copies the whole database FILE into the empty database URL\n"
    "  (postgresql://user@host:port/db, the password from PGPASSWORD or\n"
    "  ~/.pgpass): the tables made from the program's schema, every row with\n"
    "  its ID, the stored templates byte for byte, the counters set past the\n"
    "  copied IDs. All in one transaction: on any failure the server database\n"
    "  stays empty. Prints the rows copied per table. The file is only read.\n";

} // namespace

int runMigrate(const QStringList &args, CliStreams io)
{
    CommandLine line("migrate", kSynopsis, kDescription, io);
    const QCommandLineOption from = line.addValueOption(
        QStringLiteral("from"), QStringLiteral("The database file to copy."), QStringLiteral("FILE"),
        QStringLiteral("a database file"));
    const QCommandLineOption to = line.addValueOption(
        QStringLiteral("to"), QStringLiteral("The empty server database, as postgresql://user@host:port/db."),
        QStringLiteral("URL"), QStringLiteral("a postgresql:// URL"));
    // A value here is the exit code to stop with, as after --help or a parse error.
    if (const auto stop = line.parseOptionsOnly(args))
        return *stop;
    // An empty value counts as a missing one, for both options.
    if (!line.isSet(from) || line.value(from).isEmpty())
        return line.refuse(QStringLiteral("--from FILE is needed"));
    if (!line.isSet(to) || line.value(to).isEmpty())
        return line.refuse(QStringLiteral("--to URL is needed"));
    // The direction is checked before anything opens: --from must not be a server URL, and --to
    // must be one.
    if (DatabaseUrl::isServer(line.value(from)))
        return line.refuse(QStringLiteral("--from takes a database file"));
    if (!DatabaseUrl::isServer(line.value(to)))
        return line.refuse(QStringLiteral("--to takes a postgresql:// URL"));

    QList<DatabaseMigration::TableCount> counts;
    try {
        // The migration returns one count per table copied. Any SepranaError is reported through
        // fail, and nothing is printed to stdout.
        counts = DatabaseMigration::toServer(line.value(from), line.value(to));
    } catch (const SepranaError &e) {
        return line.fail(e.message());
    }
    // The total is summed as qint64 across every table's row count.
    qint64 total = 0;
    for (const DatabaseMigration::TableCount &count : std::as_const(counts)) {
        io.out << count.table << ": " << count.rows << '\n';
        total += count.rows;
    }
    // The closing line names the target URL exactly as it was given.
    io.out << "copied " << total << " rows into " << line.value(to) << '\n';
    return 0;
}
