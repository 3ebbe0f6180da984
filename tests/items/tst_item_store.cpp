/*
 * Tests ItemStore against a TestDatabase. The areas covered are writing a contract's computed
 * lines and reading them back, replacing and removing them, the distinct names it knows, a
 * template's price mode, a firm's tax regime, and bringing older databases up to date. Each slot
 * makes its own TestDatabase and an ItemStore on its connection. Several slots then go around the
 * store with raw AdoQuery SQL, to see what was stored or to change it under the store. The upgrade
 * slots close the test connection, strip the schema back, and reopen the same path under a new
 * connection name.
 */
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_check.h"
#include "data/schema_upgrade.h"
#include "items/item_store.h"
#include "support/test_database.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestItemStore : public QObject
{
    Q_OBJECT

private slots:
    void linesComeBackInOrderWithTheirSums();
    void replacingKeepsOnlyTheNewLines();
    void knownNamesAreEachOnce();
    void priceModeAndFirmMark();
    void olderDatabaseGetsTheTable();
    void olderDatabaseGetsTheAddedColumns();
};

namespace {

// Builds a ComputedItem with the unit "шт" from texts. The parse results are dereferenced without
// a check, so every quantity and price passed here must parse.
ComputedItem item(const QString &name, const QString &quantity, const QString &price, VatRate rate,
                  const ItemRules &rules = {})
{
    return ItemCalculation::compute({name, u"шт"_s, *Quantity::parse(quantity), *Money::parse(price), rate}, rules);
}

} // namespace

void TestItemStore::linesComeBackInOrderWithTheirSums()
{
    TestDatabase db;
    ItemStore store(db.connection());
    const QVector<ComputedItem> written{item(u"Яблоки"_s, u"2,5"_s, u"10,01"_s, VatRate::ofPercent(10)),
                                        item(u"Апельсины"_s, u"0,125"_s, u"33,33"_s, VatRate::ofPercent(20)),
                                        item(u"Доставка"_s, u"1"_s, u"500"_s, VatRate::none())};
    // Contract 8 is written too, so read(7) shows that reading filters by contract rather than
    // returning every row.
    store.replace(7, written);
    store.replace(8, {item(u"Чужое"_s, u"1"_s, u"1"_s, VatRate::ofPercent(0))});
    const QVector<ComputedItem> read = store.read(7);
    QCOMPARE(read.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(read.at(i).line == written.at(i).line);
        QCOMPARE(read.at(i).sum, written.at(i).sum);
        QCOMPARE(read.at(i).vat, written.at(i).vat);
        QVERIFY(read.at(i).appliedRate == written.at(i).appliedRate);
    }
    // The sums are kept as they were shown, not worked out again.
    AdoQuery raw(db.connection());
    raw.setText(u"SELECT НомерСтроки, Количество, Цена, Сумма, НДС, СтавкаНДС FROM Позиции "
                u"WHERE Контракт_ID=7 ORDER BY НомерСтроки"_s);
    raw.open();
    QCOMPARE(raw.fieldByName(u"НомерСтроки"_s).asInteger(), 1);
    // Quantities are kept in thousandths and money in kopecks: 2,5 is 2500 and 10,01 is 1001. The
    // sum 2,5 × 10,01 = 25,025 roubles is 2502,5 kopecks, kept as 2503. The VAT 228 matches 2503 ×
    // 10 / 110 = 227,5 rounded.
    QCOMPARE(raw.fieldByName(u"Количество"_s).asLargeInt(), 2500);
    QCOMPARE(raw.fieldByName(u"Цена"_s).asLargeInt(), 1001);
    QCOMPARE(raw.fieldByName(u"Сумма"_s).asLargeInt(), 2503);
    QCOMPARE(raw.fieldByName(u"НДС"_s).asLargeInt(), 228);
    QCOMPARE(raw.fieldByName(u"СтавкаНДС"_s).asInteger(), 10);
    AdoQuery change(db.connection());
    // Changing the stored sum directly and then reading 9999 back proves that read takes the
    // column as it is and does not recompute it.
    change.setText(u"UPDATE Позиции SET Сумма=9999 WHERE Контракт_ID=7 AND НомерСтроки=1"_s);
    change.execSql();
    QCOMPARE(store.read(7).first().sum.kopecks(), 9999);
    QCOMPARE(store.read(8).size(), 1);
    // A contract with no rows reads as an empty list, not an error.
    QVERIFY(store.read(9).isEmpty());
}

