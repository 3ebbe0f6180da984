// The journal's "Экспорт..." and "Печать выбранных" with the real office:
// the selected contracts produced off the window's thread while the window
// goes on working, its selection as it was, a summary at the end.
#include "app/batch_commands.h"
#include "app/batch_progress_form.h"
#include "app/batch_summary_form.h"
#include "app/main_window.h"
#include "data/ado_query.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "production/kept_documents.h"
#include "support/fake_seams.h"
#include "support/office_fixture.h"
#include "support/program_home.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using Command = TMainForm::Command;

class TestBatchCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportRunsWhileTheJournalWorks();
    void currentContractAloneWithoutSelection();
    void cancelledDialogsStartNothing();
    void closingTheWindowStopsTheBatch();
    void printingKeepsWhatWasPrinted();

private:
    OfficeFixture::SharedOffice m_office;
};

namespace {

// A firm, a client and `count` contracts on the sample template.
void addContracts(AdoConnection &connection, int count)
{
    AdoQuery q(connection);
    q.setText(QStringLiteral("INSERT INTO Фирмы (Firm, FirmFullName, INNKPP) VALUES ('Альфа', 'ООО \"Альфа\"', "
                             "'7701234567/770101001')"));
    q.execSql();
    q.setText(QStringLiteral("INSERT INTO Клиенты (Организация, ПолноеНаим) VALUES ('Бета', 'АО \"Бета\"')"));
    q.execSql();
    for (int n = 1; n <= count; ++n) {
        q.setText(QStringLiteral("INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, СуммаДок, "
                                 "Автор_ID) SELECT 1, 1, min(ID), %1, '2026-11-26 10:00:00', 1500.5, 1 FROM Шаблоны")
                      .arg(n));
        q.execSql();
    }
}

QList<int> selectedRows(QTableView *grid)
{
    QList<int> rows;
    for (const QModelIndex &index : grid->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

void TestBatchCommands::initTestCase()
{
    OFFICE_SUITE_START(m_office);
}

void TestBatchCommands::cleanupTestCase()
{
    QVERIFY2(m_office.end().isEmpty(), "an office outlived its object");
}

void TestBatchCommands::exportRunsWhileTheJournalWorks()
{
    ProgramHome program;
    MyWord word(m_office.office());
    TMainForm form(program.context(&word));
    QVERIFY(form.FormCreate());
    addContracts(form.connection(), 4);
    form.setDocumentsFolder(program.dir.filePath(QStringLiteral("QV/")));
    form.applyUser(CurrentUser{1, QStringLiteral("Иванов И.И."), QStringLiteral("1")});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.command(Command::Refresh)->trigger();

    // Rows 0, 2 and 3 by Ctrl-clicks: three contracts out of four.
    auto *grid = form.findChild<QTableView *>();
    QVERIFY(grid);
    QCOMPARE(grid->model()->rowCount(), 4);
    QCOMPARE(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
    grid->selectionModel()->clearSelection();
    for (const int row : {0, 2, 3})
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid->visualRect(grid->model()->index(row, 1)).center());
    QCOMPARE(selectedRows(grid), (QList<int>{0, 2, 3}));
    const QList<int> before = selectedRows(grid);
    const int current = form.currentContractId();

    QTemporaryDir out;
    program.fakes.batch.exportAnswers.enqueue(ExportChoice{out.path(), QStringLiteral("pdf")});
    // The window's own events go on while the batch runs.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(20);
    form.command(Command::ExportContracts)->trigger();
    QCOMPARE(program.fakes.batch.exportCounts, QList<int>{3});
    QVERIFY(form.batches()->isRunning());
    QVERIFY(!form.command(Command::ExportContracts)->isEnabled());
    QVERIFY(form.batches()->progressForm());
    QVERIFY(form.batches()->progressForm()->isVisible());
    const int ticksAtStart = ticks;
    QTRY_VERIFY_WITH_TIMEOUT(!form.batches()->isRunning(), 240000);
    ticker.stop();
    QVERIFY2(ticks - ticksAtStart >= 5, qPrintable(QString::number(ticks - ticksAtStart)));
    QCOMPARE(selectedRows(grid), before);
    QCOMPARE(form.currentContractId(), current);
    QVERIFY(form.command(Command::ExportContracts)->isEnabled());

    const BatchSummary &summary = form.batches()->lastSummary();
    QVERIFY2(summary.failedCount() == 0, qPrintable(form.batches()->summaryForm()->text()));
    QCOMPARE(summary.doneCount(), 3);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    TBatchSummaryForm *end = form.batches()->summaryForm();
    QVERIFY(end && end->isVisible());
    QVERIFY2(end->text().startsWith(QStringLiteral("Готово: 3, не удалось: 0")), qPrintable(end->text()));
    QVERIFY(end->openFolderButton());
    end->openFolderButton()->click();
    QCOMPARE(program.fakes.shell.opened, QList<QUrl>{QUrl::fromLocalFile(out.path())});
    QVERIFY(!form.batches()->progressForm());

    // Each produced document is kept, as this user's.
    KeptDocumentStore store(form.connection());
    for (const BatchResult &result : summary.results) {
        const Expected<QVector<KeptDocument>> kept = store.list(result.contractId);
        QVERIFY2(kept, qPrintable(kept.error()));
        QCOMPARE(kept->size(), 1);
        QCOMPARE(kept->first().user, QStringLiteral("Иванов И.И."));
    }
    end->close();
}

void TestBatchCommands::currentContractAloneWithoutSelection()
{
    ProgramHome program;
    MyWord word(m_office.office());
    TMainForm form(program.context(&word));
    QVERIFY(form.FormCreate());
    addContracts(form.connection(), 2);
    form.setDocumentsFolder(program.dir.filePath(QStringLiteral("QV/")));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.command(Command::Refresh)->trigger();
    auto *grid = form.findChild<QTableView *>();
    QCOMPARE(grid->model()->rowCount(), 2);
    // The second row current, nothing selected.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
    grid->selectionModel()->clearSelection();
    QVERIFY(selectedRows(grid).isEmpty());
    QVERIFY(form.currentContractId() > 0);

    QTemporaryDir out;
    program.fakes.batch.exportAnswers.enqueue(ExportChoice{out.path(), QStringLiteral("odt")});
    form.command(Command::ExportContracts)->trigger();
    QCOMPARE(program.fakes.batch.exportCounts, QList<int>{1});
    QTRY_VERIFY_WITH_TIMEOUT(!form.batches()->isRunning(), 240000);
    const BatchSummary &summary = form.batches()->lastSummary();
    QCOMPARE(summary.results.size(), 1);
    QCOMPARE(summary.results.first().contractId, form.currentContractId());
    QVERIFY2(summary.results.first().done, qPrintable(summary.results.first().reason));
    QVERIFY(summary.results.first().path.endsWith(QStringLiteral(".odt")));
    form.batches()->summaryForm()->close();
}

void TestBatchCommands::cancelledDialogsStartNothing()
{
    ProgramHome program;
    MyWord word(m_office.office());
    TMainForm form(program.context(&word));
    QVERIFY(form.FormCreate());
    addContracts(form.connection(), 1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.command(Command::Refresh)->trigger();
    auto *grid = form.findChild<QTableView *>();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    // No answer scripted: the user cancels each dialog.
    form.command(Command::ExportContracts)->trigger();
    form.command(Command::PrintSelected)->trigger();
    QCOMPARE(program.fakes.batch.exportCounts, QList<int>{1});
    QCOMPARE(program.fakes.batch.printCounts, QList<int>{1});
    QVERIFY(!form.batches()->isRunning());
    QVERIFY(!form.batches()->progressForm());
    QVERIFY(!form.batches()->summaryForm());
}

void TestBatchCommands::closingTheWindowStopsTheBatch()
{
    ProgramHome program;
    MyWord word(m_office.office());
    QTemporaryDir out;
    QString documentsFolder;
    {
        TMainForm form(program.context(&word));
        QVERIFY(form.FormCreate());
        addContracts(form.connection(), 12);
        form.setDocumentsFolder(program.dir.filePath(QStringLiteral("QV/")));
        documentsFolder = form.documentsFolder();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.command(Command::Refresh)->trigger();
        auto *grid = form.findChild<QTableView *>();
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
        program.fakes.batch.exportAnswers.enqueue(ExportChoice{out.path(), QStringLiteral("pdf")});
        form.command(Command::ExportContracts)->trigger();
        QCOMPARE(program.fakes.batch.exportCounts, QList<int>{12});
        QVERIFY(form.batches()->isRunning());
        // The first document under way, the user closes the program.
        QTRY_VERIFY_WITH_TIMEOUT(form.batches()->progressForm()->currentText().contains(QStringLiteral("№")),
                                 120000);
        form.close();
        QVERIFY(!form.batches()->isRunning());
        QCoreApplication::processEvents();
        QVERIFY(!form.batches()->summaryForm());
    }
    QVERIFY(!QFileInfo::exists(documentsFolder));
    // Whole files only, and not all twelve.
    const QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(files.size() < 12, qPrintable(files.join(u',')));
    for (const QString &file : files)
        QVERIFY2(!file.startsWith(u'.'), qPrintable(file));
}

void TestBatchCommands::printingKeepsWhatWasPrinted()
{
    QString why;
    OFFICE_REQUIRE(OfficeFixture::havePrintQueue(&why), why);
    ProgramHome program;
    MyWord word(m_office.office());
    TMainForm form(program.context(&word));
    QVERIFY(form.FormCreate());
    addContracts(form.connection(), 2);
    form.setDocumentsFolder(program.dir.filePath(QStringLiteral("QV/")));
    form.applyUser(CurrentUser{1, QStringLiteral("Иванов И.И."), QStringLiteral("1")});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.command(Command::Refresh)->trigger();
    auto *grid = form.findChild<QTableView *>();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    const int first = form.currentContractId();
    QVERIFY(first > 0);
    KeptDocumentStore store(form.connection());

    // "Печать" of the current contract: printed, and kept as a PDF.
    const QStringList before = QDir(OfficeFixture::printedFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    form.command(Command::PrintContract)->trigger();
    QVERIFY2(program.fakes.messages.shown.isEmpty(), qPrintable(program.fakes.messages.shown.value(0).text));
    QString seen;
    // The page header's font keeps its text through the print path.
    const QString printed =
        OfficeFixture::waitForPrinted(QStringLiteral("Договор № 1 от 26.11.2026"), before, 90000, &seen);
    QVERIFY2(!printed.isEmpty(), qPrintable(seen));
    QFile::remove(printed);
    QCOMPARE(store.list(first)->size(), 1);
    QCOMPARE(store.list(first)->first().user, QStringLiteral("Иванов И.И."));
    QVERIFY(store.bytes(store.list(first)->first().id)->startsWith("%PDF"));
    QVERIFY(QDir(form.documentsFolder()).entryList({QStringLiteral("printed-*")}, QDir::Files).isEmpty());

    // "Печать выбранных" on the chosen printer: both contracts.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    const QStringList beforeBatch =
        QDir(OfficeFixture::printedFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    program.fakes.batch.printAnswers.enqueue(PrintChoice{OfficeFixture::testPrinter(), 1, false});
    form.command(Command::PrintSelected)->trigger();
    QCOMPARE(program.fakes.batch.printCounts, QList<int>{2});
    QTRY_VERIFY_WITH_TIMEOUT(!form.batches()->isRunning(), 240000);
    const BatchSummary &summary = form.batches()->lastSummary();
    QVERIFY2(summary.failedCount() == 0, qPrintable(form.batches()->summaryForm()->text()));
    QCOMPARE(summary.doneCount(), 2);
    QVERIFY(!form.batches()->summaryForm()->openFolderButton());
    for (const QString &marker :
         {QStringLiteral("Договор № 1 от 26.11.2026"), QStringLiteral("Договор № 2 от 26.11.2026")}) {
        const QString found = OfficeFixture::waitForPrinted(marker, beforeBatch, 90000, &seen);
        QVERIFY2(!found.isEmpty(), qPrintable(marker + QStringLiteral(": ") + seen));
        QFile::remove(found);
    }
    QCOMPARE(store.list(first)->size(), 2);
    form.batches()->summaryForm()->close();
}

OFFICE_TEST_MAIN(TestBatchCommands)
#include "tst_batch_commands.moc"
