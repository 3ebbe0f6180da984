// seprana-cli firm: the firm register without the windows: add, edit, show
// and list, with the card's fields (the tax regime among them) and checks.
#include "cli/cli_command.h"
#include "cli/party_fields.h"
#include "cli/subcommands.h"

#include "common/russian_order.h"
#include "data/ado_connection.h"
#include "firms/firm_store.h"
#include "items/vat_rate_table.h"


namespace {

const char *const kUsage =
    "usage: seprana-cli firm SUBCOMMAND [ПАРАМЕТРЫ] [--db PATH]\n"
    "  list                           ID<TAB>краткое наименование<TAB>ИНН/КПП<TAB>НДС, строка на фирму\n"
    "  show NAME [--json]             реквизиты фирмы NAME строками Имя=значение (или объектом JSON)\n"
    "  add --Name NAME [--VAT general|exempt|5|7] [--ИМЯ ЗНАЧЕНИЕ...] [--force]\n"
    "                                 новая фирма; печатает firm ID=N\n"
    "  edit NAME [--ИМЯ ЗНАЧЕНИЕ...] [--force]\n"
    "                                 меняет названные реквизиты фирмы NAME\n"
    "Реквизиты называются так же, как в extract --json (Firm — полное наименование, INN, KPP, Address,\n"
    "Bank, EMail, Buh…); seprana-cli firm add --help перечисляет все.\n"
    "Без --db база данных ищется так же, как её находит программа.\n";

// How the firm pays VAT, as --VAT and show write it.
QString vatText(const FirmRecord &firm)
{
    if (firm.withoutVat)
        return QStringLiteral("exempt");
    return firm.ownVatRate ? QString::number(*firm.ownVatRate) : QStringLiteral("general");
}

bool setVat(const QString &given, FirmRecord &firm, CliStreams io, const QString &label)
{
    const QString value = given.trimmed().toLower();
    firm.withoutVat = value == QStringLiteral("exempt");
    firm.ownVatRate.reset();
    if (value == QStringLiteral("general") || firm.withoutVat)
        return true;
    bool whole = false;
    const int percent = QString(value).remove(u'%').trimmed().toInt(&whole);
    if (whole && VatRateTable::shipped().simplifiedPercents().contains(percent)) {
        firm.ownVatRate = percent;
        return true;
    }
    QStringList allowed{QStringLiteral("general"), QStringLiteral("exempt")};
    for (int simplified : VatRateTable::shipped().simplifiedPercents())
        allowed.append(QString::number(simplified));
    io.err << label << ": "
           << QStringLiteral("--VAT «%1» не понят: допустимы %2.").arg(given, allowed.join(QStringLiteral(", ")))
           << '\n';
    return false;
}

bool applyOwn(const QCommandLineParser &parser, FirmRecord &firm, CliStreams io, const QString &label)
{
    PartyFields::apply(parser, firm);
    if (parser.isSet(QStringLiteral("Name")))
        firm.name = PartyFields::given(parser, QStringLiteral("Name"));
    if (parser.isSet(QStringLiteral("Buh")))
        firm.accountantSignature = PartyFields::given(parser, QStringLiteral("Buh"));
    if (parser.isSet(QStringLiteral("City")))
        firm.city = PartyFields::given(parser, QStringLiteral("City"));
    if (parser.isSet(QStringLiteral("VAT")) && !setVat(parser.value(QStringLiteral("VAT")), firm, io, label))
        return false;
    PartyFields::propose(PartyFields::given(parser, QStringLiteral("BossPosition")), PartyFields::given(parser, QStringLiteral("Boss")),
                         firm.fullName.isEmpty() ? firm.name : firm.fullName, firm);
    return PartyFields::passesChecks(firm, parser, io, label, QStringLiteral("фирма не записана"));
}

std::optional<FirmRecord> named(FirmStore &store, const QString &name, CliStreams io, const QString &label)
{
    const int id = store.activeId(name.trimmed());
    if (id == 0) {
        io.err << label << ": " << QStringLiteral("Фирмы «%1» нет среди действующих.").arg(name) << '\n';
        return std::nullopt;
    }
    return store.byId(id);
}

int listFirms(const QCommandLineParser &, AdoConnection &connection, CliStreams io, const QString &)
{
    FirmStore store(connection);
    const QStringList names = RussianOrder::sorted(store.activeNames());
    for (const QString &name : std::as_const(names)) {
        const int id = store.activeId(name);
        const FirmRecord firm = store.load(id);
        io.out << id << '\t' << firm.name << '\t' << firm.innKpp << '\t' << vatText(firm) << '\n';
    }
    return 0;
}

int showFirm(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    FirmStore store(connection);
    const std::optional<FirmRecord> firm = named(store, parser.positionalArguments().first(), io, label);
    if (!firm)
        return 1;
    QList<std::pair<QString, QString>> values{{QStringLiteral("ID"), QString::number(firm->id)},
                                             {QStringLiteral("Name"), firm->name},
                                             {QStringLiteral("VAT"), vatText(*firm)},
                                             {QStringLiteral("Buh"), firm->accountantSignature},
                                             {QStringLiteral("City"), firm->city}};
    values += PartyFields::shown(*firm);
    PartyFields::print(values, parser, io);
    return 0;
}

int addFirm(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    FirmRecord firm;
    if (!applyOwn(parser, firm, io, label))
        return 1;
    const Expected<int> id = FirmStore(connection).create(firm);
    if (!id) {
        io.err << label << ": " << id.error() << '\n';
        return 1;
    }
    io.out << "firm ID=" << *id << '\n';
    return 0;
}

int editFirm(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    FirmStore store(connection);
    const std::optional<FirmRecord> opened = named(store, parser.positionalArguments().first(), io, label);
    if (!opened)
        return 1;
    FirmRecord firm = *opened;
    if (!applyOwn(parser, firm, io, label))
        return 1;
    if (const Outcome done = store.update(firm.id, firm, opened); !done) {
        io.err << label << ": " << done.error() << '\n';
        return 1;
    }
    io.out << "firm ID=" << firm.id << '\n';
    return 0;
}

QList<SubcommandOption> cardOptions(bool adding)
{
    QList<SubcommandOption> options{
        {QStringLiteral("Name"), QStringLiteral("Краткое наименование, как его показывают списки."),
         QStringLiteral("NAME"), QStringLiteral("наименование"), adding},
        {QStringLiteral("VAT"),
         QStringLiteral("Как фирма платит НДС: general (по общей ставке на дату договора), exempt (без НДС) или "
                        "ставка УСН (5, 7)."),
         QStringLiteral("REGIME"), QStringLiteral("general, exempt или ставка")},
        {QStringLiteral("Buh"), QStringLiteral("ФИО бухгалтера для подписи."), QStringLiteral("NAME"),
         QStringLiteral("ФИО")},
        {QStringLiteral("City"), QStringLiteral("Город ($ГОРОД$)."), QStringLiteral("CITY"), QStringLiteral("город")},
    };
    options += PartyFields::options();
    options.append({QStringLiteral("force"),
                    QStringLiteral("Записать, хотя проверки ИНН, КПП, ОГРН, БИК, счетов или дат нашли ошибку."), {},
                    {}, false, true});
    return options;
}

QList<Subcommand> subcommands()
{
    const QString name = QStringLiteral("NAME");
    const QString nameDescription = QStringLiteral("Краткое наименование действующей фирмы.");
    return {
        {QStringLiteral("list"),
         QStringLiteral("Печатает ID<TAB>краткое наименование<TAB>ИНН/КПП<TAB>НДС (general, exempt или ставка УСН), "
                        "строка на действующую фирму, по алфавиту."),
         {}, {}, {}, &listFirms},
        {QStringLiteral("show"), QStringLiteral("Печатает реквизиты фирмы строками Имя=значение."),
         {{QStringLiteral("json"), QStringLiteral("Одним объектом JSON."), {}, {}, false, true}}, name,
         nameDescription, &showFirm},
        {QStringLiteral("add"), QStringLiteral("Записывает новую фирму с проверками карточки; печатает firm ID=N."),
         cardOptions(true), {}, {}, &addFirm},
        {QStringLiteral("edit"),
         QStringLiteral("Меняет названные реквизиты фирмы (пустое значение очищает поле); остальные остаются."),
         cardOptions(false), name, nameDescription, &editFirm},
    };
}

} // namespace

int runFirm(const QStringList &args, CliStreams io)
{
    return runSubcommand(QStringLiteral("firm"), kUsage, subcommands(), args, io);
}
