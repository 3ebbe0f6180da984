// Two users edit the same record at once: the first save wins, the second
// is refused naming what the first changed, and nothing of it is written.
// Each user has a connection of their own to the same database file.
#include "clients/client_store.h"
#include "common/edit_conflict.h"
#include "contracts/contract_book.h"
#include "contracts/contract_messages.h"
#include "contracts/contract_writer.h"
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "firms/firm_store.h"
#include "support/test_database.h"
#include "templates/template_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Another workstation: its own connection to the file.
struct OtherUser
{
    // Named apart from the test database's own connection; the constructor opens it on the same
    // file.
    AdoConnection connection{u"other-user"_s};
    explicit OtherUser(const QString &path) { connection.open(path); }

    // Runs one statement without reading a result, as the other user's change.
    void exec(const QString &sql)
    {
        AdoQuery query(connection);
        query.setText(sql);
        query.execSql();
    }
};

// Value of column V in the first row, or empty when there is none; each query aliases what it
// checks as V.
QString text(AdoConnection &connection, const QString &sql)
{
    AdoQuery query(connection);
    query.setText(sql);
    query.open();
    return query.eof() ? QString() : query.fieldByName(u"V"_s).asString();
}

} // namespace

class TestStaleEdits : public QObject
{
    Q_OBJECT

private slots:
    void clientFirstSaveWins();
    void clientChangeIsNamed_data();
    void clientChangeIsNamed();
    void firmFirstSaveWins();
    void firmChangeIsNamed_data();
    void firmChangeIsNamed();
    void templateFirstSaveWins();
    void templateChangeIsNamed_data();
    void templateChangeIsNamed();
    void contractFirstSaveWins();
    void contractChangeIsNamed_data();
    void contractChangeIsNamed();
    void anUnchangedRecordSaves();
    void messagesNameTheFields();
};

// Both users read the client before either saves, the case the comparison with the opened record
// has to catch.
void TestStaleEdits::clientFirstSaveWins()
{
    TestDatabase db;
    const int group = db.addGroup(u"Покупатели"_s);
    const int id = db.addClient(u"Ромашка"_s, group);
    OtherUser other(db.path());

    ClientStore mine(db.connection());
    ClientStore theirs(other.connection);
    const std::optional<ClientRecord> myOpened = mine.byId(id);
    const std::optional<ClientRecord> theirOpened = theirs.byId(id);
    QVERIFY(myOpened && theirOpened);

    ClientRecord theirEdit = *theirOpened;
    theirEdit.phone = u"+7 495 000-00-01"_s;
    theirEdit.bank = u"Сбербанк"_s;
    // update takes the edited record, the group by name, and the record as opened, which the
    // stored row is compared with.
    const Outcome first = theirs.update(theirEdit, u"Покупатели"_s, theirOpened);
    QVERIFY2(first, qPrintable(first.error()));

    ClientRecord myEdit = *myOpened;
    myEdit.phone = u"+7 495 111-11-11"_s;
    myEdit.email = u"me@example.ru"_s;
    const Outcome second = mine.update(myEdit, u"Покупатели"_s, myOpened);
    QVERIFY(!second);
    QCOMPARE(second.kind(), ErrorKind::Changed);
    // Only the columns the first save changed are named, phone and bank, not the email that only
    // the second edit touched.
    QCOMPARE(second.error(), EditConflict::changed(u"клиента «Ромашка»"_s, {u"Телефон"_s, u"Банк"_s}));
    // Nothing of the refused save is written.
    QCOMPARE(text(db.connection(), u"SELECT КлтТел AS V FROM Клиенты WHERE ID=%1"_s.arg(id)), theirEdit.phone);
    // The refused edit's email is not written, and the phone stays the first user's.
    QCOMPARE(text(db.connection(), u"SELECT EMAIL AS V FROM Клиенты WHERE ID=%1"_s.arg(id)), QString());

    // Opened again, the same edit goes through.
    const std::optional<ClientRecord> reopened = mine.byId(id);
    const Outcome third = mine.update(myEdit, u"Покупатели"_s, reopened);
    QVERIFY2(third, qPrintable(third.error()));
    QCOMPARE(text(db.connection(), u"SELECT EMAIL AS V FROM Клиенты WHERE ID=%1"_s.arg(id)), myEdit.email);
}

