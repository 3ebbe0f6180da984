// seprana-cli client: the client register without the windows, for an
// administrator or a script keeping it: add, edit, show and list, with the
// card's fields and the card's checks.
#include "cli/cli_command.h"
#include "cli/party_fields.h"
#include "cli/subcommands.h"

#include "clients/category_store.h"
#include "clients/client_store.h"
#include "clients/requisites_extractor.h"
#include "common/russian_order.h"
#include "data/ado_connection.h"
#include "requisites/party_requisites.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Usage text for runSubcommand; the field names shown are those PartyFields reads and writes.
const char *const kUsage =
    "usage: seprana-cli client SUBCOMMAND [ПАРАМЕТРЫ] [--db PATH]\n"
    "  list [--all]                   ID<TAB>краткое наименование<TAB>ИНН/КПП<TAB>категория, строка на клиента\n"
    "  show NAME [--json]             реквизиты клиента NAME строками Имя=значение (или объектом JSON)\n"
    "  add --Name NAME --Category CATEGORY [--from-text FILE] [--ИМЯ ЗНАЧЕНИЕ...] [--force]\n"
    "                                 новый клиент; печатает client ID=N\n"
    "  edit NAME [--ИМЯ ЗНАЧЕНИЕ...] [--force]\n"
    "                                 меняет названные реквизиты клиента NAME\n"
    "Реквизиты называются так же, как в extract --json (Firm — полное наименование, INN, KPP, Address,\n"
    "Bank, EMail…); seprana-cli client add --help перечисляет все.\n"
    "Без --db база данных ищется так же, как её находит программа.\n";

// Looks the client up by the cleaned-up name among active clients; on a miss it prints the
// sentence and the empty result tells the caller to exit with 1.
std::optional<ClientRecord> named(ClientStore &store, const QString &name, CliStreams io, const QString &label)
{
    const std::optional<ClientRecord> record = store.byName(ClientStore::cleanName(name));
    if (!record)
        io.err << label << ": " << QStringLiteral("Клиента «%1» нет среди действующих.").arg(name) << '\n';
    return record;
}

// Finds the name by scanning every category and asking each for its id; an id matching none gives
// an empty name.
QString categoryName(AdoConnection &connection, int groupId)
{
    const CategoryStore categories(connection);
    for (const QString &name : categories.names()) {
        if (categories.idOf(name) == groupId)
            return name;
    }
    return {};
}

int listClients(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &)
{
    ClientStore store(connection);
    // --all also brings in deleted clients; the list is then sorted by name in Russian order.
    QList<ClientStore::ListEntry> entries = store.listEntries(parser.isSet(QStringLiteral("all")));
    RussianOrder::sortBy(entries, [](const ClientStore::ListEntry &entry) { return entry.name; });
    for (const ClientStore::ListEntry &entry : std::as_const(entries)) {
        // Each line looks the full record up by id for INN/KPP and category; if no record is found
        // those columns stay empty, and inactive clients get a trailing column.
        const std::optional<ClientRecord> record = store.byId(entry.id);
        io.out << entry.id << '\t' << entry.name << '\t' << (record ? record->innKpp : QString()) << '\t'
               << (record ? categoryName(connection, record->groupId) : QString())
               << (entry.active ? QString() : QStringLiteral("\tудалён")) << '\n';
    }
    return 0;
}

int showClient(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    ClientStore store(connection);
    const std::optional<ClientRecord> record = named(store, parser.positionalArguments().first(), io, label);
    if (!record)
        return 1;
    // The store's own fields come first, then the requisites from PartyFields, printed in this
    // order as lines or as JSON.
    QList<std::pair<QString, QString>> values{{QStringLiteral("ID"), QString::number(record->id)},
                                             {QStringLiteral("Name"), record->organization},
                                             {QStringLiteral("Category"), categoryName(connection, record->groupId)},
                                             {QStringLiteral("Contacts"), record->contacts}};
    values += PartyFields::shown(*record);
    PartyFields::print(values, parser, io);
    return 0;
}

