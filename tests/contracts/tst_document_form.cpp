/*
 * Tests drive the contract wizard TDocumentForm offscreen and check both its widgets and the rows
 * it writes to Контракты and Значения. A Wizard bundles a ContractFixture, the fake seams and the
 * form. It opens the form in new or edit mode with fixed firm and template lists. Each slot seeds
 * rows through the fixture, acts by clicks, key events or direct OKBtnClick calls, and then reads
 * back tables, controls and the messages the fake seams recorded. The Calculator is also tested
 * alone. Slots that send keys first wait for the window to become active so that focus and
 * default-button handling apply.
 */
#include "contract_fixture.h"

#include "contracts/contract_messages.h"
#include "contracts/forms/calculator.h"
#include "contracts/forms/calculator_popup.h"
#include "contracts/forms/document_form.h"
#include "contracts/forms/money_edit.h"
#include "contracts/forms/number_up_down.h"
#include "contracts/forms/variable_grid.h"
#include "common/edit_conflict.h"
#include "data/ado_query.h"
#include "data/database_error.h"
#include "support/fake_seams.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QLabel>
#include <QToolButton>
#include <QTableWidget>
#include <QtTest>

#include <limits>

// The contract wizard driven offscreen: what each page does, what saving
// writes and what a refused save keeps.
class TestDocumentForm : public QObject
{
    Q_OBJECT

private slots:
    void controlsAndCaptionsFollowTheMode();
    // Each slot ending in _data fills the QFETCH columns of the slot after it, so every row it
    // adds runs that test once with a fresh Wizard.
    void firmOfTheJournal_data();
    void firmOfTheJournal();
    void newContractsAreNumberedPerTemplate();
    void editingKeepsTheNumberWhenTheTemplateChanges();
    void templateWithoutVariablesShowsThePanel();
    void editShowsSavedValuesAndSavesThemInPlace();
    void valueEditorOffersTheAllowedValues();
    void deactivatedClientMustBeChosenAgain();
    void vanishedPartyKeepsTheWizardAsEntered_data();
    void vanishedPartyKeepsTheWizardAsEntered();
    void failurePartWayKeepsTheWizardAsEntered();
    void searchFindsByPartOfTheName_data();
    void searchFindsByPartOfTheName();
    void templateFoundBySearchIsLoaded();
    void numberTakesDigitsOnly_data();
    void numberTakesDigitsOnly();
    void reportButtonAsksForTheDocument_data();
    void reportButtonAsksForTheDocument();
    void failedProductionStillClosesTheWizard();
    void calculatorWorks_data();
    void calculatorWorks();
    void calculatorResultGoesIntoTheAmount();
    void templateChosenWithTheMouseIsLoaded_data();
    void templateChosenWithTheMouseIsLoaded();
    void templateChosenWithTheKeysIsLoaded();
    void unchangedSaveKeepsStoredValues_data();
    void unchangedSaveKeepsStoredValues();
    void changedValuesAreWritten();
    void numberRunsAsFarAsTheDatabaseHolds();
    void usedNumberIsWarnedNotRefused();
    void proposedNumberTakenMeanwhileGivesTheNext();
    void staleEditKeepsTheInput_data();
    void staleEditKeepsTheInput();
    void ctrlTabSwitchesPages_data();
    void ctrlTabSwitchesPages();
};

namespace {

// Titles of the two templates. In these tests the supply template carries two variables (grid rows
// 0 and 1) and matches the fixture's withVars id, while the act has none and matches plain, as the
// grid and number assertions below show.
const QString kSupply = QStringLiteral("Договор поставки");
const QString kAct = QStringLiteral("Акт");

// One wizard per test with everything it needs; the helpers act as a user would and read back what
// a user would see.
struct Wizard
{
    ContractFixture f;
    FakeSeams fakes;
    // Built from the fixture's connection and the seams, so those two members must be declared
    // above it: members are constructed in declaration order.
    TDocumentForm form{f.db.connection(), fakes.seams()};
    // Templates are passed supply first, yet the list shows Акт first, which the
    // alphabetical-order check in controlsAndCaptionsFollowTheMode relies on. Clients are not
    // given here; the client list comes from the database.
    WizardLists lists{{QStringLiteral("Альфа"), QStringLiteral("Гамма")}, QString(), {kSupply, kAct}};

    // Every saved row is expected to carry Автор_ID=1, as
    // editingKeepsTheNumberWhenTheTemplateChanges checks.
    Wizard() { form.setAuthorId(1); }

