#include "documents/standard_placeholders.h"

#include "documents/contract_vat.h"
#include "requisites/name_inflector.h"
#include "requisites/party_wording.h"

#include <QLocale>

#include <cmath>

namespace StandardPlaceholders {

namespace {

using ValueMaker = std::function<Expected<QString>()> (*)(const PlaceholderSources &);

std::function<Expected<QString>()> now(const QString &value)
{
    return [value]() -> Expected<QString> { return value; };
}

struct GeneralRow
{
    const char16_t *name;
    const char16_t *description;
    ValueMaker value;
};

const GeneralRow kGeneral[] = {
    {u"НОМЕР", u"Номер контракта", [](const PlaceholderSources &s) { return now(s.data.header.number); }},
    {u"ГОРОД", u"Город", [](const PlaceholderSources &s) { return now(s.data.city); }},
    {u"ДАТА", u"Дата", [](const PlaceholderSources &s) { return now(dateDigits(s.data.header.date)); }},
    {u"ДАТА_ПРОПИСЬЮ", u"Дата прописью", [](const PlaceholderSources &s) -> std::function<Expected<QString>()> {
         return [words = s.dateInWords]() -> Expected<QString> { return words(); };
     }},
    {u"СУММА", u"Сумма контракта",
     [](const PlaceholderSources &s) { return now(plainAmount(s.data.header.amount, s.decimalSeparator)); }},
    {u"СУММА_ПРОПИСЬЮ", u"Сумма контракта прописью", [](const PlaceholderSources &s) { return s.amountInWords; }},
};

std::function<Expected<QString>()> inWords(const PlaceholderSources &s, Money amount)
{
    return [words = s.fullAmountInWords, amount]() -> Expected<QString> {
        if (!words)
            return Failure{QStringLiteral("Сумма прописью не может быть составлена."), ErrorKind::Spelling};
        return words(amount);
    };
}

// Amounts that read right whole or not, and the item list's totals,
// after the parties: the 46 keep their places.
const GeneralRow kAmounts[] = {
    {u"СУММА_ЧИСЛОМ", u"Сумма контракта числом (48 500,50)",
     [](const PlaceholderSources &s) { return now(s.data.header.money().toGroupedText()); }},
    {u"СУММА_ПРОПИСЬЮ_ПОЛНОСТЬЮ", u"Сумма контракта прописью с рублями и копейками",
     [](const PlaceholderSources &s) { return inWords(s, s.data.header.money()); }},
};

// What an exempt firm's document says wherever a VAT amount or rate stands.
std::function<Expected<QString>()> orExempt(const PlaceholderSources &s,
                                            std::function<Expected<QString>()> value)
{
    if (s.data.firmTax.exempt)
        return now(ContractVat::exemptText());
    return value;
}

// The contract's VAT: "в том числе НДС 22 % — 8 745,90 (Восемь тысяч …)",
// or "НДС не облагается".
std::function<Expected<QString>()> vatSentence(const PlaceholderSources &s)
{
    if (s.data.firmTax.exempt)
        return now(ContractVat::exemptText());
    const ContractVat vat = ContractVat::of(s.data);
    return [words = s.fullAmountInWords, vat]() -> Expected<QString> {
        if (!words)
            return Failure{QStringLiteral("Сумма прописью не может быть составлена."), ErrorKind::Spelling};
        const Expected<QString> spelled = words(vat.amount);
        if (!spelled)
            return spelled;
        return vat.sentence(*spelled);
    };
}

// The VAT of the contract as a whole, after the item list's: the 61 before
// keep their places.
const GeneralRow kVat[] = {
    {u"СТАВКА_НДС", u"Ставка НДС договора (22 %)",
     [](const PlaceholderSources &s) { return orExempt(s, now(ContractVat::of(s.data).rateText())); }},
    {u"СУММА_НДС", u"НДС в сумме договора (8 745,90)",
     [](const PlaceholderSources &s) {
         return orExempt(s, now(ContractVat::of(s.data).amount.toGroupedText()));
     }},
    {u"СУММА_НДС_ПРОПИСЬЮ", u"НДС в сумме договора прописью",
     [](const PlaceholderSources &s) { return orExempt(s, inWords(s, ContractVat::of(s.data).amount)); }},
    {u"В_ТОМ_ЧИСЛЕ_НДС", u"«в том числе НДС 22 % — 8 745,90 (…)» или «НДС не облагается»",
     [](const PlaceholderSources &s) { return vatSentence(s); }},
};

const GeneralRow kTotals[] = {
    {u"ИТОГО", u"Итого по спецификации",
     [](const PlaceholderSources &s) { return now(s.data.totals.total.toGroupedText()); }},
    {u"ИТОГО_ПРОПИСЬЮ", u"Итого прописью",
     [](const PlaceholderSources &s) { return inWords(s, s.data.totals.total); }},
    {u"ИТОГО_НДС", u"В том числе НДС",
     [](const PlaceholderSources &s) { return orExempt(s, now(s.data.totals.vat.toGroupedText())); }},
    {u"ИТОГО_НДС_ПРОПИСЬЮ", u"НДС прописью",
     [](const PlaceholderSources &s) { return orExempt(s, inWords(s, s.data.totals.vat)); }},
    {u"ПОЗ_КОЛИЧЕСТВО_СТРОК", u"Количество строк спецификации",
     [](const PlaceholderSources &s) { return now(QString::number(s.data.totals.count)); }},
};

// The cells of the table row that is repeated once per line.
struct ItemRow
{
    const char16_t *name;
    const char16_t *description;
    QString (*value)(const ComputedItem &item, int lineNumber);
};

const ItemRow kItemRow[] = {
    {u"ПОЗ_НОМЕР", u"Строка: номер", [](const ComputedItem &, int n) { return QString::number(n); }},
    {u"ПОЗ_НАИМЕНОВАНИЕ", u"Строка: наименование", [](const ComputedItem &i, int) { return i.line.name; }},
    {u"ПОЗ_ЕД", u"Строка: единица измерения", [](const ComputedItem &i, int) { return i.line.unit; }},
    {u"ПОЗ_КОЛ", u"Строка: количество", [](const ComputedItem &i, int) { return i.line.quantity.toText(); }},
    {u"ПОЗ_ЦЕНА", u"Строка: цена", [](const ComputedItem &i, int) { return i.line.price.toGroupedText(); }},
    {u"ПОЗ_СТАВКА_НДС", u"Строка: ставка НДС",
     [](const ComputedItem &i, int) { return i.appliedRate.text(); }},
    {u"ПОЗ_НДС", u"Строка: сумма НДС", [](const ComputedItem &i, int) { return itemVatText(i); }},
    {u"ПОЗ_СУММА", u"Строка: сумма", [](const ComputedItem &i, int) { return i.sum.toGroupedText(); }},
};

// A party's twenty, each named by the party and a suffix; the names and the
// block of requisites stand on the party's own page, the codes and the bank
// on the page of its codes.
struct PartyRow
{
    const char16_t *suffix;
    const char16_t *description;
    bool code;
    QString (*value)(const PartyRequisites &party);
};

const PartyRow kParty[] = {
    {u"", u"Наименование организации", false, [](const PartyRequisites &p) { return p.fullName; }},
    {u"_РУКОВОДИТЕЛЬ", u"ФИО руководителя", false, [](const PartyRequisites &p) { return p.director; }},
    {u"_ОСНОВАНИЕ", u"Основание руководителя", false, [](const PartyRequisites &p) { return p.basis; }},
    {u"_ПОДПИСЬ", u"Фамилия И.О. для подписи", false, [](const PartyRequisites &p) { return p.signature; }},
    {u"_ЮРИД_АДРЕС", u"Юридический адрес", false, [](const PartyRequisites &p) { return p.legalAddress; }},
    {u"_ФАКТ_АДРЕС", u"Фактический адрес", false, [](const PartyRequisites &p) { return p.actualAddress; }},
    {u"_ПОЧТ_АДРЕС", u"Почтовый адрес", false, [](const PartyRequisites &p) { return p.postalAddress; }},
    {u"_ИНН", u"ИНН", true, [](const PartyRequisites &p) { return p.inn; }},
    {u"_КПП", u"КПП", true, [](const PartyRequisites &p) { return p.kpp; }},
    {u"_ОГРН", u"ОГРН", true, [](const PartyRequisites &p) { return p.ogrn; }},
    {u"_ОКАТО", u"ОКАТО", true, [](const PartyRequisites &p) { return p.okato; }},
    {u"_ОКПО", u"ОКПО", true, [](const PartyRequisites &p) { return p.okpo; }},
    {u"_ТЕЛ", u"Телефон", true, [](const PartyRequisites &p) { return p.phone; }},
    {u"_ФАКС", u"Факс", true, [](const PartyRequisites &p) { return p.fax; }},
    {u"_EMAIL", u"E-mail", true, [](const PartyRequisites &p) { return p.email; }},
    {u"_РС", u"Расчетный счет", true, [](const PartyRequisites &p) { return p.account; }},
    {u"_БАНК", u"Банк", true, [](const PartyRequisites &p) { return p.bank; }},
    {u"_КС", u"Корреспондентский счет", true, [](const PartyRequisites &p) { return p.corAccount; }},
    {u"_БИК", u"БИК", true, [](const PartyRequisites &p) { return p.bik; }},
    {u"_РЕКВИЗИТЫ", u"Блок реквизитов", false, [](const PartyRequisites &p) { return p.requisitesBlock(); }},
};

// The words that agree with a party, after every other row: the places of
// the rows before stay as they were.
struct PartyWordRow
{
    const char16_t *suffix;
    const char16_t *description;
    QString (*value)(const PartyRequisites &party, const NameInflector *names);
};

const PartyWordRow kPartyWords[] = {
    {u"_ИМЕНУЕМЫЙ", u"«именуемое», «именуемый» или «именуемая»: по виду организации, у ИП по полу",
     [](const PartyRequisites &p, const NameInflector *names) { return PartyWording::named(p, names); }},
    {u"_ПОЛНОМОЧИЯ", u"«в лице …, действующего на основании …» (у ИП «действующий на основании …»)",
     [](const PartyRequisites &p, const NameInflector *names) { return PartyWording::authority(p, names); }},
};

QString dollars(const QString &name)
{
    return u'$' + name + u'$';
}

QVector<StandardPlaceholder> buildTable()
{
    QVector<StandardPlaceholder> table;
    for (const GeneralRow &row : kGeneral)
        table.append({dollars(QString::fromUtf16(row.name)), QString::fromUtf16(row.description),
                      PlaceholderPage::General, row.value});

    using Side = PartyRequisites ContractData::*;
    const auto addParty = [&table](const QString &party, Side side, PlaceholderPage names, PlaceholderPage codes) {
        for (const PartyRow &row : kParty) {
            const auto field = row.value;
            table.append({dollars(party + QString::fromUtf16(row.suffix)), QString::fromUtf16(row.description),
                          row.code ? codes : names,
                          [field, side](const PlaceholderSources &s) { return now(field(s.data.*side)); }});
        }
    };
    addParty(QStringLiteral("ПОСТАВЩИК"), &ContractData::firm, PlaceholderPage::Supplier,
             PlaceholderPage::SupplierCodes);
    addParty(QStringLiteral("КЛИЕНТ"), &ContractData::client, PlaceholderPage::Client, PlaceholderPage::ClientCodes);
    for (const GeneralRow &row : kAmounts)
        table.append({dollars(QString::fromUtf16(row.name)), QString::fromUtf16(row.description),
                      PlaceholderPage::General, row.value});
    for (const GeneralRow &row : kTotals)
        table.append({dollars(QString::fromUtf16(row.name)), QString::fromUtf16(row.description),
                      PlaceholderPage::Items, row.value});
    for (const ItemRow &row : kItemRow) {
        StandardPlaceholder cell{dollars(QString::fromUtf16(row.name)), QString::fromUtf16(row.description),
                                 PlaceholderPage::Items, {}};
        cell.itemValue = row.value;
        table.append(cell);
    }
    for (const GeneralRow &row : kVat)
        table.append({dollars(QString::fromUtf16(row.name)), QString::fromUtf16(row.description),
                      PlaceholderPage::General, row.value});
    const auto addPartyWords = [&table](const QString &party, Side side, PlaceholderPage page) {
        for (const PartyWordRow &row : kPartyWords) {
            const auto words = row.value;
            table.append({dollars(party + QString::fromUtf16(row.suffix)), QString::fromUtf16(row.description), page,
                          [words, side](const PlaceholderSources &s) {
                              return now(words(s.data.*side, NameInflector::shared()));
                          }});
        }
    };
    addPartyWords(QStringLiteral("ПОСТАВЩИК"), &ContractData::firm, PlaceholderPage::Supplier);
    addPartyWords(QStringLiteral("КЛИЕНТ"), &ContractData::client, PlaceholderPage::Client);
    return table;
}

} // namespace

const QVector<StandardPlaceholder> &all()
{
    static const QVector<StandardPlaceholder> table = buildTable();
    return table;
}

QStringList texts()
{
    QStringList names;
    for (const StandardPlaceholder &placeholder : all()) {
        if (placeholder.value)
            names.append(placeholder.text);
    }
    return names;
}

QStringList allTexts()
{
    QStringList names;
    for (const StandardPlaceholder &placeholder : all())
        names.append(placeholder.text);
    return names;
}

QStringList itemRowTexts()
{
    QStringList names;
    for (const StandardPlaceholder &placeholder : all()) {
        if (placeholder.itemValue)
            names.append(placeholder.text);
    }
    return names;
}

QVector<PlaceholderPage> pages()
{
    return {PlaceholderPage::Supplier, PlaceholderPage::Client, PlaceholderPage::SupplierCodes,
            PlaceholderPage::ClientCodes, PlaceholderPage::General, PlaceholderPage::Items};
}

QString pageCaption(PlaceholderPage page)
{
    switch (page) {
    case PlaceholderPage::Supplier:
        return QStringLiteral("Поставщик");
    case PlaceholderPage::Client:
        return QStringLiteral("Клиент");
    case PlaceholderPage::SupplierCodes:
        return QStringLiteral("Коды поставщика");
    case PlaceholderPage::ClientCodes:
        return QStringLiteral("Коды клиента");
    case PlaceholderPage::Items:
        return QStringLiteral("Спецификация");
    case PlaceholderPage::General:
        break;
    }
    return QStringLiteral("Общие");
}

QVector<StandardPlaceholder> onPage(PlaceholderPage page)
{
    QVector<StandardPlaceholder> listed;
    for (const StandardPlaceholder &placeholder : all()) {
        if (placeholder.page == page)
            listed.append(placeholder);
    }
    return listed;
}

QString dateDigits(const QDateTime &date)
{
    return date.isValid() ? date.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString itemVatText(const ComputedItem &item)
{
    return item.appliedRate.isNone() ? item.appliedRate.text() : item.vat.toGroupedText();
}

QString plainAmount(double amount, const QString &decimalSeparator)
{
    if (!std::isfinite(amount))
        return QString();
    // Fifteen significant digits, as the amount was typed; binary noise
    // below that (0.1 + 0.2) is not the user's.
    QString text = QString::number(amount, 'g', 15);
    if (text.contains(u'e'))
        text = QString::number(amount, 'f', QLocale::FloatingPointShortest);
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    // No separator would glue the kopecks to the roubles: the comma then.
    text.replace(u'.', decimalSeparator.isEmpty() ? QStringLiteral(",") : decimalSeparator);
    return text;
}

} // namespace StandardPlaceholders