void TestStaleEdits::clientChangeIsNamed_data()
{
    QTest::addColumn<QString>("change"); // what the other user does
    QTest::addColumn<QString>("named");  // the caption the refusal names; empty: the client is gone
    QTest::newRow("short name") << u"UPDATE Клиенты SET Организация='Лютик'"_s << u"Клиент"_s;
    // The category row changes Группа_ID; a second group was added above so the database holds
    // more than one.
    QTest::newRow("category") << u"UPDATE Клиенты SET Группа_ID=Группа_ID+1"_s << u"Категория"_s;
    QTest::newRow("inn/kpp") << u"UPDATE Клиенты SET ИННКПП='7707083893/773601001'"_s << u"ИНН/КПП"_s;
    QTest::newRow("notes") << u"UPDATE Клиенты SET Контакты='звонить утром'"_s << u"Контакты"_s;
    // This row differs only in letter case from the stored address and must still count as a
    // change.
    QTest::newRow("letter case only") << u"UPDATE Клиенты SET Адрес='МОСКВА'"_s << u"Юридический адрес"_s;
    // Deactivating or deleting the client gives NotFound and the deleted message, not Changed.
    QTest::newRow("deactivated") << u"UPDATE Клиенты SET Активно=False"_s << QString();
    QTest::newRow("deleted") << u"DELETE FROM Клиенты"_s << QString();
}

void TestStaleEdits::clientChangeIsNamed()
{
    QFETCH(QString, change);
    QFETCH(QString, named);
    TestDatabase db;
    const int group = db.addGroup(u"Покупатели"_s);
    db.addGroup(u"Поставщики"_s);
    const int id = db.addClient(u"Ромашка"_s, group);
    {
        AdoQuery address(db.connection());
        // The address is set before opening, so the letter-case row compares 'Москва' with
        // 'МОСКВА'.
        address.setText(u"UPDATE Клиенты SET Адрес='Москва'"_s);
        address.execSql();
    }
    ClientStore mine(db.connection());
    const std::optional<ClientRecord> opened = mine.byId(id);
    QVERIFY(opened);
    // The temporary OtherUser runs the change after this user's read.
    OtherUser(db.path()).exec(change);

    ClientRecord edit = *opened;
    edit.fax = u"222"_s;
    const Outcome saved = mine.update(edit, u"Покупатели"_s, opened);
    QVERIFY(!saved);
    if (named.isEmpty()) {
        QCOMPARE(saved.kind(), ErrorKind::NotFound);
        QCOMPARE(saved.error(), EditConflict::deleted(u"клиента «Ромашка»"_s));
    } else {
        QCOMPARE(saved.kind(), ErrorKind::Changed);
        QCOMPARE(saved.error(), EditConflict::changed(u"клиента «Ромашка»"_s, {named}));
    }
    // No row carries the refused fax.
    QCOMPARE(text(db.connection(), u"SELECT count(*) AS V FROM Клиенты WHERE КлтФакс='222'"_s), u"0"_s);
}

void TestStaleEdits::firmFirstSaveWins()
{
    TestDatabase db;
    const int id = db.addFirm(u"Альфа"_s);
    OtherUser other(db.path());
    FirmStore mine(db.connection());
    FirmStore theirs(other.connection);
    const std::optional<FirmRecord> myOpened = mine.byId(id);
    const std::optional<FirmRecord> theirOpened = theirs.byId(id);
    QVERIFY(myOpened && theirOpened);

    FirmRecord theirEdit = *theirOpened;
    theirEdit.city = u"Тверь"_s;
    // A flag changed as well, so the refusal names its caption next to the city's.
    theirEdit.withoutVat = true;
    QVERIFY(theirs.update(id, theirEdit, theirOpened));

    FirmRecord myEdit = *myOpened;
    myEdit.city = u"Москва"_s;
    const Outcome second = mine.update(id, myEdit, myOpened);
    QVERIFY(!second);
    QCOMPARE(second.kind(), ErrorKind::Changed);
    // "Без НДС" is the caption for withoutVat and "Город" for city; the first save's city stays.
    QCOMPARE(second.error(), EditConflict::changed(u"фирму «Альфа»"_s, {u"Без НДС"_s, u"Город"_s}));
    QCOMPARE(text(db.connection(), u"SELECT City AS V FROM Фирмы WHERE ID=%1"_s.arg(id)), u"Тверь"_s);
}