// --from-text: the requisites text read as the card reads the clipboard.
Expected<RequisitesExtractor> readText(const QString &path)
{
    // The whole file is read at once and must decode as UTF-8 without error before anything is
    // extracted.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("Файл реквизитов «%1» не открывается: %2").arg(path, file.errorString()),
                       ErrorKind::File};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(file.readAll());
    if (utf8.hasError())
        return Failure{QStringLiteral("Файл реквизитов «%1» не в кодировке UTF-8.").arg(path), ErrorKind::File};
    RequisitesExtractor extractor;
    extractor.setText(text);
    // ExtractBtnClick fills the extractor's fields from the text, as the card's button does; the
    // extractor is returned with them.
    extractor.ExtractBtnClick();
    return extractor;
}

int addClient(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    ClientRecord record;
    // Boss and position given on the command line are taken first, so the text's values below are
    // used only when no boss was given.
    QString boss = PartyFields::given(parser, QStringLiteral("Boss"));
    QString position = PartyFields::given(parser, QStringLiteral("BossPosition"));
    if (parser.isSet(QStringLiteral("from-text"))) {
        const Expected<RequisitesExtractor> text = readText(parser.value(QStringLiteral("from-text")));
        if (!text) {
            io.err << label << ": " << text.error() << '\n';
            return 1;
        }
        PartyFields::fillFrom(*text, record);
        if (boss.isEmpty()) {
            // Boss and position are taken from the text together, so a position given without a
            // boss is replaced as well.
            boss = text->Boss;
            position = text->BossPosition;
        }
    }
    // Applied after the text, so every field named on the command line overrides what the text
    // gave.
    PartyFields::apply(parser, record);
    record.organization = PartyFields::given(parser, QStringLiteral("Name"));
    // Without --Name the short name falls back to the full name, possibly just filled from the
    // text.
    if (record.organization.isEmpty())
        record.organization = record.fullName;
    record.contacts = PartyFields::given(parser, QStringLiteral("Contacts"));
    // propose is given the full name, or the short name when there is no full one, along with the
    // boss and position.
    PartyFields::propose(position, boss, record.fullName.isEmpty() ? record.organization : record.fullName, record);
    const QString category = PartyFields::given(parser, QStringLiteral("Category"));
    // The category is checked by name before any record checks, and the error lists the names that
    // exist.
    if (!CategoryStore(connection).idOf(category)) {
        io.err << label << ": "
               << QStringLiteral("Категории «%1» нет; есть: %2.")
                      .arg(category, CategoryStore(connection).names().join(QStringLiteral(", ")))
               << '\n';
        return 1;
    }
    // The card's checks run next; --force is passed on through parser.
    if (!PartyFields::passesChecks(record, parser, io, label, QStringLiteral("клиент не записан")))
        return 1;
    ClientStore store(connection);
    // Without --force an existing client with the same INN/KPP blocks the add, and every such
    // client is named in the error.
    if (!parser.isSet(QStringLiteral("force"))) {
        const QList<ClientStore::ListEntry> same = store.sameInn(record);
        if (!same.isEmpty()) {
            QStringList names;
            for (const ClientStore::ListEntry &entry : same)
                names.append(QStringLiteral("«%1»").arg(entry.name));
            io.err << label << ": "
                   << QStringLiteral("Клиент с тем же ИНН/КПП уже есть: %1; клиент не записан (--force запишет его).")
                          .arg(names.join(QStringLiteral(", ")))
                   << '\n';
            return 1;
        }
    }
    // create gives the new id, which is printed in the client ID=N form that the usage describes.
    const Expected<int> id = store.create(record, category);
    if (!id) {
        io.err << label << ": " << id.error() << '\n';
        return 1;
    }
    io.out << "client ID=" << *id << '\n';
    return 0;
}

