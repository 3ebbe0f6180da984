// The user card driven offscreen on a real database file: what it keeps of
// stored names, and how it takes them.
#include "users/forms/user_edit_form.h"
#include "users/user_messages.h"
#include "users/user_store.h"

#include "support/fake_seams.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestUserForms : public QObject
{
    Q_OBJECT

private slots:
    void longStoredNameSurvivesAnUnchangedSave();
    void namesAreTrimmed();
    void typingIsBounded();
};

void TestUserForms::longStoredNameSurvivesAnUnchangedSave()
{
    TestDatabase db;
    FakeSeams fakes;
    const QString name = u"Константинопольский-Рождественский "_s + QString(30, u'К');
    db.addUser(name, u"konst"_s, u"pw"_s, 2);
    UserStore store(db.connection());
    TUserEditForm card(db.connection(), fakes.seams());
    card.prepareEdit(*store.byLogin(u"konst"_s));
    QCOMPARE(card.UsernameEdit->text(), name);
    card.OKBtnClick();
    QVERIFY(fakes.messages.shown.isEmpty());
    QCOMPARE(card.result(), int(QDialog::Accepted));
    QCOMPARE(store.byLogin(u"konst"_s)->fullName, name);
}

void TestUserForms::namesAreTrimmed()
{
    TestDatabase db;
    FakeSeams fakes;
    TUserEditForm card(db.connection(), fakes.seams());
    card.prepareNew();
    card.UsernameEdit->setText(u"   "_s);
    card.LoginEdit->setText(u"petrov"_s);
    card.ParoleEdit->setText(u"pw"_s);
    card.Status->setCurrentIndex(card.Status->findText(u"Пользователь"_s));
    card.OKBtnClick();
    QCOMPARE(fakes.messages.shown.size(), 1);
    QCOMPARE(fakes.messages.shown.first().text, UserMessages::incomplete());
    QVERIFY(!UserStore(db.connection()).byLogin(u"petrov"_s));

    fakes.messages.shown.clear();
    card.UsernameEdit->setText(u" Петров Пётр  "_s);
    card.LoginEdit->setText(u"  petrov "_s);
    card.OKBtnClick();
    QVERIFY(fakes.messages.shown.isEmpty());
    const std::optional<UserRecord> user = UserStore(db.connection()).byLogin(u"petrov"_s);
    QVERIFY(user);
    QCOMPARE(user->fullName, u"Петров Пётр"_s);
    QCOMPARE(user->login, u"petrov"_s);
}

void TestUserForms::typingIsBounded()
{
    TestDatabase db;
    FakeSeams fakes;
    TUserEditForm card(db.connection(), fakes.seams());
    card.prepareNew();
    QTest::keyClicks(card.UsernameEdit, QString(55, u'i'));
    QCOMPARE(card.UsernameEdit->text(), QString(50, u'i'));
    card.LoginEdit->insert(QString(60, u'l'));
    QCOMPARE(card.LoginEdit->text(), QString(50, u'l'));
    QTRY_COMPARE(fakes.messages.shown.size(), 1);
    QCOMPARE(fakes.messages.shown.first().kind, u"information"_s);
}

QTEST_MAIN(TestUserForms)
#include "tst_user_forms.moc"
