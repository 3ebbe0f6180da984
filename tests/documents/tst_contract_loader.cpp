// The contract's date as generation reads it: every form the journal shows
// fills "$ДАТА$" and "$ДАТА_ПРОПИСЬЮ$"; a date that cannot be read stops
// the document with a message naming the contract, before anything is
// written or started.
#include "data/ado_query.h"
#include "data/database_error.h"
#include "documents/contract_loader.h"
#include "documents/document_generator.h"
#include "documents/generation_values.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "generation_fixture.h"
#include "spelling/tinword.h"
#include "support/server_test_database.h"
#include "support/test_database.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each Contract owns a fresh TestDatabase, so every data row starts from an empty journal. id is
// the one contract the constructor creates and then rewrites.
struct Contract
{
    TestDatabase db;
    int id = 0;

    // A contract whose ДатаДок holds exactly this text (NULL when null).
    explicit Contract(const QString &stored, bool null = false)
    {
        // The template bytes and names only need to exist so that addContract can refer to them.
        // The current date given to addContract is overwritten at once by the UPDATE below, so
        // only the stored text decides what the loader reads.
        const int tpl = db.addTemplate(u"Т"_s, QByteArray("template bytes"), u"Т.doc"_s);
        id = db.addContract(db.addFirm(u"Ф"_s), db.addClient(u"К"_s), tpl, 7, QDateTime::currentDateTime(), 5);
        AdoQuery query(db.connection());
        // The raw text is written instead of a QDateTime, so the column holds exactly the given
        // form, including words or an impossible day.
        query.setText(u"UPDATE Контракты SET ДатаДок=:When WHERE ID=:ID"_s);
        // When null is true, the parameter becomes SQL NULL and stored is ignored. An empty
        // QString with null false is the separate "empty" case.
        if (null)
            query.paramByName(u"When"_s).setNull();
        else
            query.paramByName(u"When"_s).setValue(stored);
        query.paramByName(u"ID"_s).setValue(id);
        query.execSql();
    }
};

// Returns the value of the first replacement whose search text matches. "<missing>" makes a
// placeholder absent from the plan fail the comparison with a readable value rather than an empty
// one.
QString valueOf(const QVector<Replacement> &plan, const QString &search)
{
    for (const Replacement &replacement : plan) {
        if (replacement.search == search)
            return replacement.value().value();
    }
    return u"<missing>"_s;
}

} // namespace

class TestContractLoader : public QObject
{
    Q_OBJECT

private slots:
    void datesFillBothPlaceholders_data();
    void datesFillBothPlaceholders();
    void unreadableDateStopsTheDocument_data();
    void unreadableDateStopsTheDocument();
};

void TestContractLoader::datesFillBothPlaceholders_data()
{
    QTest::addColumn<QString>("stored");
    // Every row stores the same day, 5 March 2020, in another form, with or without a time.
    QTest::newRow("stored form") << u"2020-03-05 14:07:09"_s;
    QTest::newRow("iso date") << u"2020-03-05"_s;
    QTest::newRow("iso T") << u"2020-03-05T14:07:09"_s;
    QTest::newRow("russian") << u"05.03.2020"_s;
    QTest::newRow("russian, time") << u"05.03.2020 14:07"_s;
}

void TestContractLoader::datesFillBothPlaceholders()
{
    QFETCH(QString, stored);
    Contract c(stored);
    const Expected<ContractData> data = ContractLoader(c.db.connection()).load(c.id);
    QVERIFY(data);
    // Only the date part is compared, so rows without a time pass as well as those with 14:07:09.
    QCOMPARE(data->header.date.date(), QDate(2020, 3, 5));

    TInWord speller;
    const QVector<Replacement> plan =
        GenerationValues::plan(*data, speller, GenerationFixture::languageFolder(), u","_s);
    QCOMPARE(valueOf(plan, u"$ДАТА$"_s), u"05.03.2020"_s);
    // The spelled form puts the day in guillemets, then the month's name in the genitive, then the
    // year and "г.".
    QCOMPARE(valueOf(plan, u"$ДАТА_ПРОПИСЬЮ$"_s), u"«05» марта 2020 г."_s);
}

void TestContractLoader::unreadableDateStopsTheDocument_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("null");
    QTest::addColumn<QString>("says");
    // says is the fragment the message must contain: the unreadable text quoted in «», or "нет
    // даты" when nothing is stored.
    QTest::newRow("words") << u"на днях"_s << false << u"«на днях»"_s;
    // This has the shape of a russian date, but February has no 31st day.
    QTest::newRow("no such day") << u"31.02.2020"_s << false << u"«31.02.2020»"_s;
    QTest::newRow("empty") << QString() << false << u"нет даты"_s;
    QTest::newRow("null") << QString() << true << u"нет даты"_s;
}

void TestContractLoader::unreadableDateStopsTheDocument()
{
    QFETCH(QString, stored);
    QFETCH(bool, null);
    QFETCH(QString, says);
    // With a server URL set, every row except "null" is skipped.
    if (!null && !ServerTestDatabase::serverUrl().isEmpty())
        QSKIP("a server's date column holds no such text");
    Contract c(stored, null);

    // readContract alone must already fail as a database error, naming the contract by the word
    // and its id.
    const Expected<ContractHeader> header = ContractLoader(c.db.connection()).readContract(c.id);
    QVERIFY(!header);
    QCOMPARE(header.kind(), ErrorKind::Database);
    const QString message = header.error();
    QVERIFY2(message.contains(u"контракт"_s) && message.contains(QString::number(c.id)), qPrintable(message));
    QVERIFY2(message.contains(says), qPrintable(message));

    // Generation stops before the working copy and the office: an office
    // that cannot start would have been reported otherwise.
    QTemporaryDir folder;
    OfficeProcess office;
    // The program path lies inside the fresh temporary folder and is never created. The check of
    // done.error() against message then shows that generation stopped at the date, before any
    // attempt to start the office.
    office.setProgram(folder.filePath(u"no-office/soffice"_s));
    MyWord word(office);
    TInWord speller;
    DocumentGenerator generator(c.db.connection(), word, speller, folder.filePath(u"QV/"_s),
                                GenerationFixture::languageFolder());
    const Outcome done = generator.OpenContract(c.id, false);
    QVERIFY(!done);
    QCOMPARE(done.kind(), ErrorKind::Database);
    QCOMPARE(done.error(), message);
    // Three checks that nothing was written or started: no working copy recorded, no file in the
    // documents folder, no office process.
    QVERIFY(generator.lastWorkingCopy().isEmpty());
    QVERIFY(QDir(folder.filePath(u"QV"_s)).entryList(QDir::Files).isEmpty());
    QVERIFY(!office.isRunning());
}

QTEST_MAIN(TestContractLoader)
#include "tst_contract_loader.moc"
