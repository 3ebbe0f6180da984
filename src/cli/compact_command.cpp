// seprana-cli compact: compacts and repairs the database file in place, as
// the journal window's "Сжать и восстановить базу данных..." does.
#include "cli/cli_command.h"

#include "common/database_locator.h"
#include "data/database_compactor.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

int runCompact(const QStringList &args, CliStreams io)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Compacts the database file and prints its size in bytes before and after, and how much smaller it "
        "became. The file must not be open in the program or elsewhere; on any failure it is left as it was."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("The database file."), QStringLiteral("PATH"));
    parser.addOption(db);
    if (!parser.parse(QStringList{QStringLiteral("seprana-cli compact")} + args)) {
        io.err << "compact: " << parser.errorText() << '\n';
        return 2;
    }
    if (parser.isSet(help)) {
        io.out << parser.helpText();
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        io.err << "compact: unexpected argument \"" << parser.positionalArguments().first() << "\"\n";
        return 2;
    }
    const QString path = parser.isSet(db) ? parser.value(db)
                                          : DatabaseLocator::resolveForProgram(QCoreApplication::applicationDirPath());
    const Expected<DatabaseCompactor::Sizes> sizes = DatabaseCompactor::compact(path);
    if (!sizes) {
        io.err << "compact: " << sizes.error() << '\n';
        return 1;
    }
    const qint64 saved = sizes->before - sizes->after;
    io.out << QDir::toNativeSeparators(path) << '\n'
           << "size before: " << sizes->before << '\n'
           << "size after: " << sizes->after << '\n'
           << "smaller by: " << saved << " bytes ("
           << QString::number(sizes->before > 0 ? 100.0 * double(saved) / double(sizes->before) : 0.0, 'f', 1)
           << "%)\n";
    return 0;
}
