// The client and category registers on a real database file.
#include "clients/category_store.h"
#include "clients/client_messages.h"
#include "clients/client_store.h"
#include "requisites/party_requisites.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "documents/contract_loader.h"
#include "support/test_database.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Test object whose private slots QtTest runs one by one. Each slot opens its own TestDatabase, so
// no test sees rows left by another.
class TestClientStore : public QObject
{
    Q_OBJECT

private slots:
    void createStoresEveryField();
    void everyRequisiteIsStored();
    void olderDatabaseGetsTheNewColumns();
    // Each _data slot fills a table of rows. The slot of the same name without the suffix then
    // runs once per row and reads the row with QFETCH.
    void createRefuses_data();
    void createRefuses();
    void deactivatedNameCanBeUsedAgain();
    void editKeepsTheNotes();
    void editIsNotCheckedForDuplicates();
    void deactivateTakesBothNamesakes();
    void categoryGoneRefusesSave();
    void apostrophesAreData();
    void innKppSplit_data();
    void innKppSplit();

    void namesAreStoredTrimmed();
    void categoriesCreateRenameDelete();
    void categoryRefusals_data();
    void categoryRefusals();

    void sameInn_data();
    void sameInn();
    void listEntriesAndRestore();
    void removalQuestionsCountTheUsers();

private:
    // Writes the combined ИНН/КПП column directly with a bound-parameter UPDATE, bypassing
    // ClientStore. This lets a test plant any raw code, including an empty one or one with odd
    // slashes and blanks, on a client made by TestDatabase.
    static void setInnKpp(TestDatabase &db, int id, const QString &code)
    {
        AdoQuery query(db.connection());
        query.setText(u"UPDATE Клиенты SET ИННКПП=:ИННКПП WHERE ID=:ID"_s);
        query.paramByName(u"ИННКПП"_s).setValue(code);
        query.paramByName(u"ID"_s).setValue(id);
        query.execSql();
    }

    // Fills every field with a distinct non-empty value, so a round trip that swapped or dropped a
    // column would fail a comparison. The contacts hold a CRLF so multi-line text is checked too,
    // and the full name is derived from the short name so two samples never share it.
    static ClientRecord sampleRecord(const QString &name)
    {
        ClientRecord record;
        record.organization = name;
        record.fullName = u"ООО «"_s + name + u'»';
        record.phone = u"111"_s;
        record.fax = u"222"_s;
        record.email = u"a@b.ru"_s;
        record.contacts = u"звонить после обеда\r\nвторая строка"_s;
        record.innKpp = u"7707083893/773601001"_s;
        record.ogrn = u"1027700132195"_s;
        record.okato = u"45293554000"_s;
        record.okpo = u"00032537"_s;
        record.legalAddress = u"Москва, 1"_s;
        record.actualAddress = u"Москва, 2"_s;
        record.postalAddress = u"Москва, 3"_s;
        record.account = u"40702810200000012345"_s;
        record.bank = u"Лес"_s;
        record.corAccount = u"30101810400000000225"_s;
        record.bik = u"044525225"_s;
        record.director = u"директора Иванова"_s;
        record.basis = u"Устава"_s;
        record.signature = u"Иванов И.И."_s;
        return record;
    }

    // Counts active rows by querying the table itself rather than asking ClientStore. This gives
    // an independent check on what the store's own name list reports.
    static int activeCount(TestDatabase &db, const QString &name)
    {
        AdoQuery query(db.connection());
        query.setText(u"SELECT ID FROM Клиенты WHERE Организация=:n AND Активно=True"_s);
        query.paramByName(u"n"_s).setValue(name);
        query.open();
        return query.recordCount();
    }
};