void TestItemStore::replacingKeepsOnlyTheNewLines()
{
    TestDatabase db;
    ItemStore store(db.connection());
    store.replace(3, {item(u"Один"_s, u"1"_s, u"1"_s, VatRate::ofPercent(20)), item(u"Два"_s, u"2"_s, u"2"_s, VatRate::ofPercent(20))});
    // The second replace of contract 3 drops both earlier lines instead of appending to them.
    store.replace(3, {item(u"Три"_s, u"3"_s, u"3"_s, VatRate::ofPercent(10))});
    const QVector<ComputedItem> read = store.read(3);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().line.name, u"Три"_s);
    store.remove(3);
    QVERIFY(store.read(3).isEmpty());
}

void TestItemStore::knownNamesAreEachOnce()
{
    TestDatabase db;
    ItemStore store(db.connection());
    store.replace(1, {item(u"Цемент"_s, u"1"_s, u"1"_s, VatRate::ofPercent(20)), item(u"Арматура"_s, u"1"_s, u"1"_s, VatRate::ofPercent(20))});
    store.replace(2, {item(u"Цемент"_s, u"5"_s, u"2"_s, VatRate::ofPercent(20))});
    // "Цемент" is used by two contracts but is listed once. The expected order is alphabetical,
    // not the order of writing.
    QCOMPARE(store.knownNames(), (QStringList{u"Арматура"_s, u"Цемент"_s}));
}

void TestItemStore::priceModeAndFirmMark()
{
    TestDatabase db;
    ItemStore store(db.connection());
    const int templateId = db.addTemplate(u"Спецификация"_s);
    QVERIFY(store.priceMode(templateId) == PriceMode::IncludingVat);
    store.setPriceMode(templateId, PriceMode::BeforeVat);
    QVERIFY(store.priceMode(templateId) == PriceMode::BeforeVat);
    QVERIFY(store.priceMode(templateId + 100) == PriceMode::IncludingVat);

    const int firm = db.addFirm(u"Альфа"_s);
    // A new firm is neither exempt nor has its own percent. The columns are then set by raw SQL,
    // so the store is shown reading the firm's row on each call.
    QVERIFY(!store.firmTaxRegime(firm).exempt);
    QVERIFY(!store.firmTaxRegime(firm).ownPercent);
    AdoQuery rate(db.connection());
    rate.setText(u"UPDATE Фирмы SET СтавкаНДС=:Rate WHERE ID=:ID"_s);
    rate.paramByName(u"Rate"_s).setValue(7);
    rate.paramByName(u"ID"_s).setValue(firm);
    rate.execSql();
    QCOMPARE(store.firmTaxRegime(firm).ownPercent.value_or(0), 7);
    AdoQuery mark(db.connection());
    mark.setText(u"UPDATE Фирмы SET WithoutNDS=:Mark WHERE ID=:ID"_s);
    mark.paramByName(u"Mark"_s).setValue(true);
    mark.paramByName(u"ID"_s).setValue(firm);
    mark.execSql();
    QVERIFY(store.firmTaxRegime(firm).exempt);
}

