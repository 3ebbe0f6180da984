#include "app/login_check.h"
#include "app/login_form.h"
#include "app/login_prefill.h"
#include "common/demo_marker.h"
#include "data/ado_query.h"
#include "data/database_builder.h"
#include "support/fake_seams.h"
#include "support/test_database.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Where the login looks: config.ini's folder and the per-user file, both
// in a folder of the test's own.
struct LoginPlaces
{
    QTemporaryDir dir;
    QString programDir() const { return dir.path(); }
    QString userFile() const { return dir.filePath(u"user/QV/login.ini"_s); }
    LoginPrefill prefill() const { return LoginPrefill(programDir(), userFile()); }
};

void markAsDemonstration(AdoConnection &connection)
{
    DatabaseBuilder::createTableIfMissing(connection, DemoMarker::table());
    AdoQuery note(connection);
    note.setText(DemoMarker::noteStatement());
    note.paramByName(u"note"_s).setValue(DemoMarker::note());
    note.execSql();
}

} // namespace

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
    void prefill_data();
    void prefill();
    void successRemembersTheName();
    void initDbMarksOnlyTheDemonstration();
    void windowLooks();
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
    LoginPlaces places;
    TLoginForm form(db.connection(), fakes.seams(), places.prefill());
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
    LoginPlaces places;
    TLoginForm form(db.connection(), fakes.seams(), places.prefill());
    form.show();
    QSignalSpy spy(&form, &TLoginForm::loggedIn);
    form.Login->setText(QStringLiteral("admin"));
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
    LoginPlaces places;
    TLoginForm form(db.connection(), fakes.seams(), places.prefill());
    form.show();
    QSignalSpy spy(&form, &TLoginForm::loggedIn);
    form.Login->setText(QStringLiteral("admin"));
    form.Password->setText(QStringLiteral("sepadmin"));
    form.OKBtn->click();
    QVERIFY(fakes.messages.shown.isEmpty());
    QCOMPARE(spy.count(), 1);
    const auto user = spy.first().first().value<CurrentUser>();
    QCOMPARE(user.fullName, QStringLiteral("Администратор"));
    QVERIFY(!user.isRestricted());
    QVERIFY(!form.isVisible());
}

void TestLogin::prefill_data()
{
    QTest::addColumn<bool>("demonstration");
    QTest::addColumn<QString>("configPassword"); // [Login] DefaultPassword; empty: none
    QTest::addColumn<QString>("lastLogin");      // remembered; empty: none
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");

    QTest::newRow("working database, first start") << false << QString() << QString() << QString() << QString();
    QTest::newRow("working database, default password set")
        << false << u"abcdefgh"_s << QString() << QString() << QString();
    QTest::newRow("working database, last user") << false << QString() << u"петрова"_s << u"петрова"_s << QString();
    QTest::newRow("working database, administrator last")
        << false << u"abcdefgh"_s << u"admin"_s << u"admin"_s << QString();
    QTest::newRow("demonstration") << true << QString() << QString() << u"admin"_s << u"sepadmin"_s;
    QTest::newRow("demonstration, default password set")
        << true << u"abcdefgh"_s << QString() << u"admin"_s << u"abcdefgh"_s;
    QTest::newRow("demonstration, administrator last")
        << true << QString() << u"ADMIN"_s << u"admin"_s << u"sepadmin"_s;
    QTest::newRow("demonstration, another user last")
        << true << QString() << u"петрова"_s << u"петрова"_s << QString();
}