void TestClientStore::createStoresEveryField()
{
    TestDatabase db;
    const int group = db.addGroup(u"Покупатели"_s);
    ClientStore store(db.connection());
    const ClientRecord record = sampleRecord(u"Ромашка"_s);
    // create takes the category by its name and returns the new ID or an error text. The
    // comparison with group below shows the name is resolved to that category's ID.
    const Expected<int> id = store.create(record, u"Покупатели"_s);
    // QVERIFY2 prints the store's own error text if the create is refused.
    QVERIFY2(id, qPrintable(id.error()));
    const auto read = store.byId(*id);
    QVERIFY(read);
    QCOMPARE(read->groupId, group);
    QCOMPARE(read->organization, record.organization);
    QCOMPARE(read->fullName, record.fullName);
    QCOMPARE(read->contacts, record.contacts);
    QCOMPARE(read->innKpp, record.innKpp);
    QCOMPARE(read->bik, record.bik);
    QCOMPARE(read->signature, record.signature);
    QCOMPARE(read->basis, record.basis);
    // activeNames lists only the one client, so the record went in once.
    QCOMPARE(store.activeNames(), QStringList{u"Ромашка"_s});

    // An empty full name takes the short name.
    ClientRecord bare;
    bare.organization = u"Лютик"_s;
    const Expected<int> bareId = store.create(bare, u"Покупатели"_s);
    QVERIFY(bareId);
    QCOMPARE(store.byId(*bareId)->fullName, u"Лютик"_s);

    // A name longer than the typing limit of the card is stored whole.
    ClientRecord longName;
    // Seventy copies of one letter; the lookup by the same seventy-letter name proves nothing was
    // cut off.
    longName.organization = QString(70, u'Я');
    QVERIFY(store.create(longName, u"Покупатели"_s));
    QVERIFY(store.byName(QString(70, u'Я')));
}

// Every requisite of the column table, the signatory's power of attorney
// and a sole trader's registration included, is written by a new card and
// by an edit, and read back as it was written.
void TestClientStore::everyRequisiteIsStored()
{
    TestDatabase db;
    db.addGroup(u"Покупатели"_s);
    ClientStore store(db.connection());
    ClientRecord record = sampleRecord(u"Ромашка"_s);
    // partyColumns pairs a member pointer into ClientRecord with the column name per table.
    // Writing "<column> 1" into each field gives every requisite a value unique to its own column,
    // so a mix-up between two of them shows up.
    for (const PartyColumn &column : partyColumns())
        record.*column.field = column.column(PartyTable::Clients) + u" 1"_s;
    const Expected<int> id = store.create(record, u"Покупатели"_s);
    QVERIFY2(id, qPrintable(id.error()));
    const ClientRecord created = *store.byId(*id);
    for (const PartyColumn &column : partyColumns())
        QCOMPARE(created.*column.field, record.*column.field);

    ClientRecord edited = created;
    for (const PartyColumn &column : partyColumns())
        edited.*column.field = column.column(PartyTable::Clients) + u" 2"_s;
    // The third argument is the record as the card first read it. Here it matches the stored row,
    // so the edit is accepted.
    QVERIFY(store.update(edited, u"Покупатели"_s, created));
    const ClientRecord read = *store.byId(*id);
    for (const PartyColumn &column : partyColumns())
        QCOMPARE(read.*column.field, edited.*column.field);
    // A card opened before the edit is told which of them changed.
    const Outcome stale = store.update(created, u"Покупатели"_s, created);
    QVERIFY(!stale);
    QVERIFY2(stale.error().contains(u"Дата листа записи ЕГРИП"_s), qPrintable(stale.error()));
    QVERIFY2(stale.error().contains(u"Номер доверенности"_s), qPrintable(stale.error()));
}

