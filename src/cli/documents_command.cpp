// seprana-cli documents: the documents kept in the database each time one
// was exported or printed.
#include "cli/cli_command.h"
#include "cli/subcommands.h"

#include "data/ado_connection.h"
#include "production/kept_documents.h"

#include <QCommandLineParser>
#include <QDir>
#include <QSaveFile>

namespace {

const char *const kUsage =
    "usage: seprana-cli documents SUBCOMMAND [OPTIONS] [--db PATH]\n"
    "  list   --contract ID                  ID<TAB>format<TAB>time<TAB>user<TAB>size<TAB>sha256,\n"
    "                                        one kept document a line, oldest first\n"
    "  export --document ID --out FILE       write a kept document byte for byte\n"
    "Without --db the database is found as the program finds it.\n"
    "Each subcommand takes --help.\n";

// A positive whole number, else 0 after saying so.
int positiveId(const QCommandLineParser &parser, const QString &option, const QString &label, CliStreams io)
{
    const QString text = parser.value(option);
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok || id <= 0) {
        io.err << label << ": the " << option << " ID must be a positive whole number, not \"" << text << "\"\n";
        return 0;
    }
    return id;
}

int listDocuments(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    const int contract = positiveId(parser, QStringLiteral("contract"), label, io);
    if (contract == 0)
        return 2;
    const Expected<QVector<KeptDocument>> documents = KeptDocumentStore(connection).list(contract);
    if (!documents) {
        io.err << label << ": " << documents.error() << '\n';
        return 1;
    }
    for (const KeptDocument &document : *documents)
        io.out << KeptDocumentStore::line(document) << '\n';
    return 0;
}

int exportDocument(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    const int id = positiveId(parser, QStringLiteral("document"), label, io);
    if (id == 0)
        return 2;
    const Expected<QByteArray> bytes = KeptDocumentStore(connection).bytes(id);
    if (!bytes) {
        io.err << label << ": " << bytes.error() << '\n';
        return 1;
    }
    const QString out = parser.value(QStringLiteral("out"));
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        io.err << label << ": "
               << QStringLiteral("Не удается записать файл \"%1\".").arg(QDir::toNativeSeparators(out)) << " ("
               << file.errorString() << ")\n";
        return 1;
    }
    return 0;
}

QList<Subcommand> subcommands()
{
    return {
        {QStringLiteral("list"),
         QStringLiteral("Prints ID<TAB>format<TAB>time<TAB>user<TAB>size<TAB>sha256 for each document kept for "
                        "the contract, oldest first."),
         {{QStringLiteral("contract"), QStringLiteral("The contract's ID."), QStringLiteral("ID"),
           QStringLiteral("a contract ID"), true}},
         {}, {}, &listDocuments},
        {QStringLiteral("export"), QStringLiteral("Writes a kept document byte for byte."),
         {{QStringLiteral("document"), QStringLiteral("The kept document's ID (from documents list)."),
           QStringLiteral("ID"), QStringLiteral("a document ID"), true},
          {QStringLiteral("out"), QStringLiteral("The file to write."), QStringLiteral("FILE"),
           QStringLiteral("a file name"), true}},
         {}, {}, &exportDocument},
    };
}

} // namespace

int runDocuments(const QStringList &args, CliStreams io)
{
    return runSubcommand(QStringLiteral("documents"), kUsage, subcommands(), args, io);
}
