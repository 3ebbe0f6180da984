#include "cli/cli_command.h"
#include "cli/command_line.h"

#include "common/seprana_error.h"
#include "data/ado_connection.h"
#include "documents/document_generator.h"
#include "documents/documents_folder.h"
#include "documents/word/my_word.h"
#include "documents/word/office_files.h"
#include "documents/word/office_process.h"
#include "documents/working_copy.h"
#include "spelling/tinword.h"

#include "common/program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char *const kSynopsis = "generate --contract ID --out FILE [--db PATH] [--print]";
const char *const kDescription =
    "  fills the contract's template and saves it to FILE (.pdf .odt .doc\n"
    "  .docx .txt); with --print it also goes to the default printer.\n"
    "  Without --db the database is found as the program finds it.\n";

} // namespace

int runGenerate(const QStringList &args, CliStreams io)
{
    CommandLine line("generate", kSynopsis, kDescription, io);
    line.addContractOption();
    const QCommandLineOption outOption =
        line.addValueOption(QStringLiteral("out"), QStringLiteral("The file to save the filled document to."),
                            QStringLiteral("FILE"), QStringLiteral("a file name"));
    line.addDatabaseOption();
    const QCommandLineOption printOption =
        line.addFlag(QStringLiteral("print"), QStringLiteral("Also print the document on the default printer."));
    if (const auto stop = line.parse(args))
        return *stop;
    if (!line.positional().isEmpty())
        return line.refuse(QStringLiteral("unexpected argument \"%1\"").arg(line.positional().first()));
    const Expected<int> contract = line.contractId();
    if (!contract)
        return line.refuse(contract.error());
    const int contractId = *contract;
    const QString outPath = line.value(outOption);
    const bool print = line.isSet(printOption);
    if (contractId == 0 || outPath.isEmpty())
        return line.refuse(QStringLiteral("--contract and --out are required"));
    const QFileInfo out(outPath);
    if (OfficeFiles::exportFilter(outPath).isEmpty()) {
        io.err << "generate: the file name must end in "
               << OfficeFiles::describeExportExtensions(QStringLiteral(" or ")) << ": " << outPath << '\n';
        return 2;
    }
    if (!out.absoluteDir().exists()) {
        io.err << "generate: the folder " << QDir::toNativeSeparators(out.absolutePath()) << " does not exist\n";
        return 1;
    }

    const QString programDir = ProgramFiles::folder(ProgramFiles::executableFolder());
    const QString dbPath = line.database();

    AdoConnection connection(QStringLiteral("cli-generate"));
    try {
        connection.open(dbPath);
    } catch (const SepranaError &e) {
        io.err << "generate: " << e.message() << '\n';
        return 1;
    }
    QString workingCopy;
    Outcome exported;
    {
        // The office is ended before the working copy is looked at.
        OfficeProcess office;
        MyWord word(office);
        TInWord speller;
        DocumentGenerator generator(connection, word, speller, DocumentsFolder::path(), programDir);
        exported = generator.ExportContract(contractId, out.absoluteFilePath(), print);
        workingCopy = generator.lastWorkingCopy();
    }
    if (!exported)
        io.err << "generate: " << exported.error() << '\n';
    // The program clears its documents folder when it closes; a one-off run
    // cleans up after itself.
    if (!workingCopy.isEmpty() && !WorkingCopy::isHeld(workingCopy))
        QFile::remove(workingCopy);
    if (!exported)
        return 1;
    io.out << (print ? "printed and saved " : "saved ") << QDir::toNativeSeparators(out.absoluteFilePath())
           << '\n';
    return 0;
}
