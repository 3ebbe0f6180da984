#include "cli/cli_command.h"
#include "cli/command_line.h"
#include "cli/demo_content.h"

#include "common/app_settings.h"
#include "data/ado_connection.h"
#include "data/database_builder.h"
#include "data/database_error.h"
#include "data/database_url.h"
#include "data/pg_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

const char *const kSynopsis = "init-db [--demo] PATH|URL";
const char *const kDescription =
    "  creates the supplied database at PATH (or --db PATH): the tables, the\n"
    "  statuses, the first administrator and the sample template. With --demo\n"
    "  it also holds a demonstration firm, a client category, three clients and\n"
    "  a few contracts of the sample template. An existing file is never\n"
    "  overwritten. A postgresql://user@host:port/db URL names an existing,\n"
    "  empty database on a PostgreSQL server, which is filled the same way in\n"
    "  one transaction; a database that holds any table is refused untouched.\n";

// The file and what the engine may leave beside it.
void removeDatabaseFile(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// The demonstration database is filled by the registers' stores, each
// with transactions of its own, so it is built under a name of its own in
// the same folder and takes its name only when complete: PATH never holds
// half of it, and a file that appears at PATH meanwhile is not replaced.
void createDemo(const QString &path)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw FileError(QStringLiteral("Папка \"%1\" не существует; файл \"%2\" не создан.")
                            .arg(QDir::toNativeSeparators(target.absolutePath()), QDir::toNativeSeparators(path)));
    const QString building = target.absoluteDir().filePath(
        QStringLiteral(".") + target.fileName() + QStringLiteral(".") +
        QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".part"));
    try {
        DatabaseBuilder::createSupplied(building, AppSettings::builtInDefaultPassword());
        {
            AdoConnection connection(QStringLiteral("init-db-demo"));
            connection.open(building);
            DemoContent::install(connection);
            connection.close();
        }
        // Unlike a plain rename, QFile::rename never replaces an existing file.
        if (!QFile::rename(building, path))
            throw FileError(QStringLiteral("Не удается создать файл \"%1\"; он не будет изменён.")
                                .arg(QDir::toNativeSeparators(path)));
    } catch (...) {
        removeDatabaseFile(building);
        throw;
    }
}

} // namespace

int runInitDb(const QStringList &args, CliStreams io)
{
    CommandLine line("init-db", kSynopsis, kDescription, io);
    const QCommandLineOption db = line.addValueOption(
        QStringLiteral("db"), QStringLiteral("The database file to create, as PATH, or an empty server database "
                                             "as postgresql://user@host:port/db."),
        QStringLiteral("PATH"), QStringLiteral("a database file or URL"));
    const QCommandLineOption demo = line.addFlag(
        QStringLiteral("demo"), QStringLiteral("Also fill the database with a demonstration firm, clients and contracts."));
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
    if (DatabaseUrl::isServer(path)) {
        try {
            DatabaseBuilder::createSuppliedOnServer(path, AppSettings::builtInDefaultPassword());
        } catch (const SepranaError &e) {
            return line.fail(e.message());
        }
        if (line.isSet(demo)) {
            // The demonstration is written by the registers' stores, each
            // in transactions of its own: a failure takes everything away
            // again, so the database is left as empty as it was found.
            AdoConnection connection(QStringLiteral("init-db-demo"));
            try {
                connection.open(path);
                DemoContent::install(connection);
            } catch (const SepranaError &e) {
                try {
                    if (connection.isConnected())
                        PgSchema::removeAll(connection);
                } catch (const SepranaError &) {
                    // The first failure is the one to tell.
                }
                return line.fail(e.message());
            }
        }
        io.out << "created " << path << '\n';
        return 0;
    }
    if (QFileInfo::exists(path))
        return line.fail(path + QStringLiteral(" already exists; it is left untouched."));
    try {
        if (line.isSet(demo))
            createDemo(path);
        else
            DatabaseBuilder::createSupplied(path, AppSettings::builtInDefaultPassword());
    } catch (const SepranaError &e) {
        return line.fail(e.message());
    }
    io.out << "created " << path << '\n';
    return 0;
}
