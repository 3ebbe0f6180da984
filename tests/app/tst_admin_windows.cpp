// The journal window's administrative windows on a program folder of their
// own: firms, users, the database location and compacting.
#include "app/data_base_path_form.h"
#include "app/main_window.h"
#include "app/administration_commands.h"
#include "app/register_commands.h"
#include "data/ado_query.h"
#include "data/database_builder.h"
#include "firms/firm_messages.h"
#include "firms/firm_store.h"
#include "firms/forms/firm_manager_form.h"
#include "firms/forms/personal_data_form.h"
#include "journal/forms/journal_controller.h"
#include "journal/forms/filter_form.h"
#include "journal/journal_model.h"
#include "users/forms/user_edit_form.h"
#include "users/forms/user_manager_form.h"
#include "users/user_messages.h"
#include "app/login_check.h"
#include "banks/bank_store.h"
#include "support/ed807_fixture.h"
#include "support/fake_seams.h"
#include "support/server_test_database.h"
#include "support/test_database.h"
#include "app/start_up.h"
#include "data/database_url.h"
#include "common/app_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSettings>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using Command = TMainForm::Command;

namespace {

// Each test builds its own Program: a temporary folder with a "program" subfolder holding a
// freshly built QV.DBQ, plus fakes that record every message box shown and hand out queued
// answers, so no settings file or database is shared between tests.
struct Program
{
    // Declared first, so the folder exists before the constructor body writes into it and is
    // removed only after fakes and db are destroyed.
    QTemporaryDir dir;
    FakeSeams fakes;
    QString db;

    Program()
    {
        // The builder writes into program/, so the folder has to exist first; the appdata path
        // handed out by context() is not created here.
        QDir(dir.path()).mkpath(u"program"_s);
        db = dir.filePath(u"program/QV.DBQ"_s);
        // The second argument is the password the supplied admin user gets; the user test later
        // authenticates admin with the same text.
        DatabaseBuilder::createSupplied(db, u"sepadmin"_s);
    }
    // Every call builds a new AppContext over the same fakes, so messages and queued answers carry
    // over between forms built from one Program; config.ini is read and written in the program
    // folder, as stored() shows.
    AppContext context() { return AppContext{fakes.seams(), dir.filePath(u"program"_s), dir.filePath(u"appdata"_s)}; }
    // Reads the path straight from program/config.ini rather than asking the form, so a test sees
    // what was really saved; an absent key gives an empty QString, which is how "nothing stored"
    // is checked.
    QString stored() const
    {
        return QSettings(dir.filePath(u"program/config.ini"_s), QSettings::IniFormat)
            .value(u"Common/DataBasePath"_s).toString();
    }
    // Message texts in the order they were shown, joined by callers into QVERIFY2 failure output.
    QStringList texts() const
    {
        QStringList all;
        for (const ShownMessage &m : fakes.messages.shown)
            all.append(m.text);
        return all;
    }
};

// Counts the rows the SQL returns on the given connection; tests also use it to prove that a
// connection still answers after a failed switch or a compaction.
int rows(AdoConnection &connection, const QString &sql)
{
    AdoQuery query(connection);
    query.setText(sql);
    query.open();
    return query.recordCount();
}

} // namespace

// Dialogs never block here: managers take a modal runner in place of running the dialog, and
// message boxes and file dialogs go to the fakes, which pop their answers from queues filled
// beforehand.
class TestAdminWindows : public QObject
{
    Q_OBJECT

private slots:
    void firmCardCreatesEditsAndRefuses();
    void firmDefaultFollowsUpdateFirms();
    void firmCardMarksWrongRequisites();
    void userWindowsCreateEditDelete();
    void locationWindow();
    void locationWindowOnServer();
    void unreachableServerAtStartOffersTheLocationWindow();
    void restartOpensAChosenFileOfAnotherName();
    void switchingShowsAndActsOnTheNewFile();
    void switchingToBrokenCodesWarns();
    void compactingFromTheJournal();
    void bankDirectoryFromTheJournal();
};

