// seprana-cli template: setting up templates without the windows, for
// administrators registering many at once.
#include "cli/cli_command.h"
#include "cli/subcommands.h"

#include "data/ado_connection.h"
#include "items/item_store.h"
#include "templates/template_store.h"
#include "templates/variable_store.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>


namespace {

// The command's own usage, printed for bare arguments, --help and an unknown subcommand. Each
// subcommand's --help comes from its table entry instead.
const char *const kUsage =
    "usage: seprana-cli template SUBCOMMAND [OPTIONS] [--db PATH]\n"
    "  add    --title TITLE --file DOC       store a document as a new template\n"
    "  var    --template ID --name NAME --code CODE [--values-file FILE]\n"
    "                                        add a variable to a template\n"
    "  list                                  ID<TAB>title<TAB>file name, in ID order\n"
    "  export --template ID --out FILE       write the stored document\n"
    "  prices --template ID [--vat included|excluded]\n"
    "                                        how the item list's prices are given\n"
    "Without --db the database is found as the program finds it.\n"
    "Each subcommand takes --help.\n";

// The template subcommands need no label of their own in their messages.
using TemplateRun = int (*)(const QCommandLineParser &, AdoConnection &, CliStreams);
// Fits a three-argument function to Subcommand::run by capturing the pointer and dropping the
// label.
auto unlabelled(TemplateRun run)
{
    return [run](const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &) {
        return run(parser, connection, io);
    };
}

// Returns 0 as a sentinel after printing the refusal, and callers turn 0 into exit code 2. For
// example, "12abc" fails toInt(), while "0" and "-3" fail the positivity check.
int templateId(const QCommandLineParser &parser, CliStreams io)
{
    const QString text = parser.value(QStringLiteral("template"));
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok || id <= 0) {
        io.err << "template: the template ID must be a positive whole number, not \"" << text << "\"\n";
        return 0;
    }
    return id;
}

// Prints "template ID=N" on success. A missing file or a store error gives exit code 1.
int addTemplate(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io)
{
    const QString file = parser.value(QStringLiteral("file"));
    // isFile() is false for a directory as well, so a folder is reported as a file not found.
    if (!QFileInfo(file).isFile()) {
        io.err << "template add: " << QStringLiteral("Файл \"%1\" не найден.").arg(QDir::toNativeSeparators(file))
               << '\n';
        return 1;
    }
    // The store's error text is printed as it comes, after the subcommand's prefix.
    const Expected<int> id = TemplateStore(connection).create(parser.value(QStringLiteral("title")), file);
    if (!id) {
        io.err << "template add: " << id.error() << '\n';
        return 1;
    }
    io.out << "template ID=" << *id << '\n';
    return 0;
}

// One value a line; blank lines are no values.
std::optional<QStringList> readValues(const QString &path, CliStreams io)
{
    // An unreadable file is reported here, and nullopt tells the caller to exit with code 1.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "template var: "
               << QStringLiteral("Не удается прочитать файл \"%1\".").arg(QDir::toNativeSeparators(path)) << '\n';
        return std::nullopt;
    }
    QString text = QString::fromUtf8(file.readAll());
    // A UTF-8 byte order mark would otherwise stick to the first value.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Splitting into values, including what counts as blank, is left to VariableStore so the card
    // and the command agree.
    return VariableStore::splitValues(text);
}

int addVariable(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io)
{
    const int id = templateId(parser, io);
    // An invalid ID was already reported by templateId().
    if (id == 0)
        return 2;
    // The template is checked before the values file is read, so a missing template is reported
    // even when the file is also unreadable.
    if (!TemplateStore(connection).byId(id)) {
        io.err << "template var: " << QStringLiteral("Шаблон с кодом %1 не найден.").arg(id) << '\n';
        return 1;
    }
    QStringList values;
    // Without --values-file the variable gets an empty list of values.
    if (parser.isSet(QStringLiteral("values-file"))) {
        const std::optional<QStringList> read = readValues(parser.value(QStringLiteral("values-file")), io);
        if (!read)
            return 1;
        values = *read;
    }
    // Name and code go to the store as given; any uniqueness rules are the store's and come back
    // as its error.
    const Expected<int> variable = VariableStore(connection).create(
        id, parser.value(QStringLiteral("name")), parser.value(QStringLiteral("code")), values);
    if (!variable) {
        io.err << "template var: " << variable.error() << '\n';
        return 1;
    }
    io.out << "variable ID=" << *variable << '\n';
    return 0;
}

// The parser is unused because list takes no options beyond --db, which runSubcommand handles.
int listTemplates(const QCommandLineParser &, AdoConnection &connection, CliStreams io)
{
    const QList<TemplateRecord> records = TemplateStore(connection).all();
    for (const TemplateRecord &record : records)
        io.out << record.id << '\t' << record.title << '\t' << record.fileName << '\n';
    return 0;
}

