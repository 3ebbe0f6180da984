#include "data/ado_query.h"
#include "data/database_error.h"
#include "journal/forms/filter_form.h"
#include "journal/forms/journal_controller.h"
#include "journal/forms/journal_icons.h"
#include "journal/forms/kept_document_actions.h"
#include "journal/journal_model.h"
#include "journal/forms/properties_form.h"
#include "production/kept_documents.h"
#include "support/fake_seams.h"
#include "support/test_database.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The journal window's widgets, built the way the window holds them.
struct JournalUi
{
    explicit JournalUi(TestDatabase &db)
    {
        auto *layout = new QVBoxLayout(&window);
        grid = new QTableView(&window);
        firm = new QComboBox(&window);
        docType = new QComboBox(&window);
        total = new QLabel(&window);
        filterText = new QLabel(&window);
        filterIcon = new QLabel(&window);
        popup = new QMenu(&window);
        popup->addAction(u"Свойства"_s);
        layout->addWidget(firm);
        layout->addWidget(grid, 1);
        layout->addWidget(docType);
        layout->addWidget(total);
        layout->addWidget(filterIcon);
        layout->addWidget(filterText);
        window.resize(900, 600);
        controller = std::make_unique<JournalController>(
            JournalWidgets{grid, firm, docType, total, filterText, filterIcon, popup}, db.connection(),
            fakes.seams(), &window);
        controller->setModalRunner([this](QDialog &dialog) {
            ++modalShown;
            if (script)
                script(dialog);
        });
        window.show();
    }

    // What FormCreate and FormShow do.
    void start()
    {
        controller->UpdateFirms();
        controller->UpdateDocTypes();
        controller->showJournal();
    }

    QStringList column(int column) const
    {
        QStringList out;
        const QAbstractItemModel *model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out.append(model->index(row, column).data().toString());
        return out;
    }
    QList<int> ids() const
    {
        QList<int> out;
        const QAbstractItemModel *model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out.append(model->index(row, 0).data(JournalModel::ContractIdRole).toInt());
        return out;
    }
    bool iconIs(const QPixmap &expected) const
    {
        return filterIcon->pixmap().toImage() == expected.toImage();
    }
    TFilterForm *filter() const { return controller->filterForm(); }

    QWidget window;
    QTableView *grid = nullptr;
    QComboBox *firm = nullptr;
    QComboBox *docType = nullptr;
    QLabel *total = nullptr;
    QLabel *filterText = nullptr;
    QLabel *filterIcon = nullptr;
    QMenu *popup = nullptr;
    FakeSeams fakes;
    std::unique_ptr<JournalController> controller;
    std::function<void(QDialog &)> script;
    int modalShown = 0;
};

// Two firms, two templates, three clients, five contracts.
struct Journal
{
    TestDatabase db;
    int alpha = 0, beta = 0;
    int contract = 0, act = 0;
    int romashka = 0, lyutik = 0, vasilek = 0;
    QList<int> ids;

    explicit Journal(bool withContracts = true)
    {
        const int group = db.addGroup(u"Оптовые"_s);
        alpha = db.addFirm(u"Альфа"_s);
        beta = db.addFirm(u"Бета"_s);
        contract = db.addTemplate(u"Договор"_s);
        act = db.addTemplate(u"Акт"_s);
        romashka = db.addClient(u"ООО Ромашка"_s, group);
        lyutik = db.addClient(u"Лютик"_s);
        vasilek = db.addClient(u"Василёк и партнёры"_s);
        if (!withContracts)
            return;
        const QDateTime when(QDate(2024, 3, 10), QTime(15, 45));
        ids << db.addContract(alpha, romashka, contract, 1, when, 1500.0)
            << db.addContract(beta, lyutik, act, 2, when.addDays(1), 0.0)
            << db.addContract(alpha, vasilek, act, 3, when.addDays(2), 99.5)
            << db.addContract(beta, romashka, contract, 4, when.addDays(3), 20.0)
            << db.addContract(alpha, lyutik, contract, 5, when.addDays(4), 7.0);
    }

    int scalar(const QString &sql)
    {
        AdoQuery q(db.connection());
        q.add(sql);
        q.open();
        return q.fieldByName(q.fieldNames().value(0)).asInteger();
    }
};

void applyClientFilter(JournalUi &ui, const QString &text)
{
    ui.script = [text](QDialog &dialog) {
        auto &form = static_cast<TFilterForm &>(dialog);
        form.Client->setEditText(text);
        form.ApplyBtn->click();
    };
    ui.controller->FilterBtnClick();
    ui.script = nullptr;
}

QPoint cellCentre(QTableView *grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

} // namespace

