/*
 * Works out each item line's sum and VAT in whole kopecks, with the rate chosen from ItemRules,
 * which ItemRules::of builds from the firm's tax regime, the contract's date and the rate table.
 * check walks the lines in order and refuses the first bad one, computing each line as compute
 * does. totals adds up the sums and VAT as already rounded.
 */
#include "items/item_line.h"

namespace ItemCalculation {

namespace {

// numerator / denominator, half away from zero, in 128 bits: a quantity of
// a billion times the largest price does not fit in 64.
qint64 divideRounded128(__int128 numerator, __int128 denominator)
{
    __int128 quotient = numerator / denominator;
    const __int128 remainder = numerator % denominator;
    const __int128 twice = remainder < 0 ? -remainder * 2 : remainder * 2;
    // Example: quantity 0,005 (5 thousandths) at 1,00 (100 kopecks) gives 500 / 1000: quotient 0,
    // twice the remainder 1000 ≥ 1000, so 1 kopeck; −500 gives −1.
    if (twice >= denominator)
        quotient += numerator < 0 ? -1 : 1;
    // The result is clamped to ±MaxKopecks × 1000, which fits in qint64, so the narrowing below
    // keeps the value; check then refuses any sum past MaxKopecks.
    const __int128 limit = Money::MaxKopecks * __int128(1000);
    if (quotient > limit)
        quotient = limit;
    if (quotient < -limit)
        quotient = -limit;
    return qint64(quotient);
}

} // namespace

Money amount(Quantity quantity, Money price)
{
    return Money::fromKopecks(divideRounded128(__int128(quantity.thousandths()) * price.kopecks(), 1000));
}

ComputedItem compute(const ItemLine &line, const ItemRules &rules)
{
    ComputedItem item;
    item.line = line;
    // A firm without VAT overrides even a rate given on the line; otherwise a line without a rate
    // takes rules.defaultRate.
    item.appliedRate = rules.firmWithoutVat ? VatRate::none() : line.rate.value_or(rules.defaultRate);
    const int percent = item.appliedRate.percent();
    const Money base = amount(line.quantity, line.price);
    // A zero percent makes the sum the bare amount in either price mode.
    if (percent == 0) {
        item.sum = base;
        item.vat = Money();
    } else if (rules.mode == PriceMode::IncludingVat) {
        // The VAT inside a sum: sum × rate / (100 + rate).
        item.sum = base;
        // Example: a base of 120,00 (12000 kopecks) at 20 % gives 12000 × 20 / 120 = 2000 kopecks
        // of VAT inside the sum.
        item.vat = Money::fromKopecks(divideRounded128(__int128(base.kopecks()) * percent, 100 + percent));
    } else {
        // Example: 100,00 at 20 % gives 2000 kopecks of VAT, added for a sum of 12000.
        item.vat = Money::fromKopecks(divideRounded128(__int128(base.kopecks()) * percent, 100));
        item.sum = base + item.vat;
    }
    return item;
}

QVector<ComputedItem> compute(const QVector<ItemLine> &lines, const ItemRules &rules)
{
    QVector<ComputedItem> items;
    items.reserve(lines.size());
    for (const ItemLine &line : lines)
        items.append(compute(line, rules));
    return items;
}

Outcome check(const QVector<ItemLine> &lines, const ItemRules &rules)
{
    qint64 total = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ItemLine &line = lines.at(i);
        const int number = int(i) + 1;
        if (line.name.trimmed().isEmpty())
            return Failure{QStringLiteral("В строке %1 спецификации не указано наименование.").arg(number)};
        if (line.quantity.thousandths() <= 0)
            return Failure{QStringLiteral("В строке %1 спецификации («%2») количество должно быть больше нуля.")
                               .arg(number)
                               .arg(line.name)};
        // A line's own rate is checked only when the firm pays VAT and the offered list is known;
        // an empty list accepts any rate, and a line without a rate is not checked.
        if (line.rate && !rules.firmWithoutVat && !rules.offered.isEmpty() && !rules.offered.contains(*line.rate)) {
            QStringList offered;
            for (VatRate rate : rules.offered)
                offered.append(rate.text());
            return Failure{QStringLiteral("В строке %1 спецификации («%2») ставка НДС %3 не действует на %4: "
                                          "допустимы %5.")
                               .arg(number)
                               .arg(line.name, line.rate->text(), rules.date.toString(QStringLiteral("dd.MM.yyyy")),
                                    offered.join(QStringLiteral(", "))),
                           ErrorKind::Incomplete};
        }
        const ComputedItem item = compute(line, rules);
        // A negative sum, a discount line, is allowed; only its magnitude is held to MaxKopecks.
        const qint64 sum = item.sum.kopecks() < 0 ? -item.sum.kopecks() : item.sum.kopecks();
        if (sum > Money::MaxKopecks)
            return Failure{QStringLiteral("Сумма в строке %1 спецификации («%2») больше %3.")
                               .arg(number)
                               .arg(line.name, Money::fromKopecks(Money::MaxKopecks).toGroupedText())};
        total += item.sum.kopecks();
        // Each sum and the running total stay within ±MaxKopecks, so the addition above cannot
        // overflow qint64.
        if (total > Money::MaxKopecks || total < -Money::MaxKopecks)
            return Failure{QStringLiteral("Итог спецификации больше %1.")
                               .arg(Money::fromKopecks(Money::MaxKopecks).toGroupedText())};
    }
    // Negative lines may lower the total along the way, but a list whose total ends below zero is
    // refused.
    if (total < 0)
        return Failure{QStringLiteral("Итог спецификации отрицательный (%1): скидки не могут быть больше суммы "
                                      "остальных строк.")
                           .arg(Money::fromKopecks(total).toGroupedText()),
                       ErrorKind::Incomplete};
    return {};
}

} // namespace ItemCalculation

ItemRules ItemRules::of(PriceMode mode, const TaxRegime &regime, const QDate &date, const VatRateTable &table)
{
    ItemRules rules;
    rules.mode = mode;
    rules.firmWithoutVat = regime.exempt;
    rules.defaultRate = regime.rateOn(date, table);
    rules.offered = table.offeredOn(date);
    rules.date = date;
    return rules;
}

namespace ItemCalculation {

ItemTotals totals(const QVector<ComputedItem> &items)
{
    ItemTotals totals;
    for (const ComputedItem &item : items) {
        totals.total += item.sum;
        totals.vat += item.vat;
    }
    totals.count = int(items.size());
    return totals;
}

} // namespace ItemCalculation
