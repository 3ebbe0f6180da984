#include "cli/cli_command.h"
#include "cli/contract_options.h"

#include "data/ado_connection.h"
#include "documents/contract_loader.h"
#include "documents/generation_values.h"
#include "common/seprana_error.h"
#include "spelling/tinword.h"

#include <QCoreApplication>

namespace {

const char *const kUsage =
    "usage: seprana-cli placeholders --contract ID [--db PATH]\n"
    "  prints every text one generation of the contract searches, in order,\n"
    "  with its value: TEXT<TAB>VALUE, one per line; line breaks inside a\n"
    "  value are written as \\r and \\n. Without --db the database is found\n"
    "  as the program finds it.\n";

// Line breaks written out so one replacement stays on one line.
QString escaped(QString text)
{
    text.replace(u'\r', QStringLiteral("\\r"));
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}

} // namespace

int runPlaceholders(const QStringList &args, CliStreams io)
{
    ContractOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const ContractOptions::Take shared = options.take(args, i, "placeholders", io.err);
        if (shared == ContractOptions::Take::Invalid)
            return 2;
        if (shared == ContractOptions::Take::NotOurs) {
            io.err << "placeholders: unexpected argument \"" << args.at(i) << "\"\n" << kUsage;
            return 2;
        }
    }
    const int contractId = options.contractId;
    if (contractId == 0) {
        io.err << "placeholders: --contract is required\n" << kUsage;
        return 2;
    }

    const QString programDir = QCoreApplication::applicationDirPath();
    const QString dbPath = options.database(programDir);
    try {
        AdoConnection connection(QStringLiteral("cli-placeholders"));
        connection.open(dbPath);
        const std::optional<ContractData> data = ContractLoader(connection).load(contractId);
        if (!data) {
            io.err << "placeholders: there is no contract " << contractId << " in " << dbPath << '\n';
            return 1;
        }
        TInWord speller;
        const QVector<Replacement> plan = GenerationValues::plan(
            *data, speller, programDir, GenerationValues::userDecimalSeparator());
        // Worked out in full before anything is printed, so a failure never
        // leaves half a list behind.
        QStringList lines;
        for (const Replacement &replacement : plan)
            lines.append(escaped(replacement.search) + u'\t' + escaped(replacement.value()));
        for (const QString &line : lines)
            io.out << line << '\n';
    } catch (const SepranaError &e) {
        io.err << "placeholders: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
