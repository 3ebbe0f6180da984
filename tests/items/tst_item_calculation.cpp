/*
 * Checks money, quantities and VAT rates: how they are read from typed text and written back. It
 * also checks how one item line's sum and VAT are rounded in each price mode, how the lines add up
 * to totals, and how a total is spelled in words. Each data-driven check has a _data slot that
 * fills rows and a slot of the same name that fetches one row at a time. Lines go through
 * ItemCalculation::compute and then ItemCalculation::totals. The speller reads its language file
 * from the source tree.
 */
#include "items/item_line.h"
#include "items/money.h"
#include "items/quantity.h"
#include "items/vat_rate.h"
#include "spelling/document_amount.h"
#include "spelling/tinword.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Registering these types lets them be used as QTest columns and read back with QFETCH.
Q_DECLARE_METATYPE(PriceMode)
Q_DECLARE_METATYPE(VatRate)

class TestItemCalculation : public QObject
{
    Q_OBJECT

private slots:
    void moneyReadsAndWrites_data();
    void moneyReadsAndWrites();
    void moneyRefuses_data();
    void moneyRefuses();
    void moneyFromStoredDouble_data();
    void moneyFromStoredDouble();
    void quantityReadsAndWrites_data();
    void quantityReadsAndWrites();
    void vatRatesRead_data();
    void vatRatesRead();
    void vatRatesStore();
    void lineRounding_data();
    void lineRounding();
    void firmWithoutVatMakesEveryLineWithoutVat_data();
    void firmWithoutVatMakesEveryLineWithoutVat();
    void totalsAreTheSumsOfTheRoundedLines();
    void totalInWordsBySpeller_data();
    void totalInWordsBySpeller();
};

void TestItemCalculation::moneyReadsAndWrites_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("kopecks");
    QTest::addColumn<QString>("grouped");
    QTest::addColumn<QString>("plain");
    // Each row gives the typed text, the kopecks it must give, the grouped text (spaces and a
    // comma) and the plain text (no grouping, a full stop, always two decimals).
    QTest::newRow("grouped") << u"48 500,50"_s << qint64(4850050) << u"48 500,50"_s << u"48500.50"_s;
    QTest::newRow("plain full stop") << u"48500.5"_s << qint64(4850050) << u"48 500,50"_s << u"48500.50"_s;
    QTest::newRow("whole") << u"1500"_s << qint64(150000) << u"1 500,00"_s << u"1500.00"_s;
    QTest::newRow("kopecks only") << u"0,07"_s << qint64(7) << u"0,07"_s << u"0.07"_s;
    QTest::newRow("no whole part") << u",5"_s << qint64(50) << u"0,50"_s << u"0.50"_s;
    QTest::newRow("millions nbsp") << u"1\u00a0234\u00a0567,89"_s << qint64(123456789) << u"1 234 567,89"_s
                                   << u"1234567.89"_s;
    QTest::newRow("negative") << u"-12,30"_s << qint64(-1230) << u"-12,30"_s << u"-12.30"_s;
    // Money::MaxKopecks is the largest amount that can be read; one whole ruble more, 1 000 000
    // 000 000, is among the refused inputs below.
    QTest::newRow("largest") << u"999 999 999 999,99"_s << Money::MaxKopecks << u"999 999 999 999,99"_s
                             << u"999999999999.99"_s;
    QTest::newRow("blanks around") << u"  7 "_s << qint64(700) << u"7,00"_s << u"7.00"_s;
}

void TestItemCalculation::moneyReadsAndWrites()
{
    QFETCH(QString, typed);
    QFETCH(qint64, kopecks);
    QFETCH(QString, grouped);
    QFETCH(QString, plain);
    const std::optional<Money> money = Money::parse(typed);
    QVERIFY(money);
    QCOMPARE(money->kopecks(), kopecks);
    QCOMPARE(money->toGroupedText(), grouped);
    QCOMPARE(money->toPlainText(), plain);
    // The grouped text must read back as the same kopecks, so what the program shows can be typed
    // in again.
    QCOMPARE(Money::parse(grouped)->kopecks(), kopecks);
}