// A file of an earlier program, without the signatory's and the
// registration's columns, gets them in both registers when it is opened.
void TestClientStore::olderDatabaseGetsTheNewColumns()
{
    TestDatabase db;
    // A server database has no older file layout to rebuild, so the test only runs on a file.
    if (db.isServer())
        QSKIP("a server database is made whole from the schema: it has no older form");
    db.addGroup(u"Покупатели"_s);
    const QString path = db.path();
    // The test's connection is closed before the file is reopened under other connection names for
    // the downgrade and the upgrade.
    db.connection().close();
    const QStringList added{u"ДатаЕГРИП"_s, u"СвидСерия"_s, u"СвидНомер"_s, u"СвидДата"_s,
                            u"ДоверенностьНомер"_s, u"ДоверенностьДата"_s, u"ПолПодписанта"_s};
    {
        AdoConnection older(u"older"_s);
        older.open(path);
        // Drops all seven columns from both registers, one ALTER per column, leaving the file with
        // the older layout.
        for (const QString &table : {u"Клиенты"_s, u"Фирмы"_s}) {
            for (const QString &column : added) {
                AdoQuery query(older);
                query.setText(u"ALTER TABLE %1 DROP COLUMN %2"_s.arg(table, column));
                query.execSql();
            }
        }
        AdoQuery version(older);
        // Marks the file with SQLite's user_version of 1. The test then expects that merely
        // opening the file restores the dropped columns before create writes to them.
        version.setText(u"PRAGMA user_version = 1"_s);
        version.execSql();
        older.close();
    }

    AdoConnection connection(u"upgraded"_s);
    connection.open(path);
    ClientRecord record = sampleRecord(u"Ромашка"_s);
    record.egripDate = u"12.03.2024"_s;
    record.attorneyNumber = u"15"_s;
    record.signatoryGender = u"ж"_s;
    // Three of the restored columns get values, and are read back through a fresh ClientStore on
    // the upgraded connection.
    const Expected<int> id = ClientStore(connection).create(record, u"Покупатели"_s);
    QVERIFY2(id, qPrintable(id.error()));
    const ClientRecord read = *ClientStore(connection).byId(*id);
    QCOMPARE(read.egripDate, record.egripDate);
    QCOMPARE(read.attorneyNumber, record.attorneyNumber);
    QCOMPARE(read.signatoryGender, record.signatoryGender);
    for (const QString &column : added) {
        AdoQuery firms(connection);
        firms.setText(u"SELECT %1 FROM Фирмы"_s.arg(column));
        firms.open();
    }
}

void TestClientStore::createRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("message");
    // An empty name, a missing category and a category that does not exist all give the same
    // incomplete message.
    QTest::newRow("no name") << QString() << u"Покупатели"_s << ClientMessages::incomplete();
    QTest::newRow("no category") << u"Новый"_s << QString() << ClientMessages::incomplete();
    QTest::newRow("unknown category") << u"Новый"_s << u"Нет такой"_s << ClientMessages::incomplete();
    QTest::newRow("duplicate") << u"Ромашка"_s << u"Покупатели"_s << ClientMessages::duplicateClient();
    // Duplicate detection ignores letter case and the blanks around the name, so the last row is
    // also taken as Ромашка.
    QTest::newRow("duplicate other case") << u"РОМАШКА"_s << u"Покупатели"_s << ClientMessages::duplicateClient();
    // A name of only spaces and a tab counts as empty, not as a new name.
    QTest::newRow("only blanks") << u"  \t "_s << u"Покупатели"_s << ClientMessages::incomplete();
    QTest::newRow("duplicate with blanks around") << u" Ромашка  "_s << u"Покупатели"_s
                                                  << ClientMessages::duplicateClient();
}

void TestClientStore::createRefuses()
{
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(QString, message);
    TestDatabase db;
    db.addGroup(u"Покупатели"_s);
    // The one existing active client that the duplicate rows collide with.
    db.addClient(u"Ромашка"_s);
    ClientStore store(db.connection());
    const Expected<int> id = store.create(sampleRecord(name), group);
    QVERIFY(!id);
    QCOMPARE(id.error(), message);
    // The card tells a taken name from the rest by its kind.
    QCOMPARE(id.kind() == ErrorKind::Duplicate, message == ClientMessages::duplicateClient());
    // No row was added whichever refusal happened: the register still holds only the pre-existing
    // client.
    QCOMPARE(store.activeNames().size(), 1);
}

