#include "spelling/date_in_words.h"

#include "spelling/spelling_error.h"

QString DateInWords(const QDate &date)
{
    static const char16_t *const genitive[] = {
        u"января", u"февраля", u"марта", u"апреля", u"мая", u"июня",
        u"июля", u"августа", u"сентября", u"октября", u"ноября", u"декабря",
    };
    if (!date.isValid())
        throw SpellingError(QStringLiteral("Неверная дата документа"));
    return QStringLiteral("«%1» %2 %3 г.")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf16(genitive[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}
