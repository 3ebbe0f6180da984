// Kept documents in the database: stored byte for byte with their facts,
// listed per contract, removed with it; a database made before they were
// kept gets their table on first use.
#include "production/kept_documents.h"

#include "data/ado_query.h"
#include "support/test_database.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each slot opens its own TestDatabase and works with KeptDocumentStore directly, with no office
// and no CLI.
class TestKeptDocuments : public QObject
{
    Q_OBJECT

private slots:
    void keepsBytesAndFacts();
    void listsPerContractAndRemovesWithIt();
    void goneDocumentIsNotFound();
    void databaseWithoutTheTable();
};

void TestKeptDocuments::keepsBytesAndFacts()
{
    TestDatabase db;
    KeptDocumentStore store(db.connection());
    // The bytes hold a NUL and two high bytes, so storing and reading back must be binary-safe; 14
    // is the length of the last literal.
    QByteArray bytes("%PDF-1.7\n");
    bytes.append('\0');
    bytes.append("\xff\xfe binary tail", 14);
    const QDateTime when(QDate(2026, 12, 1), QTime(10, 15, 30));
    const Expected<int> id = store.keep(7, u"pdf"_s, u"Иванов И.И."_s, bytes, when);
    QVERIFY2(id, qPrintable(id.error()));

    const Expected<KeptDocument> found = store.find(*id);
    QVERIFY2(found, qPrintable(found.error()));
    QCOMPARE(found->contractId, 7);
    QCOMPARE(found->format, u"pdf"_s);
    QCOMPARE(found->time, when);
    QCOMPARE(found->user, u"Иванов И.И."_s);
    QCOMPARE(found->size, qint64(bytes.size()));
    QCOMPARE(found->sha256, KeptDocumentStore::sha256Of(bytes));
    // 64 hex characters for a 32-byte SHA-256.
    QCOMPARE(found->sha256.size(), 64);

    const Expected<QByteArray> stored = store.bytes(*id);
    QVERIFY2(stored, qPrintable(stored.error()));
    QCOMPARE(*stored, bytes);

    // line() joins id, format, time as yyyy-MM-dd HH:mm:ss, user, size and hash with tabs.
    QCOMPARE(KeptDocumentStore::line(*found),
             u"%1\tpdf\t2026-12-01 10:15:30\tИванов И.И.\t%2\t%3"_s.arg(*id).arg(bytes.size()).arg(found->sha256));
}

void TestKeptDocuments::listsPerContractAndRemovesWithIt()
{
    TestDatabase db;
    KeptDocumentStore store(db.connection());
    // keep is called here without a time.
    const int first = *store.keep(1, u"pdf"_s, u"a"_s, "one");
    const int other = *store.keep(2, u"odt"_s, u"b"_s, "two");
    const int second = *store.keep(1, u"docx"_s, u"a"_s, "three");

    const Expected<QVector<KeptDocument>> listed = store.list(1);
    QVERIFY2(listed, qPrintable(listed.error()));
    QCOMPARE(listed->size(), 2);
    // Contract 1's two copies come back in the order kept, and contract 2's copy, kept between
    // them, is left out.
    QCOMPARE(listed->at(0).id, first);
    QCOMPARE(listed->at(1).id, second);
    QCOMPARE(listed->at(1).format, u"docx"_s);
    QCOMPARE(*store.count(1), 2);

    const Expected<int> removed = store.removeForContract(1);
    QVERIFY2(removed, qPrintable(removed.error()));
    // removeForContract reports how many copies it removed.
    QCOMPARE(*removed, 2);
    QCOMPARE(store.list(1)->size(), 0);
    // Another contract's stay.
    QCOMPARE(store.list(2)->size(), 1);
    QCOMPARE(*store.bytes(other), QByteArray("two"));
}

void TestKeptDocuments::goneDocumentIsNotFound()
{
    TestDatabase db;
    KeptDocumentStore store(db.connection());
    const Expected<QByteArray> bytes = store.bytes(4242);
    QVERIFY(!bytes);
    // A missing id is NotFound rather than a general error, and the message carries the id.
    QCOMPARE(bytes.kind(), ErrorKind::NotFound);
    QVERIFY(bytes.error().contains(u"4242"_s));
    QCOMPARE(store.find(4242).kind(), ErrorKind::NotFound);
}

void TestKeptDocuments::databaseWithoutTheTable()
{
    TestDatabase db;
    if (db.isServer())
        QSKIP("a server database is made whole from the schema: it always has the table");
    {
        AdoQuery drop(db.connection());
        // With the table dropped, list must return an empty result rather than an error, and keep
        // must still store and read back.
        drop.setText(u"DROP TABLE Документы"_s);
        drop.execSql();
    }
    KeptDocumentStore store(db.connection());
    const Expected<QVector<KeptDocument>> none = store.list(1);
    QVERIFY2(none, qPrintable(none.error()));
    QVERIFY(none->isEmpty());
    const Expected<int> id = store.keep(1, u"pdf"_s, u"a"_s, "bytes");
    QVERIFY2(id, qPrintable(id.error()));
    QCOMPARE(*store.bytes(*id), QByteArray("bytes"));
}

QTEST_GUILESS_MAIN(TestKeptDocuments)
#include "tst_kept_documents.moc"
