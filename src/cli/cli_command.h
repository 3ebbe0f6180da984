#pragma once

#include <QStringList>
#include <QTextStream>

// Each command of seprana-cli: takes its own arguments (without the command
// name), writes its result to out and problems to err, returns the exit code.
struct CliStreams
{
    QTextStream &out;
    QTextStream &err;
};

int runInitDb(const QStringList &args, CliStreams io);
int runSpell(const QStringList &args, CliStreams io);
int runDateWords(const QStringList &args, CliStreams io);
int runPlaceholders(const QStringList &args, CliStreams io);
int runGenerate(const QStringList &args, CliStreams io);
int runTemplate(const QStringList &args, CliStreams io);
int runExtract(const QStringList &args, CliStreams io);
int runUser(const QStringList &args, CliStreams io);
int runCompact(const QStringList &args, CliStreams io);
int runCheck(const QStringList &args, CliStreams io);
int runContract(const QStringList &args, CliStreams io);
int runDocuments(const QStringList &args, CliStreams io);
int runBanks(const QStringList &args, CliStreams io);
int runMigrate(const QStringList &args, CliStreams io);
int runClient(const QStringList &args, CliStreams io);
int runFirm(const QStringList &args, CliStreams io);
