// The firm register's rules on a real database file: names unique among
// active firms, deactivation by name, the default mark, and the record as
// the card and the documents read it.
#include "firms/firm_messages.h"
#include "firms/firm_store.h"

#include "data/ado_query.h"
#include "documents/contract_loader.h"
#include "support/test_database.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Fills every text column with its column name and a running number: the first column gets its
// name plus "-1", the next "-2", and so on. It then sets the short name, an INN/KPP with a slash
// and the exempt flag, so every field has a distinct value that can be compared.
FirmRecord sample(const QString &name)
{
    FirmRecord firm;
    int n = 0;
    for (const FirmColumn &column : firmTextColumns())
        firm.*column.field = column.column + u'-' + QString::number(++n);
    firm.name = name;
    firm.innKpp = u"7701234567/770101001"_s;
    firm.withoutVat = true;
    return firm;
}

// Reads one boolean column of a firm row straight through SQL, for flags FirmStore does not
// return. Callers pass only fixed column names.
bool flag(TestDatabase &db, int id, const QString &column)
{
    AdoQuery query(db.connection());
    query.setText(u"SELECT "_s + column + u" FROM Фирмы WHERE ID=:ID"_s);
    query.paramByName(u"ID"_s).setValue(id);
    query.open();
    return query.fieldByName(column).asBoolean();
}

} // namespace

class TestFirmStore : public QObject
{
    Q_OBJECT

private slots:
    void createAndLoadEveryField();
    void createRefuses_data();
    void createRefuses();
    void namesAreStoredTrimmed();
    void editExcludesTheFirmItself();
    void aDeactivatedNameIsFree();
    void deactivateReachesEveryFirmOfTheName();
    void defaultOnAndOff();
    void innKppSplit_data();
    void innKppSplit();
    void documentsReadTheSameRecord();
};

void TestFirmStore::createAndLoadEveryField()
{
    TestDatabase db;
    FirmStore store(db.connection());
    FirmRecord firm = sample(u"ООО «Альфа»"_s);
    // A new firm must come out active and not marked as the default.
    const Expected<int> id = store.create(firm);
    QVERIFY2(id.has_value(), qPrintable(id.error()));
    QVERIFY(flag(db, *id, u"Active"_s));
    QVERIFY(!flag(db, *id, u"MainFirm"_s));

    const FirmRecord loaded = store.load(*id);
    QCOMPARE(loaded.id, *id);
    for (const FirmColumn &column : firmTextColumns())
        QCOMPARE(loaded.*column.field, firm.*column.field);
    QVERIFY(loaded.withoutVat);
    QCOMPARE(store.activeNames(), QStringList{u"ООО «Альфа»"_s});
    // activeId matches names without regard to letter case.
    QCOMPARE(store.activeId(u"ооо «альфа»"_s), *id);

    // An empty full name takes the short one; the check box goes off.
    firm.fullName.clear();
    firm.withoutVat = false;
    QVERIFY(store.update(*id, firm));
    QCOMPARE(store.load(*id).fullName, u"ООО «Альфа»"_s);
    QVERIFY(!store.load(*id).withoutVat);

    // Every requisite is written by an edit too.
    for (const PartyColumn &column : partyColumns())
        firm.*column.field = u"новое "_s + column.column(PartyTable::Firms);
    QVERIFY(store.update(*id, firm));
    const FirmRecord edited = store.load(*id);
    for (const PartyColumn &column : partyColumns())
        QCOMPARE(edited.*column.field, firm.*column.field);
}

// The duplicate check ignores letter case and surrounding blanks. A name made only of blanks
// counts as empty and gets the no-name message, not the duplicate one.
void TestFirmStore::createRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << FirmMessages::noName();
    QTest::newRow("taken") << u"Альфа"_s << FirmMessages::duplicate();
    QTest::newRow("taken, other case") << u"АЛЬФА"_s << FirmMessages::duplicate();
    QTest::newRow("only blanks") << u" \t  "_s << FirmMessages::noName();
    QTest::newRow("taken, blanks around") << u"  Альфа "_s << FirmMessages::duplicate();
}

