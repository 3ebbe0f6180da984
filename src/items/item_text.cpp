/*
 * Turns item-list text into ItemLine values: parseTable splits the text into rows and the rows
 * into tab fields, skips blank rows and one leading heading, and hands each row to parseFields,
 * which trims and checks the fields. parseLine does the same for one line with another separator,
 * and toTableLine writes a line in the form parseTable reads.
 */
#include "items/item_text.h"

#include <QRegularExpression>

namespace ItemText {

Expected<ItemLine> parseFields(const QStringList &given, const QString &where)
{
    QStringList fields = given;
    for (QString &field : fields)
        field = field.trimmed();
    // Fields are trimmed first, so blanks around a value never count; a name that holds the
    // separator splits into too many fields and is refused here.
    if (fields.size() < 4 || fields.size() > 5)
        return Failure{QStringLiteral("%1: нужно 4 или 5 полей (наименование, единица, количество, цена, "
                                      "ставка НДС), а не %2.")
                           .arg(where)
                           .arg(fields.size())};
    ItemLine line;
    line.name = fields.at(0);
    if (line.name.isEmpty())
        return Failure{QStringLiteral("%1: не указано наименование.").arg(where)};
    line.unit = fields.at(1);
    const std::optional<Quantity> quantity = Quantity::parse(fields.at(2));
    // A quantity of zero is refused here even when Quantity::parse accepts it.
    if (!quantity || quantity->thousandths() == 0)
        return Failure{QStringLiteral("%1: количество «%2» не распознано: нужно число больше нуля, не более "
                                      "трёх знаков после запятой, например 2,5.")
                           .arg(where, fields.at(2))};
    line.quantity = *quantity;
    const std::optional<Money> price = Money::parse(fields.at(3));
    // The price may be negative, since Money::parse allows a minus; that is how a discount line is
    // given.
    if (!price)
        return Failure{QStringLiteral("%1: цена «%2» не распознана: нужно число с не более чем двумя знаками "
                                      "после запятой, например 1 234,50.")
                           .arg(where, fields.at(3))};
    line.price = *price;
    // A fifth field that is empty after trimming leaves rate unset, the same as four fields.
    if (fields.size() == 5 && !fields.at(4).isEmpty()) {
        const std::optional<VatRate> rate = VatRate::parse(fields.at(4));
        if (!rate)
            return Failure{QStringLiteral("%1: ставка НДС «%2» не распознана: нужен процент, например 22 %, "
                                          "или «Без НДС».")
                               .arg(where, fields.at(4))};
        line.rate = *rate;
    }
    return line;
}

Expected<ItemLine> parseLine(const QString &text, QChar separator, const QString &where)
{
    return parseFields(text.split(separator), where);
}

namespace {

// A heading's field: words only, beginning as one of stems does.
bool isHeadingWord(const QString &field, std::initializer_list<QStringView> stems)
{
    const QString word = field.trimmed().toLower();
    for (const QChar c : word) {
        // Any digit rules the field out, so a quantity such as "10" is never taken for a heading.
        if (c.isDigit())
            return false;
    }
    for (const QStringView stem : stems) {
        if (word.startsWith(stem))
            return true;
    }
    return false;
}

// A spreadsheet's heading: "Наименование  Ед.  Кол-во  Цена  НДС", told by
// the words over the quantity and price columns. A line with a number
// there, or with other words, is a line of the list and read as one.
bool isHeading(const QStringList &fields)
{
    return fields.size() >= 4
           && isHeadingWord(fields.at(2), {u"кол", u"объ", u"qty", u"quantity"})
           && isHeadingWord(fields.at(3), {u"цена", u"стоимость", u"тариф", u"сумма", u"price"});
}

} // namespace

Expected<QVector<ItemLine>> parseTable(const QString &text)
{
    // \r\n is tried before \r, so a CR LF pair is one break, not two, and the row numbers quoted
    // below match the file's lines.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    const QStringList rows = text.split(breaks);
    QVector<ItemLine> lines;
    bool first = true;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString &row = rows.at(i);
        if (row.trimmed().isEmpty())
            continue;
        const QStringList fields = row.split(u'\t');
        // Only the first non-blank row can be a heading; first turns false after it, whatever it
        // was.
        if (first && isHeading(fields)) {
            first = false;
            continue;
        }
        first = false;
        // i counts blank rows too, so "Строка N" is the row's position in the text, from 1.
        const Expected<ItemLine> line = parseFields(fields, QStringLiteral("Строка %1").arg(i + 1));
        if (!line)
            return line.failure();
        lines.append(*line);
    }
    return lines;
}

QString toTableLine(const ItemLine &line)
{
    // The price is written grouped with blanks and a comma, which Money::parse reads back.
    return QStringList{line.name, line.unit, line.quantity.toText(), line.price.toGroupedText(),
                       line.rate ? line.rate->text() : QString()}
        .join(u'\t');
}

} // namespace ItemText