void TestStaleEdits::firmChangeIsNamed_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("named");
    QTest::newRow("name") << u"UPDATE Фирмы SET Firm='Альфа-М'"_s << u"Наименование организации"_s;
    QTest::newRow("bik") << u"UPDATE Фирмы SET BIK='044525225'"_s << u"БИК"_s;
    QTest::newRow("accountant") << u"UPDATE Фирмы SET BuhMark='Петрова'"_s << u"ФИО бухгалтера для подписи"_s;
    QTest::newRow("deactivated") << u"UPDATE Фирмы SET Active=False"_s << QString();
    QTest::newRow("deleted") << u"DELETE FROM Фирмы"_s << QString();
}

void TestStaleEdits::firmChangeIsNamed()
{
    QFETCH(QString, change);
    QFETCH(QString, named);
    TestDatabase db;
    const int id = db.addFirm(u"Альфа"_s);
    FirmStore mine(db.connection());
    const std::optional<FirmRecord> opened = mine.byId(id);
    QVERIFY(opened);
    OtherUser(db.path()).exec(change);

    FirmRecord edit = *opened;
    edit.phone = u"333"_s;
    const Outcome saved = mine.update(id, edit, opened);
    QVERIFY(!saved);
    // Deactivation and deletion give the deleted message; any other change names its caption.
    QCOMPARE(saved.error(), named.isEmpty() ? EditConflict::deleted(u"фирму «Альфа»"_s)
                                            : EditConflict::changed(u"фирму «Альфа»"_s, {named}));
    QCOMPARE(text(db.connection(), u"SELECT count(*) AS V FROM Фирмы WHERE Phone='333'"_s), u"0"_s);
    // Without the firm as it was opened, a row that is gone is said too.
    if (change.startsWith(u"DELETE"_s)) {
        // Without the opened firm there is nothing to compare with, yet a missing row still gives
        // NotFound and the deleted message.
        const Outcome blind = mine.update(id, edit);
        QCOMPARE(blind.kind(), ErrorKind::NotFound);
        QCOMPARE(blind.error(), EditConflict::deleted(u"фирму «Альфа»"_s));
    }
}

void TestStaleEdits::templateFirstSaveWins()
{
    TestDatabase db;
    // The template starts with "first document" as its stored document.
    const int id = db.addTemplate(u"Поставка"_s, "first document");
    OtherUser other(db.path());
    TemplateStore mine(db.connection());
    TemplateStore theirs(other.connection);
    const std::optional<TemplateSnapshot> myOpened = mine.snapshot(id);
    const std::optional<TemplateSnapshot> theirOpened = theirs.snapshot(id);
    QVERIFY(myOpened && theirOpened);

    QTemporaryDir dir;
    // A file with different bytes, which the other user's update stores as the new document.
    const QString path = dir.filePath(u"Новый.doc"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("second document");
    }
    // Their update keeps the title and replaces the document from the file.
    QVERIFY(theirs.update(id, u"Поставка"_s, path, QString(), theirOpened));

    // This user changes only the title and passes no file; the refusal names the file caption and
    // the document caption from the other user's save.
    const Outcome second = mine.update(id, u"Поставка товаров"_s, std::nullopt, QString(), myOpened);
    QVERIFY(!second);
    QCOMPARE(second.kind(), ErrorKind::Changed);
    QCOMPARE(second.error(), EditConflict::changed(u"шаблон «Поставка»"_s,
                                                   {u"Файл с бланком документа"_s, u"Бланк документа"_s}));
    // The refused title is not written and the document is not reverted.
    QCOMPARE(text(db.connection(), u"SELECT Шаблон AS V FROM Шаблоны WHERE ID=%1"_s.arg(id)), u"Поставка"_s);
    QCOMPARE(mine.document(id), QByteArray("second document"));
}

void TestStaleEdits::templateChangeIsNamed_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("named");
    QTest::newRow("title") << u"UPDATE Шаблоны SET Шаблон='Аренда'"_s << u"Название шаблона"_s;
    // Clearing Бланк alone names only the document caption, not the file one.
    QTest::newRow("document only") << u"UPDATE Шаблоны SET Бланк=NULL"_s << u"Бланк документа"_s;
    QTest::newRow("deleted") << u"DELETE FROM Шаблоны"_s << QString();
}