void TestClientStore::deactivatedNameCanBeUsedAgain()
{
    TestDatabase db;
    db.addGroup(u"Покупатели"_s);
    // The third argument false adds the client as inactive, with group 0.
    db.addClient(u"Ромашка"_s, 0, false);
    ClientStore store(db.connection());
    // activeNameTaken ignores inactive rows, so the old name is free to take.
    QVERIFY(!store.activeNameTaken(u"Ромашка"_s));
    QVERIFY(store.create(sampleRecord(u"Ромашка"_s), u"Покупатели"_s));
    QCOMPARE(store.activeNames(), QStringList{u"Ромашка"_s});
    // The direct count confirms one active row for the name; the inactive namesake stays as it was
    // and is not revived.
    QCOMPARE(activeCount(db, u"Ромашка"_s), 1);
}

void TestClientStore::editKeepsTheNotes()
{
    TestDatabase db;
    db.addGroup(u"Покупатели"_s);
    db.addGroup(u"Поставщики"_s);
    ClientStore store(db.connection());
    const ClientRecord original = sampleRecord(u"Ромашка"_s);
    const int id = *store.create(original, u"Покупатели"_s);
    // Three rounds each reload by name, set the phone to "33" plus the round number ("330", "331",
    // "332"), and move the client to the second category. The last round leaves "332".
    for (int round = 0; round < 3; ++round) {
        ClientRecord record = *store.byName(u"Ромашка"_s);
        QCOMPARE(record.id, id);
        record.phone = u"33%1"_s.arg(round);
        QVERIFY(store.update(record, u"Поставщики"_s));
    }
    const ClientRecord after = *store.byId(id);
    // Contacts were never touched in the edits, and they survive all three updates unchanged.
    QCOMPARE(after.contacts, original.contacts);
    QCOMPARE(after.phone, u"332"_s);
    // The group ID now maps back to the category named in the update.
    QCOMPARE(CategoryStore(db.connection()).nameOf(after.groupId), u"Поставщики"_s);
}

void TestClientStore::editIsNotCheckedForDuplicates()
{
    TestDatabase db;
    db.addGroup(u"Покупатели"_s);
    ClientStore store(db.connection());
    const int first = *store.create(sampleRecord(u"Ромашка"_s), u"Покупатели"_s);
    const int second = *store.create(sampleRecord(u"Лютик"_s), u"Покупатели"_s);
    ClientRecord renamed = *store.byId(second);
    renamed.organization = u"Ромашка"_s;
    // Unlike create, update accepts a name already held by another active client.
    QVERIFY(store.update(renamed, u"Покупатели"_s));
    QCOMPARE(store.activeNames(), (QStringList{u"Ромашка"_s, u"Ромашка"_s}));
    // The first record found stands for the name.
    QCOMPARE(store.byName(u"Ромашка"_s)->id, first);
}

void TestClientStore::deactivateTakesBothNamesakes()
{
    TestDatabase db;
    // Two active namesakes, one other active client, and below an inactive third namesake.
    db.addClient(u"Ромашка"_s);
    db.addClient(u"Ромашка"_s);
    db.addClient(u"Лютик"_s);
    const int inactive = db.addClient(u"Ромашка"_s, 0, false);
    ClientStore store(db.connection());
    // deactivate returns how many active rows it switched off: both active namesakes, not the one
    // already inactive.
    QCOMPARE(store.deactivate(u"Ромашка"_s), 2);
    QCOMPARE(store.activeNames(), QStringList{u"Лютик"_s});
    // Nothing is deleted: generation still reads a deactivated client.
    QVERIFY(store.byId(inactive));
    // A second call finds no active row with that name and returns 0.
    QCOMPARE(store.deactivate(u"Ромашка"_s), 0);
}

