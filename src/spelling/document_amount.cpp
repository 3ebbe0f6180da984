#include "spelling/document_amount.h"

#include "spelling/spelling_error.h"
#include "spelling/tinword.h"

#include "common/program_files.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cmath>

QString DocumentAmountText(TInWord &speller, double amount)
{
    double spelled = amount;
    try {
        speller.setValue(amount);
    } catch (const SpellingError &) {
        // A document is never held up by its amount: it says zero instead.
        spelled = 0.0;
        speller.setValue(spelled);
    }
    QString text = speller.Text();

    // A whole amount reads "сто", not "сто рублей, 00 копеек": drop the
    // blank before the currency word and everything after it.
    if (spelled == std::trunc(spelled)) {
        const qsizetype currency = text.indexOf(QStringLiteral("руб"));
        if (currency >= 0)
            text.truncate(std::max<qsizetype>(currency - 1, 0));
    }
    return text;
}

QString DocumentAmountText(TInWord &speller, const QVariant &amount)
{
    bool ok = false;
    const double value = amount.isNull() ? 0.0 : amount.toDouble(&ok);
    return DocumentAmountText(speller, ok ? value : 0.0);
}

QString ProgramLanguageFile()
{
    return QDir(ProgramFiles::folder(ProgramFiles::executableFolder())).filePath(QStringLiteral("Ruble.lng"));
}
