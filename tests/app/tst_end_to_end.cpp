// The whole way of a user, on the real windows and the real office: log in,
// make a client category and a client from requisites pasted from the
// clipboard, a firm, then compose a contract in the wizard and have it
// formed; the document the office shows carries what was entered.
#include "app/login_form.h"
#include "app/main_window.h"
#include "app/contract_commands.h"
#include "app/document_commands.h"
#include "app/register_commands.h"
#include "common/app_settings.h"
#include "clients/forms/client_edit_form.h"
#include "clients/forms/client_manager_form.h"
#include "clients/forms/group_manager_form.h"
#include "contracts/forms/document_form.h"
#include "data/ado_query.h"
#include "data/database_builder.h"
#include "data/sample_template.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "firms/forms/firm_manager_form.h"
#include "firms/forms/personal_data_form.h"
#include "journal/forms/journal_controller.h"
#include "journal/journal_model.h"
#include "requisites/forms/requisites_editor.h"
#include "support/fake_seams.h"
#include "support/office_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using Command = TMainForm::Command;

namespace {

// Made up; every code passes its check.
const QString kClientBlock = u"ООО «Северное сияние»\r\n"
                             "ИНН 5406317287\r\n"
                             "КПП 540601001\r\n"
                             "ОГРН 1025406333171\r\n"
                             "р/с 40702810800000009182\r\n"
                             "в АО «Сибирский Образцовый Банк» г. Новосибирск\r\n"
                             "к/с 30101810200000000763\r\n"
                             "БИК 045004763\r\n"
                             "Юр. адрес: 630099, г. Новосибирск, ул. Советская, д. 5\r\n"
                             "Телефон: (383) 210-10-10\r\n"
                             "Генеральный директор: Лебедев Олег Игоревич\r\n"_s;
const QString kClientName = u"ООО «Северное сияние»"_s;
const QString kClientInn = u"5406317287"_s;
const QString kCategory = u"Оптовые покупатели"_s;
const QString kFirm = u"Меридиан"_s;
const QString kFirmFullName = u"Общество с ограниченной ответственностью «Меридиан»"_s;

template <typename T>
T *control(QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

QStringList listTexts(const QListWidget &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts.append(list.item(row)->text());
    return texts;
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void fromLoginToTheDocument();
    void demonstrationDatabaseAtFirstStart();
    void cleanupTestCase();

private:
    OfficeFixture::SharedOffice m_shared;
};

void TestEndToEnd::initTestCase()
{
    OFFICE_SUITE_START(m_shared);
}

void TestEndToEnd::cleanup()
{
    m_shared.reportFailure();
}

void TestEndToEnd::cleanupTestCase()
{
    OfficeFixture::closeAllDocuments(m_shared.office());
    QVERIFY2(m_shared.end().isEmpty(), "the office outlived its OfficeProcess");
}

void TestEndToEnd::fromLoginToTheDocument()
{
    // A new database in the per-user folder, which the program looks in
    // first; the program folder is the real one (Ruble.lng).
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"appdata/QV"_s));
    const QString database = dir.filePath(u"appdata/QV/QV.DBQ"_s);
    DatabaseBuilder::createSupplied(database, u"sepadmin"_s);
    FakeSeams fakes;
    MyWord word(m_shared.office());
    TMainForm journal(AppContext{fakes.seams(), QStringLiteral(SEPRANA_PROGRAM_DIR), dir.filePath(u"appdata"_s), &word});
    QVERIFY(journal.FormCreate());
    journal.setDocumentsFolder(dir.filePath(u"QV/"_s));

    // Log in as the first administrator: a working database offers no
    // password, so it is typed.
    TLoginForm login(journal.connection(), fakes.seams(),
                     LoginPrefill(QStringLiteral(SEPRANA_PROGRAM_DIR), dir.filePath(u"user/login.ini"_s)));
    login.fillIn();
    connect(&login, &TLoginForm::loggedIn, &journal, [&](const CurrentUser &user) {
        journal.applyUser(user);
        login.hide();
        journal.show();
    });
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    QCOMPARE(login.Password->text(), QString());
    QTest::keyClicks(login.Login, u"admin"_s);
    QTest::keyClicks(login.Password, u"sepadmin"_s);
    login.OKBtn->click();
    QVERIFY(QTest::qWaitForWindowExposed(&journal));
    QVERIFY(!login.isVisible());
    QCOMPARE(journal.currentUser().fullName, u"Администратор"_s);
    QVERIFY(!journal.currentUser().isRestricted());