void TestClientStore::categoryGoneRefusesSave()
{
    TestDatabase db;
    const int group = db.addGroup(u"Покупатели"_s);
    const int id = db.addClient(u"Ромашка"_s, group);
    CategoryStore categories(db.connection());
    // Removing the category leaves the client's stored group ID pointing at nothing.
    categories.remove(u"Покупатели"_s);
    ClientStore store(db.connection());
    const ClientRecord record = *store.byId(id);
    QCOMPARE(record.groupId, group);
    // nameOf gives an empty string for an ID that no category has.
    QCOMPARE(categories.nameOf(record.groupId), QString());
    // With no category name the save is refused as incomplete rather than keeping the dangling ID.
    const Outcome saved = store.update(record, QString());
    QVERIFY(!saved);
    QCOMPARE(saved.error(), ClientMessages::incomplete());
}

void TestClientStore::apostrophesAreData()
{
    TestDatabase db;
    ClientStore store(db.connection());
    CategoryStore categories(db.connection());
    // Category and client names containing single quotes and SQL-like text must be stored and
    // matched as plain characters.
    QVERIFY(categories.create(u"Д'Артаньян и Ко"_s));
    // Category lookup ignores letter case.
    QVERIFY(categories.exists(u"д'артаньян и ко"_s));
    const QString name = u"О'Нил' OR '1'='1"_s;
    QVERIFY(store.create(sampleRecord(name), u"Д'Артаньян и Ко"_s));
    QVERIFY(store.activeNameTaken(name));
    // Client name matching is exact: a prefix of the stored name up to its quote does not count as
    // taken.
    QVERIFY(!store.activeNameTaken(u"О'Нил"_s));
    QCOMPARE(store.byName(name)->organization, name);
    QCOMPARE(store.deactivate(name), 1);
    // Renaming to a string that reads like an SQL statement stores it verbatim. Afterwards the
    // list still reads, and removal leaves an empty list, so the table is intact.
    QVERIFY(categories.rename(u"Д'Артаньян и Ко"_s, u"'; DROP TABLE Группы; --"_s));
    QCOMPARE(categories.names(), QStringList{u"'; DROP TABLE Группы; --"_s});
    categories.remove(u"'; DROP TABLE Группы; --"_s);
    QVERIFY(categories.names().isEmpty());
}

void TestClientStore::innKppSplit_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::newRow("slash") << u"7707083893/773601001"_s << u"7707083893"_s << u"773601001"_s;
    // Without a slash the whole code is the ИНН and the КПП stays empty.
    QTest::newRow("no slash: no КПП, never \"0\"") << u"7707083893"_s << u"7707083893"_s << QString();
    // An empty code prints nothing at all (the documents' rule).
    QTest::newRow("empty") << QString() << QString() << QString();
    // The code is split at the first slash only; everything after it, later slashes included, is
    // the КПП.
    QTest::newRow("two slashes") << u"1/2/3"_s << u"1"_s << u"2/3"_s;
    // A slash with nothing after it gives an empty КПП.
    QTest::newRow("trailing slash") << u"7707083893/"_s << u"7707083893"_s << QString();
}

void TestClientStore::innKppSplit()
{
    QFETCH(QString, code);
    QFETCH(QString, inn);
    QFETCH(QString, kpp);
    TestDatabase db;
    const int id = db.addClient(u"Ромашка"_s);
    // The raw code is written straight to the column, so the split is tested on whatever the file
    // holds, not on what create would store.
    AdoQuery query(db.connection());
    query.setText(u"UPDATE Клиенты SET ИННКПП=:c WHERE ID=:ID"_s);
    query.paramByName(u"c"_s).setValue(code);
    query.paramByName(u"ID"_s).setValue(id);
    query.execSql();
    // requisites() builds the printable party data from the record, splitting the ИНН/КПП code on
    // the way.
    const PartyRequisites party = ClientStore(db.connection()).byId(id)->requisites();
    QCOMPARE(party.inn, inn);
    QCOMPARE(party.kpp, kpp);
    // Generation reads the client through the same reader.
    const PartyRequisites generated = ContractLoader(db.connection()).readClient(id).value();
    QCOMPARE(generated.inn, inn);
    QCOMPARE(generated.kpp, kpp);
    QCOMPARE(generated.fullName, party.fullName);
}

