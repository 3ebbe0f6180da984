// seprana-cli contract: composing a contract without the wizard, for
// scripts that fill the journal. The contract is saved by the same writer
// the wizard uses, so names, numbering and values behave the same way.
#include "cli/cli_command.h"
#include "cli/subcommands.h"

#include "clients/client_store.h"
#include "contracts/contract_book.h"
#include "contracts/contract_messages.h"
#include "contracts/contract_writer.h"
#include "data/ado_connection.h"
#include "documents/standard_placeholders.h"
#include "firms/firm_store.h"
#include "items/item_file.h"
#include "items/item_store.h"
#include "items/item_text.h"
#include "users/user_store.h"

#include <QCommandLineParser>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <optional>

namespace {

const char *const kUsage =
    "usage: seprana-cli contract SUBCOMMAND [OPTIONS] [--db PATH]\n"
    "  new --firm FIRM --client CLIENT --template TITLE --author LOGIN\n"
    "      [--number N] [--date YYYY-MM-DD] [--amount X] [--var CODE=VALUE]...\n"
    "      [--item 'NAME;UNIT;QTY;PRICE;VAT']... [--items-file FILE.tsv]\n"
    "                                  saves a new contract as the wizard does;\n"
    "                                  prints contract ID=<id> number=<n>\n"
    "  items --contract ID             prints the contract's item list and totals\n"
    "Without --db the database is found as the program finds it.\n"
    "Each subcommand takes --help.\n";

// What the arguments say before anything is looked up in the database.
struct NewArguments
{
    std::optional<int> number;
    QDateTime date;
    double amount = 0.0;
    QList<std::pair<QString, QString>> values; // code, value, in the order given
    bool amountGiven = false;
    QVector<ItemLine> items;                    // --item lines, then the file's
};

// The whole text is a number the journal can keep.
Expected<int> parseNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return Failure{QStringLiteral("Номер документа должен быть целым числом от %1 до %2, а не «%3».")
                           .arg(ContractWriter::MinNumber)
                           .arg(ContractWriter::MaxNumber)
                           .arg(text)};
    bool fits = false;
    const qint64 number = text.toLongLong(&fits);
    if (!fits || number < ContractWriter::MinNumber || number > ContractWriter::MaxNumber)
        return Failure{ContractMessages::numberOutOfRange(text)};
    return int(number);
}

// YYYY-MM-DD, a day that exists. The time of day is the current one, as the
// wizard's date picker keeps it when another day is chosen.
Expected<QDateTime> parseDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QDate day = form.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")) : QDate();
    if (!day.isValid())
        return Failure{QStringLiteral("Дата документа «%1» не распознана: нужна дата вида ГГГГ-ММ-ДД, "
                                      "например 2024-03-15.").arg(text)};
    return QDateTime(day, QTime::currentTime());
}