void TestStaleEdits::templateChangeIsNamed()
{
    QFETCH(QString, change);
    QFETCH(QString, named);
    TestDatabase db;
    const int id = db.addTemplate(u"Поставка"_s, "document");
    TemplateStore mine(db.connection());
    const std::optional<TemplateSnapshot> opened = mine.snapshot(id);
    QVERIFY(opened);
    OtherUser(db.path()).exec(change);
    const Outcome saved = mine.update(id, u"Поставка-2"_s, std::nullopt, QString(), opened);
    QVERIFY(!saved);
    QCOMPARE(saved.error(), named.isEmpty() ? EditConflict::deleted(u"шаблон «Поставка»"_s)
                                            : EditConflict::changed(u"шаблон «Поставка»"_s, {named}));
    // No row has the refused title.
    QCOMPARE(text(db.connection(), u"SELECT count(*) AS V FROM Шаблоны WHERE Шаблон='Поставка-2'"_s), u"0"_s);
}

namespace {

// One contract numbered 7 with its variable Срок set to "30 дней"; a second firm sits next to the
// contract's own.
struct ContractSetup
{
    TestDatabase db;
    int firm = 0;
    int client = 0;
    int templateId = 0;
    int term = 0;
    int contract = 0;

    ContractSetup()
    {
        firm = db.addFirm(u"Альфа"_s);
        db.addFirm(u"Гамма"_s);
        client = db.addClient(u"Бета"_s);
        templateId = db.addTemplate(u"Договор поставки"_s);
        term = db.addVariable(templateId, u"Срок"_s, u"$СРОК$"_s);
        contract = db.addContract(firm, client, templateId, 7, QDateTime(QDate(2026, 11, 26), QTime(10, 0)), 100.0);
        db.setValue(contract, term, u"30 дней"_s);
    }

    // The draft every save uses: amount 250, number and date kept, values saved with Срок set to
    // "60 дней".
    ContractDraft edit(const StoredContract &opened) const
    {
        ContractDraft draft = opened;
        draft.amount = 250.0;
        draft.keepNumber = true;
        draft.keepDate = true;
        draft.saveValues = true;
        draft.values = {VariableValue{term, u"60 дней"_s}};
        return draft;
    }
};

} // namespace

void TestStaleEdits::contractFirstSaveWins()
{
    ContractSetup s;
    OtherUser other(s.db.path());
    // Both read the contract before either saves; the saved value is checked to show that the read
    // carries the variables.
    const std::optional<StoredContract> myOpened = ContractBook(s.db.connection()).read(s.contract);
    const std::optional<StoredContract> theirOpened = ContractBook(other.connection).read(s.contract);
    QVERIFY(myOpened && theirOpened);
    QCOMPARE(myOpened->savedValues.value(s.term), u"30 дней"_s);

    ContractDraft theirs = s.edit(*theirOpened);
    // Their draft differs in amount and term, so both count as changed for the second save.
    theirs.values = {VariableValue{s.term, u"45 дней"_s}};
    theirs.amount = 300.0;
    const Expected<SavedContract> first = ContractWriter(other.connection).save(theirs, 1, theirOpened);
    QVERIFY2(first, qPrintable(first.error()));

    const Expected<SavedContract> second = ContractWriter(s.db.connection()).save(s.edit(*myOpened), 1, myOpened);
    QVERIFY(!second);
    QCOMPARE(second.kind(), ErrorKind::Changed);
    // Named are Сумма and the variable's own name Срок; amount 300 and term "45 дней" from the
    // first save stay.
    QCOMPARE(second.error(), EditConflict::changed(u"контракт № 7"_s, {u"Сумма"_s, u"Срок"_s}));
    QCOMPARE(text(s.db.connection(), u"SELECT СуммаДок AS V FROM Контракты"_s), u"300"_s);
    QCOMPARE(text(s.db.connection(), u"SELECT Значение AS V FROM Значения"_s), u"45 дней"_s);
}

