/*
 * Runs seprana-cli check: opens the database named by --db, or by a server URL given as the
 * argument, and tests it in a fixed order. For a server, DateValue() and the jettext collation are
 * tried on two samples; for a file, SQLite's integrity check is run. Template variables with
 * broken codes are listed last. Any of these problems goes to stderr with exit code 1, and only
 * when all pass is "ok" printed with 0.
 */
#include "cli/cli_command.h"
#include "cli/command_line.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_error.h"
#include "data/database_url.h"
#include "templates/variable_code.h"


namespace {

const char *const kSynopsis = "check [--db PATH|URL] [URL]";
const char *const kDescription =
    "  checks a database file: that it is a database of this program (an\n"
    "  SQLite file with its tables, written by this version or an older one)\n"
    "  and that the engine finds it whole (PRAGMA integrity_check). Prints\n"
    "  \"ok\" or says what is wrong on stderr. It also lists the template\n"
    "  variables whose code is not a dollar sign, a name and a dollar sign, or\n"
    "  is a fixed placeholder: documents made from those templates come out\n"
    "  wrong. Without --db the database is found as the program finds it. The\n"
    "  file is only read. On a PostgreSQL server (--db or the argument\n"
    "  postgresql://user@host:port/db) it checks the connection, the tables\n"
    "  and their version, and the server's DateValue() and case-blind text.\n";

// What the server's side of the text rules does, checked on two samples.
QStringList serverRulesReport(AdoConnection &connection)
{
    AdoQuery query(connection);
    // One query tests both rules: the date string must come back in ISO form, and a capitalised
    // word must equal its lower-case form under jettext.
    query.setText(QStringLiteral("SELECT DateValue('14.12.2026') AS d, "
                                 "CASE WHEN 'ПРИМЕР' = ('пример' COLLATE jettext) THEN 1 ELSE 0 END AS same"));
    query.open();
    QStringList problems;
    if (query.fieldByName(QStringLiteral("d")).asString() != QLatin1String("2026-12-14"))
        problems.append(QStringLiteral("функция DateValue() на сервере читает даты неверно"));
    // A problem sentence is added for each rule that fails, so both can be reported at once.
    if (query.fieldByName(QStringLiteral("same")).asInteger() != 1)
        problems.append(QStringLiteral("сравнение текста без учёта регистра (collation jettext) не работает"));
    return problems;
}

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

} // namespace

int runCheck(const QStringList &args, CliStreams io)
{
    CommandLine line("check", kSynopsis, kDescription, io);
    line.addDatabaseOption();
    line.addPositional(QStringLiteral("URL"), QStringLiteral("A server database, instead of --db."));
    if (const auto stop = line.parse(args))
        return *stop;
    const QStringList positional = line.positional();
    // A file is given with --db; the argument is a server's URL only.
    for (const QString &argument : positional) {
        if (!DatabaseUrl::isServer(argument))
            return line.refuse(QStringLiteral("unexpected argument \"%1\"").arg(argument));
    }
    if (positional.size() > 1)
        return line.refuse(QStringLiteral("one database URL only, not %1").arg(positional.size()));

    // A URL argument takes the place of --db.
    const QString path = positional.isEmpty() ? line.database() : positional.first();
    try {
        AdoConnection connection(QStringLiteral("cli-check"));
        connection.open(path);
        const QStringList report =
            connection.isServer() ? QStringList{QStringLiteral("ok")} : integrityReport(connection);
        if (connection.isServer()) {
            const QStringList problems = serverRulesReport(connection);
            if (!problems.isEmpty()) {
                io.err << "check: " << QStringLiteral("База данных %1 подготовлена неправильно:").arg(path) << '\n';
                for (const QString &problem : problems)
                    io.err << "  " << problem << '\n';
                return 1;
            }
        }
        // Anything other than the single "ok" line means damage, and every line the engine gave is
        // listed.
        if (report != QStringList{QStringLiteral("ok")}) {
            io.err << "check: "
                   << QStringLiteral("Файл базы данных \"%1\" повреждён:").arg(path) << '\n';
            for (const QString &line : report)
                io.err << "  " << line << '\n';
            return 1;
        }
        // Runs only after the structural checks pass; any broken variable makes the check fail
        // even on an intact database.
        const QList<VariableCode::Broken> broken = VariableCode::findBroken(connection);
        if (!broken.isEmpty()) {
            io.err << "check: " << VariableCode::openingWarning(broken) << '\n';
            for (const VariableCode::Broken &each : broken)
                io.err << "  " << VariableCode::describe(each) << '\n';
            return 1;
        }
    } catch (const SepranaError &e) {
        // Opening or querying errors become line.fail's report; "ok" is printed only when no
        // branch returned early.
        return line.fail(e.message());
    }
    io.out << "ok\n";
    return 0;
}