void TestAdminWindows::firmCardCreatesEditsAndRefuses()
{
    Program program;
    TMainForm form(program.context());
    // FormCreate opens the database from the context; every later step needs that connection, so a
    // failure stops the test here.
    QVERIFY(form.FormCreate());
    TFirmManagerForm *firms = form.registers()->firmsForm();
    TPersonalDataForm *card = firms->editForm();
    QStringList typed{u"Альфа"_s, u"Бета"_s};
    // Each time the manager would show the card, the lambda fills it and clicks Save; takeFirst
    // needs a non-empty list, so typed must hold one name for every card the following clicks
    // open.
    firms->setModalRunner([&](QDialog &) {
        card->field(u"Firm"_s)->setText(typed.takeFirst());
        // INN and KPP are typed as one field divided by a slash; the edit step below checks that
        // the card keeps them as separate values.
        card->field(u"INNKPP"_s)->setText(u"7707083893/773601001"_s);
        card->SaveBtn->click();
    });
    firms->show();
    firms->NewBtnClick(); // Альфа
    QCOMPARE(card->windowTitle(), u"Новая фирма"_s);
    firms->NewBtnClick(); // Бета
    QCOMPARE(firms->FirmList->count(), 2);
    // The status text is compared exactly, including the two spaces after the colon.
    QCOMPARE(firms->StatusPanel->text(), u"Всего организаций:  2"_s);
    // Saving in the card refreshes the journal's firm list at once, without UpdateFirms.
    QCOMPARE(form.journal()->FirmList(), (QStringList{u"Альфа"_s, u"Бета"_s}));

    // A duplicate in other letter case: the box, nothing written.
    typed = {u"альфа"_s};
    // The same name in lower case counts as taken: the duplicate box is shown and the list keeps
    // two firms.
    firms->NewBtnClick();
    QCOMPARE(program.fakes.messages.shown.last().text, FirmMessages::duplicate());
    QCOMPARE(program.fakes.messages.shown.last().caption, u"Сообщение"_s);
    QCOMPARE(firms->FirmList->count(), 2);

    // Edit: its own name passes; the card loaded INN and KPP.
    firms->FirmList->setCurrentRow(0);
    typed = {u"Альфа"_s};
    // Editing with the firm's own name is not refused as a duplicate, and opening the card loads
    // the stored INN, KPP and full name.
    firms->EditBtnClick();
    QCOMPARE(card->windowTitle(), u"Редактирование фирмы"_s);
    QCOMPARE(card->INN, u"7707083893"_s);
    QCOMPARE(card->KPP, u"773601001"_s);
    QCOMPARE(card->field(u"FirmFullName"_s)->text(), u"Альфа"_s);

    // Delete deactivates and refills the journal's selector.
    program.fakes.messages.answers.enqueue(true);
    firms->FirmList->setCurrentRow(0);
    firms->DeleteBtnClick();
    QCOMPARE(form.journal()->FirmList(), QStringList{u"Бета"_s});
    // Deleting only deactivates: both rows stay in Фирмы, while the journal's selector drops
    // Альфа.
    QCOMPARE(rows(form.connection(), u"SELECT ID FROM Фирмы"_s), 2);
}

void TestAdminWindows::firmDefaultFollowsUpdateFirms()
{
    Program program;
    TMainForm form(program.context());
    QVERIFY(form.FormCreate());
    // Firms written through the store bypass the windows, so UpdateFirms and loadList have to run
    // before the selector and the list know about them.
    FirmStore store(form.connection());
    for (const QString &name : {u"Альфа"_s, u"Бета"_s}) {
        FirmRecord firm;
        firm.name = name;
        QVERIFY(store.create(firm));
    }
    form.UpdateFirms();
    TFirmManagerForm *firms = form.registers()->firmsForm();
    firms->show();
    firms->loadList();

    // Row 1 is Бета, the second firm created.
    firms->FirmList->setCurrentRow(1);
    firms->DefaultBtnClick();
    QCOMPARE(program.fakes.messages.shown.last().text, u"Организация «Бета» установлена по умолчанию."_s);
    // The default mark is stored at once, but the main form's selector only follows it after
    // UpdateFirms.
    QCOMPARE(form.firmSelector()->currentText(), u"(Все)"_s); // until UpdateFirms runs
    form.UpdateFirms();
    QCOMPARE(form.firmSelector()->currentText(), u"Бета"_s);

    // With no default left, the selector falls back to "(Все)".
    firms->NoDefaultBtnClick();
    form.UpdateFirms();
    QCOMPARE(form.firmSelector()->currentText(), u"(Все)"_s);

    // Nothing selected: every mark goes, nothing is shown.
    firms->FirmList->setCurrentRow(0);
    // This click sets a mark and shows its message; the count is taken after it, so only the
    // following click is measured.
    firms->DefaultBtnClick();
    const int shown = program.fakes.messages.shown.size();
    firms->FirmList->clearSelection();
    // With no row selected the button still clears every mark but shows no message, as the
    // unchanged count proves.
    firms->DefaultBtnClick();
    QCOMPARE(program.fakes.messages.shown.size(), shown);
    form.UpdateFirms();
    QCOMPARE(form.firmSelector()->currentText(), u"(Все)"_s);
}

