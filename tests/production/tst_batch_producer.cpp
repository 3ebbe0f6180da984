// Batches with the real office: every contract's file, the failures of some
// reported while the others are produced, cancelling between documents,
// unique names, offices killed or grown too big replaced, and kept copies.
#include "batch_fixture.h"

#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "production/kept_documents.h"
#include "production/office_pool.h"

#include <QFile>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace OfficeFixture;

namespace {

// The program's resources are taken from the source tree, its path given by the build.
const QString kLanguageFolder = QStringLiteral(SEPRANA_SOURCE_DIR "/resources/program");

// Lists "title: reason" for every result not done, one per line, as the failure message of
// QVERIFY2; it is empty when all are done.
QString failures(const BatchSummary &summary)
{
    QStringList lines;
    for (const BatchResult &result : summary.results) {
        if (!result.done)
            lines.append(u"%1: %2"_s.arg(result.title, result.reason));
    }
    return lines.join(u'\n');
}

// Returns a pointer into summary.results, valid while the summary lives, or nullptr when no result
// has that contract ID.
const BatchResult *resultOf(const BatchSummary &summary, int contractId)
{
    for (const BatchResult &result : summary.results) {
        if (result.contractId == contractId)
            return &result;
    }
    return nullptr;
}

} // namespace

class TestBatchProducer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void oneBrokenContractDoesNotStopTheOthers();
    void cancelTakesEffectBetweenDocuments();
    void equalNumbersAndClientsGetTheirOwnFiles();
    void killedOfficeIsReplaced();
    void officePastTheMemoryBoundIsReplaced();
    void keptDocumentShowsWhatWasProduced();

private:
    BatchSummary run(BatchFixture &fixture, OfficePool &pool, const QList<int> &ids, const BatchTask &task);

    OwnFolders m_folders;
};

// Applies the test's own folders, then starts one office through a pool of one and checks that
// pdftotext exists; the later tests need both.
void TestBatchProducer::initTestCase()
{
    QVERIFY(m_folders.apply());
    OfficePool pool(1);
    MyWord probe(pool.office(0));
    const bool started = probe.WordStart();
    OFFICE_REQUIRE(started, probe.lastError());
    OFFICE_REQUIRE(havePdfToText(), u"pdftotext (poppler-utils) is missing"_s);
}

// Offices are found by the cache folder the test set up. They are killed before the check, so none
// outlives the run even when the check fails.
void TestBatchProducer::cleanupTestCase()
{
    // Every office ended with its pool.
    const QList<qint64> left = officesUnder(m_folders.cacheHome());
    killAndWait(left);
    QVERIFY2(left.isEmpty(), "an office outlived its pool");
}

// Builds the plan and the producer for one batch; the separator "," governs how the producer
// writes decimals.
BatchSummary TestBatchProducer::run(BatchFixture &fixture, OfficePool &pool, const QList<int> &ids,
                                    const BatchTask &task)
{
    BatchProducer producer(pool, fixture.db.path(), fixture.documentsFolder(), kLanguageFolder);
    producer.setDecimalSeparator(u","_s);
    return producer.run(BatchPlan::make(fixture.db.connection(), ids, task), task);
}

