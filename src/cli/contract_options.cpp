#include "cli/contract_options.h"

#include "common/database_locator.h"

ContractOptions::Take ContractOptions::take(const QStringList &args, qsizetype &i, const char *command,
                                            QTextStream &err)
{
    const QString &arg = args.at(i);
    const bool hasValue = i + 1 < args.size();
    if (arg == QLatin1String("--contract") && hasValue) {
        bool ok = false;
        contractId = args.at(++i).toInt(&ok);
        if (!ok || contractId <= 0) {
            err << command << ": the contract ID must be a positive whole number, not \"" << args.at(i) << "\"\n";
            return Take::Invalid;
        }
        return Take::Taken;
    }
    if (arg == QLatin1String("--db") && hasValue) {
        dbPath = args.at(++i);
        return Take::Taken;
    }
    return Take::NotOurs;
}

QString ContractOptions::database(const QString &programDir) const
{
    return dbPath.isEmpty() ? DatabaseLocator::resolveForProgram(programDir) : dbPath;
}
