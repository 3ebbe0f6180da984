#include "cli/cli_command.h"

#include "common/database_locator.h"
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_error.h"
#include "templates/variable_code.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

const char *const kDescription =
    "Checks a database file: that it is a database of this program (an SQLite\n"
    "file with its tables, written by this version or an older one) and that\n"
    "the engine finds it whole (PRAGMA integrity_check). Prints \"ok\" or says\n"
    "what is wrong on stderr. It also lists the template variables whose code\n"
    "is not a dollar sign, a name and a dollar sign, or is a fixed\n"
    "placeholder: documents made from those templates come out wrong.\n"
    "Without --db the database is found as the program finds it. The file is\n"
    "only read.";

// What the engine's own check reports; "ok" alone when it finds nothing.
QStringList integrityReport(AdoConnection &connection)
{
    AdoQuery query(connection);
    query.setText(QStringLiteral("PRAGMA integrity_check"));
    query.open();
    QStringList lines;
    for (; !query.eof(); query.next())
        lines.append(query.fieldByName(QStringLiteral("integrity_check")).asString());
    return lines;
}

// Qt names the whole program in the usage line; this is one command of it.
QString helpOf(const QCommandLineParser &parser)
{
    const QString text = parser.helpText();
    return QStringLiteral("Usage: seprana-cli check [options]") + text.mid(text.indexOf(u'\n'));
}

} // namespace

int runCheck(const QStringList &args, CliStreams io)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("The database file to check."),
                                      QStringLiteral("PATH"));
    parser.addOption(dbOption);
    if (!parser.parse(QStringList{QStringLiteral("seprana-cli check")} + args)) {
        io.err << "check: " << parser.errorText() << '\n' << helpOf(parser);
        return 2;
    }
    if (parser.isSet(helpOption) || parser.optionNames().contains(QStringLiteral("help-all"))) {
        io.out << helpOf(parser);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        io.err << "check: unexpected argument \"" << parser.positionalArguments().first() << "\"\n"
               << helpOf(parser);
        return 2;
    }

    const QString path = parser.isSet(dbOption)
                             ? parser.value(dbOption)
                             : DatabaseLocator::resolveForProgram(QCoreApplication::applicationDirPath());
    try {
        AdoConnection connection(QStringLiteral("cli-check"));
        connection.open(path);
        const QStringList report = integrityReport(connection);
        if (report != QStringList{QStringLiteral("ok")}) {
            io.err << "check: "
                   << QStringLiteral("Файл базы данных \"%1\" повреждён:").arg(path) << '\n';
            for (const QString &line : report)
                io.err << "  " << line << '\n';
            return 1;
        }
        const QList<VariableCode::Broken> broken = VariableCode::findBroken(connection);
        if (!broken.isEmpty()) {
            io.err << "check: " << VariableCode::openingWarning(broken) << '\n';
            for (const VariableCode::Broken &each : broken)
                io.err << "  " << VariableCode::describe(each) << '\n';
            return 1;
        }
    } catch (const SepranaError &e) {
        io.err << "check: " << e.message() << '\n';
        return 1;
    }
    io.out << "ok\n";
    return 0;
}
