#include "common/russian_plural.h"

namespace RussianPlural {

QString count(qint64 number, const QString &one, const QString &few, const QString &many)
{
    const qint64 n = number < 0 ? -number : number;
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    const QString &form = (lastTwo >= 11 && lastTwo <= 14) ? many
                          : last == 1                      ? one
                          : (last >= 2 && last <= 4)       ? few
                                                           : many;
    return QString::number(number) + u' ' + form;
}

} // namespace RussianPlural
