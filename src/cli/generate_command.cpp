/*
 * Runs the generate command, which takes one of two paths after the options are parsed. With
 * --out-dir it checks how the options combine, fills a GenerateSelection and
 * GenerateBatch::Settings from the options and config.ini, opens the database and hands the work
 * to GenerateBatch. Otherwise it produces one contract: it checks the file's extension, its folder
 * and any existing file, then runs a DocumentGenerator on its own office process. After that it
 * removes the working copy left behind and, when config.ini keeps documents, stores the file's
 * bytes through keepProduced.
 */
#include "cli/cli_command.h"
#include "cli/command_line.h"
#include "cli/generate_batch.h"

#include "common/app_settings.h"
#include "common/seprana_error.h"
#include "data/ado_connection.h"
#include "documents/document_generator.h"
#include "documents/documents_folder.h"
#include "documents/word/my_word.h"
#include "documents/word/office_files.h"
#include "documents/word/office_process.h"
#include "documents/working_copy.h"
#include "production/kept_documents.h"
#include "production/office_pool.h"
#include "spelling/tinword.h"

#include "common/program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

const char *const kSynopsis =
    "generate --contract ID --out FILE [--print] [--db PATH]\n"
    "       seprana-cli generate (--contract ID [--contract ID...] | --all [--firm NAME] [--template TITLE]\n"
    "                            [--client TEXT] [--from DATE --to DATE]) --out-dir DIR\n"
    "                            [--format pdf|odt|docx] [--offices N] [--db PATH]";
const char *const kDescription =
    "  With --out: fills the contract's template and saves it to FILE (.pdf .odt\n"
    "  .doc .docx .txt); with --print it also goes to the default printer.\n"
    "  With --out-dir: one file per contract in DIR, named from the template's\n"
    "  title, the number and the client (\"Договор № 17 Сидоров.pdf\"), never\n"
    "  over an existing file; the contracts named, or with --all every contract\n"
    "  of the journal that the selectors and the filter let through (dates as\n"
    "  26.11.2026 or 2026-11-26). Progress goes to stderr, the files saved and\n"
    "  a summary to stdout; the exit code is 1 when any contract failed.\n"
    "  Each document produced is kept in the database unless config.ini says\n"
    "  [Documents] Keep=0 (see seprana-cli documents).\n"
    "  Without --db the database is found as the program finds it.\n";

// The bytes of a produced file kept in the database; a warning when that
// fails (the file itself was made).
void keepProduced(AdoConnection &connection, int contractId, const QString &path, CliStreams io)
{
    // Failing to open or store the file is only a warning, because the document itself was already
    // saved, so the command still succeeds.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "generate: the document was not kept: " << file.errorString() << '\n';
        return;
    }
    // The whole file is read into memory. Its suffix is lowercased, so "Договор.PDF" is kept as
    // "pdf".
    const Expected<int> kept = KeptDocumentStore(connection).keep(
        contractId, QFileInfo(path).suffix().toLower(), DocumentsFolder::userName(), file.readAll());
    if (!kept)
        io.err << "generate: the document was not kept: " << kept.error() << '\n';
}

} // namespace