void TestAdminWindows::firmCardMarksWrongRequisites()
{
    Program program;
    TMainForm form(program.context());
    QVERIFY(form.FormCreate());
    TPersonalDataForm *card = form.registers()->firmsForm()->editForm();
    // Empties the card as for a new firm, so no earlier values feed the checks.
    card->prepareNew();
    card->field(u"INNKPP"_s)->setText(u"7707083893/773601001"_s);
    // An empty problem text means the field passes its check.
    QCOMPARE(card->problemOf(u"INNKPP"_s), QString());
    // One digit changed in the INN is enough for problemOf to report a problem for the field.
    card->field(u"INNKPP"_s)->setText(u"7707083894/773601001"_s);
    QVERIFY(!card->problemOf(u"INNKPP"_s).isEmpty());
    card->field(u"BIK"_s)->setText(u"12345"_s);
    QVERIFY(!card->problemOf(u"BIK"_s).isEmpty());
    // A mark is no refusal.
    card->field(u"Firm"_s)->setText(u"Гамма"_s);
    // Marked fields do not stop saving: the dialog is accepted and Гамма becomes the only active
    // firm.
    card->SaveBtnClick();
    QCOMPARE(card->result(), int(QDialog::Accepted));
    QCOMPARE(FirmStore(form.connection()).activeNames(), QStringList{u"Гамма"_s});
}

void TestAdminWindows::userWindowsCreateEditDelete()
{
    Program program;
    TMainForm form(program.context());
    QVERIFY(form.FormCreate());
    TUserManagerForm *users = form.administration()->usersForm();
    TUserEditForm *card = users->editForm();
    // The runner calls whatever fill holds when the card would open, so fill is reassigned before
    // each button that opens the card; a failing QVERIFY inside it returns only from the lambda,
    // but QTest still records the failure.
    std::function<void()> fill;
    users->setModalRunner([&](QDialog &) { fill(); });
    users->show();
    users->loadList();
    // The supplied database starts with one user.
    QCOMPARE(users->StatusBar->currentMessage(), u"Всего пользователей: 1"_s);

    fill = [&] {
        QVERIFY(card->LoginEdit->isEnabled());
        card->UsernameEdit->setText(u"Петров"_s);
        card->LoginEdit->setText(u"petrov"_s);
        card->ParoleEdit->setText(u"один"_s);
        // Without a status the card refuses with noStatus and stays open; the second click, after
        // a status is chosen, saves.
        card->OKBtnClick(); // no status yet
        QCOMPARE(program.fakes.messages.shown.last().text, UserMessages::noStatus());
        card->Status->setCurrentIndex(card->Status->findText(u"Пользователь"_s));
        card->OKBtnClick();
    };
    users->NewUserBtnClick();
    QCOMPARE(users->StatusBar->currentMessage(), u"Всего пользователей: 2"_s);
    // The password is stored as a hash, so a successful login check is the way to see that it was
    // saved.
    QVERIFY(LoginCheck::authenticate(form.connection(), u"petrov"_s, u"один"_s));

    // Edit: the login is fixed, no password is shown; empty keeps, typed replaces.
    users->UserListBox->setCurrentItem(users->UserListBox->findItems(u"Петров"_s, Qt::MatchExactly).first());
    // On edit the login is fixed, the password field starts empty and OK reads Сохранить; OK with
    // the empty field keeps the stored hash, so the old password still checks.
    fill = [&] {
        QVERIFY(!card->LoginEdit->isEnabled());
        QCOMPARE(card->ParoleEdit->text(), QString());
        QCOMPARE(card->OKBtn->text(), u"Сохранить"_s);
        QCOMPARE(card->Status->currentText(), u"Пользователь"_s);
        card->OKBtnClick();
    };
    users->EditUserBtnClick();
    QVERIFY(LoginCheck::authenticate(form.connection(), u"petrov"_s, u"один"_s));
    users->UserListBox->setCurrentItem(users->UserListBox->findItems(u"Петров"_s, Qt::MatchExactly).first());
    fill = [&] {
        card->ParoleEdit->setText(u"два"_s);
        card->OKBtnClick();
    };
    // A typed password replaces the hash: the new one checks and the old one no longer does.
    users->EditUserBtnClick();
    QVERIFY(LoginCheck::authenticate(form.connection(), u"petrov"_s, u"два"_s));
    QVERIFY(!LoginCheck::authenticate(form.connection(), u"petrov"_s, u"один"_s));

    // The logged-in user may not delete himself.
    const auto admin = LoginCheck::authenticate(form.connection(), u"admin"_s, u"sepadmin"_s);
    QVERIFY(admin);
    // The manager refuses to remove the user whose ID it is given here, as removeByFullName
    // refuses currentUserId.
    users->setCurrentUserId(admin->id);
    // Two yes answers are queued, one for each delete attempt that may ask for confirmation.
    program.fakes.messages.answers.enqueue(true);
    program.fakes.messages.answers.enqueue(true);
    users->UserListBox->setCurrentItem(users->UserListBox->findItems(admin->fullName, Qt::MatchExactly).first());
    users->DeleteUserBtnClick();
    // Deleting the logged-in user ends with the selfDeleted box and removes nothing.
    QCOMPARE(program.fakes.messages.shown.last().text, UserMessages::selfDeleted());
    users->UserListBox->setCurrentItem(users->UserListBox->findItems(u"Петров"_s, Qt::MatchExactly).first());
    users->DeleteUserBtnClick();
    // The confirmation is the last message of the second delete, so removing Петров shows nothing
    // after it, and the count is back to one.
    QCOMPARE(program.fakes.messages.shown.at(program.fakes.messages.shown.size() - 1).caption,
             u"Подтверждение удаления"_s);
    QCOMPARE(users->StatusBar->currentMessage(), u"Всего пользователей: 1"_s);
}