    void openNew()
    {
        // Fills the controls before showing, so the first paint already has the new-mode captions
        // and defaults.
        form.prepareNew(lists);
        form.show();
    }
    bool openEdit(int id)
    {
        // prepareEdit returns false when the contract cannot be read (for example, deleted
        // meanwhile), and the form is then left hidden.
        const bool opened = form.prepareEdit(id, lists);
        if (opened)
            form.show();
        return opened;
    }
    // As a click would: the item becomes the current, selected one.
    static void choose(QListWidget *list, const QString &name)
    {
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        // Setting the current item also selects it here, which is what the form's list handlers
        // react to; an unknown name only fails the check.
        list->setCurrentItem(found.first());
    }
    static QString selected(const QListWidget *list)
    {
        const QListWidgetItem *item = list->currentItem();
        // Empty both when there is no current item and when the current one is not selected, so a
        // kept cursor without a selection counts as nothing chosen.
        return item && item->isSelected() ? item->text() : QString();
    }
    void compose(const QString &client, const QString &templateTitle)
    {
        choose(form.ClientListBox, client);
        choose(form.DocTypeListBox, templateTitle);
    }
    void setCell(int row, const QString &text)
    {
        // Writes straight into the Value column's item, bypassing any editor; the row must already
        // exist, that is, the template's variables are loaded.
        form.InfoGrid->item(row, VariableGrid::Value)->setText(text);
    }
    QString cell(int row, int column = VariableGrid::Value) const
    {
        const QTableWidgetItem *item = form.InfoGrid->item(row, column);
        // Empty for a missing item, so rows absent from the grid read as blank.
        return item ? item->text() : QString();
    }
    QStringList warnings() const
    {
        QStringList texts;
        // Only messages of kind "warning" with the "Сообщение" caption count; the information
        // message of proposedNumberTaken is excluded, which lets that test expect no warnings
        // while one message was shown.
        for (const ShownMessage &shown : fakes.messages.shown) {
            if (shown.kind == QStringLiteral("warning") && shown.caption == QStringLiteral("Сообщение"))
                texts.append(shown.text);
        }
        return texts;
    }
};

// Types the text key by key, Cyrillic letters included (QTest knows
// only the Latin keyboard).
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // ASCII characters go through QTest, which maps them to real keys so that digits, signs
        // and Backspace reach the widgets' key handling.
        if (c.unicode() < 128) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        // Key code 0 with the character only as event text: widgets that insert event text (line
        // edits, search fields) take it, while key-code filters see no known key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        // Press and release are sent directly, with no queueing, so the widget has reacted by the
        // time the next character is sent.
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

void TestDocumentForm::controlsAndCaptionsFollowTheMode()
{
    Wizard w;
    // Each control is looked up by object name, so renaming one breaks this check and the
    // ctrlTabSwitchesPages rows that find controls the same way.
    for (const char *name : {"Firm", "ClientSearch", "NextSearch", "ClientListBox", "DocTypeSearch",
                             "NextDocTypeSearch", "DocTypeListBox", "InfoGrid", "NO_VAR", "Number", "NumPos",
                             "DocDate", "DocSumm", "ReportBtn", "OKBtn", "CancelBtn"})
        QVERIFY2(w.form.findChild<QWidget *>(QString::fromLatin1(name)), name);
    // Six tabs, with ">" on every page but the last; tab indexes 0 to 5 are used by number
    // throughout (1 client, 2 template, 3 data, 4 parameters).
    QStringList pages;
    for (int i = 0; i < w.form.Pages->count(); ++i)
        pages.append(w.form.Pages->tabText(i));
    QCOMPARE(pages, (QStringList{QStringLiteral("Фирма >"), QStringLiteral("Клиент >"), QStringLiteral("Шаблон >"),
                                 QStringLiteral("Данные >"), QStringLiteral("Параметры >"),
                                 QStringLiteral("Спецификация")}));
    // Being the default button is what lets Enter produce the document in
    // reportButtonAsksForTheDocument.
    QVERIFY(w.form.ReportBtn->isDefault());
    QVERIFY(w.form.ReportBtn->font().bold());
    QCOMPARE(w.form.CancelBtn->text(), QStringLiteral("Отмена"));
    QCOMPARE(w.form.NextSearch->text(), QStringLiteral("Найти далее"));

    w.openNew();
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Новый контракт"));
    QCOMPARE(w.form.ReportBtn->text(), QStringLiteral("Сформировать"));
    QCOMPARE(w.form.OKBtn->text(), QStringLiteral("Создать"));
    // Which of the two makes the document is said on them.
    QVERIFY2(w.form.ReportBtn->toolTip().contains(QStringLiteral("документ")), qPrintable(w.form.ReportBtn->toolTip()));
    QVERIFY2(w.form.OKBtn->toolTip().contains(QStringLiteral("без документа")), qPrintable(w.form.OKBtn->toolTip()));
    // New mode starts on the first page with number 1, amount "0,00" (comma as decimal sign),
    // today's date, two database clients and nothing chosen in either list.
    QCOMPARE(w.form.Pages->currentIndex(), 0);
    QCOMPARE(w.form.NumPos->value(), 1);
    QCOMPARE(w.form.DocSumm->text(), QStringLiteral("0,00"));
    QCOMPARE(w.form.DocDate->date(), QDate::currentDate());
    QCOMPARE(w.form.ClientListBox->count(), 2);
    QCOMPARE(w.selected(w.form.ClientListBox), QString());
    QCOMPARE(w.selected(w.form.DocTypeListBox), QString());
    // The lists keep alphabetical order whatever they are given in.
    QCOMPARE(w.form.DocTypeListBox->item(0)->text(), kAct);
    // With no template chosen, the grid is empty and the no-variables panel stays hidden; the
    // panel shows only once a template without variables is loaded.
    QCOMPARE(w.form.InfoGrid->rowCount(), 0);
    QVERIFY(w.form.NO_VAR->isHidden());

    // Arguments as used throughout: firm, client, template, document number, date and time,
    // amount; this one is number 4 of the plain template.
    const int id = w.f.db.addContract(w.f.firm, w.f.client, w.f.plain, 4, QDateTime::currentDateTime(), 0);
    // Hidden first so openEdit shows the same form again in edit mode, with new captions.
    w.form.hide();
    QVERIFY(w.openEdit(id));
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Редактирование контракта"));
    QCOMPARE(w.form.ReportBtn->text(), QStringLiteral("Просмотр"));
    QCOMPARE(w.form.OKBtn->text(), QStringLiteral("Сохранить"));
    QVERIFY2(w.form.ReportBtn->toolTip().contains(QStringLiteral("документ")), qPrintable(w.form.ReportBtn->toolTip()));
    QVERIFY2(w.form.OKBtn->toolTip().contains(QStringLiteral("без документа")), qPrintable(w.form.OKBtn->toolTip()));
    // ID() holds the edited contract's id in edit mode; in new mode it stays 0 until a save
    // succeeds.
    QCOMPARE(w.form.ID(), id);

    // A contract deleted meanwhile is said to be gone; nothing opens.
    w.form.hide();
    // An id 100 past the only contract does not exist, so the edit is refused and the id is named
    // in exactly one warning.
    QVERIFY(!w.form.prepareEdit(id + 100, w.lists));
    QCOMPARE(w.warnings().size(), 1);
    QVERIFY(w.warnings().first().contains(QString::number(id + 100)));
}

void TestDocumentForm::firmOfTheJournal_data()
{
    QTest::addColumn<QString>("journalFirm");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("a firm") << QStringLiteral("Гамма") << QStringLiteral("Гамма");
    // An empty journal firm, the "all firms" case, and a firm missing from the list both fall back
    // to the first firm, Альфа.
    QTest::newRow("(Все)") << QString() << QStringLiteral("Альфа");
    QTest::newRow("not among the firms") << QStringLiteral("Омега") << QStringLiteral("Альфа");
}

void TestDocumentForm::firmOfTheJournal()
{
    QFETCH(QString, journalFirm);
    QFETCH(QString, chosen);
    Wizard w;
    w.lists.journalFirm = journalFirm;
    w.openNew();
    QCOMPARE(w.form.Firm->currentText(), chosen);
    // The journal firm only picks the current entry; both firms stay offered.
    QCOMPARE(w.form.Firm->count(), 2);

    // Choosing a firm leads on to the page tabs.
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.form.Firm->setFocus();
    // Down from Альфа gives Гамма and Up from Гамма gives Альфа, so each row changes the firm
    // exactly once.
    QTest::keyClick(w.form.Firm, chosen == QStringLiteral("Альфа") ? Qt::Key_Down : Qt::Key_Up);
    QVERIFY(w.form.Firm->currentText() != chosen);
    // After a firm is chosen, the focus goes to the tab bar so the user can step to the next page.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.form.Pages->tabBar()));
}

void TestDocumentForm::newContractsAreNumberedPerTemplate()
{
    Wizard w;
    w.openNew();
    w.compose(QStringLiteral("Бета"), kSupply);
    // No supply contract exists yet, so the proposed number is 1.
    QCOMPARE(w.form.NumPos->value(), 1);
    // A real click, not OKBtnClick, so the button's clicked signal path and the dialog's accept
    // are both exercised.
    QTest::mouseClick(w.form.OKBtn, Qt::LeftButton);
    QVERIFY(w.warnings().isEmpty());
    QVERIFY(!w.form.isVisible());
    // A successful save accepts the dialog and sets ID() to the new row's id.
    QCOMPARE(w.form.result(), int(QDialog::Accepted));
    QVERIFY(w.form.ID() > 0);
    QCOMPARE(w.f.text(QStringLiteral("SELECT НомерДок AS V FROM Контракты WHERE ID=%1").arg(w.form.ID())),
             QStringLiteral("1"));

    // Another template's numbers do not count.
    w.f.db.addContract(w.f.firm, w.f.client, w.f.plain, 50, QDateTime::currentDateTime(), 0);
    w.openNew();
    w.compose(QStringLiteral("Бета"), kAct);
    QCOMPARE(w.form.NumPos->value(), 51);
    w.choose(w.form.DocTypeListBox, kSupply);
    // Switching the template in new mode proposes afresh from the new template's numbers.
    QCOMPARE(w.form.NumPos->value(), 2);
}

void TestDocumentForm::editingKeepsTheNumberWhenTheTemplateChanges()
{
    Wizard w;
    // Plain template number 30: if switching templates reproposed, the act would get 31, so seeing
    // 7 afterwards shows the edited number is kept.
    w.f.db.addContract(w.f.firm, w.f.client, w.f.plain, 30, QDateTime::currentDateTime(), 0);
    // A time of day with seconds, which the date picker does not show, is used to check that
    // saving keeps it.
    const QDateTime when(QDate(2025, 11, 20), QTime(14, 45, 10));
    const int id = w.f.db.addContract(w.f.firm, w.f.otherClient, w.f.withVars, 7, when, 1234.5);
    QVERIFY(w.openEdit(id));
    QCOMPARE(w.form.Firm->currentText(), QStringLiteral("Альфа"));
    QCOMPARE(w.selected(w.form.ClientListBox), QStringLiteral("Дельта"));
    QCOMPARE(w.selected(w.form.DocTypeListBox), kSupply);
    QCOMPARE(w.form.NumPos->value(), 7);
    QCOMPARE(w.form.DocDate->date(), when.date());
    // The long format: the month by its Russian name.
    QVERIFY2(w.form.DocDate->text().contains(QStringLiteral("20 ноября 2025")), qPrintable(w.form.DocDate->text()));
    // 1234.5 shows with two decimals and a comma: "1234,50".
    QCOMPARE(w.form.DocSumm->text(), QStringLiteral("1234,50"));

    w.choose(w.form.DocTypeListBox, kAct);
    // In edit mode a template change leaves the number alone, unlike new mode.
    QCOMPARE(w.form.NumPos->value(), 7);
    // Called directly with the button as sender, the way the button's handler would be.
    w.form.OKBtnClick(w.form.OKBtn);
    QVERIFY(w.warnings().isEmpty());
    // Still two contracts: the edit updated its own row rather than inserting.
    QCOMPARE(w.f.count(QStringLiteral("Контракты")), 2);
    // The row now names the plain template but keeps number 7, amount 1234.5 and author 1.
    QCOMPARE(w.f.count(QStringLiteral("Контракты"),
                       QStringLiteral("ID=%1 AND НомерДок=7 AND Шаблон_ID=%2 AND СуммаДок=1234.5 AND Автор_ID=1")
                           .arg(id).arg(w.f.plain)),
             1);
    // The time of day the picker does not show is kept.
    QCOMPARE(ContractBook(w.f.db.connection()).read(id)->date, when);
}

void TestDocumentForm::templateWithoutVariablesShowsThePanel()
{
    Wizard w;
    w.openNew();
    w.compose(QStringLiteral("Бета"), kAct);
    // The act has no variables, so the panel is shown and the grid is empty.
    QVERIFY(!w.form.NO_VAR->isHidden());
    QCOMPARE(w.form.InfoGrid->rowCount(), 0);

    w.choose(w.form.DocTypeListBox, kSupply);
    QVERIFY(w.form.NO_VAR->isHidden());
    // Two rows for supply's two variables; the code, list of values and id columns are loaded but
    // hidden, only the name and value show.
    QCOMPARE(w.form.InfoGrid->rowCount(), 2);
    for (int column : {VariableGrid::Code, VariableGrid::ValuesList, VariableGrid::Id})
        QVERIFY(w.form.InfoGrid->isColumnHidden(column));
    QVERIFY(!w.form.InfoGrid->isColumnHidden(VariableGrid::Name));
    QCOMPARE(w.cell(0, VariableGrid::Name), QStringLiteral("Место"));
    QVERIFY(w.form.InfoGrid->item(0, VariableGrid::Name)->font().bold());
    // Names are bold and read-only; only the Value column can be edited.
    QVERIFY(!(w.form.InfoGrid->item(0, VariableGrid::Name)->flags() & Qt::ItemIsEditable));
    QVERIFY(w.form.InfoGrid->item(0, VariableGrid::Value)->flags() & Qt::ItemIsEditable);
    QCOMPARE(w.cell(1, VariableGrid::Code), QStringLiteral("$СРОК$"));
    // The hidden Id column holds the variable's database id, which saving uses for Переменная_ID.
    QCOMPARE(w.cell(1, VariableGrid::Id).toInt(), w.f.term);

    // Back to the template without variables: nothing is saved for it.
    w.setCell(0, QStringLiteral("Тверь"));
    // The typed "Тверь" is dropped with the supply rows when the act is chosen.
    w.choose(w.form.DocTypeListBox, kAct);
    QVERIFY(!w.form.NO_VAR->isHidden());
    w.form.OKBtnClick(w.form.OKBtn);
    QVERIFY(w.warnings().isEmpty());
    QCOMPARE(w.f.count(QStringLiteral("Контракты")), 1);
    // A contract saved with a template without variables writes no Значения rows.
    QCOMPARE(w.f.count(QStringLiteral("Значения")), 0);
}

void TestDocumentForm::editShowsSavedValuesAndSavesThemInPlace()
{
    Wizard w;
    const int id = w.f.db.addContract(w.f.firm, w.f.client, w.f.withVars, 3, QDateTime::currentDateTime(), 0);
    // Only the first variable has a stored value, so the second shows blank on opening.
    w.f.db.setValue(id, w.f.place, QStringLiteral("Москва"));
    QVERIFY(w.openEdit(id));
    QCOMPARE(w.cell(0), QStringLiteral("Москва"));
    QCOMPARE(w.cell(1), QString());
    w.setCell(0, QStringLiteral("Тверь"));
    w.setCell(1, QStringLiteral("30 дней"));
    // Both values are written for the edited contract: one changed and one new.
    w.form.OKBtnClick(w.form.OKBtn);
    QVERIFY(w.warnings().isEmpty());

    QVERIFY(w.openEdit(id));
    QCOMPARE(w.cell(0), QStringLiteral("Тверь"));
    QCOMPARE(w.cell(1), QStringLiteral("30 дней"));
    // Saving again unchanged must not add rows: still exactly one row per variable, two in all.
    w.form.OKBtnClick(w.form.OKBtn);
    QCOMPARE(w.f.count(QStringLiteral("Значения")), 2);
    QCOMPARE(w.f.count(QStringLiteral("Значения"), QStringLiteral("Контракт_ID=%1 AND Переменная_ID=%2 AND Значение='Тверь'")
                                                     .arg(id).arg(w.f.place)),
             1);
    // In new mode the values start empty.
    w.openNew();
    w.compose(QStringLiteral("Бета"), kSupply);
    // New mode does not carry over values shown while editing; the loaded variables start blank.
    QCOMPARE(w.cell(0), QString());
}

void TestDocumentForm::valueEditorOffersTheAllowedValues()
{
    Wizard w;
    w.openNew();
    w.compose(QStringLiteral("Бета"), kSupply);
    // Page 3 holds the variable grid; it must be current for the cell to have a visible rect to
    // click.
    w.form.Pages->setCurrentIndex(3);
    QTableWidget *grid = w.form.InfoGrid;

    // A click opens the editor at once: the list of allowed values.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, VariableGrid::Value)).center());
    auto *choices = grid->findChild<QComboBox *>(QStringLiteral("ValueChoices"));
    QVERIFY(choices);
    QStringList offered;
    for (int i = 0; i < choices->count(); ++i)
        offered.append(choices->itemText(i));
    // The allowed values appear as given, and the combo box is not editable, so nothing outside
    // the list can be entered.
    QCOMPARE(offered, (QStringList{QStringLiteral("Москва"), QStringLiteral("Тверь")}));
    QVERIFY(!choices->isEditable());
    choices->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is sent by hand as a user pick would
    // send it.
    emit choices->activated(1);
    // Leaving the cell keeps the choice.
    grid->setCurrentCell(1, VariableGrid::Value);
    QCOMPARE(w.cell(0), QStringLiteral("Тверь"));

    // The free-text variable, current now, gets a plain line.
    auto *line = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    if (!line)
        line = grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(line);
    line->setText(QStringLiteral("до конца года"));
    // The text is still in the open editor when saving, so saving must commit it; the stored value
    // proves it did.
    w.form.OKBtnClick(w.form.OKBtn);
    QVERIFY(w.warnings().isEmpty());
    QCOMPARE(w.f.text(QStringLiteral("SELECT Значение AS V FROM Значения WHERE Переменная_ID=%1").arg(w.f.term)),
             QStringLiteral("до конца года"));
    QCOMPARE(w.f.text(QStringLiteral("SELECT Значение AS V FROM Значения WHERE Переменная_ID=%1").arg(w.f.place)),
             QStringLiteral("Тверь"));
}

void TestDocumentForm::deactivatedClientMustBeChosenAgain()
{
    Wizard w;
    const int id = w.f.db.addContract(w.f.firm, w.f.otherClient, w.f.plain, 9, QDateTime::currentDateTime(), 0);
    // Дельта is the fixture's other client; switching it off removes it from the choosable list.
    w.f.exec(QStringLiteral("UPDATE Клиенты SET Активно=False WHERE Организация='Дельта'"));
    QVERIFY(w.openEdit(id));
    // The inactive client is not selected on opening, while the template is, so the client must be
    // chosen again.
    QCOMPARE(w.selected(w.form.ClientListBox), QString());
    QCOMPARE(w.selected(w.form.DocTypeListBox), kAct);

    // Producing the document is refused with the no-client warning; the form stays open and the
    // row still names Дельта.
    w.form.OKBtnClick(w.form.ReportBtn);
    QCOMPARE(w.warnings(), QStringList{ContractMessages::noClient()});
    QVERIFY(w.form.isVisible());
    QCOMPARE(w.f.count(QStringLiteral("Контракты"), QStringLiteral("Клиент_ID=%1").arg(w.f.otherClient)), 1);

    w.choose(w.form.ClientListBox, QStringLiteral("Бета"));
    // With a client chosen the save goes through; the warning count stays at 1 and the row moves
    // to Бета.
    w.form.OKBtnClick(w.form.OKBtn);
    QCOMPARE(w.warnings().size(), 1);
    QVERIFY(!w.form.isVisible());
    QCOMPARE(w.f.count(QStringLiteral("Контракты"), QStringLiteral("Клиент_ID=%1").arg(w.f.client)), 1);
}

void TestDocumentForm::vanishedPartyKeepsTheWizardAsEntered_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    // Each change makes one chosen party invalid after it was picked, with the message that names
    // it: firm switched off, client deleted, template renamed so its title no longer matches.
    QTest::newRow("firm switched off") << QStringLiteral("UPDATE Фирмы SET Active=False WHERE Firm='Гамма'")
                                       << ContractMessages::firmGone(QStringLiteral("Гамма"));
    QTest::newRow("client deleted") << QStringLiteral("DELETE FROM Клиенты WHERE Организация='Бета'")
                                    << ContractMessages::clientGone(QStringLiteral("Бета"));
    QTest::newRow("template renamed") << QStringLiteral("UPDATE Шаблоны SET Шаблон='Договор' WHERE Шаблон='Договор поставки'")
                                      << ContractMessages::templateGone(kSupply);
}

