#include "data/ado_query.h"
#include "data/database_error.h"
#include "journal/forms/journal_controller.h"
#include "journal/journal_model.h"
#include "support/fake_seams.h"
#include "support/test_database.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A journal of many more contracts than the grid shows at once: two firms
// taking turns, the default one first.
struct LongJournal
{
    TestDatabase db;
    QList<int> ids;        // in ID order
    QList<int> betaIds;

    explicit LongJournal(int contracts)
    {
        const int alpha = db.addFirm(u"Альфа"_s, true);
        const int beta = db.addFirm(u"Бета"_s);
        const int client = db.addClient(u"ООО Ромашка"_s);
        const int act = db.addTemplate(u"Акт"_s);
        db.connection().beginTransaction();
        for (int i = 0; i < contracts; ++i) {
            const int id = db.addContract(i % 2 ? beta : alpha, client, act, 1000 - i,
                                          QDateTime(QDate(2024, 1, 1).addDays(i), QTime(10, 0)), i);
            ids.append(id);
            if (i % 2)
                betaIds.append(id);
        }
        db.connection().commit();
    }
};

// A top-level window that opens the journal from its show event, as the
// journal window does.
struct OpeningWidget : QWidget
{
    std::function<void()> onShow;

    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (onShow)
            onShow();
    }
};

// The journal window's widgets; notes what the grid holds each time it
// paints.
struct Window : QObject
{
    explicit Window(TestDatabase &db, bool shown = true)
    {
        auto *layout = new QVBoxLayout(&window);
        grid = new QTableView(&window);
        firm = new QComboBox(&window);
        docType = new QComboBox(&window);
        layout->addWidget(firm);
        layout->addWidget(grid, 1);
        layout->addWidget(docType);
        layout->addWidget(total = new QLabel(&window));
        layout->addWidget(filterText = new QLabel(&window));
        layout->addWidget(filterIcon = new QLabel(&window));
        window.resize(900, 600);
        controller = std::make_unique<JournalController>(
            JournalWidgets{grid, firm, docType, total, filterText, filterIcon, new QMenu(&window)},
            db.connection(), fakes.seams(), &window);
        controller->setModalRunner([](QDialog &) {});
        connect(controller.get(), &JournalController::firstScreenShown, this, [this] {
            firstScreen = ids();
            firstScreenCurrent = grid->currentIndex().row();
            firstScreenVisible = grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex()));
        });
        grid->viewport()->installEventFilter(this);
        if (!shown)
            return;
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == grid->viewport() && event->type() == QEvent::Paint)
            paintedRows.append(grid->model()->rowCount());
        return QObject::eventFilter(watched, event);
    }

    QList<int> ids() const
    {
        QList<int> out;
        const JournalModel *model = controller->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out.append(model->contractId(row));
        return out;
    }

    OpeningWidget window;
    QTableView *grid = nullptr;
    QComboBox *firm = nullptr;
    QComboBox *docType = nullptr;
    QLabel *total = nullptr;
    QLabel *filterText = nullptr;
    QLabel *filterIcon = nullptr;
    FakeSeams fakes;
    std::unique_ptr<JournalController> controller;
    QList<int> firstScreen;
    int firstScreenCurrent = -1;
    bool firstScreenVisible = false;
    QList<int> paintedRows;
};

} // namespace

class TestJournalFirstScreen : public QObject
{
    Q_OBJECT

private slots:
    void openingShowsTheNewestScreenFirst();
    void reloadShowsTheTopScreenFirst();
    void journalOnOneScreenComesWhole();
    void sortingTakesTheWholeJournal();
    void failureAfterTheFirstScreenLeavesNoRows();
    void openingFromTheShowEventPaintsAsTheWindowAppears();
    void loadWhileTheWindowAppearsReplacesTheOpening();
};