void TestAdminWindows::locationWindow()
{
    Program program;
    TMainForm form(program.context());
    QVERIFY(form.FormCreate());
    TDataBasePathForm *location = form.administration()->dataBasePathForm();
    // FormActivate fills the edit from the open connection; Apply stays disabled until the path is
    // changed.
    location->FormActivate();
    QCOMPARE(QDir::fromNativeSeparators(location->Path->text()), program.db);
    QVERIFY(!location->ApplyBtn->isEnabled());

    // A wrong path: the box, nothing stored.
    location->Path->setText(program.dir.filePath(u"nowhere/QV.DBQ"_s));
    QVERIFY(location->ApplyBtn->isEnabled());
    location->ApplyBtnClick();
    // A path into a folder that does not exist gives this error, and config.ini keeps no path.
    QCOMPARE(program.fakes.messages.shown.last().text, u"Путь к базе данных указан неверно."_s);
    QCOMPARE(program.fakes.messages.shown.last().caption, u"Ошибка"_s);
    QCOMPARE(program.stored(), QString());

    // A file that is not ours: an error, the connection and the path kept.
    const QString text = program.dir.filePath(u"notes.DBQ"_s);
    {
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("не база данных\n");
    }
    // Browse asks the fake file dialog, which returns this queued path instead of showing a
    // dialog.
    program.fakes.files.answers.enqueue(text);
    location->BrowseBtnClick();
    QCOMPARE(QDir::fromNativeSeparators(location->Path->text()), text);
    // The file is not a database: the error names it, nothing is stored, and the old connection
    // keeps working.
    location->ApplyBtnClick();
    QCOMPARE(program.fakes.messages.shown.last().kind, u"error"_s);
    QVERIFY(program.fakes.messages.shown.last().text.contains(u"notes.DBQ"_s));
    QCOMPARE(program.stored(), QString());
    QCOMPARE(form.connection().filePath(), program.db);
    QVERIFY(rows(form.connection(), u"SELECT ID FROM Пользователи"_s) > 0);

    // Another database: stored, connected; the journal keeps its rows.
    const QString other = program.dir.filePath(u"other/Архив.DBQ"_s);
    // The builder needs the folder to exist; the file name is not ASCII, so paths are compared
    // after fromNativeSeparators.
    QDir().mkpath(QFileInfo(other).path());
    DatabaseBuilder::createSupplied(other, u"sepadmin"_s);
    location->Path->setText(other);
    location->ApplyBtnClick();
    // After a good switch the stored path, the connection and the form's databasePath all name the
    // new file.
    QCOMPARE(program.stored(), other);
    QCOMPARE(form.connection().filePath(), other);
    QCOMPARE(form.databasePath(), other);

    // The open path again reconnects to the same file.
    location->FormActivate();
    QCOMPARE(QDir::fromNativeSeparators(location->Path->text()), other);
    // Applying the path already open reconnects to it without error.
    location->Path->setText(other);
    location->ApplyBtnClick();
    QCOMPARE(form.connection().filePath(), other);
    QVERIFY(form.connection().isConnected());

    // "По умолчанию" then "Закрыть" changes nothing.
    location->DefaultBtnClick();
    QCOMPARE(QDir::fromNativeSeparators(location->Path->text()), program.db);
    location->CancelBtn->click();
    QCOMPARE(program.stored(), other);
}