class TestJournalController : public QObject
{
    Q_OBJECT

private slots:
    void gridSettings();
    void keptDocumentsInProperties();
    void deletionAsksAboutKeptDocuments_data();
    void deletionAsksAboutKeptDocuments();
    void loadShowsEveryContractInIdOrder();
    void defaultFirmPreselected_data();
    void defaultFirmPreselected();
    void selectorsLists();
    void selectorRefillCountsAsChange();
    void emptyJournal();
    void selectorsAndFilterWithRefresh();
    void showAllKeepsCriteria();
    void deleteFilterClearsCriteria();
    void filterCancelAndFrameClose();
    void filteredQueryKeepsItsValues();
    void filterKeepsChosenNamesAcrossOpenings();
    void properties_data();
    void properties();
    void deletion_data();
    void deletion();
    void deletingTheLastRowReloads();
    void deletionIsAllOrNothing();
    void nothingCurrentDoesNothing();
    void firstLoadSizingOncePerShowing();
    void sizingManyNames();
    void firstVisibleColumnStretches();
    void headerClicksSortAndThirdRestores();
    void rightClickSelectsRowThenPopup();
    void doubleClickAsksForEdit();
    void homeAndEnd();
    void failingLoadLeavesNoRows();
};

void TestJournalController::gridSettings()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    QTableView *grid = ui.grid;
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 21);
    QCOMPARE(grid->rowHeight(0), 21);
    QVERIFY(grid->verticalHeader()->isHidden());
    QVERIFY(grid->horizontalHeader()->sectionsMovable());
    QVERIFY(grid->isColumnHidden(0));
    for (int column = 1; column < 7; ++column) {
        QVERIFY(!grid->isColumnHidden(column));
        QCOMPARE(grid->horizontalHeader()->sectionResizeMode(column), QHeaderView::Interactive);
    }
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->columnWidth(3), 80);
    QCOMPARE(grid->columnWidth(4), 80);
    QCOMPARE(grid->columnWidth(5), 80);
}

void TestJournalController::loadShowsEveryContractInIdOrder()
{
    Journal journal;
    JournalUi ui(journal.db);
    QAbstractItemModelTester tester(ui.controller->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    ui.start();
    QCOMPARE(ui.ids(), journal.ids);
    QCOMPARE(ui.column(1), (QStringList{u"ООО Ромашка"_s, u"Лютик"_s, u"Василёк и партнёры"_s,
                                        u"ООО Ромашка"_s, u"Лютик"_s}));
    QCOMPARE(ui.column(4).first(), u"10.03.2024"_s);
    QCOMPARE(ui.column(5).at(1), u"—"_s);
    QCOMPARE(ui.column(6).at(1), u"Бета"_s);
    QCOMPARE(ui.total->text(), u"Всего активных документов: 5"_s);
    QCOMPARE(ui.filterText->text(), u"Фильтр не задан"_s);
    QVERIFY(ui.iconIs(JournalIcons::unfiltered()));
    QVERIFY(ui.grid->horizontalHeader()->isVisible());
    // The last row is current after showing.
    QCOMPARE(ui.grid->currentIndex().row(), 4);
    QCOMPARE(ui.controller->currentContractId(), journal.ids.last());
    QVERIFY(ui.controller->selectContract(journal.ids.at(1)));
    QCOMPARE(ui.controller->currentContractId(), journal.ids.at(1));
    QVERIFY(!ui.controller->selectContract(99999));
}

void TestJournalController::defaultFirmPreselected_data()
{
    QTest::addColumn<QStringList>("defaults");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("rows");
    QTest::newRow("no default firm") << QStringList{} << u"(Все)"_s << 5;
    QTest::newRow("one default") << QStringList{u"Бета"_s} << u"Бета"_s << 2;
    QTest::newRow("two defaults, the last by name") << QStringList{u"Бета"_s, u"Альфа"_s} << u"Бета"_s << 2;
    QTest::newRow("inactive default") << QStringList{u"Гамма"_s} << u"(Все)"_s << 5;
}

void TestJournalController::defaultFirmPreselected()
{
    QFETCH(QStringList, defaults);
    QFETCH(QString, selected);
    QFETCH(int, rows);
    Journal journal;
    journal.db.addFirm(u"Гамма"_s, false, false);
    for (const QString &name : defaults) {
        AdoQuery q(journal.db.connection());
        q.add(u"UPDATE Фирмы SET MainFirm=True WHERE Firm=:Firm"_s);
        q.paramByName(u"Firm"_s).setValue(name);
        q.execSql();
    }
    JournalUi ui(journal.db);
    ui.start();
    QCOMPARE(ui.firm->currentText(), selected);
    QCOMPARE(ui.controller->model()->rowCount(), rows);
    // "Показать все" lists them all again.
    ui.controller->ShowALLClick();
    QCOMPARE(ui.firm->currentIndex(), 0);
    QCOMPARE(ui.controller->model()->rowCount(), 5);
}

void TestJournalController::selectorsLists()
{
    Journal journal;
    journal.db.addFirm(u"альфа-2"_s);
    journal.db.addFirm(u"Старая"_s, false, false);
    JournalUi ui(journal.db);
    ui.start();
    QCOMPARE(ui.controller->FirmList(), (QStringList{u"Альфа"_s, u"альфа-2"_s, u"Бета"_s}));
    QStringList firmEntries;
    for (int i = 0; i < ui.firm->count(); ++i)
        firmEntries.append(ui.firm->itemText(i));
    QCOMPARE(firmEntries, QStringList{u"(Все)"_s} + ui.controller->FirmList());

    const QStringList docTypes = ui.controller->DocTypeList();
    QVERIFY(docTypes.contains(u"Акт"_s));
    QVERIFY(docTypes.contains(u"Договор"_s));
    QVERIFY(docTypes.indexOf(u"Акт"_s) < docTypes.indexOf(u"Договор"_s));
    QCOMPARE(ui.docType->count(), docTypes.size() + 1);
    QCOMPARE(ui.docType->itemText(0), u"(Все)"_s);
    QCOMPARE(ui.docType->currentIndex(), 0);

    // Choosing a template narrows the journal; choosing both narrows more.
    ui.docType->setCurrentText(u"Акт"_s);
    QCOMPARE(ui.ids(), (QList<int>{journal.ids.at(1), journal.ids.at(2)}));
    ui.firm->setCurrentText(u"Альфа"_s);
    QCOMPARE(ui.ids(), (QList<int>{journal.ids.at(2)}));
    QCOMPARE(ui.filterText->text(), u"Фильтр не задан"_s);
    QCOMPARE(ui.total->text(), u"Всего активных документов: 5"_s);
}

void TestJournalController::selectorRefillCountsAsChange()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    ui.firm->setCurrentText(u"Бета"_s);
    QCOMPARE(ui.controller->model()->rowCount(), 2);
    // The firm register removed the chosen firm: the selector falls back
    // to "(Все)" and the journal follows.
    AdoQuery q(journal.db.connection());
    q.add(u"UPDATE Фирмы SET Active=False WHERE Firm='Бета'"_s);
    q.execSql();
    ui.controller->UpdateFirms();
    QCOMPARE(ui.firm->currentText(), u"(Все)"_s);
    QCOMPARE(ui.controller->model()->rowCount(), 5);
}