void TestStaleEdits::contractChangeIsNamed_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("named");
    QTest::newRow("firm") << u"UPDATE Контракты SET Фирма_ID=Фирма_ID+1"_s << u"Фирма"_s;
    QTest::newRow("number") << u"UPDATE Контракты SET НомерДок=8"_s << u"Номер"_s;
    QTest::newRow("date") << u"UPDATE Контракты SET ДатаДок='2026-11-27 10:00:00'"_s << u"Дата"_s;
    // A value for variable 999, one the setup never created, is named with the general caption;
    // deleting the Срок value names Срок itself.
    QTest::newRow("a value added") << u"INSERT INTO Значения (Контракт_ID, Переменная_ID, Значение) "
                                      u"SELECT ID, 999, 'x' FROM Контракты"_s
                                   << u"Значения переменных"_s;
    QTest::newRow("values deleted") << u"DELETE FROM Значения"_s << u"Срок"_s;
    // Deleting the contract gives NotFound with ContractMessages::contractGone, not an
    // EditConflict message.
    QTest::newRow("deleted") << u"DELETE FROM Контракты"_s << QString();
}

void TestStaleEdits::contractChangeIsNamed()
{
    QFETCH(QString, change);
    QFETCH(QString, named);
    ContractSetup s;
    const std::optional<StoredContract> opened = ContractBook(s.db.connection()).read(s.contract);
    QVERIFY(opened);
    OtherUser(s.db.path()).exec(change);
    const Expected<SavedContract> saved = ContractWriter(s.db.connection()).save(s.edit(*opened), 1, opened);
    QVERIFY(!saved);
    if (named.isEmpty()) {
        QCOMPARE(saved.kind(), ErrorKind::NotFound);
        QCOMPARE(saved.error(), ContractMessages::contractGone(s.contract));
    } else {
        QCOMPARE(saved.kind(), ErrorKind::Changed);
        QCOMPARE(saved.error(), EditConflict::changed(u"контракт № 7"_s, {named}));
    }
    // The draft's "60 дней" never reaches the database.
    QCOMPARE(text(s.db.connection(), u"SELECT count(*) AS V FROM Значения WHERE Значение='60 дней'"_s), u"0"_s);
}

void TestStaleEdits::anUnchangedRecordSaves()
{
    // What the same user wrote last is no one else's change: saving twice
    // from freshly opened records goes through, whatever the letter case
    // or the values.
    ContractSetup s;
    const int group = s.db.addGroup(u"Покупатели"_s);
    const int clientId = s.db.addClient(u"Ромашка"_s, group);
    ClientStore clients(s.db.connection());
    // Each save starts from a fresh read, so the previous save's own change is the baseline rather
    // than a conflict.
    for (const QString &phone : {u"1"_s, u"2"_s}) {
        const std::optional<ClientRecord> opened = clients.byId(clientId);
        ClientRecord edit = *opened;
        edit.phone = phone;
        const Outcome saved = clients.update(edit, u"Покупатели"_s, opened);
        QVERIFY2(saved, qPrintable(saved.error()));
    }
    // The contract is saved twice the same way; the second round must not take the first as
    // another user's change.
    for (int round = 0; round < 2; ++round) {
        const std::optional<StoredContract> opened = ContractBook(s.db.connection()).read(s.contract);
        const Expected<SavedContract> saved = ContractWriter(s.db.connection()).save(s.edit(*opened), 1, opened);
        QVERIFY2(saved, qPrintable(saved.error()));
    }
    // The draft's term stands after both rounds.
    QCOMPARE(text(s.db.connection(), u"SELECT Значение AS V FROM Значения"_s), u"60 дней"_s);
}

void TestStaleEdits::messagesNameTheFields()
{
    // The full text of a one-field message, with "поле" in the singular.
    QCOMPARE(EditConflict::changed(u"фирму «Альфа»"_s, {u"Город"_s}),
             u"Пока карточка была открыта, другой пользователь изменил фирму «Альфа»: поле «Город».\n"
             u"Ваши изменения не сохранены и остались в карточке. Чтобы увидеть новые данные, закройте "
             u"карточку и откройте её снова."_s);
    // Two fields switch to "поля" and are listed, quoted, in the order given.
    QVERIFY(EditConflict::changed(u"фирму «Альфа»"_s, {u"Город"_s, u"БИК"_s})
                .contains(u"поля «Город», «БИК»."_s));
    // The deleted message has no sentence about reopening the card.
    QCOMPARE(EditConflict::deleted(u"шаблон «Акт»"_s),
             u"Пока карточка была открыта, другой пользователь удалил шаблон «Акт».\n"
             u"Ваши изменения не сохранены и остались в карточке."_s);
}

QTEST_MAIN(TestStaleEdits)
#include "tst_stale_edits.moc"
