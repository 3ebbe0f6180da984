#include "documents/replacement_plan.h"

#include "documents/standard_placeholders.h"

namespace ReplacementPlan {

QVector<Replacement> build(const ContractData &data, const QString &decimalSeparator,
                           std::function<QString()> dateInWords,
                           std::function<Expected<QString>()> amountInWords,
                           std::function<Expected<QString>(Money)> fullAmountInWords)
{
    const QVector<StandardPlaceholder> &fixed = StandardPlaceholders::all();
    const PlaceholderSources sources{data, decimalSeparator, std::move(dateInWords), std::move(amountInWords),
                                     std::move(fullAmountInWords)};
    QVector<Replacement> plan;
    plan.reserve(fixed.size() + data.variables.size());
    for (const StandardPlaceholder &placeholder : fixed) {
        // A line's placeholders are the repeated row's (ItemRows).
        if (placeholder.value)
            plan.append({placeholder.text, placeholder.value(sources)});
    }
    for (const TemplateVariable &variable : data.variables) {
        const QString value = variable.value;
        plan.append({variable.code, [value] { return value; }});
    }
    return plan;
}

} // namespace ReplacementPlan
