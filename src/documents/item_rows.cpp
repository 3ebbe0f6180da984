#include "documents/item_rows.h"

#include "documents/one_pass_fill.h"
#include "documents/standard_placeholders.h"

#include <QHash>

namespace ItemRows {

QStringList codes()
{
    return StandardPlaceholders::itemRowTexts();
}

QString pattern()
{
    QVector<OnePassFill::Step> steps;
    for (const QString &code : codes())
        steps.append({code, QString()});
    return OnePassFill::pattern(steps);
}

QStringList texts(const QVector<QStringList> &rows, const QVector<ComputedItem> &items)
{
    QHash<QString, std::function<QString(const ComputedItem &, int)>> values;
    for (const StandardPlaceholder &placeholder : StandardPlaceholders::all()) {
        if (placeholder.itemValue)
            values.insert(placeholder.text, placeholder.itemValue);
    }
    QStringList filled;
    for (const QStringList &row : rows) {
        for (qsizetype line = 0; line < items.size(); ++line) {
            for (const QString &code : row)
                filled.append(values.value(code)(items.at(line), int(line) + 1));
        }
    }
    return filled;
}

} // namespace ItemRows