void TestAdminWindows::locationWindowOnServer()
{
    // Runs only when a PostgreSQL server is configured for the tests; otherwise the test is
    // skipped.
    if (ServerTestDatabase::serverUrl().isEmpty())
        QSKIP("no PostgreSQL server for the tests (SEPRANA_TEST_DB_URL)");
    const QString url = ServerTestDatabase::create();
    // The guard drops the server database on every exit, including an early return from a failed
    // QVERIFY.
    const auto dropLater = qScopeGuard([&] { ServerTestDatabase::drop(url); });
    DatabaseBuilder::createSuppliedOnServer(url, u"sepadmin"_s);
    // parse gives an optional; the URL just created is taken to be valid, so it is dereferenced
    // unchecked.
    const ServerAddress address = *ServerAddress::parse(url);

    // Declared after the guard, so the program folder and forms are gone before the server
    // database is dropped.
    Program program;
    {
        // An inner scope, so the first form is destroyed before the next start reads config.ini.
        TMainForm form(program.context());
        QVERIFY(form.FormCreate());
        TDataBasePathForm *location = form.administration()->dataBasePathForm();
        location->FormActivate();
        // isVisibleTo is used because the location window is never shown; it tells which fields
        // the chosen mode would show.
        QVERIFY(location->FileChoice->isChecked());
        QVERIFY(!location->ServerHost->isVisibleTo(location));

        location->ServerChoice->setChecked(true);
        QVERIFY(location->ServerHost->isVisibleTo(location));
        QVERIFY(!location->Path->isVisibleTo(location));
        // Nobody listens on port 1: "Проверить" says which server and why.
        location->ServerHost->setText(address.host);
        location->ServerPort->setValue(1);
        location->ServerDatabase->setText(address.database);
        location->ServerUser->setText(address.user);
        // Port 1 has no listener, so the check fails with a message naming host:1/.
        location->CheckBtnClick();
        QCOMPARE(program.fakes.messages.shown.last().kind, u"error"_s);
        QVERIFY2(program.fakes.messages.shown.last().text.contains(u"не принимает соединения"_s),
                 qPrintable(program.fakes.messages.shown.last().text));
        QVERIFY(program.fakes.messages.shown.last().text.contains(u"%1:1/"_s.arg(address.host)));

        location->ServerPort->setValue(address.port);
        // With the right port the check reports an empty journal, yet checking alone does not
        // switch: the file stays open.
        location->CheckBtnClick();
        QCOMPARE(program.fakes.messages.shown.last().kind, u"information"_s);
        QVERIFY2(program.fakes.messages.shown.last().text.contains(u"договоров в журнале: 0"_s),
                 qPrintable(program.fakes.messages.shown.last().text));
        QCOMPARE(form.connection().filePath(), program.db);

        // Apply saves the server URL through AppSettings and connects to the server, whose
        // supplied users answer.
        location->ApplyBtnClick();
        QCOMPARE(AppSettings(program.dir.filePath(u"program"_s)).dataBaseUrl(), address.url());
        QVERIFY(form.connection().isServer());
        QVERIFY(rows(form.connection(), u"SELECT ID FROM Пользователи"_s) > 0);

        // Reopening the window shows the server mode with the fields taken from the stored URL.
        location->FormActivate();
        QVERIFY(location->ServerChoice->isChecked());
        QCOMPARE(location->ServerDatabase->text(), address.database);
        QCOMPARE(location->ServerPort->value(), address.port);
    }
    {
        // The next start opens the server named in config.ini.
        TMainForm form(program.context());
        QVERIFY(form.FormCreate());
        QVERIFY(form.connection().isServer());
        // Back to the file: the server is no longer named.
        TDataBasePathForm *location = form.administration()->dataBasePathForm();
        location->FormActivate();
        location->FileChoice->setChecked(true);
        location->Path->setText(program.db);
        // Switching back to the file clears the saved URL, so the next start opens the file again.
        location->ApplyBtnClick();
        QVERIFY(!form.connection().isServer());
        QCOMPARE(AppSettings(program.dir.filePath(u"program"_s)).dataBaseUrl(), QString());
    }
}

