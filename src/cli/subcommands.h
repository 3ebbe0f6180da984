#pragma once

#include "cli/cli_command.h"

#include <QCommandLineParser>
#include <QList>
#include <QStringList>

#include <functional>

class AdoConnection;

// An option of a subcommand; each takes a value, unless it is a flag. what
// names the value in a refusal: "--title needs a title".
struct SubcommandOption
{
    QString name;
    QString description;
    QString valueName;
    QString what;
    bool required = false;
    bool flag = false;
};

// A command made of subcommands ("template add", "user passwd"): each read
// by a CommandLine of its own, so with its --help and --db PATH, and run on
// an open connection to the database.
struct Subcommand
{
    QString name;
    QString description;
    QList<SubcommandOption> options;
    QString positionalName;        // "LOGIN"; empty: no argument after the options
    QString positionalDescription;
    // label: "user passwd", for messages.
    std::function<int(const QCommandLineParser &, AdoConnection &, CliStreams, const QString &label)> run;
};

// Picks the subcommand named by args' first word and runs it. usage: the
// command's own usage text, printed for --help and for a wrong first word.
// Arguments refused: exit code 2; a database or file failure: 1, with the
// message on stderr.
int runSubcommand(const QString &command, const char *usage, const QList<Subcommand> &all,
                  const QStringList &args, CliStreams io);
