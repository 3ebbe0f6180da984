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

QString value(const QVector<ComputedItem> &items, const QString &code, int line)
{
    static const QHash<QString, std::function<QString(const ComputedItem &, int)>> values = [] {
        QHash<QString, std::function<QString(const ComputedItem &, int)>> byCode;
        for (const StandardPlaceholder &placeholder : StandardPlaceholders::all()) {
            if (placeholder.itemValue)
                byCode.insert(placeholder.text, placeholder.itemValue);
        }
        return byCode;
    }();
    const auto found = values.constFind(code);
    if (found == values.cend() || line < 0 || line >= items.size())
        return {};
    return (*found)(items.at(line), line + 1);
}

} // namespace ItemRows
