#pragma once

#include <QStringList>
#include <QTextStream>

// What the commands about one contract (placeholders, generate) share:
// --contract ID and --db PATH.
struct ContractOptions
{
    int contractId = 0;
    QString dbPath;

    enum class Take { Taken, NotOurs, Invalid };

    // Takes args[i] (and its value, advancing i) when it is one of the
    // shared options; Invalid after writing why to err.
    Take take(const QStringList &args, qsizetype &i, const char *command, QTextStream &err);

    // The given database, or the one the program itself would open.
    QString database(const QString &programDir) const;
};
