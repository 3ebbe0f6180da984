// The progress and summary windows of a batch, without an office.
#include "app/batch_progress_form.h"
#include "app/batch_summary_form.h"
#include "production/batch_job.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestBatchForms : public QObject
{
    Q_OBJECT

private slots:
    void progressCountsAndCancels();
    void summaryListsFailures_data();
    void summaryListsFailures();
};

void TestBatchForms::progressCountsAndCancels()
{
    TBatchProgressForm form(QStringLiteral("Экспорт"), 4);
    QCOMPARE(form.countText(), QStringLiteral("Готово 0 из 4"));
    form.showStarted(QStringLiteral("Договор № 1 Сидоров"), 0);
    QCOMPARE(form.currentText(), QStringLiteral("Формируется: Договор № 1 Сидоров"));
    QVERIFY(form.timeLeftText().contains(QStringLiteral("оценивается")));
    form.showFinished(2);
    QCOMPARE(form.countText(), QStringLiteral("Готово 2 из 4"));
    QVERIFY2(form.timeLeftText().startsWith(QStringLiteral("Осталось: около 0:")), qPrintable(form.timeLeftText()));

    form.show();
    QSignalSpy cancels(&form, &TBatchProgressForm::cancelRequested);
    form.cancelButton()->click();
    QCOMPARE(cancels.count(), 1);
    QVERIFY(!form.cancelButton()->isEnabled());
    // The window stays until the batch has stopped; Esc asks once more, no harm.
    QVERIFY(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
}

void TestBatchForms::summaryListsFailures_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("export") << QStringLiteral("/tmp/out");
    QTest::newRow("print") << QString();
}

void TestBatchForms::summaryListsFailures()
{
    QFETCH(QString, folder);
    BatchSummary summary;
    BatchResult done;
    done.contractId = 1;
    done.title = QStringLiteral("Договор № 1 Сидоров");
    done.done = true;
    BatchResult failed;
    failed.contractId = 2;
    failed.title = QStringLiteral("Договор № 2 Петров");
    failed.reason = QStringLiteral("Шаблон договора не найден.");
    summary.results = {done, failed};
    TBatchSummaryForm form(QStringLiteral("Экспорт"), summary, folder);
    QVERIFY2(form.text().startsWith(QStringLiteral("Готово: 1, не удалось: 1.")), qPrintable(form.text()));
    QVERIFY(form.text().contains(QStringLiteral("Не удалось: Договор № 2 Петров. Шаблон договора не найден.")));
    QVERIFY(!form.text().contains(QStringLiteral("Договор № 1 Сидоров")));
    QCOMPARE(form.openFolderButton() != nullptr, !folder.isEmpty());
    if (form.openFolderButton()) {
        QSignalSpy opened(&form, &TBatchSummaryForm::openFolderRequested);
        form.openFolderButton()->click();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toString(), folder);
    }
}

QTEST_MAIN(TestBatchForms)
#include "tst_batch_forms.moc"