void TestItemCalculation::moneyRefuses_data()
{
    QTest::addColumn<QString>("typed");
    // Refused inputs include three fraction digits, a second comma, a currency word, an exponent,
    // a lone comma, a double space inside the grouping and digits of another script.
    for (const QString &bad : {u""_s, u"abc"_s, u"1,234"_s, u"12,3,4"_s, u"1 000 000 000 000"_s, u"12 руб"_s,
                               u"1e5"_s, u" ,"_s, u"1  000"_s, u"١٢"_s})
        QTest::newRow(qPrintable(bad.isEmpty() ? u"empty"_s : bad)) << bad;
}

void TestItemCalculation::moneyRefuses()
{
    QFETCH(QString, typed);
    QVERIFY(!Money::parse(typed));
}

void TestItemCalculation::moneyFromStoredDouble_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<qint64>("kopecks");
    // fromDouble must land on the nearest kopeck despite binary error: 0.1 + 0.2 is slightly above
    // 0.3 and must give 30, and 1.005 is stored slightly below 1.005 and must still give 101;
    // -2.675 gives -268, so halves go away from zero.
    QTest::newRow("binary noise") << 0.1 + 0.2 << qint64(30);
    QTest::newRow("half kopeck up") << 1.005 << qint64(101);
    QTest::newRow("half kopeck negative") << -2.675 << qint64(-268);
    QTest::newRow("typed fraction") << 48500.5 << qint64(4850050);
    QTest::newRow("zero") << 0.0 << qint64(0);
}

void TestItemCalculation::moneyFromStoredDouble()
{
    QFETCH(double, stored);
    QFETCH(qint64, kopecks);
    QCOMPARE(Money::fromDouble(stored).kopecks(), kopecks);
}

void TestItemCalculation::quantityReadsAndWrites_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("thousandths");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << u"2"_s << qint64(2000) << u"2"_s;
    QTest::newRow("half") << u"2,5"_s << qint64(2500) << u"2,5"_s;
    QTest::newRow("three decimals") << u"0.125"_s << qint64(125) << u"0,125"_s;
    // Trailing zeros of the fraction are dropped on display, so 1,500 shows as 1,5.
    QTest::newRow("trailing zeros dropped") << u"1,500"_s << qint64(1500) << u"1,5"_s;
    QTest::newRow("grouped") << u"12 000"_s << qint64(12000000) << u"12 000"_s;
    // A negative thousandths value marks a row that must be refused, with no text to show.
    QTest::newRow("four decimals") << u"0,0005"_s << qint64(-1) << QString();
    QTest::newRow("negative") << u"-1"_s << qint64(-1) << QString();
    QTest::newRow("text") << u"шт"_s << qint64(-1) << QString();
}

void TestItemCalculation::quantityReadsAndWrites()
{
    QFETCH(QString, typed);
    QFETCH(qint64, thousandths);
    QFETCH(QString, shown);
    const std::optional<Quantity> quantity = Quantity::parse(typed);
    if (thousandths < 0) {
        QVERIFY(!quantity);
        return;
    }
    QVERIFY(quantity);
    QCOMPARE(quantity->thousandths(), thousandths);
    QCOMPARE(quantity->toText(), shown);
    // toPlainText must read back as the same quantity.
    QCOMPARE(Quantity::parse(quantity->toPlainText())->thousandths(), thousandths);
}

void TestItemCalculation::vatRatesRead_data()
{
    QTest::addColumn<QString>("typed");
    // Otherwise the code is the stored code: the percent itself, and -1 for "without VAT" in any
    // of its spellings.
    QTest::addColumn<int>("code"); // -2: refused
    QTest::newRow("20") << u"20"_s << 20;
    QTest::newRow("20%") << u"20%"_s << 20;
    QTest::newRow("20 %") << u"20 %"_s << 20;
    QTest::newRow("10 %") << u"10 %"_s << 10;
    QTest::newRow("0%") << u"0%"_s << 0;
    QTest::newRow("Без НДС") << u"Без НДС"_s << -1;
    QTest::newRow("без ндс") << u"без ндс"_s << -1;
    QTest::newRow("dash") << u"-"_s << -1;
    QTest::newRow("22 %") << u"22 %"_s << 22;
    QTest::newRow("5%") << u"5%"_s << 5;
    // A narrow no-break space between the number and the percent sign is accepted like a plain
    // space.
    QTest::newRow("7 % narrow space") << u"7\u202F%"_s << 7;
    QTest::newRow("exempt wording") << u"НДС не облагается"_s << -1;
    // 100 is refused both as typed text and as a stored code (see vatRatesStore).
    QTest::newRow("no percent") << u"100"_s << -2;
    QTest::newRow("fraction") << u"20,5"_s << -2;
    QTest::newRow("words") << u"двадцать"_s << -2;
    QTest::newRow("empty") << u""_s << -2;
}

