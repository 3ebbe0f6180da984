#include "cli/command_line.h"

#include "common/database_locator.h"
#include "common/program_files.h"

#include <QCoreApplication>
#include <QRegularExpression>

CommandLine::CommandLine(const char *command, const char *synopsis, const char *description, CliStreams io)
    : CommandLine(QString::fromLatin1(command), QString::fromUtf8(synopsis), QString::fromUtf8(description), io)
{
}

CommandLine::CommandLine(const QString &command, const QString &synopsis, const QString &description,
                         CliStreams io)
    : m_command(command)
    , m_synopsis(synopsis)
    , m_description(description)
    , m_io(io)
    , m_help(m_parser.addHelpOption())
{
    // Nothing after the command's own arguments is Qt's business.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
}

QCommandLineOption CommandLine::addValueOption(const QString &name, const QString &description,
                                               const QString &valueName, const QString &what)
{
    QCommandLineOption option(name, description, valueName);
    m_parser.addOption(option);
    m_valueNames.insert(name, what);
    return option;
}

QCommandLineOption CommandLine::addFlag(const QString &name, const QString &description)
{
    QCommandLineOption option(name, description);
    m_parser.addOption(option);
    return option;
}

void CommandLine::addDatabaseOption()
{
    m_database = addValueOption(QStringLiteral("db"),
                                QStringLiteral("The database file, or a PostgreSQL server's database as "
                                               "postgresql://user@host:port/db (the password from PGPASSWORD "
                                               "or ~/.pgpass); without it the database is found as the "
                                               "program finds it."),
                                QStringLiteral("PATH"), QStringLiteral("a database file or URL"));
}

void CommandLine::addContractOption()
{
    m_contract = addValueOption(QStringLiteral("contract"), QStringLiteral("The contract's ID in the journal."),
                                QStringLiteral("ID"), QStringLiteral("a contract ID"));
}

void CommandLine::addPositional(const QString &name, const QString &description)
{
    m_parser.addPositionalArgument(name, description);
}

std::optional<int> CommandLine::parse(const QStringList &args)
{
    // The parser skips the first entry as the program's name.
    if (!m_parser.parse(QStringList{QStringLiteral("seprana-cli")} + args))
        return refuse(problemOfFailedParse());
    if (m_parser.isSet(m_help) || m_parser.optionNames().contains(QStringLiteral("help-all"))) {
        m_io.out << help();
        return 0;
    }
    return std::nullopt;
}

std::optional<int> CommandLine::parseOptionsOnly(const QStringList &args)
{
    if (const auto stop = parse(args))
        return stop;
    if (!positional().isEmpty())
        return refuse(QStringLiteral("unexpected argument \"%1\"").arg(positional().first()));
    return std::nullopt;
}

QString CommandLine::problemOfFailedParse() const
{
    const QStringList unknown = m_parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString &name = unknown.first();
        const QString dashes = name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        return QStringLiteral("unknown option ") + dashes + name;
    }
    // Qt's own text says which option lacks its value; we say what it needs.
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(-{1,2})([^']+)'"));
    const QRegularExpressionMatch match = missing.match(m_parser.errorText());
    if (match.hasMatch()) {
        const QString name = match.captured(2);
        const QString what = m_valueNames.value(name, QStringLiteral("a value"));
        return match.captured(1) + name + QStringLiteral(" needs ") + what;
    }
    return m_parser.errorText();
}

QString CommandLine::database() const
{
    if (m_database && m_parser.isSet(*m_database))
        return m_parser.value(*m_database);
    return DatabaseLocator::resolveForProgram(ProgramFiles::executableFolder());
}

Expected<int> CommandLine::contractId() const
{
    if (!m_contract || !m_parser.isSet(*m_contract))
        return 0;
    const QString text = m_parser.value(*m_contract);
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok || id <= 0)
        return Failure{QStringLiteral("the contract ID must be a positive whole number, not \"%1\"").arg(text)};
    return id;
}

int CommandLine::refuse(const QString &problem) const
{
    m_io.err << m_command << ": " << problem << '\n' << help();
    return 2;
}

int CommandLine::fail(const QString &problem) const
{
    m_io.err << m_command << ": " << problem << '\n';
    return 1;
}

QString CommandLine::help() const
{
    // Qt's text starts with a usage line naming the whole program; ours
    // names the command and keeps the documented wording.
    const QString qtHelp = m_parser.helpText();
    const qsizetype options = qtHelp.indexOf(QLatin1String("Options:"));
    QString text = QStringLiteral("usage: seprana-cli ") + m_synopsis + u'\n' + m_description;
    if (!text.endsWith(u'\n'))
        text += u'\n';
    if (options >= 0)
        text += qtHelp.mid(options);
    if (!text.endsWith(u'\n'))
        text += u'\n';
    return text;
}
