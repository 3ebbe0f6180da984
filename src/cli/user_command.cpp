// seprana-cli user: the user register without the windows, for an
// administrator setting up accounts or locked out of the program. Passwords
// come from the first line of standard input, never from the arguments
// (which any user of the machine can read in the process list).
#include "cli/cli_command.h"

#include "common/database_locator.h"
#include "common/seprana_error.h"
#include "data/ado_connection.h"
#include "users/user_store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <functional>

namespace {

const char *const kUsage =
    "usage: seprana-cli user SUBCOMMAND [OPTIONS] [--db PATH]\n"
    "  list                                       login<TAB>full name<TAB>status name, a line each\n"
    "  add --login LOGIN --name NAME --status STATUS\n"
    "                                             a new user; the password is the first line of stdin\n"
    "  passwd LOGIN                               a new password from the first line of stdin\n"
    "  delete LOGIN                               removes the user\n"
    "Without --db the database is found as the program finds it.\n"
    "Each subcommand takes --help.\n";

struct Subcommand
{
    QString name;
    QString description;
    QList<QCommandLineOption> options;
    QStringList required;
    int positional = 0; // how many arguments after the options
    std::function<int(const QCommandLineParser &, AdoConnection &, CliStreams, const QString &label)> run;
};

// The first line of standard input, without its line end; empty when
// there is none.
QString readPassword()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    QByteArray line = in.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

int listUsers(const QCommandLineParser &, AdoConnection &connection, CliStreams io, const QString &)
{
    for (const UserRecord &user : UserStore(connection).all())
        io.out << user.login << '\t' << user.fullName << '\t' << user.statusName << '\n';
    return 0;
}

int addUser(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    UserDraft draft;
    draft.login = parser.value(QStringLiteral("login"));
    draft.fullName = parser.value(QStringLiteral("name"));
    draft.statusName = parser.value(QStringLiteral("status"));
    draft.password = readPassword();
    if (draft.password.isEmpty()) {
        io.err << label << ": " << QStringLiteral("Пароль не задан: первая строка стандартного ввода пуста.") << '\n';
        return 1;
    }
    const Expected<int> id = UserStore(connection).create(draft);
    if (!id) {
        io.err << label << ": " << id.error() << '\n';
        return 1;
    }
    io.out << "user ID=" << *id << '\n';
    return 0;
}

int changePassword(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io,
                   const QString &label)
{
    const QString login = parser.positionalArguments().first();
    UserStore store(connection);
    if (!store.byLogin(login)) {
        io.err << label << ": " << QStringLiteral("Пользователь с логином «%1» не найден.").arg(login) << '\n';
        return 1;
    }
    const QString password = readPassword();
    if (password.isEmpty()) {
        io.err << label << ": " << QStringLiteral("Пароль не задан: первая строка стандартного ввода пуста.") << '\n';
        return 1;
    }
    if (const Outcome done = store.setPassword(login, password); !done) {
        io.err << label << ": " << done.error() << '\n';
        return 1;
    }
    return 0;
}

int deleteUser(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    // Nobody is logged in here: only the last-administrator rule applies.
    if (const Outcome done = UserStore(connection).removeByLogin(parser.positionalArguments().first(), 0); !done) {
        io.err << label << ": " << done.error() << '\n';
        return 1;
    }
    return 0;
}

QList<Subcommand> subcommands()
{
    return {
        {QStringLiteral("list"), QStringLiteral("Prints login<TAB>full name<TAB>status name a line, in login order."),
         {}, {}, 0, &listUsers},
        {QStringLiteral("add"),
         QStringLiteral("Adds a user; prints user ID=N. The login and the full name must be new; the password "
                        "is the first line of standard input."),
         {QCommandLineOption(QStringLiteral("login"), QStringLiteral("The login."), QStringLiteral("LOGIN")),
          QCommandLineOption(QStringLiteral("name"), QStringLiteral("The full name."), QStringLiteral("NAME")),
          QCommandLineOption(QStringLiteral("status"), QStringLiteral("The status name, as in Статусы."),
                             QStringLiteral("STATUS"))},
         {QStringLiteral("login"), QStringLiteral("name"), QStringLiteral("status")}, 0, &addUser},
        {QStringLiteral("passwd"),
         QStringLiteral("Sets the password of LOGIN to the first line of standard input."), {}, {}, 1,
         &changePassword},
        {QStringLiteral("delete"),
         QStringLiteral("Removes the user LOGIN; the last user with full rights stays."), {}, {}, 1, &deleteUser},
    };
}

} // namespace

int runUser(const QStringList &args, CliStreams io)
{
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        (args.isEmpty() ? io.err : io.out) << kUsage;
        return args.isEmpty() ? 2 : 0;
    }
    const QList<Subcommand> all = subcommands();
    const auto found = std::find_if(all.cbegin(), all.cend(),
                                    [&](const Subcommand &sub) { return sub.name == args.first(); });
    if (found == all.cend()) {
        io.err << "user: unknown subcommand \"" << args.first() << "\"\n" << kUsage;
        return 2;
    }
    const Subcommand &sub = *found;
    const QString label = QStringLiteral("user ") + sub.name;

    QCommandLineParser parser;
    parser.setApplicationDescription(sub.description);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOptions(sub.options);
    parser.addOption(QCommandLineOption(QStringLiteral("db"), QStringLiteral("The database file."),
                                        QStringLiteral("PATH")));
    if (sub.positional > 0)
        parser.addPositionalArgument(QStringLiteral("LOGIN"), QStringLiteral("The user's login."));
    if (!parser.parse(QStringList{QStringLiteral("seprana-cli user ") + sub.name} + args.mid(1))) {
        io.err << label << ": " << parser.errorText() << '\n';
        return 2;
    }
    QString helpText = parser.helpText();
    helpText.replace(0, helpText.indexOf(u'\n'), QStringLiteral("Usage: seprana-cli ") + label + QStringLiteral(" [options]"));
    if (parser.isSet(help)) {
        io.out << helpText;
        return 0;
    }
    if (parser.positionalArguments().size() != sub.positional) {
        io.err << label << ": " << (sub.positional == 0 ? "unexpected argument" : "one LOGIN is required")
               << '\n' << helpText;
        return 2;
    }
    for (const QString &name : sub.required) {
        if (!parser.isSet(name)) {
            io.err << label << ": --" << name << " is required\n" << helpText;
            return 2;
        }
    }

    const QString dbPath = parser.isSet(QStringLiteral("db"))
                               ? parser.value(QStringLiteral("db"))
                               : DatabaseLocator::resolveForProgram(QCoreApplication::applicationDirPath());
    try {
        AdoConnection connection(QStringLiteral("cli-user"));
        connection.open(dbPath);
        return sub.run(parser, connection, io, label);
    } catch (const SepranaError &e) {
        io.err << label << ": " << e.message() << '\n';
        return 1;
    }
}