void TestDocumentForm::vanishedPartyKeepsTheWizardAsEntered()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    Wizard w;
    // Гамма is the journal firm so it starts chosen, and the first row can switch it off.
    w.lists.journalFirm = QStringLiteral("Гамма");
    w.openNew();
    w.compose(QStringLiteral("Бета"), kSupply);
    w.setCell(0, QStringLiteral("Тверь"));
    w.form.NumPos->setValue(17);
    w.form.DocSumm->setValue(99.5);
    // Applied after everything is entered, as another user's change would be.
    w.f.exec(change);

    // The check runs on save: exactly the one message, the form stays open, ID() stays 0 and
    // neither table gets a row.
    w.form.OKBtnClick(w.form.ReportBtn);
    QCOMPARE(w.warnings(), QStringList{message});
    QVERIFY(w.form.isVisible());
    QCOMPARE(w.form.ID(), 0);
    QCOMPARE(w.f.count(QStringLiteral("Контракты")), 0);
    QCOMPARE(w.f.count(QStringLiteral("Значения")), 0);
    // Every input survives the refusal: firm, client, template, grid value, number 17 and amount
    // 99.5.
    QCOMPARE(w.form.Firm->currentText(), QStringLiteral("Гамма"));
    QCOMPARE(w.selected(w.form.ClientListBox), QStringLiteral("Бета"));
    QCOMPARE(w.selected(w.form.DocTypeListBox), kSupply);
    QCOMPARE(w.cell(0), QStringLiteral("Тверь"));
    QCOMPARE(w.form.NumPos->value(), 17);
    QCOMPARE(w.form.DocSumm->value(), 99.5);
}