void TestAdminWindows::unreachableServerAtStartOffersTheLocationWindow()
{
    Program program;
    // A server URL on port 1, where nobody listens, is saved before the form starts.
    QVERIFY(AppSettings(program.dir.filePath(u"program"_s)).setDataBaseUrl(u"postgresql://buh@127.0.0.1:1/seprana"_s));
    TMainForm form(program.context());
    // "No": the program ends as with a missing database, saying why.
    program.fakes.messages.answers.enqueue(false);
    QVERIFY(!openDatabaseAtStart(form, program.fakes.seams()));
    const QList<ShownMessage> &shown = program.fakes.messages.shown;
    // Exactly two messages: the question naming the unreachable server, then the error saying the
    // program will close, with no connection left.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).kind, u"question"_s);
    QVERIFY2(shown.at(0).text.contains(u"127.0.0.1:1/seprana"_s), qPrintable(shown.at(0).text));
    QVERIFY(shown.at(0).text.contains(u"Указать другое расположение базы данных?"_s));
    QCOMPARE(shown.at(1).kind, u"error"_s);
    QVERIFY(shown.at(1).text.contains(u"Программа будет закрыта."_s));
    QVERIFY(!form.connection().isConnected());
}

void TestAdminWindows::restartOpensAChosenFileOfAnotherName()
{
    Program program;
    const QString other = program.dir.filePath(u"Архив.DBQ"_s);
    // A database of another name, outside the program folder.
    DatabaseBuilder::createSupplied(other, u"sepadmin"_s);
    {
        TMainForm form(program.context());
        QVERIFY(form.FormCreate());
        form.administration()->dataBasePathForm()->Path->setText(other);
        form.administration()->dataBasePathForm()->ApplyBtnClick();
        QCOMPARE(form.connection().filePath(), other);
    }
    // A new form from the same context opens the chosen file, so the stored path, not the QV.DBQ
    // name, decides what opens.
    TMainForm again(program.context());
    QVERIFY(again.FormCreate());
    QCOMPARE(again.connection().filePath(), other);
}

namespace {

// Journal numbers in model row order, as the grid shows them.
QStringList numbersShown(const TMainForm &form)
{
    QStringList numbers;
    const JournalModel &rows = *form.journal()->model();
    for (int row = 0; row < rows.rowCount(); ++row)
        numbers.append(rows.text(row, JournalModel::NumberColumn));
    return numbers;
}

// Every item text of the box in order, including "(Все)".
QStringList entries(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
    return texts;
}

// Reads numbers straight from Контракты, apart from the journal model, so a test can tell which
// file a delete changed.
QStringList numbersStored(AdoConnection &connection)
{
    AdoQuery query(connection);
    query.setText(u"SELECT НомерДок FROM Контракты ORDER BY ID"_s);
    query.open();
    QStringList numbers;
    for (; !query.eof(); query.next())
        numbers.append(query.fieldByName(u"НомерДок"_s).asString());
    return numbers;
}

} // namespace

