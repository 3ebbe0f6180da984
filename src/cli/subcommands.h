#pragma once

#include "cli/cli_command.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>

#include <functional>

class AdoConnection;

// A command made of subcommands ("template add", "user passwd"): each with
// its own options and --help, all with --db PATH, each run on an open
// connection to the database.
struct Subcommand
{
    QString name;
    QString description;
    QList<QCommandLineOption> options;
    QStringList required;          // options that must be given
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