void TestJournalFirstScreen::openingShowsTheNewestScreenFirst()
{
    LongJournal journal(300);
    Window w(journal.db);
    QAbstractItemModelTester tester(w.controller->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.firm->blockSignals(true);   // every firm, as after "Показать все"
    w.controller->UpdateFirms();
    w.firm->setCurrentIndex(0);
    w.firm->blockSignals(false);
    w.paintedRows.clear();
    w.controller->showJournal();

    // The newest contracts in ID order, the last current and on screen,
    // painted while the model held only them.
    const int shown = w.firstScreen.size();
    QVERIFY2(shown > 5 && shown < 60, qPrintable(QString::number(shown)));
    QCOMPARE(w.firstScreen, journal.ids.mid(journal.ids.size() - shown));
    QCOMPARE(w.firstScreenCurrent, shown - 1);
    QVERIFY(w.firstScreenVisible);
    QVERIFY(w.paintedRows.contains(shown));

    // Then the whole journal, as a load without a first screen leaves it.
    QCOMPARE(w.ids(), journal.ids);
    QCOMPARE(w.grid->currentIndex().row(), 299);
    QCOMPARE(w.controller->currentContractId(), journal.ids.last());
    QCOMPARE(w.total->text(), u"Всего активных документов: 300"_s);
    QCOMPARE(w.filterText->text(), u"Фильтр не задан"_s);
}

void TestJournalFirstScreen::reloadShowsTheTopScreenFirst()
{
    LongJournal journal(300);
    Window w(journal.db);
    w.controller->UpdateFirms();
    w.controller->showJournal();
    QCOMPARE(w.ids().size(), 150);   // the default firm's

    // Another firm: the grid starts at the top, so the top is read first.
    w.firstScreen.clear();
    w.firm->setCurrentIndex(w.firm->findText(u"Бета"_s));
    QVERIFY(!w.firstScreen.isEmpty());
    QCOMPARE(w.firstScreen, journal.betaIds.mid(0, w.firstScreen.size()));
    QCOMPARE(w.ids(), journal.betaIds);
    QCOMPARE(w.total->text(), u"Всего активных документов: 300"_s);
}

void TestJournalFirstScreen::journalOnOneScreenComesWhole()
{
    LongJournal journal(4);
    Window w(journal.db);
    QSignalSpy firstScreens(w.controller.get(), &JournalController::firstScreenShown);
    w.controller->UpdateFirms();
    w.firm->setCurrentIndex(0);
    w.controller->showJournal();
    QCOMPARE(firstScreens.count(), 0);
    QCOMPARE(w.ids(), journal.ids);
    QCOMPARE(w.grid->currentIndex().row(), 3);
}

void TestJournalFirstScreen::sortingTakesTheWholeJournal()
{
    LongJournal journal(300);
    Window w(journal.db);
    w.controller->UpdateFirms();
    w.firm->setCurrentIndex(0);
    w.controller->showJournal();
    // Numbers fall as IDs grow: the smallest number is the newest contract.
    w.grid->horizontalHeader()->setSortIndicator(JournalModel::NumberColumn, Qt::AscendingOrder);
    QCOMPARE(w.controller->model()->contractId(0), journal.ids.last());
    QCOMPARE(w.controller->model()->contractId(299), journal.ids.first());
}

void TestJournalFirstScreen::failureAfterTheFirstScreenLeavesNoRows()
{
    LongJournal journal(300);
    if (journal.db.isServer())
        QSKIP("a server's ID column refuses such an ID itself");
    Window w(journal.db);
    w.controller->UpdateFirms();
    w.firm->setCurrentIndex(0);
    w.controller->showJournal();
    // An ID the program cannot hold, read last in ID order.
    AdoQuery insert(journal.db.connection());
    insert.add(u"INSERT INTO Контракты (ID, Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, СуммаДок)"_s);
    insert.add(u"SELECT 4294967297, Фирма_ID, Клиент_ID, Шаблон_ID, 1, ДатаДок, 1 FROM Контракты LIMIT 1"_s);
    insert.execSql();

    w.firstScreen.clear();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, w.controller->RefreshBtnClick());
    QVERIFY(!w.firstScreen.isEmpty());
    QCOMPARE(w.controller->model()->rowCount(), 0);
}

void TestJournalFirstScreen::openingFromTheShowEventPaintsAsTheWindowAppears()
{
    LongJournal journal(300);
    Window w(journal.db, false);
    QSignalSpy firstScreens(w.controller.get(), &JournalController::firstScreenShown);
    w.controller->UpdateFirms();
    w.firm->blockSignals(true);
    w.firm->setCurrentIndex(0);
    w.firm->blockSignals(false);
    w.window.onShow = [&w] { w.controller->showJournal(); };
    w.window.show();

    // The window has yet to appear: the grid holds the newest screen.
    const int shown = w.controller->model()->rowCount();
    QVERIFY2(shown > 5 && shown < 60, qPrintable(QString::number(shown)));
    QCOMPARE(w.ids(), journal.ids.mid(300 - shown));
    QVERIFY(firstScreens.isEmpty());

    // It appears with that screen, then the rest is read.
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QTRY_COMPARE(w.controller->model()->rowCount(), 300);
    QCOMPARE(firstScreens.count(), 1);
    QVERIFY(w.paintedRows.contains(shown));
    QCOMPARE(w.ids(), journal.ids);
    QCOMPARE(w.grid->currentIndex().row(), 299);
    QCOMPARE(w.total->text(), u"Всего активных документов: 300"_s);
    QCOMPARE(w.filterText->text(), u"Фильтр не задан"_s);
}

void TestJournalFirstScreen::loadWhileTheWindowAppearsReplacesTheOpening()
{
    LongJournal journal(300);
    Window w(journal.db, false);
    w.controller->UpdateFirms();   // the default firm's contracts
    w.window.onShow = [&w] { w.controller->showJournal(); };
    w.window.show();
    QVERIFY(w.controller->model()->rowCount() < 150);

    // Another firm chosen before the opening has read on: only that load
    // counts, and nothing of the opening comes back later.
    w.firm->setCurrentIndex(w.firm->findText(u"Бета"_s));
    QCOMPARE(w.ids(), journal.betaIds);
    // The opening had two ways back: the window's exposure (then a queued
    // call) and, for a window that never shows, a timer of the controller.
    // Both are over once the window is exposed, no timer of the controller
    // runs and what was queued has been delivered.
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const auto timerRunning = [&w] {
        const QList<QTimer *> timers = w.controller->findChildren<QTimer *>();
        return std::any_of(timers.begin(), timers.end(), [](const QTimer *timer) { return timer->isActive(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(!timerRunning(), 10000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(w.ids(), journal.betaIds);
}

QTEST_MAIN(TestJournalFirstScreen)
#include "tst_journal_first_screen.moc"