void TestAdminWindows::switchingShowsAndActsOnTheNewFile()
{
    // Two files whose contracts share their IDs: contract 1 is №111 in the
    // first and №221 in the second.
    TestDatabase first;
    const QDateTime day(QDate(2026, 3, 2), QTime(10, 0));
    first.addContract(first.addFirm(u"Альфа"_s), first.addClient(u"Клиент первой базы"_s),
                      first.addTemplate(u"Договор первой базы"_s), 111, day, 100.0);
    TestDatabase second;
    const int firm = second.addFirm(u"Бета"_s);
    const int client = second.addClient(u"Клиент второй базы"_s);
    const int form2 = second.addTemplate(u"Договор второй базы"_s);
    second.addContract(firm, client, form2, 221, day, 200.0);
    second.addContract(firm, client, form2, 222, day, 300.0);

    Program program;
    // config.ini points at the first file before the form starts.
    QVERIFY(AppSettings(program.dir.filePath(u"program"_s)).setDataBasePath(first.path()));
    TMainForm form(program.context());
    QVERIFY(form.FormCreate());
    form.journal()->showJournal();
    QCOMPARE(numbersShown(form), QStringList{u"111"_s});
    // A filter set on the first file's names goes with it.
    form.journal()->filterForm()->setApplied(1);

    TDataBasePathForm *location = form.administration()->dataBasePathForm();
    location->Path->setText(second.path());
    location->ApplyBtnClick();
    QCOMPARE(form.connection().filePath(), second.path());

    // The journal, the selectors and the wizard's lists are the new file's.
    QCOMPARE(numbersShown(form), (QStringList{u"221"_s, u"222"_s}));
    // The firm selector, the journal's firm list, the template selector and the journal's document
    // types are all refilled from the second file.
    QCOMPARE(entries(*form.firmSelector()), (QStringList{u"(Все)"_s, u"Бета"_s}));
    QCOMPARE(form.journal()->FirmList(), QStringList{u"Бета"_s});
    QVERIFY(entries(*form.templateSelector()).contains(u"Договор второй базы"_s));
    QVERIFY(!entries(*form.templateSelector()).contains(u"Договор первой базы"_s));
    QVERIFY(form.journal()->DocTypeList().contains(u"Договор второй базы"_s));
    QVERIFY(!form.journal()->DocTypeList().contains(u"Договор первой базы"_s));
    QCOMPARE(form.journal()->filterForm()->applied(), 0);

    // "Удалить" removes the contract shown as current, from the file open.
    QCOMPARE(form.journal()->model()->text(form.grid()->currentIndex().row(), JournalModel::NumberColumn), u"222"_s);
    form.command(Command::DeleteContract)->trigger();
    QCOMPARE(numbersStored(second.connection()), QStringList{u"221"_s});
    QCOMPARE(numbersStored(first.connection()), QStringList{u"111"_s});
    QCOMPARE(numbersShown(form), QStringList{u"221"_s});
}

void TestAdminWindows::switchingToBrokenCodesWarns()
{
    // A code of blanks blanks every gap of the template's documents: the
    // file that holds one is named for it when it is opened.
    TestDatabase sound;
    // The sound file's template has an ordinary code; the broken file's template has a code of a
    // single blank.
    sound.addVariable(sound.addTemplate(u"Договор без ошибок"_s), u"Срок"_s, u"$СРОК$"_s);
    TestDatabase broken;
    broken.addVariable(broken.addTemplate(u"Договор с пробелом"_s), u"Пустой"_s, u" "_s);

    Program program;
    QVERIFY(AppSettings(program.dir.filePath(u"program"_s)).setDataBasePath(sound.path()));
    TMainForm form(program.context());
    QVERIFY(form.FormCreate());
    // The sound file gives no warning; the joined texts are the failure output.
    form.registers()->warnOfBrokenVariableCodes();
    QVERIFY2(program.fakes.messages.shown.isEmpty(), qPrintable(program.texts().join(u'\n')));

    TDataBasePathForm *location = form.administration()->dataBasePathForm();
    location->Path->setText(broken.path());
    location->ApplyBtnClick();
    QCOMPARE(form.connection().filePath(), broken.path());
    const QStringList shown = program.texts();
    // Switching may show other messages too, so the warning is looked up by its phrase, not by
    // position, and must name the broken template.
    const auto warning = std::find_if(shown.begin(), shown.end(),
                                      [](const QString &text) { return text.contains(u"коды переменных"_s); });
    QVERIFY2(warning != shown.end(), qPrintable(shown.join(u'\n')));
    QVERIFY2(warning->contains(u"Договор с пробелом"_s), qPrintable(*warning));
}