void TestLogin::prefill()
{
    QFETCH(bool, demonstration);
    QFETCH(QString, configPassword);
    QFETCH(QString, lastLogin);
    QFETCH(QString, login);
    QFETCH(QString, password);

    TestDatabase db;
    if (demonstration)
        markAsDemonstration(db.connection());
    LoginPlaces places;
    if (!configPassword.isEmpty()) {
        QFile ini(QDir(places.programDir()).filePath(u"config.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Login]\nDefaultPassword=" + configPassword.toUtf8() + "\n");
    }
    if (!lastLogin.isEmpty())
        QVERIFY(places.prefill().remember(lastLogin));

    FakeSeams fakes;
    TLoginForm form(db.connection(), fakes.seams(), places.prefill());
    // Nothing is offered before the database is known.
    QCOMPARE(form.Login->text(), QString());
    QCOMPARE(form.Password->text(), QString());
    form.fillIn();
    QCOMPARE(form.Login->text(), login);
    QCOMPARE(form.Password->text(), password);

    // With the name there, the password is what is left to type.
    form.show();
    QCOMPARE(form.focusWidget() == form.Password, !login.isEmpty() && password.isEmpty());
}

void TestLogin::successRemembersTheName()
{
    TestDatabase db;
    db.addUser(u"Петрова А.А."_s, u"петрова"_s, u"пароль1"_s, 2);
    LoginPlaces places;
    FakeSeams fakes;
    {
        TLoginForm form(db.connection(), fakes.seams(), places.prefill());
        form.fillIn();
        // A refused login is not remembered.
        form.Login->setText(u"Петрова"_s);
        form.Password->setText(u"неверный"_s);
        form.OKBtnClick();
        QCOMPARE(places.prefill().lastLogin(), QString());
        form.Password->setText(u"пароль1"_s);
        form.OKBtnClick();
    }
    QCOMPARE(places.prefill().lastLogin(), u"Петрова"_s);
    // Never the password, in any file the login wrote.
    QFile user(places.userFile());
    QVERIFY(user.open(QIODevice::ReadOnly));
    QVERIFY(!user.readAll().contains("пароль1"));
    QVERIFY(!QFile::exists(QDir(places.programDir()).filePath(u"config.ini"_s)));

    TLoginForm next(db.connection(), fakes.seams(), places.prefill());
    next.fillIn();
    QCOMPARE(next.Login->text(), u"Петрова"_s);
    QCOMPARE(next.Password->text(), QString());
}

void TestLogin::initDbMarksOnlyTheDemonstration()
{
    QTemporaryDir dir;
    const auto create = [&dir](const QStringList &options, const QString &name) {
        const QString path = dir.filePath(name);
        QProcess cli;
        cli.start(QStringLiteral(SEPRANA_PROGRAM_DIR "/seprana-cli"), QStringList{u"init-db"_s} + options + QStringList{path});
        if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
            return QString();
        return path;
    };
    const QString demo = create({u"--demo"_s}, u"demo.DBQ"_s);
    const QString working = create({}, u"working.DBQ"_s);
    QVERIFY(!demo.isEmpty() && !working.isEmpty());
    AdoConnection demoConnection(u"demo"_s);
    demoConnection.open(demo);
    AdoConnection workingConnection(u"working"_s);
    workingConnection.open(working);
    QVERIFY(LoginPrefill::isDemoDatabase(demoConnection));
    QVERIFY(!LoginPrefill::isDemoDatabase(workingConnection));
    // A working file of an earlier program has no table of notes at all.
    const QString older = create({}, u"older.DBQ"_s);
    QVERIFY(!older.isEmpty());
    AdoConnection olderConnection(u"older"_s);
    olderConnection.open(older);
    AdoQuery drop(olderConnection);
    drop.setText(u"DROP TABLE Демонстрация"_s);
    drop.execSql();
    QVERIFY(!LoginPrefill::isDemoDatabase(olderConnection));

    LoginPlaces places;
    QCOMPARE(places.prefill().fieldsFor(demoConnection).password, u"sepadmin"_s);
    QCOMPARE(places.prefill().fieldsFor(workingConnection).password, QString());
}

void TestLogin::windowLooks()
{
    TestDatabase db;
    FakeSeams fakes;
    LoginPlaces places;
    TLoginForm form(db.connection(), fakes.seams(), places.prefill());
    QCOMPARE(form.Password->echoMode(), QLineEdit::Password);
    QCOMPARE(form.OKBtn->focusPolicy() & Qt::TabFocus, 0);
    QCOMPARE(form.CancelBtn->focusPolicy() & Qt::TabFocus, 0);
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