void TestDocumentForm::failurePartWayKeepsTheWizardAsEntered()
{
    Wizard w;
    // RAISE(ABORT) is SQLite trigger syntax, so the test runs only against the file database.
    if (w.f.db.isServer())
        QSKIP("the refusing trigger below is written for the file");
    w.openNew();
    w.compose(QStringLiteral("Бета"), kSupply);
    w.setCell(0, QStringLiteral("Москва"));
    w.setCell(1, QStringLiteral("нельзя"));
    // Inserting the second variable's value fails after the contract row and the first value could
    // already be written.
    w.f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Значения WHEN NEW.Значение='нельзя' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The error goes on to the program's general handler.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, w.form.OKBtnClick(w.form.OKBtn));
    QVERIFY(w.form.isVisible());
    // Zero contracts and zero values after the failure: the contract insert and the first value
    // are not kept, so the save is all or nothing.
    QCOMPARE(w.f.count(QStringLiteral("Контракты")), 0);
    QCOMPARE(w.f.count(QStringLiteral("Значения")), 0);
    QCOMPARE(w.cell(0), QStringLiteral("Москва"));
    QCOMPARE(w.cell(1), QStringLiteral("нельзя"));
    QCOMPARE(w.selected(w.form.ClientListBox), QStringLiteral("Бета"));

    // Put right, the same wizard saves.
    w.setCell(1, QStringLiteral("можно"));
    w.form.OKBtnClick(w.form.OKBtn);
    QCOMPARE(w.f.count(QStringLiteral("Контракты")), 1);
    QCOMPARE(w.f.count(QStringLiteral("Значения")), 2);
}

void TestDocumentForm::searchFindsByPartOfTheName_data()
{
    // Each step is either text set in the search field or ">" for a click on the find-next button;
    // the row's selected list names what must be selected after each step.
    QTest::addColumn<QStringList>("steps"); // text to type, or ">" for "Найти далее"
    QTest::addColumn<QStringList>("selected");
    // With Альбетта, Бета, Бетон and Дельта, matching is on part of the name regardless of letter
    // case, so "БЕТ" first finds Альбетта.
    QTest::newRow("other letter case") << QStringList{QStringLiteral("БЕТ")} << QStringList{QStringLiteral("Альбетта")};
    // "бет" finds Альбетта, then Бета, then Бетон; a fourth click finds nothing after Бетон and
    // keeps it, with no wrap to the top.
    QTest::newRow("find next, no wrap")
        << QStringList{QStringLiteral("бет"), QStringLiteral(">"), QStringLiteral(">"), QStringLiteral(">")}
        << QStringList{QStringLiteral("Альбетта"), QStringLiteral("Бета"), QStringLiteral("Бетон"), QStringLiteral("Бетон")};
    // Emptying the field, or find-next with an empty field, keeps Дельта selected.
    QTest::newRow("empty text selects nothing new")
        << QStringList{QStringLiteral("дель"), QString(), QStringLiteral(">")}
        << QStringList{QStringLiteral("Дельта"), QStringLiteral("Дельта"), QStringLiteral("Дельта")};
    QTest::newRow("no match keeps the selection")
        << QStringList{QStringLiteral("бетон"), QStringLiteral("ёж")}
        << QStringList{QStringLiteral("Бетон"), QStringLiteral("Бетон")};
    // With nothing selected and no match, nothing is selected.
    QTest::newRow("nothing before, nothing found") << QStringList{QStringLiteral("ёж")} << QStringList{QString()};
}

void TestDocumentForm::searchFindsByPartOfTheName()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, selected);
    Wizard w;
    // Two added names contain "бет" on either side of Бета, so order and part-of-name matching are
    // both tested.
    w.f.db.addClient(QStringLiteral("Бетон"));
    w.f.db.addClient(QStringLiteral("Альбетта"));
    w.openNew();
    w.form.Pages->setCurrentIndex(1);
    for (int i = 0; i < steps.size(); ++i) {
        if (steps.at(i) == QStringLiteral(">"))
            QTest::mouseClick(w.form.NextSearch, Qt::LeftButton);
        else
            w.form.ClientSearch->setText(steps.at(i));
        QCOMPARE(w.selected(w.form.ClientListBox), selected.at(i));
    }
}

void TestDocumentForm::templateFoundBySearchIsLoaded()
{
    Wizard w;
    w.openNew();
    w.form.Pages->setCurrentIndex(2);
    // Typed key by key; each change searches, and the match is also loaded as if clicked: grid
    // filled and panel hidden.
    type(w.form.DocTypeSearch, QStringLiteral("ПОСТАВ"));
    QCOMPARE(w.selected(w.form.DocTypeListBox), kSupply);
    QCOMPARE(w.form.InfoGrid->rowCount(), 2);
    QVERIFY(w.form.NO_VAR->isHidden());
    // "а" matches both titles regardless of letter case; the first in list order is Акт, and the
    // next click moves to Договор поставки.
    w.form.DocTypeSearch->setText(QStringLiteral("а"));
    QCOMPARE(w.selected(w.form.DocTypeListBox), kAct);
    QVERIFY(!w.form.NO_VAR->isHidden());
    QTest::mouseClick(w.form.NextDocTypeSearch, Qt::LeftButton);
    QCOMPARE(w.selected(w.form.DocTypeListBox), kSupply);
    QVERIFY(w.form.NO_VAR->isHidden());
}