void TestItemCalculation::vatRatesRead()
{
    QFETCH(QString, typed);
    QFETCH(int, code);
    const std::optional<VatRate> rate = VatRate::parse(typed);
    if (code == -2) {
        QVERIFY(!rate);
        return;
    }
    QVERIFY(rate);
    QCOMPARE(rate->storedCode(), code);
}

void TestItemCalculation::vatRatesStore()
{
    for (VatRate rate : {VatRate::ofPercent(22), VatRate::ofPercent(20), VatRate::ofPercent(7),
                         VatRate::ofPercent(0), VatRate::none()}) {
        QVERIFY(VatRate::fromStoredCode(rate.storedCode()) == rate);
        QVERIFY(VatRate::parse(rate.text()) == rate);
    }
    QCOMPARE(VatRate::ofPercent(22).text(), u"22 %"_s);
    QCOMPARE(VatRate::none().text(), u"Без НДС"_s);
    // "Without VAT" and 0 % are different rates: their stored codes are -1 and 0.
    QVERIFY(VatRate::none() != VatRate::ofPercent(0));
    QVERIFY(!VatRate::fromStoredCode(100));
    QVERIFY(!VatRate::fromStoredCode(-2));
}

void TestItemCalculation::lineRounding_data()
{
    QTest::addColumn<PriceMode>("mode");
    QTest::addColumn<VatRate>("rate");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("vat");

    const PriceMode in = PriceMode::IncludingVat;
    const PriceMode before = PriceMode::BeforeVat;
    // Prices including VAT: the sum is quantity × price, the VAT the part
    // rate / (100 + rate) of it.
    QTest::newRow("incl 20 whole") << in << VatRate::ofPercent(20) << u"1"_s << u"120,00"_s << u"120,00"_s << u"20,00"_s;
    // 3 × 33,33 = 99,99; its VAT is 99,99 × 20 / 120 = 16,665, which rounds half up to 16,67.
    QTest::newRow("incl 20 vat half up") << in << VatRate::ofPercent(20) << u"3"_s << u"33,33"_s << u"99,99"_s << u"16,67"_s;
    QTest::newRow("incl 20 below half") << in << VatRate::ofPercent(20) << u"1"_s << u"0,02"_s << u"0,02"_s << u"0,00"_s;
    // 0,03 × 20 / 120 = 0,005 kopeck-exact half, which rounds up to 0,01; 0,02 in the row above
    // gives 0,0033, which rounds to 0,00.
    QTest::newRow("incl 20 half kopeck") << in << VatRate::ofPercent(20) << u"1"_s << u"0,03"_s << u"0,03"_s << u"0,01"_s;
    // 2,5 × 10,01 = 25,025, which rounds to 25,03; its VAT is 25,03 × 10 / 110 = 2,275…, which
    // rounds to 2,28.
    QTest::newRow("incl 10 decimal qty") << in << VatRate::ofPercent(10) << u"2,5"_s << u"10,01"_s << u"25,03"_s << u"2,28"_s;
    QTest::newRow("incl 0") << in << VatRate::ofPercent(0) << u"1,125"_s << u"100,00"_s << u"112,50"_s << u"0,00"_s;
    // 0,333 × 3,00 = 0,999, which rounds to 1,00.
    QTest::newRow("incl none") << in << VatRate::none() << u"0,333"_s << u"3,00"_s << u"1,00"_s << u"0,00"_s;
    QTest::newRow("incl 20 big") << in << VatRate::ofPercent(20) << u"1 000 000"_s << u"999 999,99"_s
                                 << u"999 999 990 000,00"_s << u"166 666 665 000,00"_s;
    // Prices before VAT: quantity × price rounded, the VAT on that rounded,
    // the sum both together.
    QTest::newRow("before 20 whole") << before << VatRate::ofPercent(20) << u"1"_s << u"100,00"_s << u"120,00"_s
                                     << u"20,00"_s;
    // 0,5 × 0,05 = 0,025, which rounds to 0,03; its VAT is 0,006, which rounds to 0,01; the sum is
    // 0,03 + 0,01 = 0,04.
    QTest::newRow("before 20 halves") << before << VatRate::ofPercent(20) << u"0,5"_s << u"0,05"_s << u"0,04"_s
                                      << u"0,01"_s;
    QTest::newRow("before 10 half down stays") << before << VatRate::ofPercent(10) << u"1,5"_s << u"0,15"_s << u"0,25"_s
                                               << u"0,02"_s;
    // 3 × 0,55 = 1,65; its VAT is 0,165, which rounds to 0,17; the sum is 1,65 + 0,17 = 1,82.
    QTest::newRow("before 10 vat half up") << before << VatRate::ofPercent(10) << u"3"_s << u"0,55"_s << u"1,82"_s
                                           << u"0,17"_s;
    QTest::newRow("before 0 decimal qty") << before << VatRate::ofPercent(0) << u"2,25"_s << u"10,10"_s << u"22,73"_s
                                          << u"0,00"_s;
    QTest::newRow("before none") << before << VatRate::none() << u"7"_s << u"1,11"_s << u"7,77"_s << u"0,00"_s;
    // 0,001 × 12,34 = 0,01234, which rounds to 0,01; its VAT of 0,002 rounds to 0,00.
    QTest::newRow("before 20 thousandths") << before << VatRate::ofPercent(20) << u"0,001"_s << u"12,34"_s << u"0,01"_s
                                           << u"0,00"_s;
    // -0,03 × 20 / 120 = -0,005, which gives -0,01: a negative half rounds away from zero, like a
    // positive one.
    QTest::newRow("negative correction") << in << VatRate::ofPercent(20) << u"1"_s << u"-0,03"_s << u"-0,03"_s
                                         << u"-0,01"_s;
}

