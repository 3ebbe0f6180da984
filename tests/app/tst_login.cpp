#include "app/login_check.h"
#include "app/login_form.h"
#include "data/ado_query.h"
#include "support/fake_seams.h"
#include "support/test_database.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void authenticate_data();
    void authenticate();
    void emptyFieldsAskForBoth_data();
    void emptyFieldsAskForBoth();
    void wrongPasswordKeepsTheWindow();
    void successHidesAndHandsOverTheUser();
    void defaultPasswordIsPrefilled();
};

void TestLogin::authenticate_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("fullName"); // empty: refused

    QTest::newRow("admin") << QStringLiteral("admin") << QStringLiteral("sepadmin") << QStringLiteral("Администратор");
    QTest::newRow("login in capitals") << QStringLiteral("ADMIN") << QStringLiteral("sepadmin") << QStringLiteral("Администратор");
    QTest::newRow("password in capitals") << QStringLiteral("admin") << QStringLiteral("SEPADMIN") << QString();
    QTest::newRow("wrong password") << QStringLiteral("admin") << QStringLiteral("sepadmix") << QString();
    QTest::newRow("unknown login") << QStringLiteral("root") << QStringLiteral("sepadmin") << QString();
    QTest::newRow("cyrillic login other case") << QStringLiteral("ИВАНОВ") << QStringLiteral("пароль1") << QStringLiteral("Иванов И.И.");
    QTest::newRow("quote injection") << QStringLiteral("' OR '1'='1") << QStringLiteral("' OR '1'='1") << QString();
    QTest::newRow("quote injection in password") << QStringLiteral("admin") << QStringLiteral("' OR ''='") << QString();
}

void TestLogin::authenticate()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, fullName);
    TestDatabase db;
    const int id = db.addUser(QStringLiteral("Иванов И.И."), QStringLiteral("иванов"), QStringLiteral("пароль1"), 2);
    const std::optional<CurrentUser> user = LoginCheck::authenticate(db.connection(), login, password);
    QCOMPARE(user.has_value(), !fullName.isEmpty());
    if (user) {
        QCOMPARE(user->fullName, fullName);
        QCOMPARE(user->isRestricted(), fullName != QStringLiteral("Администратор"));
        if (user->isRestricted()) {
            QCOMPARE(user->id, id);
            QCOMPARE(user->status, QStringLiteral("2"));
        }
    }
}

void TestLogin::emptyFieldsAskForBoth_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::newRow("no login") << QString() << QStringLiteral("sepadmin");
    QTest::newRow("no password") << QStringLiteral("admin") << QString();
    QTest::newRow("neither") << QString() << QString();
}

void TestLogin::emptyFieldsAskForBoth()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    TestDatabase db;
    FakeSeams fakes;
    TLoginForm form(db.connection(), fakes.seams(), QStringLiteral("sepadmin"));
    QSignalSpy spy(&form, &TLoginForm::loggedIn);
    form.Login->setText(login);
    form.Password->setText(password);
    // No statement runs for empty fields: one would fail on a closed
    // connection.
    db.connection().close();
    form.OKBtn->click();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(fakes.messages.shown.size(), 1);
    QCOMPARE(fakes.messages.shown.first().caption, QStringLiteral("Ошибка"));
    QCOMPARE(fakes.messages.shown.first().text,
             QStringLiteral("Для входа в программу необходимо ввести логин и пароль."));
}

void TestLogin::wrongPasswordKeepsTheWindow()
{
    TestDatabase db;
    FakeSeams fakes;
    TLoginForm form(db.connection(), fakes.seams(), QStringLiteral("sepadmin"));
    form.show();
    QSignalSpy spy(&form, &TLoginForm::loggedIn);
    form.Password->setText(QStringLiteral("неверный"));
    QTest::keyClick(form.Password, Qt::Key_Return);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(fakes.messages.shown.size(), 1);
    QCOMPARE(fakes.messages.shown.first().text, QStringLiteral("Нет доступа!"));
    QVERIFY(form.isVisible());
    QCOMPARE(form.Login->text(), QStringLiteral("admin"));
    QCOMPARE(form.Password->text(), QStringLiteral("неверный"));
}

void TestLogin::successHidesAndHandsOverTheUser()
{
    TestDatabase db;
    FakeSeams fakes;
    TLoginForm form(db.connection(), fakes.seams(), QStringLiteral("sepadmin"));
    form.show();
    QSignalSpy spy(&form, &TLoginForm::loggedIn);
    form.OKBtn->click();
    QVERIFY(fakes.messages.shown.isEmpty());
    QCOMPARE(spy.count(), 1);
    const auto user = spy.first().first().value<CurrentUser>();
    QCOMPARE(user.fullName, QStringLiteral("Администратор"));
    QVERIFY(!user.isRestricted());
    QVERIFY(!form.isVisible());
}

void TestLogin::defaultPasswordIsPrefilled()
{
    TestDatabase db;
    FakeSeams fakes;
    TLoginForm form(db.connection(), fakes.seams(), QStringLiteral("abcdefgh"));
    QCOMPARE(form.Login->text(), QStringLiteral("admin"));
    QCOMPARE(form.Password->text(), QStringLiteral("abcdefgh"));
    QCOMPARE(form.Password->echoMode(), QLineEdit::Password);
    QCOMPARE(form.OKBtn->focusPolicy() & Qt::TabFocus, 0);
    QCOMPARE(form.CancelBtn->focusPolicy() & Qt::TabFocus, 0);
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