void TestDocumentForm::numberTakesDigitsOnly_data()
{
    QTest::addColumn<QString>("start");
    // Caret is at the end of the start text unless selectFirst selects it all so typing replaces
    // it.
    QTest::addColumn<QString>("keys"); // typed after the start text, caret at its end
    QTest::addColumn<int>("special"); // a key pressed after them, 0 for none
    QTest::addColumn<bool>("selectFirst");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << QStringLiteral("1") << QStringLiteral("25") << 0 << false << 125;
    // None of these characters is a digit, so 12 is unchanged.
    QTest::newRow("letters and signs dropped") << QStringLiteral("12") << QStringLiteral("a-б,.+ ") << 0 << false << 12;
    QTest::newRow("backspace dropped") << QStringLiteral("12") << QString() << int(Qt::Key_Backspace) << false << 12;
    QTest::newRow("select and type over") << QStringLiteral("12") << QStringLiteral("7") << 0 << true << 7;
    // Up and Down step the value by one: 12 becomes 13 or 11.
    QTest::newRow("up arrow") << QStringLiteral("12") << QString() << int(Qt::Key_Up) << false << 13;
    QTest::newRow("down arrow") << QStringLiteral("12") << QString() << int(Qt::Key_Down) << false << 11;
    // 1000 followed by 5 is 10005, so there is no cap at 10000.
    QTest::newRow("beyond 10000") << QStringLiteral("1000") << QStringLiteral("5") << 0 << false << 10005;
    // 214748364 followed by 8 would be 2147483648, one past the largest int 2147483647, so the
    // digit is refused and the value stays 214748364.
    QTest::newRow("no more than the database holds")
        << QStringLiteral("214748364") << QStringLiteral("8") << 0 << false << 214748364;
}

void TestDocumentForm::numberTakesDigitsOnly()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(int, special);
    QFETCH(bool, selectFirst);
    QFETCH(int, value);
    Wizard w;
    w.openNew();
    // Page 4 holds the number, date and amount.
    w.form.Pages->setCurrentIndex(4);
    w.form.NumPos->setValue(start.toInt());
    w.form.Number->setFocus();
    // end(false) moves the caret to the end without selecting.
    w.form.Number->end(false);
    if (selectFirst)
        w.form.Number->selectAll();
    type(w.form.Number, keys);
    if (special)
        QTest::keyClick(w.form.Number, Qt::Key(special));
    // Commits the field text to the value before reading it.
    w.form.NumPos->interpretText();
    QCOMPARE(w.form.NumPos->value(), value);
    // The same through the up-down control itself.
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    // The key filter is reached directly too: Backspace is refused while Ctrl+C, which edits
    // nothing, passes.
    QVERIFY(NumberUpDown::refuses(backspace));
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QVERIFY(!NumberUpDown::refuses(copy));
}

void TestDocumentForm::reportButtonAsksForTheDocument_data()
{
    QTest::addColumn<bool>("report");
    // Two ways to produce the document (click or Enter on the focused default button), and one
    // click that saves without it.
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Сформировать") << true << false;
    QTest::newRow("Enter") << true << true;
    QTest::newRow("Создать") << false << false;
}

void TestDocumentForm::reportButtonAsksForTheDocument()
{
    QFETCH(bool, report);
    QFETCH(bool, byEnter);
    Wizard w;
    QSignalSpy asked(&w.form, &TDocumentForm::reportRequested);
    QSignalSpy finished(&w.form, &QDialog::finished);
    bool visibleWhenAsked = true;
    // Records visibility at the moment the signal fires, to show the form is already hidden by
    // then.
    connect(&w.form, &TDocumentForm::reportRequested, this, [&] { visibleWhenAsked = w.form.isVisible(); });
    w.openNew();
    w.compose(QStringLiteral("Дельта"), kAct);
    if (byEnter) {
        // The report button is the default one and has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QCOMPARE(QApplication::focusWidget(), w.form.ReportBtn);
        // Enter on the default button has the same effect as clicking it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        QTest::mouseClick(report ? w.form.ReportBtn : w.form.OKBtn, Qt::LeftButton);
    }
    // Either button closes the dialog exactly once and saves the contract; only the report button
    // also emits reportRequested, carrying the saved id.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!w.form.isVisible());
    QCOMPARE(asked.count(), report ? 1 : 0);
    if (report) {
        QCOMPARE(asked.first().first().toInt(), w.form.ID());
        QVERIFY2(!visibleWhenAsked, "the wizard is hidden before the document is produced");
    }
    QCOMPARE(w.f.count(QStringLiteral("Контракты"), QStringLiteral("ID=%1").arg(w.form.ID())), 1);
}

void TestDocumentForm::failedProductionStillClosesTheWizard()
{
    Wizard w;
    // The receiver throws inside the signal; with a direct connection the exception comes out of
    // the OKBtnClick call below.
    connect(&w.form, &TDocumentForm::reportRequested, this,
            [] { throw DatabaseError(QStringLiteral("Документ не сформирован.")); });
    QSignalSpy finished(&w.form, &QDialog::finished);
    w.openNew();
    w.compose(QStringLiteral("Бета"), kAct);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, w.form.OKBtnClick(w.form.ReportBtn));
    // Even so the dialog finished and the contract row was kept, so the save and the close come
    // before the signal.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!w.form.isVisible());
    QCOMPARE(w.f.count(QStringLiteral("Контракты")), 1);
}

void TestDocumentForm::calculatorWorks_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    // The start value shows until a digit is typed, which replaces it: 5 then "12" reads 12.
    QTest::newRow("typing replaces the start") << 5.0 << QStringLiteral("12") << QStringLiteral("12");
    // No precedence, left to right: 2 + 3 = 5, then 5 × 4 = 20.
    QTest::newRow("left to right") << 0.0 << QStringLiteral("2+3*4=") << QStringLiteral("20");
    // The start value is an operand: 100 − 25,5 = 74,5.
    QTest::newRow("from the amount") << 100.0 << QStringLiteral("-25,5=") << QStringLiteral("74,5");
    QTest::newRow("division") << 0.0 << QStringLiteral("10/4=") << QStringLiteral("2,5");
    // 0,1 + 0,2 in binary floating point is not exactly 0,3; the display must still read 0,3.
    QTest::newRow("no binary noise") << 0.0 << QStringLiteral("0,1+0,2=") << QStringLiteral("0,3");
    // A second operator before any digit replaces the first, so this computes 6 − 2 = 4.
    QTest::newRow("second operation replaces the first") << 0.0 << QStringLiteral("6*-2=") << QStringLiteral("4");
    QTest::newRow("division by zero") << 0.0 << QStringLiteral("7/0=") << QStringLiteral("Ошибка");
    // A second comma is ignored: 1,5.
    QTest::newRow("one comma") << 0.0 << QStringLiteral("1,,5") << QStringLiteral("1,5");
    QTest::newRow("backspace") << 0.0 << QStringLiteral("123<") << QStringLiteral("12");
    // C discards the start 42 and the pending 9 +, leaving 0.
    QTest::newRow("clear") << 42.0 << QStringLiteral("9+C") << QStringLiteral("0");
}

void TestDocumentForm::calculatorWorks()
{
    QFETCH(double, start);
    QFETCH(QString, keys);
    QFETCH(QString, display);
    Calculator calculator;
    calculator.reset(start);
    // Each character maps to one call; characters outside this set are ignored.
    for (const QChar key : keys) {
        if (key.isDigit())
            calculator.digit(key.digitValue());
        else if (key == u',')
            calculator.comma();
        else if (key == u'<')
            calculator.backspace();
        else if (key == u'C')
            calculator.clear();
        else if (key == u'=')
            calculator.equals();
        else if (key == u'+')
            calculator.operation(Calculator::Operation::Add);
        else if (key == u'-')
            calculator.operation(Calculator::Operation::Subtract);
        else if (key == u'*')
            calculator.operation(Calculator::Operation::Multiply);
        else if (key == u'/')
            calculator.operation(Calculator::Operation::Divide);
    }
    QCOMPARE(calculator.display(), display);
}

