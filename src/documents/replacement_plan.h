#pragma once

#include "common/expected.h"
#include "documents/contract_data.h"

#include <QString>
#include <QVector>

#include <functional>

// One searched text and what replaces it. The value is worked out when it
// is asked for: the amount in words loads the language file, and a missing
// file must stop generation exactly at that point, after "$СУММА$" (its
// value is then a Spelling failure).
struct Replacement
{
    QString search;
    std::function<Expected<QString>()> value;
};

// The searched texts of one generation and their values, in the order they
// are replaced: the 46 fixed placeholders (standard_placeholders.h), then
// the template's own variables.
namespace ReplacementPlan {

// The whole plan. dateInWords and amountInWords are asked only when their
// placeholder's turn comes, and so is fullAmountInWords for the amounts
// written in full (without it, those are a Spelling failure). The
// placeholders of an item list's line are not in the plan: the table
// row holding them is repeated per line (ItemRows).
QVector<Replacement> build(const ContractData &data, const QString &decimalSeparator,
                           std::function<QString()> dateInWords,
                           std::function<Expected<QString>()> amountInWords,
                           std::function<Expected<QString>(Money)> fullAmountInWords = {});

} // namespace ReplacementPlan