void TestJournalController::emptyJournal()
{
    Journal journal(false);
    JournalUi ui(journal.db);
    ui.start();
    QCOMPARE(ui.controller->model()->rowCount(), 0);
    QVERIFY(ui.grid->horizontalHeader()->isHidden());
    QCOMPARE(ui.total->text(), u"Всего активных документов: 0"_s);
    QCOMPARE(ui.filterText->text(), u"Фильтр не задан"_s);
    QCOMPARE(ui.controller->currentContractId(), 0);

    // A filter that matches nothing still counts its rows.
    applyClientFilter(ui, u"нет такого"_s);
    QCOMPARE(ui.filterText->text(), u"Отобрано документов: 0"_s);
    QVERIFY(ui.iconIs(JournalIcons::filtered()));
    QVERIFY(ui.grid->horizontalHeader()->isHidden());

    // Contracts appear: the header comes back.
    journal.db.addContract(journal.alpha, journal.lyutik, journal.act, 1, QDateTime::currentDateTime(), 1);
    ui.controller->ShowALLClick();
    QCOMPARE(ui.controller->model()->rowCount(), 1);
    QVERIFY(ui.grid->horizontalHeader()->isVisible());
}

void TestJournalController::selectorsAndFilterWithRefresh()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    applyClientFilter(ui, u"ромашка"_s);
    QCOMPARE(ui.filter()->applied(), 1);
    QCOMPARE(ui.ids(), (QList<int>{journal.ids.at(0), journal.ids.at(3)}));
    QCOMPARE(ui.filterText->text(), u"Отобрано документов: 2"_s);
    QVERIFY(ui.iconIs(JournalIcons::filtered()));

    // A firm chosen: the firm's contracts without the filter...
    ui.firm->setCurrentText(u"Альфа"_s);
    QCOMPARE(ui.ids(), (QList<int>{journal.ids.at(0), journal.ids.at(2), journal.ids.at(4)}));
    QCOMPARE(ui.filterText->text(), u"Фильтр не задан"_s);
    QVERIFY(ui.iconIs(JournalIcons::unfiltered()));
    QCOMPARE(ui.filter()->applied(), 1);

    // ...and "Обновить" puts both together.
    ui.controller->RefreshBtnClick();
    QCOMPARE(ui.ids(), QList<int>{journal.ids.at(0)});
    QCOMPARE(ui.filterText->text(), u"Отобрано документов: 1"_s);
    QCOMPARE(ui.total->text(), u"Всего активных документов: 5"_s);
}

void TestJournalController::showAllKeepsCriteria()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    ui.docType->setCurrentText(u"Договор"_s);
    applyClientFilter(ui, u"Лютик"_s);
    QCOMPARE(ui.ids(), QList<int>{journal.ids.at(4)});

    ui.controller->ShowALLClick();
    QCOMPARE(ui.firm->currentIndex(), 0);
    QCOMPARE(ui.docType->currentIndex(), 0);
    QCOMPARE(ui.filter()->applied(), 0);
    QCOMPARE(ui.ids(), journal.ids);
    QCOMPARE(ui.filterText->text(), u"Фильтр не задан"_s);
    // The criteria stay for the next "Фильтр...".
    QVERIFY(ui.filter()->ClientFilter->isChecked());
    QCOMPARE(ui.filter()->Client->currentText(), u"Лютик"_s);
    ui.controller->RefreshBtnClick();
    QCOMPARE(ui.ids(), journal.ids);

    bool seenTicked = false;
    ui.script = [&](QDialog &) {
        seenTicked = ui.filter()->ClientFilter->isChecked()
                     && ui.filter()->Client->currentText() == u"Лютик"_s;
        ui.filter()->ApplyBtn->click();
    };
    ui.controller->FilterBtnClick();
    QVERIFY(seenTicked);
    QCOMPARE(ui.ids(), (QList<int>{journal.ids.at(1), journal.ids.at(4)}));
}