void TestClientStore::namesAreStoredTrimmed()
{
    TestDatabase db;
    db.addGroup(u"Покупатели"_s);
    ClientStore store(db.connection());
    ClientRecord record;
    // Leading blanks and a trailing tab must be trimmed on create. The empty full name then takes
    // the trimmed short name too.
    record.organization = u"  Лютик \t"_s;
    const Expected<int> id = store.create(record, u"Покупатели"_s);
    QVERIFY2(id, qPrintable(id.error()));
    QCOMPARE(store.activeNames(), QStringList{u"Лютик"_s});
    QCOMPARE(store.byId(*id)->fullName, u"Лютик"_s);

    ClientRecord renamed = *store.byId(*id);
    renamed.organization = u" Лютик и К° "_s;
    QVERIFY(store.update(renamed, u"Покупатели"_s));
    QCOMPARE(store.activeNames(), QStringList{u"Лютик и К°"_s});
    // A blanks-only rename is refused as incomplete and the stored name is left as it was.
    renamed.organization = u"   "_s;
    QCOMPARE(store.update(renamed, u"Покупатели"_s).error(), ClientMessages::incomplete());
    QCOMPARE(store.activeNames(), QStringList{u"Лютик и К°"_s});
}

void TestClientStore::categoriesCreateRenameDelete()
{
    TestDatabase db;
    CategoryStore categories(db.connection());
    QVERIFY(categories.create(u"Покупатели"_s));
    // Creating with blanks around the name stores the name without them.
    QVERIFY(categories.create(u"  Поставщики \t"_s)); // stored without the blanks around it
    QCOMPARE(categories.names(), (QStringList{u"Покупатели"_s, u"Поставщики"_s}));
    QVERIFY(categories.rename(u"Покупатели"_s, u"Оптовики"_s));
    QVERIFY(!categories.exists(u"Покупатели"_s));
    QVERIFY(categories.exists(u"оптовики"_s));
    // Renaming a category to its own exact name succeeds with nothing to do; so does a name that
    // equals it once trimmed.
    QVERIFY(categories.rename(u"Оптовики"_s, u"Оптовики"_s)); // nothing to do
    QVERIFY(categories.rename(u"Поставщики"_s, u" Поставщики  "_s)); // the same name once trimmed
    QCOMPARE(categories.names(), (QStringList{u"Оптовики"_s, u"Поставщики"_s}));
    // remove takes the category name and returns nothing checked here; the list shows the result.
    categories.remove(u"Поставщики"_s);
    QCOMPARE(categories.names(), QStringList{u"Оптовики"_s});
}

void TestClientStore::categoryRefusals_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("message");
    QTest::newRow("create duplicate") << QString() << u"Покупатели"_s << ClientMessages::duplicateGroup();
    QTest::newRow("create other case") << QString() << u"ПОКУПАТЕЛИ"_s << ClientMessages::duplicateGroup();
    QTest::newRow("create empty") << QString() << QString() << ClientMessages::emptyGroupName();
    QTest::newRow("rename onto another") << u"Поставщики"_s << u"покупатели"_s << ClientMessages::duplicateGroup();
    // A case-only rename counts as a clash with the category itself, though an identical name is
    // accepted in the rename test above.
    QTest::newRow("rename case only") << u"Поставщики"_s << u"ПОСТАВЩИКИ"_s << ClientMessages::duplicateGroup();
    QTest::newRow("rename empty") << u"Поставщики"_s << QString() << ClientMessages::emptyGroupName();
    QTest::newRow("create blanks") << QString() << u"   "_s << ClientMessages::emptyGroupName();
    QTest::newRow("create duplicate with blanks") << QString() << u" Покупатели "_s << ClientMessages::duplicateGroup();
    QTest::newRow("rename blanks") << u"Поставщики"_s << u" \t"_s << ClientMessages::emptyGroupName();
    QTest::newRow("rename onto another with blanks") << u"Поставщики"_s << u"покупатели "_s
                                                     << ClientMessages::duplicateGroup();
}