// Four items in a batch: two good, one whose template is gone, one ID (987654) that no contract
// has.
void TestBatchProducer::oneBrokenContractDoesNotStopTheOthers()
{
    BatchFixture fixture;
    const int otherTemplate = fixture.db.addTemplate(u"Акт"_s, flatOdt({paragraph(u"Акт $НОМЕР$"_s), {}, {}}),
                                                     u"Акт.fodt"_s);
    const int first = fixture.contract(1);
    const int broken = fixture.contract(2, otherTemplate);
    const int last = fixture.contract(3);
    const int missing = 987654;
    const BatchTask task = fixture.exportTask();
    // The plan is made while the template still exists, so its item carries a file name and the
    // failure can only come later.
    const QVector<BatchItem> items = BatchPlan::make(fixture.db.connection(), {first, broken, missing, last}, task);
    // The template goes after the names were made: the failure comes from
    // producing the document.
    {
        AdoQuery drop(fixture.db.connection());
        drop.setText(u"DELETE FROM Шаблоны WHERE ID=:ID"_s);
        drop.paramByName(u"ID"_s).setValue(otherTemplate);
        drop.execSql();
    }
    OfficePool pool(1);
    BatchProducer producer(pool, fixture.db.path(), fixture.documentsFolder(), kLanguageFolder);
    // Told on the worker's thread: checked once the batch is over.
    QList<int> finishedOrder;
    QList<int> counts;
    QList<int> totals;
    // Called once for each item, whether it is done or not, with the running count of finished
    // items and the total.
    producer.setFinishedObserver([&](const BatchResult &result, int finished, int total) {
        finishedOrder.append(result.contractId);
        counts.append(finished);
        totals.append(total);
    });
    const BatchSummary summary = producer.run(items, task);

    QCOMPARE(summary.results.size(), 4);
    QCOMPARE(summary.doneCount(), 2);
    QCOMPARE(summary.failedCount(), 2);
    // With one office, results arrive in plan order, counting 1 to 4 out of 4.
    QCOMPARE(finishedOrder, (QList<int>{first, broken, missing, last}));
    QCOMPARE(counts, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(totals, (QList<int>{4, 4, 4, 4}));
    QVERIFY2(resultOf(summary, first)->done, qPrintable(failures(summary)));
    QVERIFY2(resultOf(summary, last)->done, qPrintable(failures(summary)));
    // Each failure says why.
    QVERIFY(!resultOf(summary, broken)->done);
    QVERIFY2(resultOf(summary, broken)->reason.contains(u"шаблон"_s, Qt::CaseInsensitive),
             qPrintable(resultOf(summary, broken)->reason));
    QVERIFY(!resultOf(summary, missing)->done);
    QVERIFY2(resultOf(summary, missing)->reason.contains(QString::number(missing)),
             qPrintable(resultOf(summary, missing)->reason));
    QCOMPARE(summary.text(), u"Готово: 2, не удалось: 2"_s);

    // The failed items leave no files; outFiles lists names sorted by name.
    QCOMPARE(fixture.outFiles(),
             (QStringList{u"Договор поставки № 1 Сидоров.pdf"_s, u"Договор поставки № 3 Сидоров.pdf"_s}));
    const QString text = pdfText(resultOf(summary, last)->path);
    // The placeholders were filled from the contract: the number 3, the client's full name and its
    // ИНН.
    QVERIFY2(text.contains(u"Договор № 3 с ИП Сидоров Сергей Сергеевич, ИНН 780212345678."_s), qPrintable(text));
}

void TestBatchProducer::cancelTakesEffectBetweenDocuments()
{
    BatchFixture fixture;
    QList<int> ids;
    for (int n = 1; n <= 4; ++n)
        ids.append(fixture.contract(n));
    const BatchTask task = fixture.exportTask();
    OfficePool pool(1);
    BatchProducer producer(pool, fixture.db.path(), fixture.documentsFolder(), kLanguageFolder);
    int started = 0;
    // Called as each document starts; the second call cancels, so the third never starts.
    producer.setStartedObserver([&](const BatchItem &, int, int) {
        // Cancelled while the second is being produced: it is finished.
        if (++started == 2)
            producer.cancel();
    });
    const BatchSummary summary = producer.run(BatchPlan::make(fixture.db.connection(), ids, task), task);

    QVERIFY(summary.cancelled);
    QCOMPARE(started, 2);
    // Only started documents have results; notStarted counts the rest: 4 − 2 = 2.
    QCOMPARE(summary.results.size(), 2);
    QCOMPARE(summary.doneCount(), 2);
    QCOMPARE(summary.notStarted, 2);
    QCOMPARE(summary.text(), u"Готово: 2, не удалось: 0, отменено: 2"_s);
    // Whole files only, nothing half-written beside them.
    QCOMPARE(fixture.outFiles(),
             (QStringList{u"Договор поставки № 1 Сидоров.pdf"_s, u"Договор поставки № 2 Сидоров.pdf"_s}));
    for (const QString &name : fixture.outFiles())
        QVERIFY(pdfText(QDir(fixture.outFolder()).filePath(name)).contains(u"Договор №"_s));
    // The working copies went with the batch.
    QVERIFY(QDir(fixture.documentsFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Three contracts share number 17 and the client, and a file of that name is already there: the
// produced ones must take (2), (3) and (4).
void TestBatchProducer::equalNumbersAndClientsGetTheirOwnFiles()
{
    BatchFixture fixture;
    const QList<int> ids{fixture.contract(17), fixture.contract(17), fixture.contract(17)};
    {
        QFile before(QDir(fixture.outFolder()).filePath(u"Договор поставки № 17 Сидоров.odt"_s));
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write("earlier");
    }
    OfficePool pool(1);
    const BatchSummary summary = run(fixture, pool, ids, fixture.exportTask(BatchFormat::Odt));
    QVERIFY2(summary.failedCount() == 0, qPrintable(failures(summary)));
    // In name order "(" sorts before ".", so the plain name comes last.
    QCOMPARE(fixture.outFiles(),
             (QStringList{u"Договор поставки № 17 Сидоров (2).odt"_s, u"Договор поставки № 17 Сидоров (3).odt"_s,
                          u"Договор поставки № 17 Сидоров (4).odt"_s, u"Договор поставки № 17 Сидоров.odt"_s}));
    QFile before(QDir(fixture.outFolder()).filePath(u"Договор поставки № 17 Сидоров.odt"_s));
    QVERIFY(before.open(QIODevice::ReadOnly));
    // The earlier file keeps its contents; nothing was written over it.
    QCOMPARE(before.readAll(), QByteArray("earlier"));
    for (const BatchResult &result : summary.results) {
        QFile produced(result.path);
        QVERIFY(produced.open(QIODevice::ReadOnly));
        QVERIFY2(produced.read(2) == "PK", qPrintable(result.path)); // an ODF package
    }
}

// With two offices, one is killed with SIGKILL as the third document starts. Every document must
// still be done, and no office in the pool may keep the killed process ID.
void TestBatchProducer::killedOfficeIsReplaced()
{
    BatchFixture fixture;
    QList<int> ids;
    for (int n = 1; n <= 4; ++n)
        ids.append(fixture.contract(n));
    const BatchTask task = fixture.exportTask();
    OfficePool pool(2);
    BatchProducer producer(pool, fixture.db.path(), fixture.documentsFolder(), kLanguageFolder);
    qint64 killed = 0;
    int started = 0;
    producer.setStartedObserver([&](const BatchItem &, int finished, int) {
        // Once a document is done the offices run: one is killed under the
        // batch, while the next documents are on their way.
        if (++started == 3 && finished >= 1) {
            // The loop ends after the first office with a process ID, so only one is killed.
            for (int i = 0; i < pool.size() && killed == 0; ++i) {
                if (const qint64 pid = pool.office(i).processId()) {
                    killed = pid;
                    ::kill(pid_t(pid), SIGKILL);
                }
            }
        }
    });
    const BatchSummary summary = producer.run(BatchPlan::make(fixture.db.connection(), ids, task), task);
    QVERIFY(killed != 0);
    QVERIFY2(summary.failedCount() == 0, qPrintable(failures(summary)));
    QCOMPARE(summary.doneCount(), 4);
    QCOMPARE(fixture.outFiles().size(), 4);
    for (int i = 0; i < pool.size(); ++i)
        QVERIFY(pool.office(i).processId() != killed);
}

void TestBatchProducer::officePastTheMemoryBoundIsReplaced()
{
    BatchFixture fixture;
    const QList<int> ids{fixture.contract(1), fixture.contract(2)};
    OfficePool pool(1);
    // Any office is past one megabyte: replaced after every document.
    pool.setMemoryLimitMb(1);
    const BatchSummary summary = run(fixture, pool, ids, fixture.exportTask());
    QVERIFY2(summary.failedCount() == 0, qPrintable(failures(summary)));
    QCOMPARE(summary.officesReplaced, 2);
    QVERIFY(summary.peakOfficeMb > 1);
    QCOMPARE(fixture.outFiles().size(), 2);
}

// The same contract is produced twice with keep set, and the client's name is changed in between.
void TestBatchProducer::keptDocumentShowsWhatWasProduced()
{
    BatchFixture fixture;
    const int id = fixture.contract(5);
    BatchTask task = fixture.exportTask();
    task.keep = true;
    task.user = u"Иванов И.И."_s;
    OfficePool pool(1);
    const BatchSummary before = run(fixture, pool, {id}, task);
    QVERIFY2(before.failedCount() == 0, qPrintable(failures(before)));
    QVERIFY(before.results.first().keptId > 0);

    // The client's requisites change after the document was sent.
    GenerationFixture::updateRow(fixture.db, u"Клиенты"_s, fixture.client,
                                 {{u"ПолноеНаим"_s, u"ИП Новиков Николай Николаевич"_s}});
    const BatchSummary after = run(fixture, pool, {id}, task);
    QVERIFY2(after.failedCount() == 0, qPrintable(failures(after)));

    KeptDocumentStore store(fixture.db.connection());
    // Two kept copies in list order, the first run's at index 0; their hashes differ because the
    // name in them differs.
    const Expected<QVector<KeptDocument>> kept = store.list(id);
    QVERIFY2(kept, qPrintable(kept.error()));
    QCOMPARE(kept->size(), 2);
    QCOMPARE(kept->at(0).user, u"Иванов И.И."_s);
    QCOMPARE(kept->at(0).format, u"pdf"_s);
    QVERIFY(kept->at(0).sha256 != kept->at(1).sha256);

    // The kept bytes are written out so pdftotext can read the first copy.
    const QString keptPath = QDir(fixture.docs.path()).filePath(u"kept.pdf"_s);
    {
        QFile file(keptPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*store.bytes(kept->at(0).id));
    }
    const QString oldText = pdfText(keptPath);
    QVERIFY2(oldText.contains(u"ИП Сидоров Сергей Сергеевич"_s), qPrintable(oldText));
    QVERIFY(!oldText.contains(u"Новиков"_s));
    // What the file on disk holds is what was kept.
    QFile first(before.results.first().path);
    QVERIFY(first.open(QIODevice::ReadOnly));
    // The hash of the first run's file on disk must equal the hash kept for it.
    QCOMPARE(KeptDocumentStore::sha256Of(first.readAll()), kept->at(0).sha256);

    const QString newText = pdfText(after.results.first().path);
    QVERIFY2(newText.contains(u"ИП Новиков Николай Николаевич"_s), qPrintable(newText));
}

OFFICE_TEST_GUILESS_MAIN(TestBatchProducer)
#include "tst_batch_producer.moc"
