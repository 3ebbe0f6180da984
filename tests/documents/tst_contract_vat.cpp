// The contract's VAT as its document states it: the rate in force on the
// contract's date, a simplified-tax payer's own rate, an exempt firm's
// "НДС не облагается" wherever VAT stands, with and without an item list.
#include "generation_fixture.h"

#include "data/ado_query.h"
#include "documents/contract_loader.h"
#include "documents/generation_values.h"
#include "documents/standard_placeholders.h"
#include "items/item_store.h"
#include "spelling/tinword.h"
#include "support/test_database.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The values of the VAT placeholders and the line's, in this order.
const QStringList kVatPlaceholders{u"$СТАВКА_НДС$"_s, u"$СУММА_НДС$"_s,        u"$СУММА_НДС_ПРОПИСЬЮ$"_s,
                                   u"$В_ТОМ_ЧИСЛЕ_НДС$"_s, u"$ИТОГО_НДС$"_s, u"$ИТОГО_НДС_ПРОПИСЬЮ$"_s};

// Builds the full plan with "," as the decimal separator and keeps only the six VAT placeholders.
// One missing from the plan reads as an empty string in the comparisons.
QMap<QString, QString> values(const ContractData &data)
{
    TInWord speller;
    QMap<QString, QString> found;
    for (const Replacement &r : GenerationValues::plan(data, speller, GenerationFixture::languageFolder(), u","_s)) {
        if (kVatPlaceholders.contains(r.search))
            found.insert(r.search, r.value().value());
    }
    return found;
}

} // namespace

class TestContractVat : public QObject
{
    Q_OBJECT

private slots:
    void amountWithoutItems_data();
    void amountWithoutItems();
    void itemListsVat_data();
    void itemListsVat();
    void firmsRegimeIsReadFromItsCard_data();
    void firmsRegimeIsReadFromItsCard();
};

void TestContractVat::amountWithoutItems_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("exempt");
    QTest::addColumn<int>("ownRate"); // 0: the general one
    QTest::addColumn<QStringList>("expected");
    const QString exempt = u"НДС не облагается"_s;
    // 48 500 includes VAT at 22 %: 48500 × 22 / 122 = 8 745,90. The VAT total reads 0,00, because
    // this contract has no item list.
    QTest::newRow("2026, general 22 %")
        << QDate(2026, 3, 5) << false << 0
        << QStringList{u"22 %"_s, u"8 745,90"_s, u"Восемь тысяч семьсот сорок пять рублей 90 копеек"_s,
                       u"в том числе НДС 22 % — 8 745,90 (Восемь тысяч семьсот сорок пять рублей 90 копеек)"_s,
                       u"0,00"_s, u"Ноль рублей 00 копеек"_s};
    // The last day of 2025 still takes 20 %: 48500 × 20 / 120 = 8 083,33. Together with the row
    // above, the general rate changes between the two dates.
    QTest::newRow("2025, general 20 %")
        << QDate(2025, 12, 31) << false << 0
        << QStringList{u"20 %"_s, u"8 083,33"_s, u"Восемь тысяч восемьдесят три рубля 33 копейки"_s,
                       u"в том числе НДС 20 % — 8 083,33 (Восемь тысяч восемьдесят три рубля 33 копейки)"_s,
                       u"0,00"_s, u"Ноль рублей 00 копеек"_s};
    // The firm's own 5 % replaces the general rate: 48500 × 5 / 105 = 2 309,52.
    QTest::newRow("simplified 5 %")
        << QDate(2026, 3, 5) << false << 5
        << QStringList{u"5 %"_s, u"2 309,52"_s, u"Две тысячи триста девять рублей 52 копейки"_s,
                       u"в том числе НДС 5 % — 2 309,52 (Две тысячи триста девять рублей 52 копейки)"_s,
                       u"0,00"_s, u"Ноль рублей 00 копеек"_s};
    // For an exempt firm, all six placeholders, sums included, read the same sentence.
    QTest::newRow("exempt") << QDate(2026, 3, 5) << true << 0
                            << QStringList{exempt, exempt, exempt, exempt, exempt, exempt};
}

void TestContractVat::amountWithoutItems()
{
    QFETCH(QDate, date);
    QFETCH(bool, exempt);
    QFETCH(int, ownRate);
    QFETCH(QStringList, expected);
    ContractData data;
    // Only the date, amount and firm's tax are set; items and totals keep their defaults. The VAT
    // therefore comes from header.amount.
    data.header.date = QDateTime(date, QTime(10, 0));
    data.header.amount = 48500;
    data.firmTax.exempt = exempt;
    // A rate of 0 leaves ownPercent unset, so the general rate applies.
    if (ownRate)
        data.firmTax.ownPercent = ownRate;
    const QMap<QString, QString> found = values(data);
    for (int i = 0; i < kVatPlaceholders.size(); ++i)
        QCOMPARE(found.value(kVatPlaceholders.at(i)), expected.at(i));
}

