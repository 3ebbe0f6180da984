#pragma once

#include "items/item_line.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The item list in a document: a table row holding the placeholders of
// a line ("$ПОЗ_НОМЕР$", "$ПОЗ_НАИМЕНОВАНИЕ$" …) stands once per line, each
// copy filled with its line's values; a contract without lines loses the
// row. The office repeats the rows; this works out what goes into them.
namespace ItemRows {

// The placeholders of a line, as the standard table has them.
QStringList codes();

// A regular expression for any of them (as OnePassFill makes it).
QString pattern();

// The texts of every placeholder of the repeated rows in the document's
// order: for each template row (the codes it held, left to right), its
// copies one per line in turn.
QStringList texts(const QVector<QStringList> &rows, const QVector<ComputedItem> &items);

} // namespace ItemRows