void TestClientStore::categoryRefusals()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QString, message);
    TestDatabase db;
    db.addGroup(u"Покупатели"_s);
    db.addGroup(u"Поставщики"_s);
    CategoryStore categories(db.connection());
    // An empty oldName selects create; otherwise the row is a rename of oldName.
    const QString error = oldName.isEmpty() ? categories.create(newName).error()
                                            : categories.rename(oldName, newName).error();
    QCOMPARE(error, message);
    // Every refusal leaves both categories exactly as they were.
    QCOMPARE(categories.names(), (QStringList{u"Покупатели"_s, u"Поставщики"_s}));
}

// Who else has the ИНН a client is saved with: the ИНН must agree, and the
// КПП too when both give one (branches share an ИНН, not a КПП).
void TestClientStore::sameInn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // Typed with a КПП, a match needs the same ИНН and either the same КПП or no КПП on the saved
    // client. So the branch with another КПП is left out.
    QTest::newRow("ИНН and КПП") << u"7707083893/773601001"_s << QStringList{u"Сбербанк"_s, u"Сбер без КПП"_s};
    QTest::newRow("ИНН alone") << u"7707083893"_s
                               << QStringList{u"Сбербанк"_s, u"Сбер филиал"_s, u"Сбер без КПП"_s};
    QTest::newRow("another КПП: a branch") << u"7707083893/784243001"_s
                                           << QStringList{u"Сбер филиал"_s, u"Сбер без КПП"_s};
    QTest::newRow("blanks round it") << u" 7707083893 / 773601001 "_s
                                     << QStringList{u"Сбербанк"_s, u"Сбер без КПП"_s};
    // The typed nine digits are a prefix of the saved ИНН, yet nothing matches: the ИНН is
    // compared whole, not by its start.
    QTest::newRow("a longer ИНН that starts alike") << u"770708389"_s << QStringList{};
    QTest::newRow("unknown ИНН") << u"5024000000"_s << QStringList{};
    QTest::newRow("no ИНН") << QString() << QStringList{};
    // A КПП with an empty ИНН matches nothing, since the ИНН must agree and here it is empty.
    QTest::newRow("КПП alone") << u"/773601001"_s << QStringList{};
}

void TestClientStore::sameInn()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    TestDatabase db;
    // Five other clients with set codes: three active with the ИНН under test, one inactive with
    // it, and one whose ИНН differs in its last digit. The inactive one and that different one
    // never appear in any expected list.
    setInnKpp(db, db.addClient(u"Сбербанк"_s), u"7707083893/773601001"_s);
    setInnKpp(db, db.addClient(u"Сбер филиал"_s), u"7707083893/784243001"_s);
    setInnKpp(db, db.addClient(u"Сбер без КПП"_s), u"7707083893"_s);
    setInnKpp(db, db.addClient(u"Сбер удалённый"_s, 0, false), u"7707083893/773601001"_s);
    setInnKpp(db, db.addClient(u"Другой"_s), u"7707083894/773601001"_s);
    // The client being saved is itself in the table with the typed code, so the ID check is what
    // keeps it out of the result.
    const int self = db.addClient(u"Сам"_s);
    setInnKpp(db, self, typed);

    ClientRecord record;
    record.id = self; // the client itself never counts
    record.innKpp = typed;
    QStringList names;
    for (const ClientStore::ListEntry &entry : ClientStore(db.connection()).sameInn(record))
        names.append(entry.name);
    QCOMPARE(names, expected);
    // A new client (no ID yet) is compared with the saved one too.
    record.id = 0;
    // With ID 0 the saved row of the client itself has no ID to exclude it. So when the typed ИНН
    // is non-empty and nobody else shares it, exactly that one row is found.
    if (!InnKpp::split(typed).inn.trimmed().isEmpty() && expected.isEmpty())
        QCOMPARE(ClientStore(db.connection()).sameInn(record).size(), 1);
}