void TestFirmStore::createRefuses()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    TestDatabase db;
    db.addFirm(u"Альфа"_s);
    FirmStore store(db.connection());
    const Expected<int> id = store.create(sample(name));
    QVERIFY(!id);
    QCOMPARE(id.error(), message);
    // A refused create must add no row: the seeded name is still the only active one.
    QCOMPARE(store.activeNames(), QStringList{u"Альфа"_s});
}

void TestFirmStore::namesAreStoredTrimmed()
{
    TestDatabase db;
    FirmStore store(db.connection());
    FirmRecord firm = sample(u"  Гамма \t"_s);
    // The full name is cleared so it must take the trimmed short name, not the raw one.
    firm.fullName.clear();
    const Expected<int> id = store.create(firm);
    QVERIFY2(id.has_value(), qPrintable(id.error()));
    QCOMPARE(store.activeNames(), QStringList{u"Гамма"_s});
    QCOMPARE(store.load(*id).fullName, u"Гамма"_s);

    firm = store.load(*id);
    firm.name = u" Гамма-2 "_s;
    QVERIFY(store.update(*id, firm));
    QCOMPARE(store.load(*id).name, u"Гамма-2"_s);
    // A blank name is refused on update as it is on create, and the stored name stays as it was.
    firm.name = u"    "_s;
    QCOMPARE(store.update(*id, firm).error(), FirmMessages::noName());
    QCOMPARE(store.load(*id).name, u"Гамма-2"_s);
}

// The uniqueness check on update leaves out the firm being edited, so it can keep its name or
// change only its letter case. Another firm's name, in any case, is refused as a Duplicate and an
// empty name as Incomplete. Refused updates change nothing, and the city from the earlier
// successful update remains.
void TestFirmStore::editExcludesTheFirmItself()
{
    TestDatabase db;
    const int alpha = db.addFirm(u"Альфа"_s);
    db.addFirm(u"Бета"_s);
    FirmStore store(db.connection());

    FirmRecord firm = store.load(alpha);
    firm.city = u"Тула"_s;
    QVERIFY(store.update(alpha, firm));
    firm.name = u"альфа"_s;
    QVERIFY(store.update(alpha, firm));
    QCOMPARE(store.load(alpha).name, u"альфа"_s);

    firm.name = u"бета"_s;
    const Outcome taken = store.update(alpha, firm);
    QVERIFY(!taken);
    QCOMPARE(taken.error(), FirmMessages::duplicate());
    QCOMPARE(taken.kind(), ErrorKind::Duplicate);
    firm.name.clear();
    const Outcome nameless = store.update(alpha, firm);
    QCOMPARE(nameless.error(), FirmMessages::noName());
    QCOMPARE(nameless.kind(), ErrorKind::Incomplete);
    QCOMPARE(store.load(alpha).name, u"альфа"_s);
    QCOMPARE(store.load(alpha).city, u"Тула"_s);
}

void TestFirmStore::aDeactivatedNameIsFree()
{
    TestDatabase db;
    // Added with both flags off. After the new create, the only active name is the new firm's.
    const int old = db.addFirm(u"Альфа"_s, false, false);
    FirmStore store(db.connection());
    const Expected<int> id = store.create(sample(u"Альфа"_s));
    QVERIFY2(id.has_value(), qPrintable(id.error()));
    QCOMPARE(store.activeNames(), QStringList{u"Альфа"_s});
    QCOMPARE(store.activeId(u"Альфа"_s), *id);
    QVERIFY(*id != old);
}