void TestDocumentForm::calculatorResultGoesIntoTheAmount()
{
    Wizard w;
    w.openNew();
    w.form.Pages->setCurrentIndex(4);
    MoneyEdit *amount = w.form.DocSumm;
    // The calculator opens with the current amount, 100.
    amount->setValue(100);
    QTest::mouseClick(amount->dropDownButton(), Qt::LeftButton);
    CalculatorPopup *calculator = amount->calculator();
    QVERIFY(calculator->isVisible());
    QCOMPARE(calculator->displayText(), QStringLiteral("100"));
    for (const QString &key : {QStringLiteral("×"), QStringLiteral("3"), QStringLiteral(","), QStringLiteral("5"),
                               QStringLiteral("=")})
        QTest::mouseClick(calculator->key(key), Qt::LeftButton);
    // 100 × 3,5 = 350, shown in the calculator only.
    QCOMPARE(calculator->displayText(), QStringLiteral("350"));
    // The amount changes only when OK is pressed.
    QCOMPARE(amount->text(), QStringLiteral("100,00")); // not until OK
    QTest::mouseClick(calculator->key(QStringLiteral("OK")), Qt::LeftButton);
    QVERIFY(!calculator->isVisible());
    QCOMPARE(amount->text(), QStringLiteral("350,00"));

    // Esc leaves the amount alone; Enter takes what is pending, rounded to
    // whole kopecks as written in decimals. Alt+Down and F4 drop it down.
    QTest::keyClick(amount->field(), Qt::Key_Down, Qt::AltModifier);
    QVERIFY(calculator->isVisible());
    // Alt+Down opens it; 7 is typed and Esc closes it without changing the amount.
    QTest::keyClicks(calculator, QStringLiteral("7"));
    QTest::keyClick(calculator, Qt::Key_Escape);
    QCOMPARE(amount->text(), QStringLiteral("350,00"));
    QTest::keyClick(amount->field(), Qt::Key_F4);
    QVERIFY(calculator->isVisible());
    // F4 opens it again; 350 + 0,255 is pending, not yet evaluated.
    QTest::keyClicks(calculator, QStringLiteral("+0,255"));
    QTest::keyClick(calculator, Qt::Key_Return);
    // Enter takes the pending result 350,255 and rounds it half up as a decimal to 350,26, where
    // the binary value might round down.
    QCOMPARE(amount->text(), QStringLiteral("350,26"));

    w.compose(QStringLiteral("Бета"), kAct);
    w.form.OKBtnClick(w.form.OKBtn);
    // The stored amount is the rounded 350.26.
    QCOMPARE(w.f.text(QStringLiteral("SELECT СуммаДок AS V FROM Контракты")).toDouble(), 350.26);
}

namespace {

// The clicked item of a list, as the mouse reaches it.
QPoint itemCentre(QListWidget *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    // A null point for a missing item, which the caller checks before clicking.
    return found.isEmpty() ? QPoint() : list->visualItemRect(found.first()).center();
}

// Number, date and amount exactly as stored, type included.
QString storedParameters(ContractFixture &f, int id)
{
    // SQLite's quote() writes text in quotes, numbers bare and NULL as NULL, so two readings
    // differ if a value or its stored type changed.
    return f.text(QStringLiteral("SELECT quote(НомерДок) || ' | ' || quote(ДатаДок) || ' | ' || quote(СуммаДок) AS V "
                                 "FROM Контракты WHERE ID=%1").arg(id));
}

} // namespace

void TestDocumentForm::templateChosenWithTheMouseIsLoaded_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("doubleClick");
    // The Tab-reason focus reproduces reaching the list by keyboard before clicking, a different
    // route for the list's signals.
    QTest::addColumn<bool>("listReachedByKeys"); // the list had the keyboard focus before the click
    // A single template in the list tests a click on an item that may already be current.
    QTest::addColumn<bool>("onlyTemplate");
    QTest::newRow("click") << kSupply << false << false << false;
    QTest::newRow("click, list reached by Tab") << kAct << false << true << false;
    QTest::newRow("double click, list reached by Tab") << kAct << true << true << false;
    QTest::newRow("click, the only template") << kSupply << false << false << true;
    QTest::newRow("click, the only template, list reached by Tab") << kSupply << false << true << true;
    QTest::newRow("double click, the only template, list reached by Tab") << kSupply << true << true << true;
}

void TestDocumentForm::templateChosenWithTheMouseIsLoaded()
{
    QFETCH(QString, title);
    QFETCH(bool, doubleClick);
    QFETCH(bool, listReachedByKeys);
    QFETCH(bool, onlyTemplate);
    Wizard w;
    // Supply already has number 1 and the act number 3, so the proposals are 2 and 4.
    w.f.db.addContract(w.f.firm, w.f.client, w.f.withVars, 1, QDateTime::currentDateTime(), 0);
    w.f.db.addContract(w.f.firm, w.f.client, w.f.plain, 3, QDateTime::currentDateTime(), 0);
    if (onlyTemplate)
        w.lists.templates = {kSupply};
    w.openNew();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.choose(w.form.ClientListBox, QStringLiteral("Дельта"));
    w.form.Pages->setCurrentIndex(2);
    QListWidget *list = w.form.DocTypeListBox;
    if (listReachedByKeys) {
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
    }
    const QPoint spot = itemCentre(list, title);
    QVERIFY(!spot.isNull());
    if (doubleClick)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, spot);
    else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, spot);

    // Whatever the route (click, double click, prior focus, single item), the clicked template is
    // selected, loaded and numbered.
    QCOMPARE(w.selected(list), title);
    const bool supply = title == kSupply;
    QCOMPARE(w.form.InfoGrid->rowCount(), supply ? 2 : 0);
    QCOMPARE(w.form.NO_VAR->isHidden(), supply);
    QCOMPARE(w.form.NumPos->value(), supply ? 2 : 4);
    if (supply)
        w.setCell(1, QStringLiteral("30 дней"));

    QTest::mouseClick(w.form.OKBtn, Qt::LeftButton);
    QVERIFY(w.warnings().isEmpty());
    QVERIFY(w.form.ID() > 0);
    QCOMPARE(w.f.text(QStringLiteral("SELECT НомерДок AS V FROM Контракты WHERE ID=%1").arg(w.form.ID())),
             QString::number(supply ? 2 : 4));
    // Both supply variables get a row even though only the second was filled in.
    QCOMPARE(w.f.count(QStringLiteral("Значения"), QStringLiteral("Контракт_ID=%1").arg(w.form.ID())), supply ? 2 : 0);
    if (supply) {
        QCOMPARE(w.f.text(QStringLiteral("SELECT Значение AS V FROM Значения WHERE Контракт_ID=%1 AND Переменная_ID=%2")
                              .arg(w.form.ID())
                              .arg(w.f.term)),
                 QStringLiteral("30 дней"));
    }
}

void TestDocumentForm::templateChosenWithTheKeysIsLoaded()
{
    Wizard w;
    w.openNew();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.form.Pages->setCurrentIndex(2);
    QListWidget *list = w.form.DocTypeListBox;
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    // Down lands on supply, the second entry, and loads it like a click.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(w.selected(list), kSupply);
    QCOMPARE(w.form.InfoGrid->rowCount(), 2);
    QVERIFY(w.form.NO_VAR->isHidden());
    // Up returns to Акт, which unloads the variables and shows the panel.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(w.selected(list), kAct);
    QVERIFY(!w.form.NO_VAR->isHidden());

    // A click on the template already loaded keeps what was typed.
    QTest::keyClick(list, Qt::Key_Down);
    w.setCell(1, QStringLiteral("до конца года"));
    // Clicking the template already loaded does not reload it, so the typed value stays.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemCentre(list, kSupply));
    QCOMPARE(w.cell(1), QStringLiteral("до конца года"));
}

void TestDocumentForm::unchangedSaveKeepsStoredValues_data()
{
    // An assignment applied to the contract's row after creation, giving it a value the controls
    // may be unable to show.
    QTest::addColumn<QString>("stored");  // what the contract's row is given
    QTest::addColumn<bool>("report");     // "Просмотр" rather than "Сохранить"
    QTest::addColumn<QStringList>("said"); // what the note on the parameters page names; empty: no note

    // 15000 fits the number control, so nothing needs a note.
    QTest::newRow("number 15000") << QStringLiteral("НомерДок=15000") << false << QStringList();
    QTest::newRow("number 15000, Просмотр") << QStringLiteral("НомерДок=15000") << true << QStringList();
    // Zero is below the proposed numbers and must be kept and named in the note.
    QTest::newRow("number 0") << QStringLiteral("НомерДок=0") << false << QStringList{QStringLiteral("0")};
    // 99999999999 exceeds the largest int, so no number control can hold it.
    QTest::newRow("number beyond any field") << QStringLiteral("НомерДок=99999999999") << false
                                             << QStringList{QStringLiteral("99999999999")};
    QTest::newRow("no number") << QStringLiteral("НомерДок=NULL") << false
                               << QStringList{QStringLiteral("Номер документа")};
    QTest::newRow("negative amount") << QStringLiteral("СуммаДок=-1500.5") << false
                                     << QStringList{QStringLiteral("1\u00A0500,50")};
    QTest::newRow("negative amount, Просмотр") << QStringLiteral("СуммаДок=-1500.5") << true
                                               << QStringList{QStringLiteral("1\u00A0500,50")};
    // 100.005 has a tenth of a kopeck, which the two-decimal amount cannot show.
    QTest::newRow("tenth of a kopeck") << QStringLiteral("СуммаДок=100.005") << false
                                       << QStringList{QStringLiteral("100,005")};
    QTest::newRow("amount as a word") << QStringLiteral("СуммаДок='сто'") << false << QStringList{QStringLiteral("сто")};
    // A missing amount needs no note.
    QTest::newRow("no amount") << QStringLiteral("СуммаДок=NULL") << false << QStringList();
    QTest::newRow("unreadable date") << QStringLiteral("ДатаДок='когда-нибудь'") << false
                                     << QStringList{QStringLiteral("когда-нибудь")};
    QTest::newRow("unreadable date, Просмотр") << QStringLiteral("ДатаДок='когда-нибудь'") << true
                                               << QStringList{QStringLiteral("когда-нибудь")};
    QTest::newRow("no date") << QStringLiteral("ДатаДок=NULL") << false << QStringList{QStringLiteral("Дата документа")};
    // "26.11.2026 9:30" can be read as the same date and time, so no note.
    QTest::newRow("date written by another tool") << QStringLiteral("ДатаДок='26.11.2026 9:30'") << false
                                                  << QStringList();
    // All three at once, the texts quoted with guillemets: «0», «?» and -7,00.
    QTest::newRow("all of them") << QStringLiteral("НомерДок=0, ДатаДок='?', СуммаДок=-7") << true
                                 << QStringList{QStringLiteral("«0»"), QStringLiteral("«?»"), QStringLiteral("-7,00")};
}