void TestJournalController::deleteFilterClearsCriteria()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    applyClientFilter(ui, u"Лютик"_s);
    QCOMPARE(ui.ids().size(), 2);
    ui.controller->DeleteFilterBtnClick();
    QCOMPARE(ui.filter()->applied(), 0);
    QVERIFY(!ui.filter()->ClientFilter->isChecked());
    QCOMPARE(ui.filter()->Client->currentText(), QString());
    QCOMPARE(ui.ids(), journal.ids);
    QCOMPARE(ui.filterText->text(), u"Фильтр не задан"_s);
    ui.controller->RefreshBtnClick();
    QCOMPARE(ui.ids(), journal.ids);
}

void TestJournalController::filterCancelAndFrameClose()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    applyClientFilter(ui, u"Лютик"_s);
    const QList<int> lyutik{journal.ids.at(1), journal.ids.at(4)};
    QCOMPARE(ui.ids(), lyutik);

    // "Отмена": flag cleared, the grid keeps what it shows until the next load.
    ui.script = [](QDialog &dialog) {
        auto &form = static_cast<TFilterForm &>(dialog);
        form.Client->setEditText(u"Ромашка"_s);
        form.CancelBtn->click();
    };
    ui.controller->FilterBtnClick();
    QCOMPARE(ui.filter()->applied(), 0);
    QCOMPARE(ui.ids(), lyutik);
    ui.controller->RefreshBtnClick();
    QCOMPARE(ui.ids(), journal.ids);

    // Esc is "Отмена" too.
    applyClientFilter(ui, u"Лютик"_s);
    ui.script = [](QDialog &dialog) {
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    ui.controller->FilterBtnClick();
    QCOMPARE(ui.filter()->applied(), 0);

    // The frame's close button leaves the flag: the window's current
    // criteria are built and applied.
    applyClientFilter(ui, u"Лютик"_s);
    ui.script = [](QDialog &dialog) {
        auto &form = static_cast<TFilterForm &>(dialog);
        form.Client->setEditText(u"Ромашка"_s);
        dialog.show();
        dialog.close();
    };
    ui.controller->FilterBtnClick();
    QCOMPARE(ui.filter()->applied(), 1);
    QCOMPARE(ui.ids(), (QList<int>{journal.ids.at(0), journal.ids.at(3)}));

    // Closed with no filter in force: nothing happens.
    ui.controller->DeleteFilterBtnClick();
    ui.script = [](QDialog &dialog) {
        static_cast<TFilterForm &>(dialog).Client->setEditText(u"Ромашка"_s);
        dialog.show();
        dialog.close();
    };
    ui.controller->FilterBtnClick();
    QCOMPARE(ui.filter()->applied(), 0);
    QCOMPARE(ui.ids(), journal.ids);
}

void TestJournalController::filteredQueryKeepsItsValues()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    applyClientFilter(ui, u"Василёк"_s);
    QCOMPARE(ui.ids(), QList<int>{journal.ids.at(2)});
    // Inputs changed without "Применить" do not touch the filter in force.
    ui.filter()->Client->setEditText(u"Лютик"_s);
    ui.filter()->Begin_ID->setValue(100);
    ui.controller->RefreshBtnClick();
    QCOMPARE(ui.ids(), QList<int>{journal.ids.at(2)});
    QCOMPARE(ui.controller->filterData().value(u"ClientText"_s).toString(), u"%Василёк%"_s);
}

void TestJournalController::filterKeepsChosenNamesAcrossOpenings()
{
    Journal journal;
    const int ivanov = journal.db.addUser(u"Иванов"_s, u"ivanov"_s, u"x"_s, 2);
    journal.db.addUser(u"Яковлев"_s, u"yak"_s, u"x"_s, 2);
    journal.db.addContract(journal.alpha, journal.lyutik, journal.act, 9, QDateTime::currentDateTime(), 1, ivanov);
    JournalUi ui(journal.db);
    ui.start();
    ui.script = [](QDialog &dialog) {
        auto &form = static_cast<TFilterForm &>(dialog);
        QCOMPARE(form.Username->currentIndex(), -1);
        form.Username->setCurrentIndex(form.Username->findText(u"Иванов"_s));
        QVERIFY(form.UsernameFilter->isChecked());
        form.ApplyBtn->click();
    };
    ui.controller->FilterBtnClick();
    QCOMPARE(ui.controller->model()->rowCount(), 1);

    // A user before Иванов in the list is removed: the choice stays on Иванов.
    AdoQuery q(journal.db.connection());
    q.add(u"DELETE FROM Пользователи WHERE ФИО='Администратор'"_s);
    q.execSql();
    QString chosen;
    ui.script = [&chosen](QDialog &dialog) {
        chosen = static_cast<TFilterForm &>(dialog).Username->currentText();
        static_cast<TFilterForm &>(dialog).ApplyBtn->click();
    };
    ui.controller->FilterBtnClick();
    QCOMPARE(chosen, u"Иванов"_s);

    // Иванов removed as well: nothing chosen, so nothing matches.
    q.clear();
    q.add(u"DELETE FROM Пользователи WHERE ФИО='Иванов'"_s);
    q.execSql();
    ui.controller->FilterBtnClick();
    QCOMPARE(chosen, QString());
    QCOMPARE(ui.controller->model()->rowCount(), 0);
}

