#pragma once

#include "common/expected.h"
#include "documents/contract_data.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The page of the standard variables window a placeholder is listed on.
enum class PlaceholderPage { Supplier, Client, SupplierCodes, ClientCodes, General, Items };

// What the value of a fixed placeholder is made from in one generation.
// The texts in words are asked only when their placeholder's turn comes:
// the amount in words loads the language file, and a missing file must
// stop generation exactly at that point.
struct PlaceholderSources
{
    const ContractData &data;
    QString decimalSeparator;
    std::function<QString()> dateInWords;
    std::function<Expected<QString>()> amountInWords;
    // An exact amount in words as contracts write it in full
    // ("Сорок восемь тысяч пятьсот рублей 50 копеек").
    std::function<Expected<QString>(Money amount)> fullAmountInWords;
};

// One fixed placeholder: the text a document holds, what the standard
// variables window says it stands for, and how its value is made.
struct StandardPlaceholder
{
    QString text;        // "$ПОСТАВЩИК_ИНН$"
    QString description; // "ИНН"
    PlaceholderPage page;
    // The value for one generation: worked out at once, or (the texts in
    // words) a call kept for the placeholder's turn.
    // Empty for a placeholder of a line of the item list, which the
    // plan leaves to the repeated table row.
    std::function<std::function<Expected<QString>()>(const PlaceholderSources &sources)> value;
    // A placeholder of a line of the item list: its text for one line
    // (numbered from 1). Empty for every other placeholder.
    std::function<QString(const ComputedItem &item, int lineNumber)> itemValue;
};

// The fixed placeholders every document knows, in the order generation
// replaces them: the six general ones, the twenty of the supplier (the
// issuing firm), the twenty of the client, then the amounts written in
// full and the totals of the item list. The standard variables
// window lists them and generation fills them from this one table.
namespace StandardPlaceholders {

const QVector<StandardPlaceholder> &all();

// The placeholders of one line of the item list: a table row holding
// them is repeated once per line (ItemRows).
QStringList itemRowTexts();

// The texts of the placeholders the plan replaces, in replacement order
// (without those of a line, itemRowTexts()).
QStringList texts();
// Every fixed placeholder's text, a line's included: what no template
// variable may be called and what makes a document a template.
QStringList allTexts();

// The page captions in the window's order, and the placeholders of one page.
QString pageCaption(PlaceholderPage page);
QVector<PlaceholderPage> pages();
QVector<StandardPlaceholder> onPage(PlaceholderPage page);

// ДатаДок as dd.MM.yyyy; empty for no date.
QString dateDigits(const QDateTime &date);

// A line's VAT as its column shows it: the amount, or "Без НДС".
QString itemVatText(const ComputedItem &item);

// The amount in its shortest decimal form: no grouping, no trailing zeros,
// the decimal separator only when there is a fraction. Nothing depends on
// the system's language; generation passes the comma
// (GenerationValues::documentDecimalSeparator), and an empty separator
// counts as the comma.
QString plainAmount(double amount, const QString &decimalSeparator);

} // namespace StandardPlaceholders
