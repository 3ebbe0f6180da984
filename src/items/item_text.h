#pragma once

#include "common/expected.h"
#include "items/item_line.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Lines of an item list given as text: one line's fields ("Цемент;мешок;
// 10;450,00;20%" on the command line) or several lines separated by tabs,
// as a spreadsheet copies them and a .tsv file holds them.
namespace ItemText {

// The fields in order: name, unit, quantity, price and, optionally, the
// VAT rate (when left out or empty, the line takes the firm's rate on the
// contract's date). where names the line in a
// refusal ("Строка 3", "--item «…»").
Expected<ItemLine> parseFields(const QStringList &fields, const QString &where);

// One line whose fields are separated by separator.
Expected<ItemLine> parseLine(const QString &line, QChar separator, const QString &where);

// Tab-separated lines (CR LF, CR or LF between them; empty lines skipped).
// The first line is skipped when it is a heading: words over the quantity
// and price columns ("Кол-во", "Количество", "Qty"…; "Цена", "Стоимость",
// "Сумма", "Price"…), no digits in them. Any other line is a line of the
// list: the first bad one is refused, named by its number, never skipped.
Expected<QVector<ItemLine>> parseTable(const QString &text);

// A line as a table holds it: name, unit, quantity, price, rate, separated
// by tabs (what parseTable reads back).
QString toTableLine(const ItemLine &line);

} // namespace ItemText