void TestJournalController::properties_data()
{
    QTest::addColumn<bool>("removeAuthor");
    QTest::newRow("author present") << false;
    QTest::newRow("author removed") << true;
}

void TestJournalController::properties()
{
    QFETCH(bool, removeAuthor);
    Journal journal;
    const int author = journal.db.addUser(u"Сидорова А.Б."_s, u"sid"_s, u"x"_s, 2);
    const int id = journal.db.addContract(journal.beta, journal.vasilek, journal.act, 7,
                                          QDateTime::currentDateTime(), 10, author);
    AdoQuery q(journal.db.connection());
    q.add(u"UPDATE Контракты SET Создан='2024-02-29 13:05:09' WHERE ID=:ID"_s);
    q.paramByName(u"ID"_s).setValue(id);
    q.execSql();
    if (removeAuthor) {
        q.clear();
        q.add(u"DELETE FROM Пользователи WHERE ID=:ID"_s);
        q.paramByName(u"ID"_s).setValue(author);
        q.execSql();
    }
    JournalUi ui(journal.db);
    ui.start();
    QCOMPARE(ui.controller->currentContractId(), id);   // still listed

    QString shownId, shownCreated, shownAuthor;
    ui.script = [&](QDialog &dialog) {
        auto &form = static_cast<TPropertiesForm &>(dialog);
        shownId = form.ID->text();
        shownCreated = form.DateTimeEdit->text();
        shownAuthor = form.UserName->text();
    };
    ui.controller->PropertiesBtnClick();
    QCOMPARE(ui.modalShown, 1);
    QCOMPARE(shownId, QString::number(id));
    QVERIFY2(shownCreated.contains(u"13:05:09"_s), qPrintable(shownCreated));
    QVERIFY2(shownCreated.contains(u"2024"_s) || shownCreated.contains(u"24"_s), qPrintable(shownCreated));
    QCOMPARE(shownAuthor, removeAuthor ? QString() : u"Сидорова А.Б."_s);
}

void TestJournalController::deletion_data()
{
    QTest::addColumn<int>("contracts");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("filtered");
    QTest::newRow("rows remain") << 5 << true << false;
    QTest::newRow("rows remain, filtered") << 5 << true << true;
    QTest::newRow("one of two") << 1 << true << false;
    QTest::newRow("answered no") << 5 << false << false;
    QTest::newRow("answered no, filtered") << 5 << false << true;
}

