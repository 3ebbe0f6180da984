#include "spelling/builtin_word_list.h"

QStringList builtInWordList()
{
    // These words end up in contracts: keep them spelled right. The rouble
    // is masculine ("один рубль", "двадцать два рубля"), as in Ruble.lng.
    return {
        QStringLiteral("One=один;два;три;четыре;пять;шесть;семь;восемь;девять;одна;две;ноль"),
        QStringLiteral("Ten=десять;одиннадцать;двенадцать;тринадцать;четырнадцать;пятнадцать;"
                       "шестнадцать;семнадцать;восемнадцать;девятнадцать"),
        QStringLiteral("Twen=двадцать;тридцать;сорок;пятьдесят;шестьдесят;семьдесят;восемьдесят;девяносто"),
        QStringLiteral("Hndr=сто;двести;триста;четыреста;пятьсот;шестьсот;семьсот;восемьсот;девятьсот"),
        QStringLiteral("Thou=тысяча;тысячи;тысяч"),
        QStringLiteral("Mill=миллион;миллиона;миллионов"),
        QStringLiteral("Bill=миллиард;миллиарда;миллиардов"),
        QStringLiteral("Currency=рубль;рубля;рублей"),
        QStringLiteral("CurrencyMale=1"),
        QStringLiteral("Cop=копейка;копейки;копеек"),
        QStringLiteral("Comma=,"),
        QStringLiteral("Month1=Января;Февраля;Марта;Апреля;Мая;Июня;Июля;Августа;Сентября;Октября;"
                       "Ноября;Декабря"),
        QStringLiteral("Month2=Январь;Февраль;Март;Апрель;Май;Июнь;Июль;Август;Сентябрь;Октябрь;"
                       "Ноябрь;Декабрь"),
        QStringLiteral("DayOfWeek=воскресенье;понедельник;вторник;среда;четверг;пятница;суббота"),
    };
}
