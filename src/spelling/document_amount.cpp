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

QString FullAmountText(TInWord &speller, qint64 kopecks)
{
    const QString comma = speller.Comma();
    speller.setComma(QString());
    // Two decimals of a double are exact enough for the speller's kopecks:
    // it rounds the fraction times 100 to the nearest whole number, and the
    // error of the double is far below half a kopeck up to its limit. The
    // sign goes with it: a negative amount reads "Минус …".
    speller.setValue(double(kopecks) / 100.0);
    QString text = speller.Text();
    speller.setComma(comma);
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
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
