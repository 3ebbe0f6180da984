#include "documents/generation_values.h"

#include "common/seprana_error.h"
#include "spelling/date_in_words.h"
#include "spelling/document_amount.h"
#include "spelling/tinword.h"

#include <QDir>

namespace GenerationValues {

QString languageFilePath(const QString &languageFolder)
{
    return QDir(languageFolder).filePath(QStringLiteral("Ruble.lng"));
}

Expected<QString> amountInWords(TInWord &speller, const QString &languageFolder, double amount)
{
    try {
        speller.LoadFromFile(languageFilePath(languageFolder));
        return DocumentAmountText(speller, amount);
    } catch (const SepranaError &error) {
        return error.failure();
    }
}

Expected<QString> fullAmountInWords(TInWord &speller, const QString &languageFolder, Money amount)
{
    try {
        speller.LoadFromFile(languageFilePath(languageFolder));
        return FullAmountText(speller, amount.kopecks());
    } catch (const SepranaError &error) {
        return error.failure();
    }
}

QVector<Replacement> plan(const ContractData &data, TInWord &speller,
                          const QString &languageFolder, const QString &decimalSeparator)
{
    const QDate date = data.header.date.date();
    const double amount = data.header.amount;
    return ReplacementPlan::build(
        data, decimalSeparator,
        [date] { return date.isValid() ? DateInWords(date) : QString(); },
        [&speller, languageFolder, amount] { return amountInWords(speller, languageFolder, amount); },
        [&speller, languageFolder](Money amount) { return fullAmountInWords(speller, languageFolder, amount); });
}

QString documentDecimalSeparator()
{
    // Contracts are Russian papers: the comma does not follow the locale.
    return QStringLiteral(",");
}

} // namespace GenerationValues