    // Every modal window of the registers runs the next step of the script
    // on screen, then closes, so nothing waits for a hand.
    QQueue<std::function<void(QDialog &)>> steps;
    QStringList shown;
    const auto runner = [&](QDialog &dialog) {
        shown.append(dialog.objectName());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto close = qScopeGuard([&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
        if (!steps.isEmpty())
            steps.dequeue()(dialog);
    };

    // The client register: a new client, its category made from the card's
    // "Правка", its requisites pasted from the clipboard.
    TClientManagerForm &clients = *journal.registers()->clientsForm();
    clients.setModalRunner(runner);
    TClientEditForm &card = *clients.editForm();
    steps.enqueue([&](QDialog &) {
        fakes.input.answers.enqueue(kCategory);
        steps.enqueue([&](QDialog &) { card.groupManagerForm()->NewBtnClick(); });
        card.GroupManagerBtn->click();
        QCOMPARE(card.ClientGroup->currentText(), kCategory);

        fakes.clipboard.content = kClientBlock;
        card.FillCardBtn->click();
        QCOMPARE(card.ClientOrganization->text(), kClientName);
        const RequisitesEditor &requisites = *card.requisites();
        QCOMPARE(requisites.field(&PartyRecord::innKpp)->text(), u"5406317287/540601001"_s);
        for (QString PartyRecord::*member : {&PartyRecord::innKpp, &PartyRecord::ogrn, &PartyRecord::bik,
                                             &PartyRecord::account, &PartyRecord::corAccount}) {
            const QLineEdit *field = requisites.field(member);
            QVERIFY2(!field->text().isEmpty(), qPrintable(field->objectName()));
            QVERIFY2(requisites.problemOf(field).isEmpty(), qPrintable(requisites.problemOf(field)));
        }
        card.OKBtn->click();
    });
    clients.show();
    clients.NewBtnClick();
    clients.close();
    QVERIFY2(fakes.messages.shown.isEmpty(), qPrintable(fakes.messages.shown.value(0).text));
    QVERIFY(steps.isEmpty());
    QCOMPARE(shown, (QStringList{card.objectName(), card.groupManagerForm()->objectName()}));
    QCOMPARE(listTexts(*clients.ClientListBox), QStringList{kClientName});

    // The firm register: the firm the contract is made by.
    TFirmManagerForm &firms = *journal.registers()->firmsForm();
    firms.setModalRunner(runner);
    steps.enqueue([&](QDialog &dialog) {
        auto &firmCard = static_cast<TPersonalDataForm &>(dialog);
        const QList<std::pair<QString, QString>> fields = {
            {u"Firm"_s, kFirm},
            {u"FirmFullName"_s, kFirmFullName},
            {u"INNKPP"_s, u"7703882158/770301001"_s},
            {u"OGRN"_s, u"1187746120935"_s},
            {u"BIK"_s, u"044525781"_s},
            {u"BankAccount"_s, u"40702810300000003307"_s},
            {u"CorAccount"_s, u"30101810300000000781"_s},
            {u"City"_s, u"Москва"_s},
        };
        for (const auto &[column, text] : fields) {
            QLineEdit *field = firmCard.field(column);
            QVERIFY2(field, qPrintable(column));
            // As typed (the test's key clicks know no Cyrillic).
            field->setFocus();
            field->insert(text);
            QVERIFY2(firmCard.problemOf(column).isEmpty(), qPrintable(firmCard.problemOf(column)));
        }
        firmCard.SaveBtn->click();
    });
    firms.show();
    firms.NewBtnClick();
    firms.close();
    QVERIFY2(fakes.messages.shown.isEmpty(), qPrintable(fakes.messages.shown.value(0).text));
    QVERIFY(steps.isEmpty());
    QCOMPARE(listTexts(*firms.FirmList), QStringList{kFirm});

    // The wizard, from the journal's "Новый...", page by page.
    const QString term = SampleTemplate::variableValues().at(1);
    int formed = 0;
    TDocumentForm &wizard = *journal.contracts()->wizard();
    wizard.setModalRunner([&](QDialog &dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto close = qScopeGuard([&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
        auto *pages = control<QTabWidget>(dialog, u"Pages"_s);
        auto *firm = control<QComboBox>(dialog, u"Firm"_s);
        auto *clientSearch = control<QLineEdit>(dialog, u"ClientSearch"_s);
        auto *clientList = control<QListWidget>(dialog, u"ClientListBox"_s);
        auto *templates = control<QListWidget>(dialog, u"DocTypeListBox"_s);
        auto *grid = control<QTableWidget>(dialog, u"InfoGrid"_s);
        auto *noVariables = control<QWidget>(dialog, u"NO_VAR"_s);
        auto *number = control<QLineEdit>(dialog, u"Number"_s);
        auto *amount = control<QWidget>(dialog, u"DocSumm"_s);
        auto *report = control<QPushButton>(dialog, u"ReportBtn"_s);
        QVERIFY(pages && firm && clientSearch && clientList && templates && grid && noVariables && number && amount
                && report);
        QCOMPARE(report->text(), u"Сформировать"_s);

        // The only firm is the one proposed.
        QCOMPARE(firm->currentText(), kFirm);
        pages->setCurrentIndex(1);
        clientSearch->setFocus();
        clientSearch->insert(u"сиян"_s);
        QVERIFY(clientList->currentItem());
        QCOMPARE(clientList->currentItem()->text(), kClientName);

        pages->setCurrentIndex(2);
        const QList<QListWidgetItem *> sample = templates->findItems(SampleTemplate::name(), Qt::MatchExactly);
        QCOMPARE(sample.size(), 1);
        templates->setCurrentItem(sample.first());

        // The sample's variable, with one of its values.
        pages->setCurrentIndex(3);
        QVERIFY(!noVariables->isVisible());
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 1)->text(), SampleTemplate::variableName());
        grid->item(0, 2)->setText(term);

        pages->setCurrentIndex(4);
        // The template's first contract.
        QCOMPARE(number->text(), u"1"_s);
        auto *amountField = amount->findChild<QDoubleSpinBox *>();
        QVERIFY(amountField);
        amountField->setFocus();
        amountField->selectAll();
        QTest::keyClicks(amountField, u"1234,50"_s);

        ++formed;
        QTest::mouseClick(report, Qt::LeftButton);
    });
    journal.command(Command::NewContract)->trigger();
    QCOMPARE(formed, 1);
    // The office started for the test program: failing now is a fault.
    if (!fakes.messages.shown.isEmpty())
        QFAIL(qPrintable(OfficeFixture::withOfficeOutput(fakes.messages.shown.first().text)));
    QVERIFY(!wizard.isVisible());

    // The journal stands on the new contract, saved as it was composed.
    const int contract = journal.currentContractId();
    QVERIFY(contract > 0);
    QCOMPARE(wizard.ID(), contract);
    AdoQuery saved(journal.connection());
    saved.add(u"SELECT НомерДок, СуммаДок, Автор_ID, Firm, Организация, Шаблон, Значение"_s);
    saved.add(u"FROM Контракты, Фирмы, Клиенты, Шаблоны, Значения"_s);
    saved.add(u"WHERE Контракты.ID=:ID AND Фирмы.ID=Фирма_ID AND Клиенты.ID=Клиент_ID AND Шаблоны.ID=Шаблон_ID"_s);
    saved.add(u"AND Контракт_ID=Контракты.ID"_s);
    saved.paramByName(u"ID"_s).setValue(contract);
    saved.open();
    QCOMPARE(saved.recordCount(), 1);
    QCOMPARE(saved.fieldByName(u"НомерДок"_s).asInteger(), 1);
    QCOMPARE(saved.fieldByName(u"СуммаДок"_s).asFloat(), 1234.5);
    QCOMPARE(saved.fieldByName(u"Автор_ID"_s).asInteger(), journal.currentUser().id);
    QCOMPARE(saved.fieldByName(u"Firm"_s).asString(), kFirm);
    QCOMPARE(saved.fieldByName(u"Организация"_s).asString(), kClientName);
    QCOMPARE(saved.fieldByName(u"Шаблон"_s).asString(), SampleTemplate::name());
    QCOMPARE(saved.fieldByName(u"Значение"_s).asString(), term);

    // What the office shows: the sample filled for this contract.
    QVERIFY(journal.documents()->generator());
    const QList<OfficeFixture::OpenDocument> open = OfficeFixture::documentsIn(m_shared.office());
    QCOMPARE(open.size(), 1);
    QVERIFY(!open.first().hidden);
    const QString text = open.first().text;
    // The card filled from the clipboard spells the client's legal form out
    // in its full name, which the document names it by.
    const QStringList expected{
        u"ДОГОВОР № 1"_s, u"Общество с ограниченной ответственностью «Северное сияние»"_s, kClientInn,
        kFirmFullName, u"7703882158"_s,
        u"Одна тысяча двести тридцать четыре рубля 50 копеек"_s, term,
    };
    for (const QString &part : expected)
        QVERIFY2(text.contains(part), qPrintable(part + u"\n---\n"_s + text));
    OfficeFixture::closeAllDocuments(m_shared.office());
    journal.close();
}

// What a newcomer sees on the database the build puts next to the program:
// the journal filled, and the current contract shown at once.
void TestEndToEnd::demonstrationDatabaseAtFirstStart()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"appdata/QV"_s));
    const QString database = dir.filePath(u"appdata/QV/QV.DBQ"_s);
    QProcess initDb;
    initDb.start(QStringLiteral(SEPRANA_PROGRAM_DIR "/seprana-cli"), {u"init-db"_s, u"--demo"_s, database});
    QVERIFY(initDb.waitForFinished(60000));
    QVERIFY2(initDb.exitCode() == 0, initDb.readAllStandardError().constData());

    FakeSeams fakes;
    MyWord word(m_shared.office());
    TMainForm journal(AppContext{fakes.seams(), QStringLiteral(SEPRANA_PROGRAM_DIR), dir.filePath(u"appdata"_s), &word});
    QVERIFY(journal.FormCreate());
    journal.setDocumentsFolder(dir.filePath(u"QV/"_s));
    // The demonstration database offers its administrator: one click logs in.
    TLoginForm login(journal.connection(), fakes.seams(),
                     LoginPrefill(QStringLiteral(SEPRANA_PROGRAM_DIR), dir.filePath(u"user/login.ini"_s)));
    login.fillIn();
    connect(&login, &TLoginForm::loggedIn, &journal, [&](const CurrentUser &user) {
        journal.applyUser(user);
        login.hide();
        journal.show();
    });
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    login.OKBtn->click();
    QVERIFY(QTest::qWaitForWindowExposed(&journal));

    const JournalModel &rows = *journal.journal()->model();
    QVERIFY2(rows.rowCount() >= 3, "the journal shows the demonstration contracts");
    QVERIFY(journal.currentContractId() > 0);
    journal.command(Command::ViewContract)->trigger();
    // The office started for the test program: failing now is a fault.
    if (!fakes.messages.shown.isEmpty())
        QFAIL(qPrintable(OfficeFixture::withOfficeOutput(fakes.messages.shown.first().text)));
    const QList<OfficeFixture::OpenDocument> open = OfficeFixture::documentsIn(m_shared.office());
    QCOMPARE(open.size(), 1);
    const QString text = open.first().text;
    QVERIFY2(text.contains(u"ДОГОВОР № "_s) && text.contains(u"«Вектор»"_s), qPrintable(text));
    // Every requisite the sample asks for is there: nothing is left unfilled.
    const QRegularExpressionMatch left = QRegularExpression(u"\\$[A-Za-zА-Яа-яЁё_]+\\$"_s).match(text);
    QVERIFY2(!left.hasMatch(), qPrintable(left.captured()));
    OfficeFixture::closeAllDocuments(m_shared.office());
    journal.close();
}

OFFICE_TEST_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
