// The VAT rates with their dates: what is offered and taken on a contract's
// date, for each way a firm pays VAT, and how a line's rate is checked.
#include "items/item_line.h"
#include "items/tax_regime.h"
#include "items/vat_rate_table.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(TaxRegime)

namespace {

QString texts(const QList<VatRate> &rates)
{
    QStringList list;
    for (VatRate rate : rates)
        list.append(rate.text());
    return list.join(u", "_s);
}

TaxRegime general()
{
    return {};
}

TaxRegime simplified(int percent)
{
    TaxRegime regime;
    regime.ownPercent = percent;
    return regime;
}

TaxRegime exempt()
{
    TaxRegime regime;
    regime.exempt = true;
    return regime;
}

ItemLine line(const QString &name, const QString &price, std::optional<VatRate> rate)
{
    ItemLine item;
    item.name = name;
    item.unit = u"шт"_s;
    item.quantity = Quantity::whole(1);
    item.price = *Money::parse(price);
    item.rate = rate;
    return item;
}

} // namespace

class TestVatRates : public QObject
{
    Q_OBJECT

private slots:
    void offeredOnTheDate_data();
    void offeredOnTheDate();
    void firmsRateOnTheDate_data();
    void firmsRateOnTheDate();
    void lineWithoutRateTakesTheFirmsRate_data();
    void lineWithoutRateTakesTheFirmsRate();
    void linesCheckedAgainstTheDate_data();
    void linesCheckedAgainstTheDate();
    void aNewRateIsALineOfTheTable();
    void badTablesAreRefused_data();
    void badTablesAreRefused();
};

void TestVatRates::offeredOnTheDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("general");
    QTest::newRow("2018") << QDate(2018, 12, 31) << u"18 %, 10 %, 0 %, Без НДС"_s << u"18 %"_s;
    QTest::newRow("2019") << QDate(2019, 1, 1) << u"20 %, 10 %, 0 %, Без НДС"_s << u"20 %"_s;
    QTest::newRow("simplified from 2025") << QDate(2025, 1, 1) << u"20 %, 10 %, 7 %, 5 %, 0 %, Без НДС"_s
                                          << u"20 %"_s;
    QTest::newRow("last day of 2025") << QDate(2025, 12, 31) << u"20 %, 10 %, 7 %, 5 %, 0 %, Без НДС"_s
                                      << u"20 %"_s;
    QTest::newRow("first day of 2026") << QDate(2026, 1, 1) << u"22 %, 10 %, 7 %, 5 %, 0 %, Без НДС"_s
                                       << u"22 %"_s;
    QTest::newRow("December 2026") << QDate(2026, 12, 14) << u"22 %, 10 %, 7 %, 5 %, 0 %, Без НДС"_s
                                   << u"22 %"_s;
}

void TestVatRates::offeredOnTheDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, offered);
    QFETCH(QString, general);
    const VatRateTable &table = VatRateTable::shipped();
    QCOMPARE(texts(table.offeredOn(date)), offered);
    QCOMPARE(table.generalOn(date)->text(), general);
    QCOMPARE(table.offeredText(date), offered);
}

void TestVatRates::firmsRateOnTheDate_data()
{
    QTest::addColumn<TaxRegime>("regime");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("rate");
    QTest::newRow("general, 31.12.2025") << general() << QDate(2025, 12, 31) << u"20 %"_s;
    QTest::newRow("general, 01.01.2026") << general() << QDate(2026, 1, 1) << u"22 %"_s;
    QTest::newRow("simplified 5 %, 2026") << simplified(5) << QDate(2026, 3, 5) << u"5 %"_s;
    QTest::newRow("simplified 7 %, 2025") << simplified(7) << QDate(2025, 6, 1) << u"7 %"_s;
    // Before the simplified rates existed, such a firm paid the general one.
    QTest::newRow("simplified 5 % before 2025") << simplified(5) << QDate(2024, 12, 31) << u"20 %"_s;
    QTest::newRow("exempt") << exempt() << QDate(2026, 3, 5) << u"Без НДС"_s;
}

void TestVatRates::firmsRateOnTheDate()
{
    QFETCH(TaxRegime, regime);
    QFETCH(QDate, date);
    QFETCH(QString, rate);
    QCOMPARE(regime.rateOn(date).text(), rate);
}

void TestVatRates::lineWithoutRateTakesTheFirmsRate_data()
{
    QTest::addColumn<TaxRegime>("regime");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("vat");
    // 12 200,00 with VAT inside.
    QTest::newRow("2025: 20 %") << general() << QDate(2025, 12, 31) << u"20 %"_s << u"2 033,33"_s;
    QTest::newRow("2026: 22 %") << general() << QDate(2026, 1, 1) << u"22 %"_s << u"2 200,00"_s;
    QTest::newRow("simplified 7 %") << simplified(7) << QDate(2026, 1, 1) << u"7 %"_s << u"798,13"_s;
    QTest::newRow("exempt") << exempt() << QDate(2026, 1, 1) << u"Без НДС"_s << u"0,00"_s;
}

void TestVatRates::lineWithoutRateTakesTheFirmsRate()
{
    QFETCH(TaxRegime, regime);
    QFETCH(QDate, date);
    QFETCH(QString, rate);
    QFETCH(QString, vat);
    const ItemRules rules = ItemRules::of(PriceMode::IncludingVat, regime, date);
    const QVector<ItemLine> lines{line(u"Монтаж"_s, u"12 200"_s, std::nullopt)};
    QVERIFY(ItemCalculation::check(lines, rules));
    const ComputedItem item = ItemCalculation::compute(lines.first(), rules);
    QCOMPARE(item.appliedRate.text(), rate);
    QCOMPARE(item.vat.toGroupedText(), vat);
    QCOMPARE(item.sum.toGroupedText(), u"12 200,00"_s);
    // A line that names its rate keeps it.
    const ComputedItem own = ItemCalculation::compute(line(u"Книги"_s, u"110"_s, VatRate::ofPercent(10)), rules);
    QCOMPARE(own.appliedRate.text(), regime.exempt ? u"Без НДС"_s : u"10 %"_s);
}

void TestVatRates::linesCheckedAgainstTheDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("rate"); // empty: none given
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::newRow("22 % in 2026") << QDate(2026, 2, 1) << u"100"_s << u"22%"_s << QString();
    QTest::newRow("22 % in 2025") << QDate(2025, 12, 31) << u"100"_s << u"22%"_s
                                  << u"В строке 1 спецификации («Товар») ставка НДС 22 % не действует на 31.12.2025: "
                                     "допустимы 20 %, 10 %, 7 %, 5 %, 0 %, Без НДС."_s;
    QTest::newRow("20 % in 2026") << QDate(2026, 1, 15) << u"100"_s << u"20 %"_s
                                  << u"В строке 1 спецификации («Товар») ставка НДС 20 % не действует на 15.01.2026: "
                                     "допустимы 22 %, 10 %, 7 %, 5 %, 0 %, Без НДС."_s;
    QTest::newRow("5 % in 2026") << QDate(2026, 1, 15) << u"100"_s << u"5"_s << QString();
    QTest::newRow("7 % in 2024") << QDate(2024, 1, 15) << u"100"_s << u"7"_s
                                 << u"В строке 1 спецификации («Товар») ставка НДС 7 % не действует на 15.01.2024: "
                                    "допустимы 20 %, 10 %, 0 %, Без НДС."_s;
    QTest::newRow("no rate given") << QDate(2026, 1, 15) << u"100"_s << QString() << QString();
    QTest::newRow("discount within the total") << QDate(2026, 1, 15) << u"-50"_s << QString() << QString();
    QTest::newRow("discount past the total")
        << QDate(2026, 1, 15) << u"-4 100"_s << QString()
        << u"Итог спецификации отрицательный (-4 000,00): скидки не могут быть больше суммы остальных строк."_s;
}

void TestVatRates::linesCheckedAgainstTheDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, price);
    QFETCH(QString, rate);
    QFETCH(QString, refusal);
    std::optional<VatRate> given;
    if (!rate.isEmpty())
        given = *VatRate::parse(rate);
    QVector<ItemLine> lines{line(u"Товар"_s, u"100"_s, given)};
    if (price != u"100"_s)
        lines.append(line(u"Скидка"_s, price, std::nullopt));
    const Outcome checked = ItemCalculation::check(lines, ItemRules::of(PriceMode::IncludingVat, general(), date));
    if (refusal.isEmpty()) {
        QVERIFY2(checked, qPrintable(checked.error()));
        return;
    }
    QVERIFY(!checked);
    QCOMPARE(checked.error(), refusal);
}

void TestVatRates::aNewRateIsALineOfTheTable()
{
    // A general rate that ends and one that follows: nothing but data.
    const Expected<VatRateTable> table = VatRateTable::fromText(
        u"# test\n2019-01-01;2026-12-31;20;общая\n2027-01-01;;24;Общая\n2019-01-01;;10;\n"
        "2025-01-01;;5;УСН\n"_s);
    QVERIFY2(table, qPrintable(table.error()));
    QCOMPARE(texts(table->offeredOn(QDate(2026, 12, 31))), u"20 %, 10 %, 5 %, Без НДС"_s);
    QCOMPARE(texts(table->offeredOn(QDate(2027, 1, 1))), u"24 %, 10 %, 5 %, Без НДС"_s);
    QCOMPARE(TaxRegime{}.rateOn(QDate(2027, 1, 1), *table).text(), u"24 %"_s);
    QVERIFY(!table->generalOn(QDate(2018, 1, 1)));
    QCOMPARE(table->simplifiedPercents(), QList<int>{5});
}

void TestVatRates::badTablesAreRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("fields") << u"2019-01-01;;20\n"_s << u"Таблица ставок НДС, строка 1: нужно 4 поля"_s;
    QTest::newRow("date") << u"# x\n01.01.2019;;20;общая\n"_s << u"Таблица ставок НДС, строка 2: дата «01.01.2019»"_s;
    QTest::newRow("end before start") << u"2019-01-01;2018-01-01;20;общая\n"_s
                                      << u"Таблица ставок НДС, строка 1: дата окончания"_s;
    QTest::newRow("rate") << u"2019-01-01;;двадцать;общая\n"_s << u"Таблица ставок НДС, строка 1: ставка"_s;
    QTest::newRow("kind") << u"2019-01-01;;20;льготная\n"_s << u"Таблица ставок НДС, строка 1: вид «льготная»"_s;
    QTest::newRow("two general at once") << u"2019-01-01;;20;общая\n2026-01-01;;22;общая\n"_s
                                         << u"Таблица ставок НДС, строка 2: две общие ставки"_s;
    QTest::newRow("empty") << u"# nothing\n"_s << u"Таблица ставок НДС пуста."_s;
}

void TestVatRates::badTablesAreRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    const Expected<VatRateTable> table = VatRateTable::fromText(text);
    QVERIFY(!table);
    QVERIFY2(table.error().startsWith(refusal), qPrintable(table.error()));
}

QTEST_GUILESS_MAIN(TestVatRates)
#include "tst_vat_rates.moc"