void TestAdminWindows::compactingFromTheJournal()
{
    Program program;
    TMainForm form(program.context());
    QVERIFY(form.FormCreate());
    {
        AdoQuery fill(form.connection());
        // Writes 5000 rows of a 500-character text and then deletes them all, so the file keeps
        // the space the rows took until it is compacted.
        fill.setText(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<5000) "
                     u"INSERT INTO Значения (Контракт_ID, Переменная_ID, Значение) "
                     u"SELECT i, 1, printf('%.*c', 500, 'x') FROM n"_s);
        fill.execSql();
        AdoQuery remove(form.connection());
        remove.setText(u"DELETE FROM Значения"_s);
        remove.execSql();
    }
    const qint64 before = QFileInfo(program.db).size();
    // Compacting shows exactly one message, how much smaller the file became; the file shrinks and
    // the form is connected again.
    form.command(Command::CompactDatabase)->trigger();
    // Done: how much smaller the file became.
    QCOMPARE(program.fakes.messages.shown.size(), 1);
    QVERIFY2(program.fakes.messages.shown.last().text.contains(u"База данных сжата. Файл стал меньше на"_s),
             qPrintable(program.texts().join(u'\n')));
    QVERIFY(QFileInfo(program.db).size() < before);
    QVERIFY(form.connection().isConnected());
    QVERIFY(rows(form.connection(), u"SELECT ID FROM Пользователи"_s) > 0);

    // Open on another connection, even one doing nothing: the message, the
    // file as it was, connected again.
    AdoConnection other(u"holder"_s);
    // A second connection holds the same file open while doing nothing.
    other.open(program.db);
    const qint64 held = QFileInfo(program.db).size();
    // With the file held, compacting shows the "open in another program" message, leaves the size
    // as it was and reconnects the form.
    form.command(Command::CompactDatabase)->trigger();
    QCOMPARE(program.fakes.messages.shown.size(), 2);
    QVERIFY2(program.fakes.messages.shown.last().text.contains(u"открыт другой программой"_s),
             qPrintable(program.texts().join(u'\n')));
    QCOMPARE(QFileInfo(program.db).size(), held);
    QVERIFY(form.connection().isConnected());
}

// "Справочник банков...": the file asked for, the directory imported with
// the summary shown; a broken file is an error that changes nothing; no
// file chosen, nothing happens.
void TestAdminWindows::bankDirectoryFromTheJournal()
{
    Program program;
    TMainForm form(program.context());
    QVERIFY(form.FormCreate());
    QAction *command = form.command(Command::BankDirectory);
    QCOMPARE(command->text(), u"Справочник банков..."_s);
    // The command is enabled as soon as the form starts.
    QVERIFY(command->isEnabled());

    // No path is queued, so the fake file dialog returns none and the command shows nothing.
    command->trigger(); // the file dialog cancelled
    QVERIFY(program.fakes.messages.shown.isEmpty());

    const QList<BankEntry> banks = Ed807Fixture::sampleBanks();
    const QString zipPath = program.dir.filePath(u"20260917ED01OSBR.zip"_s);
    QFile zip(zipPath);
    QVERIFY(zip.open(QIODevice::WriteOnly));
    // One XML file of the sample banks, encoded as Windows-1251, packed into a zip that the fake
    // file dialog returns.
    zip.write(Ed807Fixture::zip({{u"20260917_ED807_full.xml"_s,
                                  Ed807Fixture::encoded(Ed807Fixture::directoryXml(banks),
                                                        Ed807Fixture::Encoding::Windows1251)}}));
    zip.close();
    program.fakes.files.answers.enqueue(zipPath);
    command->trigger();
    QCOMPARE(program.fakes.messages.shown.size(), 1);
    QCOMPARE(program.fakes.messages.shown.last().kind, u"information"_s);
    QCOMPARE(program.fakes.messages.shown.last().caption, u"Справочник банков"_s);
    // The summary is compared as exact text, so any change in its wording or counts breaks the
    // test.
    QCOMPARE(program.fakes.messages.shown.last().text,
             u"Справочник БИК от 16.09.2026\nПрочитано банков: 32\nДобавлено: 32\nИзменено: 0\nЗакрыто: 1"_s);
    QCOMPARE(BankStore(form.connection()).count(), 32);
    // The progress window is gone, the cursor is the user's again.
    QVERIFY(!QApplication::overrideCursor());
    for (const QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(top->objectName() != u"BankImportProgress"_s || !top->isVisible());

    const QString broken = program.dir.filePath(u"broken.xml"_s);
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An XML cut off after an opening tag: the import fails with an error naming the file, and the
    // bank count stays 32.
    file.write("<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\"><BICDirectoryEntry BIC=\"0445\">");
    file.close();
    program.fakes.files.answers.enqueue(broken);
    command->trigger();
    QCOMPARE(program.fakes.messages.shown.size(), 2);
    QCOMPARE(program.fakes.messages.shown.last().kind, u"error"_s);
    QVERIFY2(program.fakes.messages.shown.last().text.contains(u"broken.xml"_s), qPrintable(program.texts().join(u'\n')));
    QCOMPARE(BankStore(form.connection()).count(), 32);
}

// QTEST_MAIN creates the QApplication the widgets need; the moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAdminWindows)
#include "tst_admin_windows.moc"