// Rubles with up to two decimals after a point or a comma: "1234.5",
// "1234,50". No sign, no thousands separators.
Expected<double> parseAmount(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,12})(?:[.,]([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return Failure{QStringLiteral("Сумма документа «%1» не распознана: нужно число с двумя знаками после "
                                      "точки или запятой, например 1234,50.").arg(text)};
    QString plain = match.captured(1);
    if (!match.captured(2).isEmpty())
        plain += u'.' + match.captured(2);
    return QLocale::c().toDouble(plain);
}

Expected<NewArguments> parseNewArguments(const QCommandLineParser &parser)
{
    NewArguments parsed;
    if (parser.isSet(QStringLiteral("number"))) {
        const Expected<int> number = parseNumber(parser.value(QStringLiteral("number")));
        if (!number)
            return Failure{number.error()};
        parsed.number = *number;
    }
    if (parser.isSet(QStringLiteral("date"))) {
        const Expected<QDateTime> date = parseDate(parser.value(QStringLiteral("date")));
        if (!date)
            return Failure{date.error()};
        parsed.date = *date;
    } else {
        // A new contract in the wizard starts at this moment.
        parsed.date = QDateTime::currentDateTime();
    }
    if (parser.isSet(QStringLiteral("amount"))) {
        const Expected<double> amount = parseAmount(parser.value(QStringLiteral("amount")));
        if (!amount)
            return Failure{amount.error()};
        parsed.amount = *amount;
        parsed.amountGiven = true;
    }
    for (const QString &item : parser.values(QStringLiteral("item"))) {
        const Expected<ItemLine> line =
            ItemText::parseLine(item, u';', QStringLiteral("--item «%1»").arg(item));
        if (!line)
            return Failure{line.error()};
        parsed.items.append(*line);
    }
    if (parser.isSet(QStringLiteral("items-file"))) {
        const Expected<QVector<ItemLine>> lines = ItemFile::read(parser.value(QStringLiteral("items-file")));
        if (!lines)
            return lines.failure();
        parsed.items += *lines;
    }
    for (const QString &assignment : parser.values(QStringLiteral("var"))) {
        const qsizetype equals = assignment.indexOf(u'=');
        if (equals <= 0)
            return Failure{QStringLiteral("Значение переменной «%1» не распознано: нужно КОД=ЗНАЧЕНИЕ, "
                                          "например $СРОК$=30 дней.").arg(assignment)};
        const QString code = assignment.left(equals);
        for (const auto &given : std::as_const(parsed.values)) {
            if (given.first.compare(code, Qt::CaseInsensitive) == 0)
                return Failure{QStringLiteral("Переменная %1 задана дважды.").arg(code)};
        }
        parsed.values.append({code, assignment.mid(equals + 1)});
    }
    return parsed;
}

// The values the wizard's grid would hold: one for every variable of the
// template, empty where nothing was given. A code the template does not
// have, or a value outside a variable's allowed values, is refused.
Expected<QVector<VariableValue>> variableValues(const QVector<TemplateVariable> &variables,
                                                const QList<std::pair<QString, QString>> &given,
                                                const QString &templateTitle)
{
    QVector<VariableValue> values;
    for (const TemplateVariable &variable : variables)
        values.append(VariableValue{variable.id, QStringLiteral("")});
    for (const auto &[code, value] : given) {
        // Codes are unique as the database compares them: letter case aside.
        qsizetype at = -1;
        for (qsizetype i = 0; i < variables.size() && at < 0; ++i) {
            if (variables.at(i).code.compare(code, Qt::CaseInsensitive) == 0)
                at = i;
        }
        if (at < 0)
            return Failure{QStringLiteral("У шаблона «%1» нет переменной с кодом %2.").arg(templateTitle, code)};
        const QStringList allowed = allowedValues(variables.at(at).valuesList);
        if (!allowed.isEmpty() && !allowed.contains(value)) {
            return Failure{QStringLiteral("Значение «%1» не входит в список значений переменной «%2»:\n%3")
                               .arg(value, variables.at(at).name, allowed.join(u'\n'))};
        }
        values[at].value = value;
    }
    return values;
}

int newContract(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    const auto refuse = [&](const QString &problem, int code) {
        io.err << label << ": " << problem << '\n';
        return code;
    };
    const Expected<NewArguments> arguments = parseNewArguments(parser);
    if (!arguments)
        return refuse(arguments.error(), 2);

    ContractDraft draft;
    draft.firm = parser.value(QStringLiteral("firm"));
    draft.client = parser.value(QStringLiteral("client"));
    draft.templateTitle = parser.value(QStringLiteral("template"));
    draft.number = arguments->number;
    draft.date = arguments->date;
    draft.amount = arguments->amount;
    if (!arguments->items.isEmpty()) {
        draft.items = arguments->items;
        // As the wizard's "Сумма договора = итого", unless an amount is given.
        draft.amountFollowsItems = !arguments->amountGiven;
    }
    if (const Outcome checked = ContractWriter::check(draft); !checked)
        return refuse(checked.error(), 2);

    // Said here in the terms of a command line; the writer looks every name
    // up again inside its transaction, so a register changed meanwhile is
    // still refused with nothing written.
    if (FirmStore(connection).activeId(draft.firm) == 0)
        return refuse(QStringLiteral("Фирмы «%1» нет среди действующих фирм.").arg(draft.firm), 1);
    if (!ClientStore(connection).byName(draft.client))
        return refuse(QStringLiteral("Клиента «%1» нет среди действующих клиентов.").arg(draft.client), 1);
    const ContractBook book(connection);
    const std::optional<int> templateId = book.templateId(draft.templateTitle);
    if (!templateId)
        return refuse(QStringLiteral("Шаблона «%1» нет в базе данных.").arg(draft.templateTitle), 1);
    const QString login = parser.value(QStringLiteral("author"));
    const std::optional<UserRecord> author = UserStore(connection).byLogin(login);
    if (!author)
        return refuse(QStringLiteral("Пользователь с логином «%1» не найден.").arg(login), 1);

    const QVector<TemplateVariable> variables = book.variables(*templateId);
    const Expected<QVector<VariableValue>> values = variableValues(variables, arguments->values, draft.templateTitle);
    if (!values)
        return refuse(values.error(), 1);
    // As the wizard: a template without variables saves none.
    draft.saveValues = !variables.isEmpty();
    draft.values = *values;

    const Expected<SavedContract> saved = ContractWriter(connection).save(draft, author->id);
    if (!saved)
        return refuse(saved.error(), 1);
    // A number used before with the template is the caller's to give: said
    // on stderr, the contract saved all the same.
    if (saved->numberTaken)
        io.err << label << ": " << ContractMessages::numberTakenSaved(saved->number, draft.templateTitle) << '\n';
    io.out << "contract ID=" << saved->id << " number=" << saved->number << '\n';
    return 0;
}

// The lines with their sums as saved, tab-separated, then the totals.
int contractItems(const QCommandLineParser &parser, AdoConnection &connection, CliStreams io, const QString &label)
{
    const QString given = parser.value(QStringLiteral("contract"));
    bool whole = false;
    const int id = given.toInt(&whole);
    if (!whole || id <= 0) {
        io.err << label << ": " << QStringLiteral("Код контракта «%1» не распознан: нужно целое число.").arg(given)
               << '\n';
        return 2;
    }
    if (!ContractBook(connection).read(id)) {
        io.err << label << ": " << ContractMessages::contractMissing(id) << '\n';
        return 1;
    }
    const QVector<ComputedItem> items = ItemStore(connection).read(id);
    int number = 0;
    for (const ComputedItem &item : items) {
        io.out << QStringList{QString::number(++number), item.line.name, item.line.unit, item.line.quantity.toText(),
                              item.line.price.toGroupedText(), item.appliedRate.text(),
                              StandardPlaceholders::itemVatText(item), item.sum.toGroupedText()}
                      .join(u'\t')
               << '\n';
    }
    const ItemTotals totals = ItemCalculation::totals(items);
    io.out << QStringLiteral("Итого: ") << totals.total.toGroupedText() << '\n';
    io.out << QStringLiteral("В том числе НДС: ") << totals.vat.toGroupedText() << '\n';
    io.out << QStringLiteral("Строк: ") << totals.count << '\n';
    return 0;
}

QList<Subcommand> subcommands()
{
    return {
        {QStringLiteral("new"),
         QStringLiteral("Saves a new contract as the wizard does; prints contract ID=<id> number=<n>. Firms and "
                        "clients are named among the active ones, names compared as the database compares them. "
                        "Without --number the contract takes its template's largest number plus one."),
         {{QStringLiteral("firm"), QStringLiteral("The firm's short name."), QStringLiteral("FIRM"),
           QStringLiteral("a firm's name"), true},
          {QStringLiteral("client"), QStringLiteral("The client's short name."), QStringLiteral("CLIENT"),
           QStringLiteral("a client's name"), true},
          {QStringLiteral("template"), QStringLiteral("The template's title."), QStringLiteral("TITLE"),
           QStringLiteral("a template's title"), true},
          {QStringLiteral("author"), QStringLiteral("The login of the user the contract is made by."),
           QStringLiteral("LOGIN"), QStringLiteral("a login"), true},
          {QStringLiteral("number"),
           QStringLiteral("The document number, 1 to 2147483647; one another contract of the template has is "
                          "saved with a warning."),
           QStringLiteral("N"), QStringLiteral("a number"), false},
          {QStringLiteral("date"), QStringLiteral("The document date; today when not given."),
           QStringLiteral("YYYY-MM-DD"), QStringLiteral("a date"), false},
          {QStringLiteral("amount"), QStringLiteral("The amount in rubles, as 1234.5 or 1234,50; 0 when not given."),
           QStringLiteral("X"), QStringLiteral("an amount"), false},
          {QStringLiteral("var"),
           QStringLiteral("The value of one of the template's variables, named by its code with the dollar signs; "
                          "may be repeated."),
           QStringLiteral("CODE=VALUE"), QStringLiteral("CODE=VALUE"), false},
          {QStringLiteral("item"),
           QStringLiteral("A line of the item list: name;unit;quantity;price;VAT (a rate in force on the contract's "
                          "date, e.g. 22%, 10%, 0%, or Без НДС; when left out, the firm's rate on that date); may be "
                          "repeated. With lines and no --amount the amount is their total."),
           QStringLiteral("LINE"), QStringLiteral("a line"), false},
          {QStringLiteral("items-file"),
           QStringLiteral("Lines of the item list from a tab-separated text file (UTF-8, or Windows-1251 when "
                          "not UTF-8; at most 20 MB), one per line, in the fields of --item; a first line of "
                          "column names (Наименование, Ед., Кол-во, Цена, НДС) is skipped, any other bad line "
                          "refused."),
           QStringLiteral("FILE"), QStringLiteral("a file"), false}},
         {}, {}, &newContract},
        {QStringLiteral("items"),
         QStringLiteral("Prints the lines of a contract's item list (number, name, unit, quantity, price, VAT "
                        "rate, VAT, sum; tab-separated) and the totals."),
         {{QStringLiteral("contract"), QStringLiteral("The contract's ID."), QStringLiteral("ID"),
           QStringLiteral("a contract ID"), true}},
         {}, {}, &contractItems},
    };
}

} // namespace

int runContract(const QStringList &args, CliStreams io)
{
    return runSubcommand(QStringLiteral("contract"), kUsage, subcommands(), args, io);
}