int exportTemplate(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io)
{
    const int id = templateId(parser, io);
    if (id == 0)
        return 2;
    // One store serves both the existence check and the read of the document.
    TemplateStore store(connection);
    if (!store.byId(id)) {
        io.err << "template export: " << QStringLiteral("Шаблон с кодом %1 не найден.").arg(id) << '\n';
        return 1;
    }
    const QString out = parser.value(QStringLiteral("out"));
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves an existing file untouched.
    QSaveFile file(out);
    // The checks short-circuit in order, and errorString() reports whichever step failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(store.document(id)) < 0 || !file.commit()) {
        io.err << "template export: "
               << QStringLiteral("Не удается записать файл \"%1\".").arg(QDir::toNativeSeparators(out)) << " ("
               << file.errorString() << ")\n";
        return 1;
    }
    return 0;
}

// Every mode other than IncludingVat is reported as "excluded".
const char *priceModeWord(PriceMode mode)
{
    return mode == PriceMode::IncludingVat ? "included" : "excluded";
}

// Prints how the template's item prices are given, after setting it when
// --vat says.
int templatePrices(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io)
{
    // The ID is checked first, so an invalid ID is refused before the --vat word is looked at.
    const int id = templateId(parser, io);
    if (id == 0)
        return 2;
    std::optional<PriceMode> wanted;
    // A wrong --vat word is refused with code 2 before the database is asked anything.
    if (parser.isSet(QStringLiteral("vat"))) {
        const QString word = parser.value(QStringLiteral("vat"));
        if (word == QLatin1String("included"))
            wanted = PriceMode::IncludingVat;
        else if (word == QLatin1String("excluded"))
            wanted = PriceMode::BeforeVat;
        else {
            io.err << "template prices: --vat is \"included\" or \"excluded\", not \"" << word << "\"\n";
            return 2;
        }
    }
    if (!TemplateStore(connection).byId(id)) {
        io.err << "template prices: " << QStringLiteral("Шаблон с кодом %1 не найден.").arg(id) << '\n';
        return 1;
    }
    ItemStore items(connection);
    // Without --vat this only reports; nothing is written.
    if (wanted)
        items.setPriceMode(id, *wanted);
    // The mode is read back from the store after setting it, so the line shows what is actually
    // stored.
    io.out << "prices=" << priceModeWord(items.priceMode(id)) << '\n';
    return 0;
}

// No subcommand names a positional argument, so runSubcommand parses each for options only.
QList<Subcommand> subcommands()
{
    // The fifth member marks the option required; it is shared by var, export and prices.
    const SubcommandOption templateOption{QStringLiteral("template"), QStringLiteral("The template's ID."),
                                          QStringLiteral("ID"), QStringLiteral("a template ID"), true};
    return {
        {QStringLiteral("add"), QStringLiteral("Stores a document as a new template; prints template ID=N."),
         {{QStringLiteral("title"), QStringLiteral("The template's title."), QStringLiteral("TITLE"),
           QStringLiteral("a title"), true},
          {QStringLiteral("file"), QStringLiteral("The document to store."), QStringLiteral("DOC"),
           QStringLiteral("a file name"), true}},
         {}, {}, unlabelled(&addTemplate)},
        {QStringLiteral("var"),
         QStringLiteral("Adds a variable to a template; prints variable ID=N. Names and codes are unique "
                        "across all templates."),
         {templateOption,
          {QStringLiteral("name"), QStringLiteral("The name the wizard shows."), QStringLiteral("NAME"),
           QStringLiteral("a name"), true},
          {QStringLiteral("code"),
           QStringLiteral("The placeholder: a dollar sign, a name, a dollar sign ($TERM$); not one of the fixed "
                          "placeholders."),
           QStringLiteral("CODE"), QStringLiteral("a code"), true},
          {QStringLiteral("values-file"), QStringLiteral("Allowed values, one a line (UTF-8)."), QStringLiteral("FILE"),
           QStringLiteral("a file name"), false}},
         {}, {}, unlabelled(&addVariable)},
        {QStringLiteral("list"), QStringLiteral("Prints ID<TAB>title<TAB>file name a line, in ID order."), {}, {}, {},
         unlabelled(&listTemplates)},
        {QStringLiteral("export"), QStringLiteral("Writes the stored document byte for byte."),
         {templateOption,
          {QStringLiteral("out"), QStringLiteral("The file to write."), QStringLiteral("FILE"),
           QStringLiteral("a file name"), true}},
         {}, {}, unlabelled(&exportTemplate)},
        {QStringLiteral("prices"),
         QStringLiteral("Prints how the template's item list gives its prices (prices=included: VAT included; "
                        "prices=excluded: before VAT), after setting it with --vat."),
         {templateOption,
          {QStringLiteral("vat"), QStringLiteral("included or excluded."), QStringLiteral("WHICH"),
           QStringLiteral("included or excluded"), false}},
         {}, {}, unlabelled(&templatePrices)},
    };
}

} // namespace

// The subcommand table is built anew on each call.
int runTemplate(const QStringList &args, CliStreams io)
{
    return runSubcommand(QStringLiteral("template"), kUsage, subcommands(), args, io);
}
