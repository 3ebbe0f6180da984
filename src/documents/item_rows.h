#pragma once

#include "items/item_line.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The item list in a document: a table row holding the placeholders of
// a line ("$ПОЗ_НОМЕР$", "$ПОЗ_НАИМЕНОВАНИЕ$" …) stands once per line, each
// copy filled with its line's values; a contract without lines loses the
// row. The rows are repeated in the document's text (documents/odf); this
// says what goes into them.
namespace ItemRows {

// The placeholders of a line, as the standard table has them.
QStringList codes();

// A regular expression for any of them (as OnePassFill makes it).
QString pattern();

// The text of a line's placeholder in the copy of the row for line
// `line` (from 0) of items.
QString value(const QVector<ComputedItem> &items, const QString &code, int line);

} // namespace ItemRows