void TestJournalController::deletion()
{
    QFETCH(int, contracts);
    QFETCH(bool, answerYes);
    QFETCH(bool, filtered);
    Journal journal(false);
    QList<int> ids;
    for (int i = 0; i < contracts; ++i)
        ids << journal.db.addContract(journal.alpha, journal.lyutik, journal.act, i + 1,
                                      QDateTime(QDate(2026, 11, 20 + i), QTime(10, 0)), 1);
    // One that the filter leaves out.
    ids.prepend(journal.db.addContract(journal.beta, journal.romashka, journal.act, 99,
                                       QDateTime(QDate(2026, 1, 1), QTime(10, 0)), 1));
    const int variable = journal.db.addVariable(journal.act, u"Срок"_s, u"$СРОК$"_s);
    const int victim = ids.last();
    journal.db.setValue(victim, variable, u"10 дней"_s);
    if (contracts > 1)
        journal.db.setValue(ids.at(1), variable, u"5 дней"_s);

    JournalUi ui(journal.db);
    QAbstractItemModelTester tester(ui.controller->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    ui.start();
    if (filtered)
        applyClientFilter(ui, u"Лютик"_s);
    QCOMPARE(ui.controller->model()->rowCount(), filtered ? contracts : contracts + 1);
    ui.controller->selectContract(victim);
    QCOMPARE(ui.controller->currentContractId(), victim);
    ui.fakes.messages.answers.enqueue(answerYes);
    ui.controller->DeleteContractBtnClick();

    // The question names the contract.
    QCOMPARE(ui.fakes.messages.shown.size(), 1);
    QCOMPARE(ui.fakes.messages.shown.first().kind, u"question"_s);
    QCOMPARE(ui.fakes.messages.shown.first().caption, u"Подтверждение удаления"_s);
    QCOMPARE(ui.fakes.messages.shown.first().text,
             u"Удалить договор № %1 от %2.11.2026 (Лютик)?"_s.arg(contracts).arg(20 + contracts - 1));

    const int left = answerYes ? contracts - 1 : contracts;
    QCOMPARE(journal.scalar(u"SELECT count(*) FROM Контракты"_s), left + 1);
    QCOMPARE(journal.scalar(u"SELECT count(*) FROM Значения WHERE Контракт_ID="_s + QString::number(victim)),
             answerYes ? 0 : 1);
    if (contracts > 1)
        QCOMPARE(journal.scalar(u"SELECT count(*) FROM Значения"_s), answerYes ? 1 : 2);
    QCOMPARE(ui.controller->model()->rowCount(), filtered ? left : left + 1);
    QCOMPARE(ui.controller->model()->rowOfContract(victim) >= 0, !answerYes);
    // The counts are the journal's as it now is, with no "Обновить".
    QCOMPARE(ui.total->text(), u"Всего активных документов: "_s + QString::number(left + 1));
    QCOMPARE(ui.filterText->text(),
             filtered ? u"Отобрано документов: "_s + QString::number(left) : u"Фильтр не задан"_s);
    QVERIFY(ui.grid->horizontalHeader()->isVisible());
}

void TestJournalController::deletingTheLastRowReloads()
{
    Journal journal(false);
    const int only = journal.db.addContract(journal.alpha, journal.lyutik, journal.act, 4,
                                            QDateTime(QDate(2026, 11, 26), QTime(10, 0)), 1);
    JournalUi ui(journal.db);
    ui.start();
    QCOMPARE(ui.controller->currentContractId(), only);
    ui.controller->DeleteContractBtnClick();
    QCOMPARE(ui.fakes.messages.shown.first().text, u"Удалить договор № 4 от 26.11.2026 (Лютик)?"_s);
    QCOMPARE(ui.controller->model()->rowCount(), 0);
    // Reloaded as "Обновить" does: nothing shows, not even the header.
    QCOMPARE(ui.total->text(), u"Всего активных документов: 0"_s);
    QCOMPARE(ui.filterText->text(), u"Фильтр не задан"_s);
    QVERIFY(ui.grid->horizontalHeader()->isHidden());
}

void TestJournalController::deletionIsAllOrNothing()
{
    Journal journal;
    const int variable = journal.db.addVariable(journal.contract, u"Срок"_s, u"$СРОК$"_s);
    const int victim = journal.ids.last();
    journal.db.setValue(victim, variable, u"10 дней"_s);
    {
        AdoQuery q(journal.db.connection());
        q.add(u"CREATE TRIGGER refuse BEFORE DELETE ON Значения BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        q.execSql();
    }
    JournalUi ui(journal.db);
    ui.start();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ui.controller->DeleteContractBtnClick());
    // The contract went back with its values.
    QCOMPARE(journal.scalar(u"SELECT count(*) FROM Контракты WHERE ID="_s + QString::number(victim)), 1);
    QCOMPARE(journal.scalar(u"SELECT count(*) FROM Значения"_s), 1);
    QCOMPARE(ui.controller->model()->rowOfContract(victim), 4);
    // The connection is usable afterwards.
    ui.controller->RefreshBtnClick();
    QCOMPARE(ui.controller->model()->rowCount(), 5);
}

void TestJournalController::nothingCurrentDoesNothing()
{
    Journal journal(false);
    JournalUi ui(journal.db);
    ui.start();
    ui.controller->PropertiesBtnClick();
    ui.controller->DeleteContractBtnClick();
    QCOMPARE(ui.modalShown, 0);
    QVERIFY(ui.fakes.messages.shown.isEmpty());
}

void TestJournalController::firstLoadSizingOncePerShowing()
{
    Journal journal;
    journal.db.addTemplate(u"Очень длинное название шаблона документа"_s);
    const int longTemplate = journal.scalar(u"SELECT max(ID) FROM Шаблоны"_s);
    journal.db.addContract(journal.alpha, journal.lyutik, longTemplate, 6, QDateTime::currentDateTime(), 1);
    JournalUi ui(journal.db);
    ui.start();
    QHeaderView *header = ui.grid->horizontalHeader();
    const QFontMetrics metrics(ui.grid->font());
    const int longest = metrics.horizontalAdvance(u"Очень длинное название шаблона документа"_s);
    const int sized = header->sectionSize(JournalModel::DocumentColumn);
    QVERIFY2(sized >= longest, qPrintable(QString::number(sized)));
    QVERIFY2(sized <= longest + 12, qPrintable(QString::number(sized)));
    const int firmWidth = header->sectionSize(JournalModel::FirmColumn);
    QVERIFY(firmWidth >= header->sectionSizeHint(JournalModel::FirmColumn));

    // Later loads keep the user's widths, but not for the three fixed columns.
    header->resizeSection(JournalModel::DocumentColumn, 333);
    header->resizeSection(JournalModel::DateColumn, 150);
    ui.controller->RefreshBtnClick();
    QCOMPARE(header->sectionSize(JournalModel::DocumentColumn), 333);
    QCOMPARE(header->sectionSize(JournalModel::DateColumn), 80);
    QVERIFY(!ui.controller->firstRun());

    // Showing the window again sizes afresh.
    ui.controller->showJournal();
    QCOMPARE(header->sectionSize(JournalModel::DocumentColumn), sized);
}

void TestJournalController::sizingManyNames()
{
    // Past a few dozen names the widths are estimated first; the widest
    // must still win, even when it is not the one with most letters.
    Journal journal(false);
    const QString widest = u"ШШШШШШШШШШШШШШШШШШШШ"_s;
    for (int i = 0; i < 80; ++i) {
        const QString name = i == 40 ? widest : u"iiiiiiiiiiiiiiiiiiiiiiiiiii "_s + QString::number(i);
        const int tmpl = journal.db.addTemplate(name);
        journal.db.addContract(journal.alpha, journal.lyutik, tmpl, i, QDateTime::currentDateTime(), 1);
    }
    JournalUi ui(journal.db);
    ui.start();
    const int exact = QFontMetrics(ui.grid->font()).horizontalAdvance(widest);
    const int sized = ui.grid->horizontalHeader()->sectionSize(JournalModel::DocumentColumn);
    QVERIFY2(sized >= exact && sized <= exact + 12,
             qPrintable(u"%1 for %2"_s.arg(sized).arg(exact)));
}

void TestJournalController::firstVisibleColumnStretches()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    QHeaderView *header = ui.grid->horizontalHeader();
    auto visibleTotal = [header] {
        int sum = 0;
        for (int i = 0; i < header->count(); ++i)
            sum += header->isSectionHidden(i) ? 0 : header->sectionSize(i);
        return sum;
    };
    const int viewport = ui.grid->viewport()->width();
    QCOMPARE(ui.controller->stretchedColumn(), int(JournalModel::ClientColumn));
    QCOMPARE(visibleTotal(), viewport);

    // The window grows: the first column takes the new room.
    ui.window.resize(1200, 600);
    QTRY_COMPARE(ui.grid->viewport()->width(), viewport + 300);
    QCOMPARE(visibleTotal(), viewport + 300);

    // The user drags "Фирма" to the front: it stretches, "Клиент" shrinks back.
    const int clientBefore = header->sectionSize(JournalModel::ClientColumn);
    header->moveSection(header->visualIndex(JournalModel::FirmColumn), 0);
    QCOMPARE(ui.controller->stretchedColumn(), int(JournalModel::FirmColumn));
    QVERIFY(header->sectionSize(JournalModel::ClientColumn) < clientBefore);
    QCOMPARE(visibleTotal(), ui.grid->viewport()->width());
}