int runGenerate(const QStringList &args, CliStreams io)
{
    // The option objects are kept so that isSet and value can be asked about them after parsing.
    CommandLine line("generate", kSynopsis, kDescription, io);
    line.addContractOption();
    const QCommandLineOption outOption =
        line.addValueOption(QStringLiteral("out"), QStringLiteral("The file to save the filled document to."),
                            QStringLiteral("FILE"), QStringLiteral("a file name"));
    line.addDatabaseOption();
    const QCommandLineOption forceOption = line.addFlag(
        QStringLiteral("force"), QStringLiteral("With --out: replace the file if it exists already."));
    const QCommandLineOption printOption =
        line.addFlag(QStringLiteral("print"), QStringLiteral("Also print the document on the default printer."));
    const QCommandLineOption allOption =
        line.addFlag(QStringLiteral("all"), QStringLiteral("Every contract of the journal the selectors let through."));
    const QCommandLineOption firmOption = line.addValueOption(
        QStringLiteral("firm"), QStringLiteral("With --all: the firm's contracts only."), QStringLiteral("NAME"),
        QStringLiteral("a firm"));
    const QCommandLineOption templateOption = line.addValueOption(
        QStringLiteral("template"), QStringLiteral("With --all: contracts of this template (document type) only."),
        QStringLiteral("TITLE"), QStringLiteral("a template title"));
    const QCommandLineOption clientOption = line.addValueOption(
        QStringLiteral("client"), QStringLiteral("With --all: clients whose short name contains the text."),
        QStringLiteral("TEXT"), QStringLiteral("a text"));
    const QCommandLineOption fromOption = line.addValueOption(
        QStringLiteral("from"), QStringLiteral("With --all and --to: contracts dated from this day."),
        QStringLiteral("DATE"), QStringLiteral("a date"));
    const QCommandLineOption toOption = line.addValueOption(
        QStringLiteral("to"), QStringLiteral("With --all and --from: contracts dated up to this day."),
        QStringLiteral("DATE"), QStringLiteral("a date"));
    const QCommandLineOption outDirOption = line.addValueOption(
        QStringLiteral("out-dir"), QStringLiteral("The folder for one file per contract."), QStringLiteral("DIR"),
        QStringLiteral("a folder"));
    const QCommandLineOption formatOption = line.addValueOption(
        QStringLiteral("format"), QStringLiteral("With --out-dir: pdf (default), odt or docx."),
        QStringLiteral("FORMAT"), QStringLiteral("a format"));
    const QCommandLineOption officesOption = line.addValueOption(
        QStringLiteral("offices"),
        QStringLiteral("With --out-dir: how many offices work at once (default: as many as cores, capped by "
                       "config.ini [Documents] Offices)."),
        QStringLiteral("N"), QStringLiteral("a number"));
    // A value here is the exit code to stop with, as after --help or a parse error.
    if (const auto stop = line.parse(args))
        return *stop;
    if (!line.positional().isEmpty())
        return line.refuse(QStringLiteral("unexpected argument \"%1\"").arg(line.positional().first()));

    QList<int> contracts;
    // Each --contract value is checked, and repeats are dropped while the first order is kept:
    // "--contract 5 --contract 5 --contract 3" gives [5, 3].
    for (const QString &text : line.parsed().values(QStringLiteral("contract"))) {
        bool ok = false;
        const int id = text.toInt(&ok);
        // Zero and negative IDs are refused along with text that is not a number.
        if (!ok || id <= 0)
            return line.refuse(QStringLiteral("the contract ID must be a positive whole number, not \"%1\"").arg(text));
        if (!contracts.contains(id))
            contracts.append(id);
    }
    const bool all = line.isSet(allOption);
    const bool selectors = line.isSet(firmOption) || line.isSet(templateOption) || line.isSet(clientOption)
                           || line.isSet(fromOption) || line.isSet(toOption);
    if (line.isSet(outDirOption)) {
        if (line.isSet(outOption))
            return line.refuse(QStringLiteral("--out and --out-dir do not go together"));
        if (line.isSet(printOption))
            return line.refuse(QStringLiteral("--print goes with --out only"));
        // This equality catches both bad cases. With --all and --contract together it is true ==
        // true, and with neither it is false == false; only one of the two passes.
        if (all == !contracts.isEmpty())
            return line.refuse(QStringLiteral("--out-dir needs either --contract or --all"));
        if (selectors && !all)
            return line.refuse(QStringLiteral("--firm, --template, --client, --from and --to go with --all"));
        GenerateSelection selection;
        selection.contracts = contracts;
        selection.all = all;
        selection.firm = line.value(firmOption);
        selection.templateTitle = line.value(templateOption);
        selection.client = line.value(clientOption);
        // --from and --to must come together: one without the other is refused, before either date
        // is parsed.
        if (line.isSet(fromOption) != line.isSet(toOption))
            return line.refuse(QStringLiteral("--from and --to go together"));
        if (line.isSet(fromOption)) {
            selection.from = GenerateBatch::parseDate(line.value(fromOption));
            selection.to = GenerateBatch::parseDate(line.value(toOption));
            if (!selection.from.isValid() || !selection.to.isValid())
                return line.refuse(QStringLiteral("dates are written as 26.11.2026 or 2026-11-26"));
        }
        GenerateBatch::Settings settings;
        // Without --format the batch is made as pdf. A wrong value is quoted back exactly as it
        // was typed.
        const std::optional<BatchFormat> format =
            BatchFormats::fromName(line.isSet(formatOption) ? line.value(formatOption) : QStringLiteral("pdf"));
        if (!format)
            return line.refuse(QStringLiteral("--format is pdf, odt or docx, not \"%1\"").arg(line.value(formatOption)));
        settings.format = *format;
        settings.programDir = ProgramFiles::folder(ProgramFiles::executableFolder());
        const AppSettings config(ProgramFiles::settingsFolder(ProgramFiles::executableFolder()));
        // The default office count comes from config.ini's limit. An explicit --offices replaces
        // it but must lie between 1 and 64.
        settings.offices = OfficePool::defaultSize(config.officeLimit());
        if (line.isSet(officesOption)) {
            bool ok = false;
            settings.offices = line.value(officesOption).toInt(&ok);
            if (!ok || settings.offices <= 0 || settings.offices > 64)
                return line.refuse(QStringLiteral("--offices is a whole number from 1 to 64"));
        }
        settings.keep = config.keepDocuments();
        settings.user = DocumentsFolder::userName();
        // Whether stderr is a terminal decides between a progress bar and one line per document.
        settings.terminal = ::isatty(STDERR_FILENO) == 1;
        // The folder is checked before the database is opened. A relative DIR is made absolute, so
        // the batch does not depend on a later change of working folder.
        const QFileInfo folder(line.value(outDirOption));
        if (!folder.isDir()) {
            io.err << "generate: the folder " << QDir::toNativeSeparators(folder.absoluteFilePath())
                   << " does not exist\n";
            return 1;
        }
        settings.outputFolder = folder.absoluteFilePath();
        settings.databasePath = line.database();
        AdoConnection connection(QStringLiteral("cli-generate"));
        // Opening the database, reading the journal and the whole batch share one handler. Any
        // SepranaError from them becomes one line on stderr and exit code 1.
        try {
            connection.open(settings.databasePath);
            return GenerateBatch::run(connection, GenerateBatch::contractIds(connection, selection), settings, io);
        } catch (const SepranaError &e) {
            io.err << "generate: " << e.message() << '\n';
            return 1;
        }
    }

    // On the single-file path, options that belong only to batches are refused instead of ignored.
    if (all || selectors || line.isSet(formatOption) || line.isSet(officesOption))
        return line.refuse(QStringLiteral("--all, --firm, --template, --client, --from, --to, --format and "
                                          "--offices go with --out-dir"));
    if (contracts.size() > 1)
        return line.refuse(QStringLiteral("several contracts go to --out-dir, not --out"));
    // value(0) gives 0 for an empty list, so a missing --contract is caught by the next check.
    const int contractId = contracts.value(0);
    const QString outPath = line.value(outOption);
    const bool print = line.isSet(printOption);
    if (contractId == 0 || outPath.isEmpty())
        return line.refuse(QStringLiteral("--contract and --out are required"));
    const QFileInfo out(outPath);
    // An empty export filter means the extension cannot be exported. That is a usage error with
    // exit code 2, unlike the missing folder or existing file, which give 1.
    if (OfficeFiles::exportFilter(outPath).isEmpty()) {
        io.err << "generate: the file name must end in "
               << OfficeFiles::describeExportExtensions(QStringLiteral(" or ")) << ": " << outPath << '\n';
        return 2;
    }
    if (!out.absoluteDir().exists()) {
        io.err << "generate: " << QStringLiteral("папки «%1» нет.").arg(QDir::toNativeSeparators(out.absolutePath()))
               << '\n';
        return 1;
    }
    // A document already there is somebody's: kept unless asked to replace it.
    if (out.exists() && !line.isSet(forceOption)) {
        io.err << "generate: "
               << QStringLiteral("файл «%1» уже есть и не заменён; чтобы заменить его, добавьте --force.")
                      .arg(QDir::toNativeSeparators(out.absoluteFilePath()))
               << '\n';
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
        // The working copy's name is taken while the generator still exists, and the office closes
        // when the block ends.
        exported = generator.ExportContract(contractId, out.absoluteFilePath(), print);
        workingCopy = generator.lastWorkingCopy();
    }
    // The error is printed at once, but the return waits until after the cleanup, so a failed
    // export also removes its working copy.
    if (!exported)
        io.err << "generate: " << exported.error() << '\n';
    // The program clears its documents folder when it closes; a one-off run
    // cleans up after itself.
    if (!workingCopy.isEmpty() && !WorkingCopy::isHeld(workingCopy))
        QFile::remove(workingCopy);
    if (!exported)
        return 1;
    // config.ini is read again here. Keeping happens only after a successful export.
    if (AppSettings(ProgramFiles::settingsFolder(ProgramFiles::executableFolder())).keepDocuments())
        keepProduced(connection, contractId, out.absoluteFilePath(), io);
    // "printed and saved" is reported when --print was given.
    io.out << (print ? "printed and saved " : "saved ") << QDir::toNativeSeparators(out.absoluteFilePath())
           << '\n';
    return 0;
}
