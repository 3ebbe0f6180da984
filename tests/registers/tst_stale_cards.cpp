// The cards, driven offscreen, when another user changed or deleted the
// record since the card opened it: the save is refused with a message
// naming what changed, the card stays open and keeps what was typed.
#include "clients/forms/client_edit_form.h"
#include "common/edit_conflict.h"
#include "data/ado_query.h"
#include "firms/forms/personal_data_form.h"
#include "requisites/forms/requisites_editor.h"
#include "templates/forms/info_pos_edit_form.h"
#include "templates/template_store.h"
#include "support/fake_seams.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Another workstation's statement on a connection of its own.
void otherUserRuns(const QString &path, const QString &sql)
{
    // A separate named connection on the same file, so the change is made outside the card's own
    // connection.
    AdoConnection other(u"other-user"_s);
    other.open(path);
    AdoQuery query(other);
    query.setText(sql);
    query.execSql();
}

QString text(AdoConnection &connection, const QString &sql)
{
    // Reads column V of the first row, or gives an empty string when there is none, which is why
    // each query aliases its value as V.
    AdoQuery query(connection);
    query.setText(sql);
    query.open();
    return query.eof() ? QString() : query.fieldByName(u"V"_s).asString();
}

} // namespace

class TestStaleCards : public QObject
{
    Q_OBJECT

private slots:
    void clientCard_data();
    void clientCard();
    void firmCard();
    void templateCard();
};

void TestStaleCards::clientCard_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("said");
    // Each row pairs what the other user does with the exact warning expected; deactivating the
    // client is reported as a deletion.
    QTest::newRow("changed") << u"UPDATE Клиенты SET КлтТел='999'"_s
                             << EditConflict::changed(u"клиента «Ромашка»"_s, {u"Телефон"_s});
    QTest::newRow("deleted") << u"UPDATE Клиенты SET Активно=False"_s
                             << EditConflict::deleted(u"клиента «Ромашка»"_s);
}

void TestStaleCards::clientCard()
{
    QFETCH(QString, change);
    QFETCH(QString, said);
    TestDatabase db;
    FakeSeams fakes;
    db.addClient(u"Ромашка"_s, db.addGroup(u"Покупатели"_s));
    TClientEditForm card(db.connection(), fakes.seams());
    // The card is opened before the change, so it holds the record as it was.
    QVERIFY(card.prepareEdit(u"Ромашка"_s));
    card.show();
    QLineEdit *bank = card.findChild<RequisitesEditor *>()->field(&PartyRecord::bank);
    bank->setText(u"Лесбанк"_s);
    // Edits typed in two places, both of which must survive the refused save.
    card.ClientOrganization->setText(u"Ромашка и К"_s);

    // Runs after the card opened and before OK, the window in which the conflict arises.
    otherUserRuns(db.path(), change);
    card.OKBtnClick();
    QCOMPARE(fakes.messages.shown.size(), 1);
    QCOMPARE(fakes.messages.shown.first().kind, u"warning"_s);
    QCOMPARE(fakes.messages.shown.first().text, said);
    QVERIFY(card.isVisible());
    // Refused: the dialog is neither closed nor accepted.
    QVERIFY(card.result() != QDialog::Accepted);
    QCOMPARE(bank->text(), u"Лесбанк"_s);
    QCOMPARE(card.ClientOrganization->text(), u"Ромашка и К"_s);
    // The typed bank must not reach the database.
    QCOMPARE(text(db.connection(), u"SELECT count(*) AS V FROM Клиенты WHERE Банк='Лесбанк'"_s), u"0"_s);
}

void TestStaleCards::firmCard()
{
    TestDatabase db;
    FakeSeams fakes;
    const int id = db.addFirm(u"Альфа"_s);
    TPersonalDataForm card(db.connection(), fakes.seams());
    card.prepareEdit(id);
    card.show();
    card.field(u"City"_s)->setText(u"Тверь"_s);

    // Two columns changed, so the message names both captions.
    otherUserRuns(db.path(), u"UPDATE Фирмы SET City='Москва', BIK='044525225'"_s);
    card.SaveBtnClick();
    QCOMPARE(fakes.messages.shown.size(), 1);
    QCOMPARE(fakes.messages.shown.first().kind, u"warning"_s);
    QCOMPARE(fakes.messages.shown.first().text,
             EditConflict::changed(u"фирму «Альфа»"_s, {u"БИК"_s, u"Город"_s}));
    QVERIFY(card.isVisible());
    QCOMPARE(card.field(u"City"_s)->text(), u"Тверь"_s);
    // The other user's value stays in the database.
    QCOMPARE(text(db.connection(), u"SELECT City AS V FROM Фирмы"_s), u"Москва"_s);

    // Opened again, it saves.
    fakes.messages.shown.clear();
    // After prepareEdit a second time and the same typing, the save goes through with no message.
    card.prepareEdit(id);
    card.field(u"City"_s)->setText(u"Тверь"_s);
    card.SaveBtnClick();
    QVERIFY(fakes.messages.shown.isEmpty());
    QCOMPARE(text(db.connection(), u"SELECT City AS V FROM Фирмы"_s), u"Тверь"_s);
}

void TestStaleCards::templateCard()
{
    TestDatabase db;
    FakeSeams fakes;
    const int id = db.addTemplate(u"Поставка"_s, "document");
    TInfoPosEditForm card(db.connection(), fakes.seams());
    // The card is given the record as read through TemplateStore.
    const std::optional<TemplateRecord> record = TemplateStore(db.connection()).byId(id);
    QVERIFY(record);
    card.prepareEdit(*record);
    card.show();
    card.Title->setText(u"Поставка товаров"_s);

    // With every template deleted, OK must give the deleted message rather than a changed one.
    otherUserRuns(db.path(), u"DELETE FROM Шаблоны"_s);
    card.OKBtnClick();
    QCOMPARE(fakes.messages.shown.size(), 1);
    QCOMPARE(fakes.messages.shown.first().text, EditConflict::deleted(u"шаблон «Поставка»"_s));
    QVERIFY(card.isVisible());
    QCOMPARE(card.Title->text(), u"Поставка товаров"_s);
}

QTEST_MAIN(TestStaleCards)
#include "tst_stale_cards.moc"
