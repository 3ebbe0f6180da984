#include "cli/cli_command.h"
#include "cli/contract_options.h"

#include "common/seprana_error.h"
#include "data/ado_connection.h"
#include "documents/document_generator.h"
#include "documents/word/my_word.h"
#include "documents/word/office_files.h"
#include "documents/word/office_process.h"
#include "documents/working_copy.h"
#include "spelling/tinword.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char *const kUsage =
    "usage: seprana-cli generate --contract ID --out FILE [--db PATH] [--print]\n"
    "  fills the contract's template and saves it to FILE (.pdf .odt .doc\n"
    "  .docx .txt); with --print it also goes to the default printer.\n"
    "  Without --db the database is found as the program finds it.\n";

} // namespace

int runGenerate(const QStringList &args, CliStreams io)
{
    ContractOptions options;
    QString outPath;
    bool print = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const ContractOptions::Take shared = options.take(args, i, "generate", io.err);
        if (shared == ContractOptions::Take::Invalid)
            return 2;
        if (shared == ContractOptions::Take::Taken)
            continue;
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--out") && hasValue) {
            outPath = args.at(++i);
        } else if (arg == QLatin1String("--print")) {
            print = true;
        } else {
            io.err << "generate: unexpected argument \"" << arg << "\"\n" << kUsage;
            return 2;
        }
    }
    const int contractId = options.contractId;
    if (contractId == 0 || outPath.isEmpty()) {
        io.err << "generate: --contract and --out are required\n" << kUsage;
        return 2;
    }
    const QFileInfo out(outPath);
    if (OfficeFiles::exportFilter(outPath).isEmpty()) {
        io.err << "generate: the file name must end in ." << OfficeFiles::exportExtensions().join(QStringLiteral(", ."))
               << ": " << outPath << '\n';
        return 2;
    }
    if (!out.absoluteDir().exists()) {
        io.err << "generate: the folder " << QDir::toNativeSeparators(out.absolutePath()) << " does not exist\n";
        return 1;
    }

    const QString programDir = QCoreApplication::applicationDirPath();
    const QString dbPath = options.database(programDir);

    QString workingCopy;
    bool done = false;
    try {
        AdoConnection connection(QStringLiteral("cli-generate"));
        connection.open(dbPath);
        OfficeProcess office;
        MyWord word(office);
        TInWord speller;
        DocumentGenerator generator(connection, word, speller, QDir::tempPath() + QStringLiteral("/QV/"),
                                    programDir);
        // Kept even when generation throws, so the copy can be removed.
        struct Remember
        {
            const DocumentGenerator &generator;
            QString &path;
            ~Remember() { path = generator.lastWorkingCopy(); }
        } remember{generator, workingCopy};
        const Outcome exported = generator.ExportContract(contractId, out.absoluteFilePath(), print);
        if (!exported)
            io.err << "generate: " << exported.error() << '\n';
        done = bool(exported);
    } catch (const SepranaError &e) {
        io.err << "generate: " << e.message() << '\n';
    }
    // The program clears its documents folder when it closes; a one-off run
    // cleans up after itself.
    if (!workingCopy.isEmpty() && !WorkingCopy::isHeld(workingCopy))
        QFile::remove(workingCopy);
    if (!done)
        return 1;
    io.out << (print ? "printed and saved " : "saved ") << QDir::toNativeSeparators(out.absoluteFilePath())
           << '\n';
    return 0;
}