void TestItemCalculation::lineRounding()
{
    QFETCH(PriceMode, mode);
    QFETCH(VatRate, rate);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, sum);
    QFETCH(QString, vat);
    ItemLine line;
    line.name = u"Товар"_s;
    line.quantity = *Quantity::parse(quantity);
    line.price = *Money::parse(price);
    line.rate = rate;
    // The second field of ItemRules is false here; the firm-without-VAT test sets it true.
    const ComputedItem item = ItemCalculation::compute(line, ItemRules{mode, false, {}, {}, {}});
    QCOMPARE(item.sum.toGroupedText(), sum);
    QCOMPARE(item.vat.toGroupedText(), vat);
    // With that field false, the line keeps its own rate.
    QCOMPARE(item.appliedRate, rate);
}

void TestItemCalculation::firmWithoutVatMakesEveryLineWithoutVat_data()
{
    QTest::addColumn<PriceMode>("mode");
    QTest::newRow("prices including VAT") << PriceMode::IncludingVat;
    QTest::newRow("prices before VAT") << PriceMode::BeforeVat;
}

void TestItemCalculation::firmWithoutVatMakesEveryLineWithoutVat()
{
    QFETCH(PriceMode, mode);
    QVector<ItemLine> lines;
    // The aggregate order is name, unit, quantity, price, rate.
    for (VatRate rate : {VatRate::ofPercent(22), VatRate::ofPercent(10), VatRate::ofPercent(0), VatRate::none()})
        lines.append({u"Услуга"_s, u"ч"_s, *Quantity::parse(u"1,5"_s), *Money::parse(u"1 000,01"_s), rate});
    const QVector<ComputedItem> items = ItemCalculation::compute(lines, ItemRules{mode, true, {}, {}, {}});
    for (const ComputedItem &item : items) {
        QCOMPARE(item.appliedRate, VatRate::none());
        // 1,5 × 1 000,01 = 1 500,015, which rounds to 1 500,02 in both modes, because no VAT is
        // added; four lines give 6 000,08.
        QCOMPARE(item.sum.toGroupedText(), u"1 500,02"_s);
        QVERIFY(item.vat.isZero());
    }
    const ItemTotals totals = ItemCalculation::totals(items);
    QCOMPARE(totals.total.toGroupedText(), u"6 000,08"_s);
    QVERIFY(totals.vat.isZero());
    QCOMPARE(totals.count, 4);
}