void TestJournalController::headerClicksSortAndThirdRestores()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    QHeaderView *header = ui.grid->horizontalHeader();
    auto clickHeader = [header](int column) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    const QList<int> loaded = journal.ids;
    const int current = ui.controller->currentContractId();
    clickHeader(JournalModel::AmountColumn);
    QCOMPARE(ui.column(5), (QStringList{u"—"_s, u"7.00"_s, u"20.00"_s, u"99.50"_s, u"1500.00"_s}
                                .replaceInStrings(u"."_s, QString(ui.controller->model()->decimalSeparator()))));
    QCOMPARE(header->sortIndicatorSection(), int(JournalModel::AmountColumn));
    QCOMPARE(ui.controller->currentContractId(), current);   // the current contract stays current
    clickHeader(JournalModel::AmountColumn);
    QCOMPARE(ui.column(5).first(), u"1500"_s + ui.controller->model()->decimalSeparator() + u"00"_s);
    clickHeader(JournalModel::AmountColumn);
    QCOMPARE(ui.ids(), loaded);
    QCOMPARE(header->sortIndicatorSection(), -1);

    // Every load starts unsorted.
    clickHeader(JournalModel::ClientColumn);
    QVERIFY(ui.ids() != loaded);
    ui.controller->RefreshBtnClick();
    QCOMPARE(ui.ids(), loaded);
    QCOMPARE(header->sortIndicatorSection(), -1);
}

void TestJournalController::rightClickSelectsRowThenPopup()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    QCOMPARE(ui.grid->currentIndex().row(), 4);
    const QPoint at = cellCentre(ui.grid, 1, JournalModel::DocumentColumn);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, ui.grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(ui.grid->viewport(), &event);
    QCOMPARE(ui.controller->currentContractId(), journal.ids.at(1));
    QVERIFY(ui.grid->selectionModel()->isRowSelected(1, {}));
    QTRY_VERIFY(ui.popup->isVisible());
    ui.popup->close();
}

void TestJournalController::doubleClickAsksForEdit()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    QSignalSpy spy(ui.controller.get(), &JournalController::editRequested);
    const QPoint at = cellCentre(ui.grid, 2, JournalModel::ClientColumn);
    QTest::mouseClick(ui.grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(ui.grid->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toInt(), journal.ids.at(2));
}

void TestJournalController::homeAndEnd()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    ui.grid->setFocus();
    QTest::keyClick(ui.grid, Qt::Key_Home);
    QCOMPARE(ui.controller->currentContractId(), journal.ids.first());
    QTest::keyClick(ui.grid, Qt::Key_End);
    QCOMPARE(ui.controller->currentContractId(), journal.ids.last());
}