void TestDocumentForm::unchangedSaveKeepsStoredValues()
{
    QFETCH(QString, stored);
    QFETCH(bool, report);
    QFETCH(QStringList, said);
    Wizard w;
    // quote() and free-typed values are SQLite features; a server's typed columns would refuse
    // them.
    if (w.f.db.isServer())
        QSKIP("a server's typed columns hold no such values, and read no quote()");
    QSignalSpy asked(&w.form, &TDocumentForm::reportRequested);
    // Number 7, 26 November 2026 at 9:30 and 1234.5 are the starting values that each row's UPDATE
    // overwrites one part of.
    const int id = w.f.db.addContract(w.f.firm, w.f.client, w.f.plain, 7, QDateTime(QDate(2026, 11, 26), QTime(9, 30)),
                                      1234.5);
    w.f.exec(QStringLiteral("UPDATE Контракты SET %1 WHERE ID=%2").arg(stored).arg(id));
    // The exact stored text before opening, compared after saving.
    const QString before = storedParameters(w.f, id);
    QVERIFY(w.openEdit(id));
    const auto *note = w.form.findChild<QLabel *>(QStringLiteral("StoredValuesNote"));
    // Read before the click, because saving may hide or change the form.
    const bool noted = note && !note->isHidden();
    const QString noteText = note ? note->text() : QString();

    QTest::mouseClick(report ? w.form.ReportBtn : w.form.OKBtn, Qt::LeftButton);
    QVERIFY(w.warnings().isEmpty());
    QVERIFY(!w.form.isVisible());
    QCOMPARE(asked.count(), report ? 1 : 0);
    // Saving unchanged, or producing the document, rewrites nothing: every value and its stored
    // type are as before.
    QCOMPARE(storedParameters(w.f, id), before);

    // What the controls cannot show is said on the parameters page.
    QVERIFY(note);
    QCOMPARE(noted, !said.isEmpty());
    for (const QString &part : said)
        QVERIFY2(noteText.contains(part), qPrintable(noteText));
}

void TestDocumentForm::changedValuesAreWritten()
{
    Wizard w;
    if (w.f.db.isServer())
        QSKIP("a server's date column holds no such text");
    const int id = w.f.db.addContract(w.f.firm, w.f.client, w.f.plain, 7, QDateTime::currentDateTime(), 0);
    // Three values the controls cannot show: number 0, a date as text and a negative amount.
    w.f.exec(QStringLiteral("UPDATE Контракты SET НомерДок=0, ДатаДок='когда-нибудь', СуммаДок=-1500.5 WHERE ID=%1")
                 .arg(id));
    QVERIFY(w.openEdit(id));
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.form.Pages->setCurrentIndex(4);
    auto *note = w.form.findChild<QLabel *>(QStringLiteral("StoredValuesNote"));
    // Page 4 is current so the note is actually visible, not just not hidden.
    QVERIFY(note && note->isVisible());

    // Typed over by the user: what was typed is written.
    w.form.Number->setFocus();
    w.form.Number->selectAll();
    type(w.form.Number, QStringLiteral("12"));
    // The amount's own line edit is reached through its field so that typing goes to the real
    // input.
    QLineEdit *amount = w.form.DocSumm->field()->findChild<QLineEdit *>();
    QVERIFY(amount);
    amount->setFocus();
    amount->selectAll();
    type(amount, QStringLiteral("250"));
    // The note no longer speaks of what was typed over.
    QVERIFY(note->isVisible());
    // After typing, the note drops the amount it named but still names the unreadable date.
    QVERIFY2(!note->text().contains(QStringLiteral("500,50")), qPrintable(note->text()));
    QVERIFY2(note->text().contains(QStringLiteral("когда-нибудь")), qPrintable(note->text()));
    w.form.DocDate->setDate(QDate(2026, 11, 26));
    // Once the date is set too, nothing stored is left unshown, so the note hides.
    QVERIFY(note->isHidden());

    QTest::mouseClick(w.form.OKBtn, Qt::LeftButton);
    QVERIFY(w.warnings().isEmpty());
    const std::optional<ContractDraft> read = ContractBook(w.f.db.connection()).read(id);
    QVERIFY(read);
    // Now that the user has typed over them, the typed values are written: number 12, amount 250,
    // date 26 November 2026.
    QCOMPARE(read->number, std::optional<int>(12));
    QCOMPARE(read->amount, 250.0);
    QCOMPARE(read->date.date(), QDate(2026, 11, 26));
}

void TestDocumentForm::numberRunsAsFarAsTheDatabaseHolds()
{
    Wizard w;
    // The number control reaches the largest int, matching what the number column holds.
    QCOMPARE(w.form.NumPos->maximum(), std::numeric_limits<int>::max());
    w.f.db.addContract(w.f.firm, w.f.client, w.f.withVars, 10000, QDateTime::currentDateTime(), 0);
    w.openNew();
    w.compose(QStringLiteral("Бета"), kSupply);
    // 10000 + 1 = 10001, with no cap at 10000.
    QCOMPARE(w.form.NumPos->value(), 10001);
    QTest::mouseClick(w.form.OKBtn, Qt::LeftButton);
    QVERIFY(w.warnings().isEmpty());
    QCOMPARE(w.f.text(QStringLiteral("SELECT НомерДок AS V FROM Контракты WHERE ID=%1").arg(w.form.ID())),
             QStringLiteral("10001"));

    // Past the largest number there is none to propose: the largest is
    // proposed again, and said to be taken.
    w.f.db.addContract(w.f.firm, w.f.client, w.f.withVars, std::numeric_limits<int>::max(),
                       QDateTime::currentDateTime(), 0);
    w.openNew();
    w.compose(QStringLiteral("Бета"), kSupply);
    QCOMPARE(w.form.NumPos->value(), std::numeric_limits<int>::max());
    auto *taken = w.form.findChild<QLabel *>(QStringLiteral("NumberTaken"));
    QVERIFY(taken);
    QVERIFY(!taken->isHidden());
}