void TestItemCalculation::totalsAreTheSumsOfTheRoundedLines()
{
    // Three lines whose VAT rounds up each: the total VAT is the sum of the
    // printed VATs (3 × 16,67), not the VAT of the total (49,99 of 299,97).
    QVector<ItemLine> lines(3, ItemLine{u"Товар"_s, u"шт"_s, Quantity::whole(3), *Money::parse(u"33,33"_s),
                                        VatRate::ofPercent(20)});
    lines.append({u"Доставка"_s, u"усл"_s, Quantity::whole(1), *Money::parse(u"0,03"_s), VatRate::ofPercent(10)});
    // With default ItemRules, prices count as including VAT: the total is 3 × 99,99 + 0,03 =
    // 300,00, with no VAT added on top.
    const ItemTotals totals = ItemCalculation::totals(ItemCalculation::compute(lines, {}));
    QCOMPARE(totals.total.toGroupedText(), u"300,00"_s);
    QCOMPARE(totals.vat.toGroupedText(), u"50,01"_s);
    QCOMPARE(totals.count, 4);
    // An empty list of lines totals to zero.
    QVERIFY(ItemCalculation::totals({}).total.isZero());
}

void TestItemCalculation::totalInWordsBySpeller_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("words");
    // 9 700,10 × 5 = 48 500,50; the kopecks are always written as two digits.
    QTest::newRow("with kopecks") << u"9 700,10"_s << u"5"_s << u"Сорок восемь тысяч пятьсот рублей 50 копеек"_s;
    // 0,50 × 2 = 1,00: a whole amount still carries "00 копеек".
    QTest::newRow("whole keeps currency") << u"0,50"_s << u"2"_s << u"Один рубль 00 копеек"_s;
    QTest::newRow("one kopeck") << u"0,01"_s << u"1"_s << u"Ноль рублей 01 копейка"_s;
    QTest::newRow("twenty-one kopecks") << u"1 000 000,21"_s << u"1"_s
                                        << u"Один миллион рублей 21 копейка"_s;
    // 0,5 × 33,33 = 16,665, which rounds to 16,67 before it is spelled.
    QTest::newRow("decimal quantity") << u"33,33"_s << u"0,5"_s << u"Шестнадцать рублей 67 копеек"_s;
}

void TestItemCalculation::totalInWordsBySpeller()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, words);
    const QVector<ItemLine> lines{{u"Товар"_s, u"шт"_s, *Quantity::parse(quantity), *Money::parse(price),
                                   VatRate::ofPercent(20)}};
    const ItemTotals totals = ItemCalculation::totals(ItemCalculation::compute(lines, {}));
    TInWord speller;
    // The language file is read from the source tree, so this check does not depend on an
    // installation.
    speller.LoadFromFile(QDir(QStringLiteral(SEPRANA_SOURCE_DIR)).filePath(u"resources/program/Ruble.lng"_s));
    // The comma is taken before FullAmountText runs, so the next check proves that spelling an
    // amount leaves the speller's own comma as it was.
    const QString comma = speller.Comma();
    QCOMPARE(FullAmountText(speller, totals.total.kopecks()), words);
    // The speller keeps its own comma for the amounts spelled the old way.
    QCOMPARE(speller.Comma(), comma);
    // A double with half a ruble, spelled through setValue, must show the speller's comma followed
    // by the 50 kopecks.
    speller.setValue(100.5);
    QVERIFY2(speller.Text().contains(comma + u" 50"_s), qPrintable(speller.Text()));
}

// The checks use no widgets, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestItemCalculation)
#include "tst_item_calculation.moc"