// A file of an earlier program, without the item list's table and the
// templates' price mode, gets both when it is opened; what it held stays.
void TestItemStore::olderDatabaseGetsTheTable()
{
    TestDatabase db;
    // Only a file database has a user_version to roll back, so the slot is skipped on a server.
    if (db.isServer())
        QSKIP("a server database is made whole from the schema: it has no older form");
    const int templateId = db.addTemplate(u"Старый"_s);
    const QString path = db.path();
    db.connection().close();
    {
        // The database's own text rules are needed to rewrite its tables.
        AdoConnection older(u"older"_s);
        older.open(path);
        // Dropping the item table and the price-mode column and setting user_version to 1 makes
        // the file look like one from the earlier program.
        for (const QString &sql : {u"DROP TABLE Позиции"_s, u"ALTER TABLE Шаблоны DROP COLUMN ЦеныСНДС"_s,
                                   u"PRAGMA user_version = 1"_s}) {
            AdoQuery query(older);
            query.setText(sql);
            query.execSql();
        }
        older.close();
    }

    // A fresh connection name, distinct from "older", opens the stripped file. The store is then
    // expected to find both the table and the column again.
    AdoConnection connection(u"upgraded"_s);
    connection.open(path);
    ItemStore store(connection);
    QVERIFY(store.read(1).isEmpty());
    QVERIFY(store.priceMode(templateId) == PriceMode::IncludingVat);
    store.replace(1, {item(u"Новое"_s, u"1"_s, u"1"_s, VatRate::ofPercent(20))});
    QCOMPARE(store.read(1).size(), 1);
    AdoQuery version(connection);
    version.setText(u"PRAGMA user_version"_s);
    version.open();
    // After opening, the version is raised all the way to the current kSchemaVersion, not just
    // past 1.
    QCOMPARE(version.fieldByName(u"user_version"_s).asInteger(), DatabaseCheck::kSchemaVersion);
    AdoQuery kept(connection);
    kept.setText(u"SELECT Шаблон FROM Шаблоны WHERE ID=:ID"_s);
    kept.paramByName(u"ID"_s).setValue(templateId);
    kept.open();
    QCOMPARE(kept.fieldByName(u"Шаблон"_s).asString(), u"Старый"_s);
}

// Every column added since the first version comes back when a database
// without it is opened, on the file and on the server; what the rows held
// stays.
void TestItemStore::olderDatabaseGetsTheAddedColumns()
{
    TestDatabase db;
    const int firm = db.addFirm(u"Альфа"_s);
    const QString path = db.path();
    // Every column SchemaUpgrade lists as added is dropped, and a file is also marked as version
    // 2. On a server, the missing columns alone have to trigger the upgrade.
    for (const SchemaUpgrade::AddedColumn &added : SchemaUpgrade::addedColumns()) {
        AdoQuery drop(db.connection());
        drop.setText(u"ALTER TABLE %1 DROP COLUMN %2"_s.arg(added.table, added.column));
        drop.execSql();
    }
    if (!db.isServer()) {
        AdoQuery version(db.connection());
        version.setText(u"PRAGMA user_version = 2"_s);
        version.execSql();
    }
    db.connection().close();

    AdoConnection connection(u"upgraded"_s);
    connection.open(path);
    for (const SchemaUpgrade::AddedColumn &added : SchemaUpgrade::addedColumns()) {
        AdoQuery read(connection);
        read.setText(u"SELECT %1 FROM %2"_s.arg(added.column, added.table));
        read.open(); // throws when the column is missing
    }
    ItemStore store(connection);
    QVERIFY(!store.firmTaxRegime(firm).exempt);
    QVERIFY(!store.firmTaxRegime(firm).ownPercent);
    AdoQuery name(connection);
    name.setText(u"SELECT Firm FROM Фирмы WHERE ID=:ID"_s);
    name.paramByName(u"ID"_s).setValue(firm);
    name.open();
    QCOMPARE(name.fieldByName(u"Firm"_s).asString(), u"Альфа"_s);
}

QTEST_GUILESS_MAIN(TestItemStore)
#include "tst_item_store.moc"