void TestDocumentForm::usedNumberIsWarnedNotRefused()
{
    Wizard w;
    // Both contracts belong to Дельта: 5 under supply and 8 under the act.
    w.f.db.addContract(w.f.firm, w.f.otherClient, w.f.withVars, 5, QDateTime::currentDateTime(), 0);
    w.f.db.addContract(w.f.firm, w.f.otherClient, w.f.plain, 8, QDateTime::currentDateTime(), 0);
    w.openNew();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.compose(QStringLiteral("Бета"), kSupply);
    auto *taken = w.form.findChild<QLabel *>(QStringLiteral("NumberTaken"));
    QVERIFY(taken);
    // The highest supply number is 5, so 6 is proposed and is free, and the label stays hidden.
    QCOMPARE(w.form.NumPos->value(), 6);
    QVERIFY(taken->isHidden());

    w.form.Pages->setCurrentIndex(4);
    w.form.Number->setFocus();
    w.form.Number->selectAll();
    type(w.form.Number, QStringLiteral("5"));
    // Typing 5 shows the label at once, naming the number and template.
    QVERIFY(taken->isVisible());
    QCOMPARE(taken->text(), ContractMessages::numberTaken(5, kSupply));
    // Another template's numbers do not count.
    w.form.Number->selectAll();
    type(w.form.Number, QStringLiteral("8"));
    // 8 is taken only by the act, so under supply it is free and the label hides.
    QVERIFY(taken->isHidden());
    w.form.Number->selectAll();
    type(w.form.Number, QStringLiteral("5"));

    QTest::mouseClick(w.form.OKBtn, Qt::LeftButton);
    // The save is not refused: one warning says the number is in use and the contract is saved
    // anyway, so two supply contracts hold 5.
    QCOMPARE(w.warnings(), QStringList{ContractMessages::numberTakenSaved(5, kSupply)});
    QVERIFY(!w.form.isVisible());
    const int created = w.form.ID();
    QVERIFY(created > 0);
    QCOMPARE(w.f.count(QStringLiteral("Контракты"), QStringLiteral("Шаблон_ID=%1 AND НомерДок=5").arg(w.f.withVars)), 2);

    // Saving it again as it stands says nothing more; the label says it still.
    QVERIFY(w.openEdit(created));
    // Reopened, the label still shows because the other contract holds 5; the same label object
    // serves the new session.
    QVERIFY(!taken->isHidden());
    QTest::mouseClick(w.form.OKBtn, Qt::LeftButton);
    // Saving the unchanged number again adds no warning; the count stays at the one from before.
    QCOMPARE(w.warnings().size(), 1);
    QVERIFY(!w.form.isVisible());
}

void TestDocumentForm::proposedNumberTakenMeanwhileGivesTheNext()
{
    // Two users open the wizard at once and are both proposed 6; the one
    // who saves second gets 7, and is told.
    Wizard w;
    w.f.db.addContract(w.f.firm, w.f.otherClient, w.f.withVars, 5, QDateTime::currentDateTime(), 0);
    w.openNew();
    w.compose(QStringLiteral("Бета"), kSupply);
    QCOMPARE(w.form.NumPos->value(), 6);
    // Another contract takes 6 after it was proposed, as a second user's save would.
    w.f.db.addContract(w.f.firm, w.f.otherClient, w.f.withVars, 6, QDateTime::currentDateTime(), 0);

    QTest::mouseClick(w.form.OKBtn, Qt::LeftButton);
    QVERIFY(w.warnings().isEmpty());
    // The only message is information, not a warning, and it names 6, the 7 given instead and the
    // template.
    QCOMPARE(w.fakes.messages.shown.size(), 1);
    QCOMPARE(w.fakes.messages.shown.first().kind, QStringLiteral("information"));
    QCOMPARE(w.fakes.messages.shown.first().text, ContractMessages::proposedNumberTaken(6, 7, kSupply));
    QVERIFY(!w.form.isVisible());
    QCOMPARE(w.f.text(QStringLiteral("SELECT НомерДок AS V FROM Контракты WHERE ID=%1").arg(w.form.ID())),
             QStringLiteral("7"));

    // A number the user typed is theirs: taken meanwhile, it is saved and
    // said, as ever.
    w.fakes.messages.shown.clear();
    w.openNew();
    w.compose(QStringLiteral("Бета"), kSupply);
    w.form.Pages->setCurrentIndex(4);
    w.form.Number->setFocus();
    w.form.Number->selectAll();
    // A typed number is kept even when taken in the meantime: 9 is saved beside the other 9 with
    // the usual warning.
    type(w.form.Number, QStringLiteral("9"));
    w.f.db.addContract(w.f.firm, w.f.otherClient, w.f.withVars, 9, QDateTime::currentDateTime(), 0);
    QTest::mouseClick(w.form.OKBtn, Qt::LeftButton);
    QCOMPARE(w.warnings(), QStringList{ContractMessages::numberTakenSaved(9, kSupply)});
    QCOMPARE(w.f.count(QStringLiteral("Контракты"), QStringLiteral("НомерДок=9")), 2);
}

void TestDocumentForm::staleEditKeepsTheInput_data()
{
    // The statement runs on a second connection, with %1 replaced by the contract id.
    QTest::addColumn<QString>("change"); // another user's statement, %1 the contract
    QTest::addColumn<bool>("deleted");
    QTest::newRow("amount changed") << QStringLiteral("UPDATE Контракты SET СуммаДок=999 WHERE ID=%1") << false;
    QTest::newRow("deleted") << QStringLiteral("DELETE FROM Контракты WHERE ID=%1") << true;
}

void TestDocumentForm::staleEditKeepsTheInput()
{
    QFETCH(QString, change);
    QFETCH(bool, deleted);
    Wizard w;
    const int id = w.f.db.addContract(w.f.firm, w.f.client, w.f.withVars, 3, QDateTime::currentDateTime(), 100);
    QVERIFY(w.openEdit(id));
    w.setCell(1, QStringLiteral("90 дней"));
    w.form.DocSumm->setValue(150.0);
    {
        // A separate named connection to the same database path stands for another user; the block
        // closes it before the save.
        AdoConnection other(QStringLiteral("other-user"));
        other.open(w.f.db.path());
        AdoQuery query(other);
        query.setText(change.arg(id));
        query.execSql();
    }
    // The save compares the row with what was read on opening and finds it changed or gone.
    QTest::mouseClick(w.form.OKBtn, Qt::LeftButton);
    // Deleted gives the contract-gone message with the id; changed gives the conflict message
    // naming the contract by number 3 and listing the changed field, Сумма, the only one the other
    // user touched.
    QCOMPARE(w.warnings(), QStringList{deleted ? ContractMessages::contractGone(id)
                                               : EditConflict::changed(QStringLiteral("контракт № 3"),
                                                                       {QStringLiteral("Сумма")})});
    // The form stays open with the grid value and 150 kept, and no values written.
    QVERIFY(w.form.isVisible());
    QCOMPARE(w.cell(1), QStringLiteral("90 дней"));
    QCOMPARE(w.form.DocSumm->value(), 150.0);
    QCOMPARE(w.f.count(QStringLiteral("Значения")), 0);
}

void TestDocumentForm::ctrlTabSwitchesPages_data()
{
    // Name of the control that gets the focus; the page column says which tab must be current for
    // it to be focusable.
    QTest::addColumn<QString>("focus"); // the control holding the keyboard focus
    QTest::addColumn<int>("page");      // the page it is on
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("step");
    const struct
    {
        const char *name;
        int page;
    } controls[] = {{"ReportBtn", 2},     {"Firm", 0},   {"ClientSearch", 1}, {"ClientListBox", 1},
                    {"DocTypeListBox", 2}, {"InfoGrid", 3}, {"NumPos", 4},       {"DocDate", 4}};
    const struct
    {
        const char *name;
        int key;
        int modifiers;
        int step;
    } keys[] = {{"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
                {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, 1},
                {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
                {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier, -1}};
    for (const auto &control : controls) {
        for (const auto &key : keys) {
            // Every control with every key: 8 × 4 = 32 rows, each named "control, key".
            QTest::addRow("%s, %s", control.name, key.name)
                << QString::fromLatin1(control.name) << control.page << key.key << key.modifiers << key.step;
        }
    }
}

void TestDocumentForm::ctrlTabSwitchesPages()
{
    QFETCH(QString, focus);
    QFETCH(int, page);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, step);
    Wizard w;
    w.openNew();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    // A template with variables is chosen so the grid has rows and can hold the focus.
    w.compose(QStringLiteral("Бета"), kSupply);
    w.form.Pages->setCurrentIndex(page);
    auto *control = w.form.findChild<QWidget *>(focus);
    QVERIFY(control);
    control->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(control->hasFocus());

    const int pages = w.form.Pages->count();
    for (int press = 1; press <= 2; ++press) {
        // The focus is read again each press, because switching pages can move it.
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused && w.form.isAncestorOf(focused));
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Wraps at both ends. With 6 pages, page 0 and step −1 give (0 − 1 + 12) % 6 = 5, then (0
        // − 2 + 12) % 6 = 4; adding 2 × pages keeps the sum positive for two presses.
        QCOMPARE(w.form.Pages->currentIndex(), (page + press * step + 2 * pages) % pages);
    }
    // Switching pages saves nothing.
    QCOMPARE(w.f.count(QStringLiteral("Контракты")), 0);
}

// Creates the application object and runs each slot in order; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestDocumentForm)
#include "tst_document_form.moc"