void TestJournalController::failingLoadLeavesNoRows()
{
    Journal journal;
    JournalUi ui(journal.db);
    ui.start();
    QCOMPARE(ui.controller->model()->rowCount(), 5);
    {
        AdoQuery q(journal.db.connection());
        q.add(u"ALTER TABLE Шаблоны RENAME TO Шаблоны_старые"_s);
        q.execSql();
    }
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ui.controller->RefreshBtnClick());
    QCOMPARE(ui.controller->model()->rowCount(), 0);
    QVERIFY(ui.grid->updatesEnabled());
}

QTEST_MAIN(TestJournalController)
void TestJournalController::keptDocumentsInProperties()
{
    Journal journal;
    const int id = journal.ids.last();
    KeptDocumentStore store(journal.db.connection());
    const int older = *store.keep(id, u"pdf"_s, u"Иванов И.И."_s, "first bytes");
    const int newer = *store.keep(id, u"docx"_s, u"Петров П.П."_s, "second bytes");
    JournalUi ui(journal.db);
    ui.start();
    QCOMPARE(ui.controller->currentContractId(), id);

    QStringList listed;
    QSize size;
    int current = 0;
    ui.script = [&](QDialog &dialog) {
        auto &form = static_cast<TPropertiesForm &>(dialog);
        for (int i = 0; i < form.KeptList->topLevelItemCount(); ++i)
            listed.append(form.KeptList->topLevelItem(i)->text(0) + u' ' + form.KeptList->topLevelItem(i)->text(2));
        size = form.size();
        current = form.currentDocumentId();
        // "Открыть" on the newest, as the list has it current.
        form.OpenDocumentBtn->click();
    };
    QTemporaryDir folder;
    ui.controller->keptDocuments().setFolder(folder.filePath(u"QV"_s));
    ui.controller->PropertiesBtnClick();
    QCOMPARE(listed, (QStringList{u"PDF Иванов И.И."_s, u"DOCX Петров П.П."_s}));
    QVERIFY(size.height() > 233);
    QCOMPARE(current, newer);
    QCOMPARE(ui.fakes.shell.opened.size(), 1);
    QFile opened(ui.fakes.shell.opened.first().toLocalFile());
    QVERIFY(opened.open(QIODevice::ReadOnly));
    QCOMPARE(opened.readAll(), QByteArray("second bytes"));
    QVERIFY(opened.fileName().endsWith(u".docx"_s));

    // "Сохранить как...": cancelled, then to a file.
    QVERIFY(ui.controller->keptDocuments().saveAs(older).isEmpty());
    const QString target = folder.filePath(u"копия.pdf"_s);
    ui.fakes.files.saveAnswers.enqueue(target);
    QCOMPARE(ui.controller->keptDocuments().saveAs(older), target);
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("first bytes"));
    QVERIFY(ui.fakes.files.suggestedNames.last().endsWith(u".pdf"_s));
    QVERIFY(ui.fakes.messages.shown.isEmpty());

    // A document that is gone says so.
    QVERIFY(ui.controller->keptDocuments().open(987654).isEmpty());
    QCOMPARE(ui.fakes.messages.shown.size(), 1);
    QVERIFY(ui.fakes.messages.shown.first().text.contains(u"987654"_s));

    // A contract without kept documents shows the window as it always was.
    listed.clear();
    ui.controller->selectContract(journal.ids.first());
    ui.controller->PropertiesBtnClick();
    QVERIFY(listed.isEmpty());
    QCOMPARE(size, QSize(297, 233));
}

void TestJournalController::deletionAsksAboutKeptDocuments_data()
{
    QTest::addColumn<bool>("dropKept");
    QTest::newRow("kept documents go too") << true;
    QTest::newRow("kept documents stay") << false;
}

void TestJournalController::deletionAsksAboutKeptDocuments()
{
    QFETCH(bool, dropKept);
    Journal journal;
    const int id = journal.ids.last();
    KeptDocumentStore store(journal.db.connection());
    QVERIFY(store.keep(id, u"pdf"_s, u"a"_s, "one"));
    QVERIFY(store.keep(id, u"pdf"_s, u"a"_s, "two"));
    QVERIFY(store.keep(journal.ids.first(), u"pdf"_s, u"a"_s, "other"));
    JournalUi ui(journal.db);
    ui.start();
    QCOMPARE(ui.controller->currentContractId(), id);
    ui.fakes.messages.answers.enqueue(true);
    ui.fakes.messages.answers.enqueue(dropKept);
    ui.controller->DeleteContractBtnClick();
    QCOMPARE(ui.fakes.messages.shown.size(), 2);
    QCOMPARE(ui.fakes.messages.shown.at(1).text, u"Удалить и сохранённые документы этого договора (2)?"_s);
    QCOMPARE(journal.scalar(u"SELECT count(*) FROM Контракты WHERE ID="_s + QString::number(id)), 0);
    QCOMPARE(store.list(id)->size(), dropKept ? 0 : 2);
    // Another contract's stay either way.
    QCOMPARE(store.list(journal.ids.first())->size(), 1);
}

#include "tst_journal_controller.moc"