int editClient(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    ClientStore store(connection);
    const std::optional<ClientRecord> opened = named(store, parser.positionalArguments().first(), io, label);
    if (!opened)
        return 1;
    // The stored record is copied and changed, and the copy goes to update() together with the
    // opened original.
    ClientRecord record = *opened;
    PartyFields::apply(parser, record);
    // Name and Contacts change only when given, so an omitted option keeps the stored value; an
    // empty value clears it.
    if (parser.isSet(QStringLiteral("Name")))
        record.organization = PartyFields::given(parser, QStringLiteral("Name"));
    if (parser.isSet(QStringLiteral("Contacts")))
        record.contacts = parser.value(QStringLiteral("Contacts"));
    // Unlike add, edit passes propose only the boss and position from this command line, and the
    // full name as it stands after the changes.
    PartyFields::propose(PartyFields::given(parser, QStringLiteral("BossPosition")), PartyFields::given(parser, QStringLiteral("Boss")),
                         record.fullName, record);
    // The current category is kept unless --Category names another existing one.
    QString category = categoryName(connection, opened->groupId);
    if (parser.isSet(QStringLiteral("Category"))) {
        category = PartyFields::given(parser, QStringLiteral("Category"));
        if (!CategoryStore(connection).idOf(category)) {
            io.err << label << ": " << QStringLiteral("Категории «%1» нет.").arg(category) << '\n';
            return 1;
        }
    }
    // Checked after the edits, so --Name with an empty value is refused rather than stored.
    if (record.organization.isEmpty()) {
        io.err << label << ": " << QStringLiteral("Краткое наименование клиента не может быть пустым.") << '\n';
        return 1;
    }
    if (!PartyFields::passesChecks(record, parser, io, label, QStringLiteral("клиент не записан")))
        return 1;
    if (const Outcome done = store.update(record, category, opened); !done) {
        io.err << label << ": " << done.error() << '\n';
        return 1;
    }
    // Prints the id the record had on opening, since edit keeps it.
    io.out << "client ID=" << record.id << '\n';
    return 0;
}

// One option list serves both add and edit: Category is passed adding, while Name is passed false.
QList<SubcommandOption> cardOptions(bool adding)
{
    QList<SubcommandOption> options{
        {QStringLiteral("Name"), QStringLiteral("Краткое наименование, как его показывают списки."),
         QStringLiteral("NAME"), QStringLiteral("наименование"), false},
        {QStringLiteral("Category"), QStringLiteral("Категория клиента (как в окне категорий)."),
         QStringLiteral("CATEGORY"), QStringLiteral("категория"), adding},
        {QStringLiteral("Contacts"), QStringLiteral("Контакты: заметки, которым нет места в карточке."),
         QStringLiteral("TEXT"), QStringLiteral("текст")},
    };
    options += PartyFields::options();
    // --from-text exists only for add.
    if (adding)
        options.append({QStringLiteral("from-text"),
                        QStringLiteral("Сначала заполнить карточку из текста реквизитов (UTF-8), как из буфера обмена."),
                        QStringLiteral("FILE"), QStringLiteral("имя файла")});
    // --force is the same for both and skips both the card's checks and the same-INN refusal.
    options.append({QStringLiteral("force"),
                    QStringLiteral("Записать, хотя проверки ИНН, КПП, ОГРН, БИК, счетов или дат нашли ошибку "
                                   "или клиент с тем же ИНН/КПП уже есть."),
                    {}, {}, false, true});
    return options;
}

QList<Subcommand> subcommands()
{
    // show and edit take the active client's short name as their one positional argument; list and
    // add take none.
    const QString name = QStringLiteral("NAME");
    const QString nameDescription = QStringLiteral("Краткое наименование действующего клиента.");
    return {
        {QStringLiteral("list"),
         QStringLiteral("Печатает ID<TAB>краткое наименование<TAB>ИНН/КПП<TAB>категория, строка на клиента, по "
                        "алфавиту; удалённые с --all (с пометкой «удалён»)."),
         {{QStringLiteral("all"), QStringLiteral("И удалённые клиенты."), {}, {}, false, true}}, {}, {}, &listClients},
        {QStringLiteral("show"), QStringLiteral("Печатает реквизиты клиента строками Имя=значение."),
         {{QStringLiteral("json"), QStringLiteral("Одним объектом JSON."), {}, {}, false, true}}, name,
         nameDescription, &showClient},
        {QStringLiteral("add"),
         QStringLiteral("Записывает нового клиента с проверками карточки; печатает client ID=N. Без --Name "
                        "краткое наименование берётся из полного (Firm)."),
         cardOptions(true), {}, {}, &addClient},
        {QStringLiteral("edit"),
         QStringLiteral("Меняет названные реквизиты клиента (пустое значение очищает поле); остальные остаются."),
         cardOptions(false), name, nameDescription, &editClient},
    };
}

} // namespace

// args is everything after "client"; runSubcommand picks the subcommand and parses its options
// from the table above.
int runClient(const QStringList &args, CliStreams io)
{
    return runSubcommand(QStringLiteral("client"), kUsage, subcommands(), args, io);
}
