// The item list saved with its contract by the writer: the sums as the
// template's price mode and the firm's "Без НДС" mark make them, the amount
// following the total, editing, and nothing written when a save is refused.
#include "contract_fixture.h"
#include "contracts/contract_writer.h"
#include "items/item_store.h"
#include "journal/contract_store.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestContractItems : public QObject
{
    Q_OBJECT

private slots:
    void linesSavedWithTheirSums_data();
    void linesSavedWithTheirSums();
    void amountFollowsTheTotalOnlyWhenAsked();
    void editingReplacesKeepsOrRemoves();
    void refusedSaveWritesNoLines();
    void deletedContractTakesItsLines();
};

namespace {

QVector<ItemLine> lines()
{
    return {{u"Монтаж"_s, u"усл"_s, Quantity::whole(1), Money::fromKopecks(1200000), VatRate::ofPercent(20)},
            {u"Кабель"_s, u"м"_s, *Quantity::parse(u"2,5"_s), Money::fromKopecks(4000), VatRate::ofPercent(10)}};
}

ContractDraft draft(const QString &templateTitle = u"Акт"_s, const QString &firm = u"Альфа"_s)
{
    ContractDraft d;
    d.firm = firm;
    d.client = u"Бета"_s;
    d.templateTitle = templateTitle;
    d.date = QDateTime(QDate(2024, 5, 6), QTime(10, 0));
    d.amount = 5;
    d.items = lines();
    d.amountFollowsItems = true;
    return d;
}

double amountOf(ContractFixture &f, int id)
{
    AdoQuery query(f.db.connection());
    query.setText(u"SELECT СуммаДок FROM Контракты WHERE ID=:ID"_s);
    query.paramByName(u"ID"_s).setValue(id);
    query.open();
    return query.fieldByName(u"СуммаДок"_s).asFloat();
}

} // namespace

void TestContractItems::linesSavedWithTheirSums_data()
{
    QTest::addColumn<bool>("beforeVat");
    QTest::addColumn<bool>("firmWithoutVat");
    QTest::addColumn<QString>("sums");  // of the two lines
    QTest::addColumn<QString>("vats");
    QTest::addColumn<QString>("total");
    QTest::newRow("prices with VAT") << false << false << u"12 000,00|100,00"_s << u"2 000,00|9,09"_s
                                     << u"12 100,00"_s;
    QTest::newRow("prices before VAT") << true << false << u"14 400,00|110,00"_s << u"2 400,00|10,00"_s
                                       << u"14 510,00"_s;
    QTest::newRow("firm without VAT") << true << true << u"12 000,00|100,00"_s << u"0,00|0,00"_s
                                      << u"12 100,00"_s;
}

void TestContractItems::linesSavedWithTheirSums()
{
    QFETCH(bool, beforeVat);
    QFETCH(bool, firmWithoutVat);
    QFETCH(QString, sums);
    QFETCH(QString, vats);
    QFETCH(QString, total);
    ContractFixture f;
    ItemStore store(f.db.connection());
    if (beforeVat)
        store.setPriceMode(f.plain, PriceMode::BeforeVat);
    if (firmWithoutVat)
        f.exec(u"UPDATE Фирмы SET WithoutNDS=True WHERE Firm='Альфа'"_s);
    const Expected<SavedContract> saved = ContractWriter(f.db.connection()).save(draft(), 1);
    QVERIFY2(saved, qPrintable(saved.error()));
    QCOMPARE(saved->totals.total.toGroupedText(), total);
    const QVector<ComputedItem> read = store.read(saved->id);
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(0).sum.toGroupedText() + u'|' + read.at(1).sum.toGroupedText(), sums);
    QCOMPARE(read.at(0).vat.toGroupedText() + u'|' + read.at(1).vat.toGroupedText(), vats);
    QCOMPARE(read.at(1).appliedRate == VatRate::none(), firmWithoutVat);
    QCOMPARE(Money::fromDouble(amountOf(f, saved->id)).toGroupedText(), total);
}

void TestContractItems::amountFollowsTheTotalOnlyWhenAsked()
{
    ContractFixture f;
    ContractDraft d = draft();
    d.amountFollowsItems = false;
    const Expected<SavedContract> own = ContractWriter(f.db.connection()).save(d, 1);
    QVERIFY(own);
    QCOMPARE(amountOf(f, own->id), 5.0);
    // Asked, but without lines: the amount typed stays.
    d.items = QVector<ItemLine>{};
    d.amountFollowsItems = true;
    const Expected<SavedContract> none = ContractWriter(f.db.connection()).save(d, 1);
    QVERIFY(none);
    QCOMPARE(amountOf(f, none->id), 5.0);
}

void TestContractItems::editingReplacesKeepsOrRemoves()
{
    ContractFixture f;
    ContractWriter writer(f.db.connection());
    ItemStore store(f.db.connection());
    const Expected<SavedContract> saved = writer.save(draft(), 1);
    QVERIFY(saved);
    ContractDraft edit = draft();
    edit.id = saved->id;

    // No lines in the draft: the stored ones stay.
    edit.items.reset();
    edit.amountFollowsItems = false;
    edit.keepAmount = true;
    QVERIFY(writer.save(edit, 1));
    QCOMPARE(store.read(saved->id).size(), 2);
    QCOMPARE(amountOf(f, saved->id), 12100.0);

    // Other lines: they replace the stored ones, and the amount follows.
    edit.items = QVector<ItemLine>{{u"Наладка"_s, u"ч"_s, Quantity::whole(3), Money::fromKopecks(33333), VatRate::ofPercent(20)}};
    edit.amountFollowsItems = true;
    QVERIFY(writer.save(edit, 1));
    const QVector<ComputedItem> read = store.read(saved->id);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().line.name, u"Наладка"_s);
    QCOMPARE(amountOf(f, saved->id), 999.99);

    // An empty list: the lines go.
    edit.items = QVector<ItemLine>{};
    QVERIFY(writer.save(edit, 1));
    QVERIFY(store.read(saved->id).isEmpty());
    QCOMPARE(f.count(u"Позиции"_s), 0);
}

void TestContractItems::refusedSaveWritesNoLines()
{
    ContractFixture f;
    ContractDraft d = draft(u"Нет такого"_s);
    QVERIFY(!ContractWriter(f.db.connection()).save(d, 1));
    d = draft();
    d.items->append({u""_s, u"шт"_s, Quantity::whole(1), Money::fromKopecks(1), VatRate::ofPercent(20)});
    const Expected<SavedContract> refused = ContractWriter(f.db.connection()).save(d, 1);
    QVERIFY(!refused);
    QVERIFY2(refused.error().contains(u"строке 3"_s), qPrintable(refused.error()));
    QCOMPARE(f.count(u"Контракты"_s), 0);
    QCOMPARE(f.count(u"Позиции"_s), 0);
}

void TestContractItems::deletedContractTakesItsLines()
{
    ContractFixture f;
    const Expected<SavedContract> first = ContractWriter(f.db.connection()).save(draft(), 1);
    const Expected<SavedContract> second = ContractWriter(f.db.connection()).save(draft(), 1);
    QVERIFY(first && second);
    ContractStore(f.db.connection()).deleteContract(first->id);
    QCOMPARE(f.count(u"Позиции"_s, u"Контракт_ID=%1"_s.arg(first->id)), 0);
    QCOMPARE(f.count(u"Позиции"_s, u"Контракт_ID=%1"_s.arg(second->id)), 2);
}

QTEST_GUILESS_MAIN(TestContractItems)
#include "tst_contract_items.moc"
