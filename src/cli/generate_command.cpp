#include "cli/cli_command.h"
#include "cli/contract_options.h"

#include "app/seams.h"
#include "data/ado_connection.h"
#include "data/database_error.h"
#include "documents/document_generator.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "documents/working_copy.h"
#include "spelling/spelling_error.h"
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

// The error boxes of generation, written to the error stream instead.
class StreamMessages final : public MessageBoxes
{
public:
    explicit StreamMessages(QTextStream &err) : m_err(err) {}

    void error(QWidget *, const QString &caption, const QString &text) override { write(caption, text); }
    void warning(QWidget *, const QString &caption, const QString &text) override { write(caption, text); }
    void information(QWidget *, const QString &caption, const QString &text) override { write(caption, text); }
    bool askYesNo(QWidget *, const QString &caption, const QString &text) override
    {
        write(caption, text);
        return false;
    }

private:
    void write(const QString &caption, const QString &text)
    {
        m_err << "generate: " << caption << ": " << text << '\n';
    }

    QTextStream &m_err;
};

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
    static const QStringList formats{QStringLiteral("pdf"), QStringLiteral("odt"), QStringLiteral("doc"),
                                     QStringLiteral("docx"), QStringLiteral("txt")};
    if (!formats.contains(out.suffix().toLower())) {
        io.err << "generate: the file name must end in .pdf, .odt, .doc, .docx or .txt: " << outPath << '\n';
        return 2;
    }
    if (!out.absoluteDir().exists()) {
        io.err << "generate: the folder " << QDir::toNativeSeparators(out.absolutePath()) << " does not exist\n";
        return 1;
    }

    const QString programDir = QCoreApplication::applicationDirPath();
    const QString dbPath = options.database(programDir);

    StreamMessages messages(io.err);
    Seams seams;
    seams.messages = &messages;
    QString workingCopy;
    bool done = false;
    try {
        AdoConnection connection(QStringLiteral("cli-generate"));
        connection.open(dbPath);
        OfficeProcess office;
        MyWord word(office);
        TInWord speller;
        DocumentGenerator generator(connection, word, speller, seams,
                                    QDir::tempPath() + QStringLiteral("/QV/"), programDir);
        // Kept even when generation throws, so the copy can be removed.
        struct Remember
        {
            const DocumentGenerator &generator;
            QString &path;
            ~Remember() { path = generator.lastWorkingCopy(); }
        } remember{generator, workingCopy};
        done = generator.ExportContract(contractId, out.absoluteFilePath(), print);
    } catch (const DatabaseError &e) {
        io.err << "generate: " << e.message() << '\n';
    } catch (const SpellingError &e) {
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