void TestFirmStore::deactivateReachesEveryFirmOfTheName()
{
    TestDatabase db;
    const int a = db.addFirm(u"Альфа"_s, false, false);
    const int b = db.addFirm(u"Альфа"_s);
    const int c = db.addFirm(u"Бета"_s);
    FirmStore store(db.connection());
    // Given in lower case, deactivation must reach every row with the name, including one already
    // inactive, and leave other names active.
    store.deactivate(u"альфа"_s);
    QVERIFY(!flag(db, a, u"Active"_s));
    QVERIFY(!flag(db, b, u"Active"_s));
    QVERIFY(flag(db, c, u"Active"_s));
    QCOMPARE(store.activeNames(), QStringList{u"Бета"_s});
    // The row stays: documents still find the firm.
    QCOMPARE(store.load(b).name, u"Альфа"_s);
}

void TestFirmStore::defaultOnAndOff()
{
    TestDatabase db;
    const int old = db.addFirm(u"Альфа"_s, false, false);
    const int a = db.addFirm(u"Альфа"_s);
    const int b = db.addFirm(u"Бета"_s, true);
    FirmStore store(db.connection());

    // The default mark goes to every row carrying the name, inactive ones included. "Бета", added
    // with true, ends up unmarked.
    store.setDefault(u"Альфа"_s);
    QVERIFY(flag(db, old, u"MainFirm"_s));
    QVERIFY(flag(db, a, u"MainFirm"_s));
    QVERIFY(!flag(db, b, u"MainFirm"_s));

    store.setDefault(QString()); // nothing selected: no firm keeps the mark
    QVERIFY(!flag(db, a, u"MainFirm"_s));
    QVERIFY(!flag(db, old, u"MainFirm"_s));

    store.setDefault(u"Бета"_s);
    // clearDefault removes the mark that setDefault has just set.
    store.clearDefault();
    QVERIFY(!flag(db, b, u"MainFirm"_s));
}

// The split happens at the first slash only. Without a slash the whole code is the INN and the KPP
// is empty. A trailing slash also leaves the KPP empty.
void TestFirmStore::innKppSplit_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::newRow("ten, slash, nine") << u"7701234567/770101001"_s << u"7701234567"_s << u"770101001"_s;
    QTest::newRow("no slash: no КПП, never \"0\"") << u"7712345678"_s << u"7712345678"_s << QString();
    QTest::newRow("sole trader, no slash") << u"771234567890"_s << u"771234567890"_s << QString();
    QTest::newRow("two slashes") << u"1/2/3"_s << u"1"_s << u"2/3"_s;
    QTest::newRow("trailing slash") << u"7701234567/"_s << u"7701234567"_s << QString();
}

void TestFirmStore::innKppSplit()
{
    QFETCH(QString, code);
    QFETCH(QString, inn);
    QFETCH(QString, kpp);
    TestDatabase db;
    FirmStore store(db.connection());
    FirmRecord firm = sample(u"Альфа"_s);
    firm.innKpp = code;
    const Expected<int> id = store.create(firm);
    QVERIFY(id);
    const FirmRecord loaded = store.load(*id);
    QCOMPARE(loaded.requisites().inn, inn);
    QCOMPARE(loaded.requisites().kpp, kpp);
}

// Reads a deactivated firm through the contract loader and expects the same requisites the store
// gives, with the INN/KPP split as in innKppSplit and the city returned through the out parameter.
void TestFirmStore::documentsReadTheSameRecord()
{
    TestDatabase db;
    FirmStore store(db.connection());
    const Expected<int> id = store.create(sample(u"Альфа"_s));
    QVERIFY(id);
    store.deactivate(u"Альфа"_s);
    QString city;
    // value() assumes the read succeeds, so a deactivated firm must still be readable by
    // documents.
    const PartyRequisites read = ContractLoader(db.connection()).readFirm(*id, &city).value();
    const PartyRequisites expected = store.load(*id).requisites();
    QCOMPARE(read.requisitesBlock(), expected.requisitesBlock());
    QCOMPARE(read.inn, u"7701234567"_s);
    QCOMPARE(read.kpp, u"770101001"_s);
    QCOMPARE(read.signature, expected.signature);
    QCOMPARE(read.director, expected.director);
    QCOMPARE(city, store.load(*id).city);
}

QTEST_GUILESS_MAIN(TestFirmStore)
#include "tst_firm_store.moc"