void TestContractVat::itemListsVat_data()
{
    QTest::addColumn<QList<int>>("rates"); // -1: Без НДС
    QTest::addColumn<QStringList>("expected");
    // Two lines of 1 220,00 and 1 100,00, prices with VAT.
    QTest::newRow("one rate") << QList<int>{22, 22}
                              << QStringList{u"22 %"_s, u"418,36"_s, u"Четыреста восемнадцать рублей 36 копеек"_s,
                                             u"в том числе НДС 22 % — 418,36 (Четыреста восемнадцать рублей 36 копеек)"_s,
                                             u"418,36"_s, u"Четыреста восемнадцать рублей 36 копеек"_s};
    // The line VAT is 1220 × 22 / 122 = 220,00 plus 1100 × 10 / 110 = 100,00, giving 320,00. With
    // two rates, the rate placeholder lists both, and the sentence leaves out the rate.
    QTest::newRow("two rates") << QList<int>{22, 10}
                               << QStringList{u"22 %, 10 %"_s, u"320,00"_s, u"Триста двадцать рублей 00 копеек"_s,
                                              u"в том числе НДС — 320,00 (Триста двадцать рублей 00 копеек)"_s,
                                              u"320,00"_s, u"Триста двадцать рублей 00 копеек"_s};
    // When no line bears VAT, the rate and the sentence read "Без НДС", and the sums read zero.
    QTest::newRow("no line bears VAT")
        << QList<int>{-1, -1}
        << QStringList{u"Без НДС"_s, u"0,00"_s, u"Ноль рублей 00 копеек"_s, u"Без НДС"_s, u"0,00"_s,
                       u"Ноль рублей 00 копеек"_s};
}

void TestContractVat::itemListsVat()
{
    QFETCH(QList<int>, rates);
    QFETCH(QStringList, expected);
    ContractData data;
    data.header.date = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    // The amount equals the two prices added together: 1 220 + 1 100 = 2 320.
    data.header.amount = 2320;
    const QStringList prices{u"1 220"_s, u"1 100"_s};
    QVector<ItemLine> lines;
    for (int i = 0; i < rates.size(); ++i)
        lines.append({u"Строка"_s, u"шт"_s, Quantity::whole(1), *Money::parse(prices.at(i)),
                      rates.at(i) < 0 ? VatRate::none() : VatRate::ofPercent(rates.at(i))});
    // Prices are taken as including VAT, so each line's VAT is cut out of its price. The totals
    // then feed the "ИТОГО" placeholders.
    data.items = ItemCalculation::compute(lines, ItemRules::of(PriceMode::IncludingVat, {}, data.header.date.date()));
    data.totals = ItemCalculation::totals(data.items);
    const QMap<QString, QString> found = values(data);
    for (int i = 0; i < kVatPlaceholders.size(); ++i)
        QCOMPARE(found.value(kVatPlaceholders.at(i)), expected.at(i));
}

void TestContractVat::firmsRegimeIsReadFromItsCard_data()
{
    QTest::addColumn<QString>("withoutVat");
    QTest::addColumn<QString>("ownRate");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("general") << u"0"_s << QString()
                             << u"в том числе НДС 22 % — 2 200,00 (Две тысячи двести рублей 00 копеек)"_s;
    QTest::newRow("simplified 7 %") << u"0"_s << u"7"_s
                                    << u"в том числе НДС 7 % — 798,13 (Семьсот девяносто восемь рублей 13 копеек)"_s;
    QTest::newRow("exempt") << u"1"_s << QString() << u"НДС не облагается"_s;
}

void TestContractVat::firmsRegimeIsReadFromItsCard()
{
    QFETCH(QString, withoutVat);
    QFETCH(QString, ownRate);
    QFETCH(QString, sentence);
    TestDatabase db;
    const int firm = db.addFirm(u"Альфа"_s);
    AdoQuery update(db.connection());
    // This writes the firm's card directly, so the regime reaches the plan only through
    // ContractLoader::load. A NULL СтавкаНДС stands for the general rate.
    update.setText(u"UPDATE Фирмы SET WithoutNDS=:WithoutNDS, СтавкаНДС=:СтавкаНДС WHERE ID=:ID"_s);
    update.paramByName(u"WithoutNDS"_s).setValue(withoutVat == u"1"_s);
    if (ownRate.isEmpty())
        update.paramByName(u"СтавкаНДС"_s).setNull();
    else
        update.paramByName(u"СтавкаНДС"_s).setValue(ownRate.toInt());
    update.paramByName(u"ID"_s).setValue(firm);
    update.execSql();
    const int client = db.addClient(u"Бета"_s);
    const int tpl = db.addTemplate(u"Договор"_s, QByteArray("doc"), u"Договор.doc"_s);
    // The date in 2026 with 12 200 gives 12200 × 22 / 122 = 2 200,00 under the general rate. The 7
    // % row gives 12200 × 7 / 107 = 798,13.
    const int contract = db.addContract(firm, client, tpl, 1, QDateTime(QDate(2026, 2, 2), QTime(9, 0)), 12200);
    const Expected<ContractData> data = ContractLoader(db.connection()).load(contract);
    QVERIFY2(data, qPrintable(data.error()));
    QCOMPARE(values(*data).value(u"$В_ТОМ_ЧИСЛЕ_НДС$"_s), sentence);
}

QTEST_GUILESS_MAIN(TestContractVat)
#include "tst_contract_vat.moc"