void TestClientStore::listEntriesAndRestore()
{
    TestDatabase db;
    const int active = db.addClient(u"Ромашка"_s);
    setInnKpp(db, active, u"7707083893/773601001"_s);
    // An inactive client whose code has no slash, and an inactive namesake of the active client
    // for the restore refusal.
    const int gone = db.addClient(u"Лютик"_s, 0, false);
    setInnKpp(db, gone, u"500100732259"_s);
    const int goneNamesake = db.addClient(u"Ромашка"_s, 0, false);
    ClientStore store(db.connection());

    // false lists active clients only. Each entry carries the ИНН part of the stored code, split
    // at the slash.
    QList<ClientStore::ListEntry> entries = store.listEntries(false);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().id, active);
    QCOMPARE(entries.first().inn, u"7707083893"_s);
    QVERIFY(entries.first().active);
    // true adds the inactive ones. The active flag is set only on the one active client, and a
    // code without a slash gives its whole value as the ИНН.
    entries = store.listEntries(true);
    QCOMPARE(entries.size(), 3);
    for (const ClientStore::ListEntry &entry : std::as_const(entries)) {
        QCOMPARE(entry.active, entry.id == active);
        if (entry.id == gone)
            QCOMPARE(entry.inn, u"500100732259"_s);
    }

    // Restored: listed again, found by name.
    QVERIFY(store.restore(gone));
    QVERIFY(store.activeNames().contains(u"Лютик"_s));
    QCOMPARE(store.byName(u"Лютик"_s)->id, gone);
    // An active namesake keeps the name: refused, nothing changed.
    const Outcome refused = store.restore(goneNamesake);
    QVERIFY(!refused);
    QCOMPARE(refused.kind(), ErrorKind::Duplicate);
    QCOMPARE(refused.error(), ClientMessages::duplicateClient());
    entries = store.listEntries(false);
    QCOMPARE(entries.size(), 2);
    for (const ClientStore::ListEntry &entry : std::as_const(entries))
        QVERIFY(entry.id != goneNamesake);
    // An ID with no row gives the NotFound kind rather than a duplicate refusal.
    QCOMPARE(store.restore(9999).kind(), ErrorKind::NotFound);
}

void TestClientStore::removalQuestionsCountTheUsers()
{
    TestDatabase db;
    const int buyers = db.addGroup(u"Покупатели"_s);
    db.addGroup(u"Пустая"_s);
    const int many = db.addGroup(u"Оптовики"_s);
    db.addClient(u"Ромашка"_s, buyers);
    // An inactive client still counts as a user of its category.
    db.addClient(u"Лютик"_s, buyers, false); // a deleted client is still in it
    // Twenty-one clients, to check the Russian count form: 21 takes the singular «клиент», while 2
    // takes «клиента».
    for (int i = 0; i < 21; ++i)
        db.addClient(u"Опт %1"_s.arg(i), many);
    CategoryStore categories(db.connection());
    QCOMPARE(categories.clientsUsing(u"Покупатели"_s), 2);
    // clientsUsing finds the category by name regardless of case, and an unknown name gives 0.
    QCOMPARE(categories.clientsUsing(u"покупатели"_s), 2);
    QCOMPARE(categories.clientsUsing(u"Пустая"_s), 0);
    QCOMPARE(categories.clientsUsing(u"Нет такой"_s), 0);
    // An unused category gets only the bare confirmation question. A used one gets the count and a
    // warning first, with the same question after a line break.
    QCOMPARE(categories.removalQuestion(u"Пустая"_s), u"Вы действительно хотите удалить группу?"_s);
    const QString question = categories.removalQuestion(u"Покупатели"_s);
    QVERIFY2(question.startsWith(u"В категории «Покупатели» 2 клиента. Они останутся в базе без категории"_s),
             qPrintable(question));
    QVERIFY(question.endsWith(u"\nВы действительно хотите удалить группу?"_s));
    QVERIFY(categories.removalQuestion(u"Оптовики"_s).startsWith(u"В категории «Оптовики» 21 клиент."_s));
    // Asking changes nothing.
    QCOMPARE(categories.names().size(), 3);
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication, so the tests run without a GUI. The
// .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestClientStore)
#include "tst_client_store.moc"
