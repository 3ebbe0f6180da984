// The БИК directory: reading the published ED807 file in both encodings
// and inside its .zip, replacing the stored directory, refusing a broken
// file with nothing changed, the command line, and what the directory says
// about a card's bank details.
#include "banks/bank_comparison.h"
#include "banks/bank_import.h"
#include "banks/bank_store.h"
#include "banks/ed807_reader.h"
#include "banks/xml_text_check.h"

#include "data/ado_query.h"
#include "support/cli_fixture.h"
#include "support/ed807_fixture.h"
#include "support/test_database.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Ed807Fixture::Encoding;

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// Every stored row, in БИК order, so two states of the table compare.
QList<BankEntry> storedRows(AdoConnection &connection)
{
    QList<BankEntry> rows;
    const BankStore store(connection);
    AdoQuery query(connection);
    query.setText(u"SELECT БИК FROM Банки ORDER BY БИК"_s);
    query.open();
    for (; !query.eof(); query.next())
        rows.append(*store.find(query.fieldByName(u"БИК"_s).asString()));
    return rows;
}

// The XML reader's own English, or its doubled full stop after a sentence
// of ours.
bool speaksEnglish(const QString &message)
{
    static const QRegularExpression english(
        u"\\b(?:document|premature|tag|mismatch|expected|unexpected|encoded|content|invalid|entity)\\b"_s,
        QRegularExpression::CaseInsensitiveOption);
    return message.contains(u".."_s) || english.match(message).hasMatch();
}

// Sets the size the archive's directory gives its one member.
void setMemberSize(QByteArray &archive, quint32 size)
{
    const qsizetype central = archive.lastIndexOf(QByteArrayView("PK\x01\x02"));
    for (int i = 0; i < 4; ++i)
        archive[central + 24 + i] = char((size >> (8 * i)) & 0xFF);
}

BankEntry bankOf(const QList<BankEntry> &banks, const QString &bik)
{
    for (const BankEntry &bank : banks) {
        if (bank.bik == bik)
            return bank;
    }
    return {};
}

} // namespace

class TestBankDirectory : public QObject
{
    Q_OBJECT

private slots:
    void readerRules_data();
    void readerRules();
    void importsEveryForm_data();
    void importsEveryForm();
    void archiveIsSoundZip();
    void repeatedImportCountsChanges();
    void brokenFileChangesNothing_data();
    void brokenFileChangesNothing();
    void xmlFaultsInRussian_data();
    void xmlFaultsInRussian();
    void textCheckedPieceByPiece_data();
    void textCheckedPieceByPiece();
    void tooManyEntriesRefused();
    void unreadableFileRefusedUnread_data();
    void unreadableFileRefusedUnread();
    void stoppedImportChangesNothing();
    void olderDatabaseGainsTheTable();
    void commandLine();
    void comparison_data();
    void comparison();
    void fillingLeavesFilledFields();

private:
    QTemporaryDir m_dir;
};

// One entry in a message of its own: what the reader takes from it.
void TestBankDirectory::readerRules_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("corAccount");
    QTest::addColumn<bool>("closed");

    const QString head = u"<BICDirectoryEntry BIC=\"044525225\"%1><ParticipantInfo NameP=\"ПАО СБЕРБАНК\" Tnp=\"г\" "
                         "Nnp=\"Москва\" %2/>"_s;
    const QString crsa = u"<Accounts Account=\"30101810400000000225\" RegulationAccountType=\"CRSA\" "
                         "AccountStatus=\"ACAC\"/>"_s;
    const QString end = u"</BICDirectoryEntry>"_s;
    QTest::newRow("active") << head.arg(QString(), u"ParticipantStatus=\"PSAC\""_s) + crsa + end
                            << u"30101810400000000225"_s << false;
    QTest::newRow("status PSDL") << head.arg(QString(), u"ParticipantStatus=\"PSDL\""_s) + crsa + end
                                 << u"30101810400000000225"_s << true;
    QTest::newRow("DateOut") << head.arg(QString(), u"ParticipantStatus=\"PSAC\" DateOut=\"2024-05-01\""_s) + crsa + end
                             << u"30101810400000000225"_s << true;
    QTest::newRow("change list DLTD") << head.arg(u" ChangeType=\"DLTD\""_s, QString()) + crsa + end
                                      << u"30101810400000000225"_s << true;
    QTest::newRow("closed CRSA first, open one taken")
        << head.arg(QString(), QString())
               + u"<Accounts Account=\"30101810000000000001\" RegulationAccountType=\"CRSA\" AccountStatus=\"ACDL\" "
                 "DateOut=\"2010-01-01\"/>"_s
               + crsa + end
        << u"30101810400000000225"_s << false;
    QTest::newRow("only a closed CRSA") << head.arg(QString(), QString())
                                               + u"<Accounts Account=\"30101810000000000001\" "
                                                 "RegulationAccountType=\"CRSA\" AccountStatus=\"ACDL\"/>"_s
                                               + end
                                        << u"30101810000000000001"_s << false;
    QTest::newRow("no CRSA, other accounts only")
        << head.arg(QString(), QString())
               + u"<Accounts Account=\"40116810900000010001\" RegulationAccountType=\"TRSA\" "
                 "AccountStatus=\"ACAC\"/><Accounts Account=\"30102810000000000001\" "
                 "RegulationAccountType=\"BANA\"/>"_s
               + end
        << QString() << false;
}

void TestBankDirectory::readerRules()
{
    QFETCH(QString, entry);
    QFETCH(QString, corAccount);
    QFETCH(bool, closed);
    const QString xml = u"<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\" EDDate=\"2026-09-16\">"_s + entry + u"</ED807>"_s;
    const Expected<BankDirectory> read = Ed807Reader::read(Ed807Fixture::encoded(xml, Encoding::Utf8), u"t.xml"_s);
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(read->date, QDate(2026, 9, 16));
    QCOMPARE(read->entries.size(), 1);
    const BankEntry &bank = read->entries.first();
    QCOMPARE(bank.bik, u"044525225"_s);
    QCOMPARE(bank.name, u"ПАО СБЕРБАНК"_s);
    QCOMPARE(bank.cardName(), u"ПАО СБЕРБАНК, г. Москва"_s);
    QCOMPARE(bank.corAccount, corAccount);
    QCOMPARE(bank.closed, closed);
}

void TestBankDirectory::importsEveryForm_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");

    const QString body = Ed807Fixture::directoryXml(Ed807Fixture::sampleBanks());
    const QByteArray cp1251 = Ed807Fixture::encoded(body, Encoding::Windows1251);
    const QByteArray utf8 = Ed807Fixture::encoded(body, Encoding::Utf8);
    QVERIFY(cp1251.size() < utf8.size()); // one byte a letter against two
    QTest::newRow("Windows-1251") << cp1251 << u"20260917_ED807_full.xml"_s;
    QTest::newRow("UTF-8") << utf8 << u"ed807.xml"_s;
    QTest::newRow("UTF-8 with BOM") << Ed807Fixture::encoded(body, Encoding::Utf8WithBom) << u"ed807.xml"_s;
    QTest::newRow("zip, deflated") << Ed807Fixture::zip({{u"20260917_ED807_full.xml"_s, cp1251}})
                                   << u"20260917ED01OSBR.zip"_s;
    QTest::newRow("zip, stored") << Ed807Fixture::zip({{u"20260917_ED807_full.xml"_s, utf8}}, false)
                                 << u"bik.zip"_s;
    QTest::newRow("zip with a readme beside it")
        << Ed807Fixture::zip({{u"readme.txt"_s, "not this"}, {u"20260917_ED807_full.xml"_s, cp1251}})
        << u"bik.zip"_s;
    // The name does not decide: what the file holds does.
    QTest::newRow("zip named .xml") << Ed807Fixture::zip({{u"ED807.xml"_s, utf8}}) << u"ed807.xml"_s;
}

void TestBankDirectory::importsEveryForm()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = writeFile(dir, name, file);
    TestDatabase db;
    QVERIFY(!BankStore(db.connection()).hasDirectory());

    const Expected<BankImport::Result> result = BankImport::importFile(db.connection(), path);
    QVERIFY2(result, qPrintable(result.error()));
    const QList<BankEntry> banks = Ed807Fixture::sampleBanks();
    QCOMPARE(result->date, QDate(2026, 9, 16));
    QCOMPARE(result->counts.read, 32);
    QCOMPARE(result->counts.added, 32);
    QCOMPARE(result->counts.changed, 0);
    QCOMPARE(result->counts.closed, 1);
    QCOMPARE(result->counts.dropped, 0);
    QCOMPARE(BankImport::describe(*result),
             u"Справочник БИК от 16.09.2026\nПрочитано банков: 32\nДобавлено: 32\nИзменено: 0\nЗакрыто: 1"_s);

    const BankStore store(db.connection());
    QVERIFY(store.hasDirectory());
    QCOMPARE(storedRows(db.connection()), [&] {
        QList<BankEntry> sorted = banks;
        std::sort(sorted.begin(), sorted.end(), [](const BankEntry &a, const BankEntry &b) { return a.bik < b.bik; });
        return sorted;
    }());
    QCOMPARE(store.find(u"044525302"_s)->cardName(), u"АО \"ТЕСТБАНК-3\", пгт Ильский"_s);
    QVERIFY(store.find(u"044525999"_s)->closed);
    QCOMPARE(store.find(u"044525000"_s)->corAccount, QString());
    // The open CRSA account, not the closed one listed before it.
    QCOMPARE(store.find(u"044525307"_s)->corAccount, bankOf(banks, u"044525307"_s).corAccount);
    QCOMPARE(store.find(u"044525111"_s), std::nullopt);
}

// The archive the fixture writes is one an ordinary archiver reads, so the
// reader is tried on the real format, not on the fixture's idea of it.
void TestBankDirectory::archiveIsSoundZip()
{
    const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
    if (unzip.isEmpty()) {
        if (qEnvironmentVariable("CI") == u"true")
            QFAIL("unzip is missing (scripts/install-deps.sh installs it)");
        QSKIP("unzip is not installed");
    }
    const QByteArray xml = Ed807Fixture::encoded(Ed807Fixture::directoryXml(Ed807Fixture::sampleBanks()),
                                                 Encoding::Windows1251);
    QTemporaryDir dir;
    const QString path = writeFile(dir, u"bik.zip"_s, Ed807Fixture::zip({{u"20260917_ED807_full.xml"_s, xml}}));
    QProcess process;
    process.start(unzip, {u"-p"_s, path, u"20260917_ED807_full.xml"_s});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), xml);
}

void TestBankDirectory::repeatedImportCountsChanges()
{
    QTemporaryDir dir;
    TestDatabase db;
    const QList<BankEntry> first = Ed807Fixture::sampleBanks();
    const QString firstPath =
        writeFile(dir, u"first.xml"_s, Ed807Fixture::encoded(Ed807Fixture::directoryXml(first), Encoding::Windows1251));
    QVERIFY(BankImport::importFile(db.connection(), firstPath));

    QList<BankEntry> second = first;
    second[0].name = u"ПАО \"ТЕСТБАНК-1\""_s;                              // renamed
    second[1].corAccount = Ed807Fixture::correspondentAccount(second[1].bik, 777); // new account
    second[2].closed = true;                                                // closed now
    second.removeAt(3);                                                     // gone
    BankEntry added;
    added.bik = u"044525400"_s;
    added.name = u"ООО \"НОВЫЙ БАНК\""_s;
    added.settlementType = u"г"_s;
    added.settlement = u"Тверь"_s;
    added.corAccount = Ed807Fixture::correspondentAccount(added.bik, 400);
    second.append(added);
    const QString secondPath = writeFile(
        dir, u"second.zip"_s,
        Ed807Fixture::zip({{u"ED807.xml"_s, Ed807Fixture::encoded(Ed807Fixture::directoryXml(second, QDate(2026, 9, 17)),
                                                                Encoding::Utf8)}}));
    const Expected<BankImport::Result> result = BankImport::importFile(db.connection(), secondPath);
    QVERIFY2(result, qPrintable(result.error()));
    QCOMPARE(result->date, QDate(2026, 9, 17));
    QCOMPARE(result->counts.read, 32);
    QCOMPARE(result->counts.added, 1);
    QCOMPARE(result->counts.changed, 2);
    QCOMPARE(result->counts.closed, 1);
    QCOMPARE(result->counts.dropped, 1);
    QVERIFY(BankImport::describe(*result).endsWith(u"Закрыто: 1\nИсключено из справочника: 1"_s));

    const BankStore store(db.connection());
    QCOMPARE(store.count(), 32);
    QCOMPARE(*store.find(second[0].bik), second[0]);
    QCOMPARE(*store.find(second[1].bik), second[1]);
    QVERIFY(store.find(second[2].bik)->closed);
    QCOMPARE(store.find(first[3].bik), std::nullopt);
    QCOMPARE(*store.find(added.bik), added);

    // The same file again changes nothing.
    const Expected<BankImport::Result> again = BankImport::importFile(db.connection(), secondPath);
    QVERIFY(again);
    QCOMPARE(again->counts.added + again->counts.changed + again->counts.closed + again->counts.dropped, 0);
}

void TestBankDirectory::brokenFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");

    const QList<BankEntry> banks = Ed807Fixture::sampleBanks();
    const QByteArray good =
        Ed807Fixture::encoded(Ed807Fixture::directoryXml(banks, QDate(2026, 10, 1)), Encoding::Windows1251);
    QTest::newRow("cut short") << good.left(good.size() / 2)
                               << u"Файл оборван: XML кончается раньше, чем закрыты его элементы (строка "_s;
    QTest::newRow("empty") << QByteArray() << u"не является справочником БИК"_s;
    QTest::newRow("another message")
        << Ed807Fixture::encoded(u"<ED101 xmlns=\"urn:cbr-ru:ed:v2.0\"/>"_s, Encoding::Utf8) << u"ED101"_s;
    QTest::newRow("no entries")
        << Ed807Fixture::encoded(u"<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\" EDDate=\"2026-10-01\"/>"_s, Encoding::Utf8)
        << u"нет ни одной записи"_s;
    QString badBik = Ed807Fixture::directoryXml(banks);
    badBik.replace(u"BIC=\"044525305\""_s, u"BIC=\"04452530\""_s);
    QTest::newRow("a BIC of eight digits") << Ed807Fixture::encoded(badBik, Encoding::Utf8) << u"04452530"_s;
    QString noName = Ed807Fixture::directoryXml(banks);
    noName.replace(u"NameP=\"АО &quot;ТЕСТБАНК-7&quot;\""_s, u"NameP=\"\""_s);
    QTest::newRow("an entry without a name") << Ed807Fixture::encoded(noName, Encoding::Utf8) << u"044525306"_s;
    QTest::newRow("text, not XML") << QByteArray("БИК;Наименование\n044525225;Сбербанк\n")
                                   << u"Это не XML: на месте первого элемента другой текст (строка 1"_s;
    QString mismatch = Ed807Fixture::directoryXml(banks);
    mismatch.replace(u"</BICDirectoryEntry>\n<BICDirectoryEntry BIC=\"044525303\">"_s,
                     u"\n<BICDirectoryEntry BIC=\"044525303\">"_s);
    QTest::newRow("an element left open") << Ed807Fixture::encoded(mismatch, Encoding::Utf8)
                                          << u"Закрывающий тег не совпадает с открытым (строка "_s;
    QTest::newRow("text after the message")
        << Ed807Fixture::encoded(Ed807Fixture::directoryXml(banks) + u"<ED807/>\n"_s, Encoding::Utf8)
        << u"После конца документа XML идёт ещё текст (строка "_s;

    // Text that is not in the encoding its declaration names would read as
    // mojibake: refused, the directory kept.
    const QString body = Ed807Fixture::directoryXml(banks);
    const QByteArray declared1251 = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"WINDOWS-1251\"?>\n");
    const QByteArray declaredUtf8 = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    const QByteArray cp1251Body = good.mid(good.indexOf('\n') + 1);
    QTest::newRow("declared Windows-1251, written in UTF-8")
        << declared1251 + body.toUtf8() << u"в заголовке XML указана кодировка WINDOWS-1251, а текст записан в UTF-8"_s;
    QTest::newRow("declared UTF-8, written in Windows-1251")
        << declaredUtf8 + cp1251Body << u"в заголовке XML указана кодировка UTF-8, а строка 5 в ней не читается"_s;
    QTest::newRow("no declaration, written in Windows-1251")
        << cp1251Body << u"кодировка не указана, значит, текст должен быть в UTF-8, а строка 4 в ней не читается"_s;
    QTest::newRow("zip, declared Windows-1251, written in UTF-8")
        << Ed807Fixture::zip({{u"ED807.xml"_s, declared1251 + body.toUtf8()}})
        << u"указана кодировка WINDOWS-1251, а текст записан в UTF-8"_s;
    QByteArray unassigned = good;
    unassigned.insert(unassigned.indexOf("NameP=\"") + 7, '\x98');
    QTest::newRow("a byte Windows-1251 has no letter for") << unassigned << u"в строке 5 байт 0x98"_s;
    QTest::newRow("another encoding")
        << QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n") + body.toUtf8()
        << u"указана кодировка «KOI8-R»"_s;
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("UTF-16") << QByteArray(utf16.encode(body)) << u"в кодировке UTF-16"_s;

    const QByteArray archive = Ed807Fixture::zip({{u"ED807.xml"_s, good}});
    QTest::newRow("zip cut short") << archive.left(archive.size() - 30) << u"повреждён"_s;
    QByteArray spoiled = archive;
    spoiled[200] = char(spoiled.at(200) ^ 0x55);
    QTest::newRow("zip with spoiled data") << spoiled << u"повреждён"_s;
    QTest::newRow("zip without XML") << Ed807Fixture::zip({{u"readme.txt"_s, "nothing"}}) << u"нет файла .xml"_s;
    QTest::newRow("zip with two directories")
        << Ed807Fixture::zip({{u"a_ED807.xml"_s, good}, {u"b_ED807.xml"_s, good}}) << u"несколько файлов"_s;
    QTest::newRow("zip of a broken directory")
        << Ed807Fixture::zip({{u"ED807.xml"_s, good.left(1000)}}) << u"Файл оборван: XML кончается раньше"_s;
    // The directory's sizes are all the reader goes by: a member larger
    // than it says stops at the size said.
    QByteArray lying = Ed807Fixture::zip({{u"ED807.xml"_s, good}});
    setMemberSize(lying, 1000);
    QTest::newRow("zip member larger than it says") << lying << u"в больший размер, чем сказано в оглавлении"_s;
    QByteArray huge = Ed807Fixture::zip({{u"ED807.xml"_s, good}});
    setMemberSize(huge, quint32(Ed807Reader::MaxTextBytes + 1));
    QTest::newRow("zip member above the bound") << huge << u"больше 100 МБ"_s;
}

void TestBankDirectory::brokenFileChangesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    TestDatabase db;
    const QString firstPath = writeFile(
        dir, u"first.xml"_s,
        Ed807Fixture::encoded(Ed807Fixture::directoryXml(Ed807Fixture::sampleBanks().mid(0, 20)), Encoding::Utf8));
    QVERIFY(BankImport::importFile(db.connection(), firstPath));
    const QList<BankEntry> before = storedRows(db.connection());
    QCOMPARE(before.size(), 20);

    const QString path = writeFile(dir, u"broken.xml"_s, file);
    const Expected<BankImport::Result> result = BankImport::importFile(db.connection(), path);
    QVERIFY(!result);
    QVERIFY2(result.error().contains(reason), qPrintable(result.error()));
    QVERIFY2(result.error().contains(u"broken.xml"_s), qPrintable(result.error()));
    QVERIFY2(result.error().endsWith(u"Справочник банков не изменён."_s), qPrintable(result.error()));
    QVERIFY2(!speaksEnglish(result.error()), qPrintable(result.error()));
    QCOMPARE(storedRows(db.connection()), before);

    const Expected<BankImport::Result> missing = BankImport::importFile(db.connection(), dir.filePath(u"none.zip"_s));
    QVERIFY(!missing);
    QVERIFY(missing.error().contains(u"none.zip"_s));
    QCOMPARE(storedRows(db.connection()), before);
}

void TestBankDirectory::xmlFaultsInRussian_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("said"); // after the file's name

    const QByteArray head = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    const QByteArray entry = QByteArrayLiteral("<BICDirectoryEntry BIC=\"044525225\">");
    QTest::newRow("cut short") << head + "<ED807>\n" + entry
                               << u"Файл оборван: XML кончается раньше, чем закрыты его элементы (строка 3)."_s;
    QTest::newRow("a declaration and nothing else") << head << u"В файле нет ни одного элемента XML (строка 2)."_s;
    QTest::newRow("closing tag of another") << head + "<ED807>\n" + entry + "</ED807>"
                                            << u"Закрывающий тег не совпадает с открытым (строка 3, знак "_s;
    QTest::newRow("a second root") << head + "<ED807/>\n<ED807/>"
                                   << u"После конца документа XML идёт ещё текст (строка 3, знак "_s;
    QTest::newRow("not XML") << QByteArray("БИК;Наименование\n")
                             << u"Это не XML: на месте первого элемента другой текст (строка 1, знак "_s;
    QTest::newRow("an undeclared entity")
        << head + "<ED807>" + entry + "<ParticipantInfo NameP=\"А&nbsp;Б\"/></BICDirectoryEntry></ED807>"
        << u"Ссылка на сущность XML (&…;), которая не объявлена (строка 2, знак "_s;
    QTest::newRow("a control character") << head + "<ED807>\x01</ED807>"
                                         << u"Нарушена разметка XML: неожиданный знак (строка 2, знак "_s;
}

// The XML reader's English never reaches the user: each usual fault is a
// Russian sentence with its line.
void TestBankDirectory::xmlFaultsInRussian()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, said);
    const Expected<BankDirectory> read = Ed807Reader::read(xml, u"t.xml"_s);
    QVERIFY(!read);
    const QString prefix = u"Файл «t.xml» не прочитан как справочник БИК Банка России (ED807). "_s;
    QVERIFY2(read.error().startsWith(prefix + said), qPrintable(read.error()));
    QVERIFY2(read.error().endsWith(u")."_s), qPrintable(read.error()));
    QVERIFY2(!speaksEnglish(read.error()), qPrintable(read.error()));
}

void TestBankDirectory::textCheckedPieceByPiece_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<QString>("problem"); // empty: sound

    const QString body = Ed807Fixture::directoryXml(Ed807Fixture::sampleBanks().mid(0, 3));
    const QByteArray utf8 = Ed807Fixture::encoded(body, Encoding::Utf8);
    const QByteArray cp1251 = Ed807Fixture::encoded(body, Encoding::Windows1251);
    QTest::newRow("UTF-8") << utf8 << qint64(utf8.size()) << QString();
    QTest::newRow("UTF-8 with BOM") << Ed807Fixture::encoded(body, Encoding::Utf8WithBom) << qint64(1 << 20)
                                    << QString();
    QTest::newRow("Windows-1251") << cp1251 << qint64(1 << 20) << QString();
    QTest::newRow("without a declaration") << body.toUtf8() << qint64(1 << 20) << QString();
    QTest::newRow("a byte above the bound") << utf8 << qint64(utf8.size() - 1) << u"текст XML больше "_s;
    QTest::newRow("declared Windows-1251, in UTF-8")
        << QByteArrayLiteral("<?xml version='1.0' encoding='windows-1251'?>") + body.toUtf8() << qint64(1 << 20)
        << u"указана кодировка windows-1251, а текст записан в UTF-8 (видно со строки 4)"_s;
    QTest::newRow("a letter cut at the end") << utf8 + "\xD0" << qint64(1 << 20) << QString();
    QTest::newRow("a spoiled conversion's mark") << u"<a>Б\n\uFFFD</a>"_s.toUtf8() << qint64(1 << 20)
                                                 << u"в строке 2 знак «\uFFFD»"_s;
}

// The device the XML reader reads through sees the file in whatever
// pieces come: a declaration and a letter split between two are read as
// whole.
void TestBankDirectory::textCheckedPieceByPiece()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, bound);
    QFETCH(QString, problem);
    QBuffer source;
    source.setData(bytes);
    QVERIFY(source.open(QIODevice::ReadOnly));
    XmlTextCheck text(source, bound, u"t.xml"_s);
    QVERIFY(text.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QByteArray passed;
    char byte = 0;
    while (text.read(&byte, 1) == 1)
        passed.append(byte);
    if (problem.isEmpty()) {
        QCOMPARE(text.problem(), QString());
        QCOMPARE(passed, bytes);
        return;
    }
    QVERIFY2(text.problem().startsWith(u"Файл «t.xml» не прочитан: "_s), qPrintable(text.problem()));
    QVERIFY2(text.problem().contains(problem), qPrintable(text.problem()));
}

// Memory stays bounded whatever the file: past the bound reading stops.
void TestBankDirectory::tooManyEntriesRefused()
{
    QByteArray xml = QByteArrayLiteral("<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\">");
    const QByteArray entry =
        QByteArrayLiteral("<BICDirectoryEntry BIC=\"044525225\"><ParticipantInfo NameP=\"Б\"/></BICDirectoryEntry>\n");
    xml.reserve(xml.size() + entry.size() * (Ed807Reader::MaxEntries + 1) + 10);
    for (int i = 0; i <= Ed807Reader::MaxEntries; ++i)
        xml += entry;
    xml += "</ED807>";
    const Expected<BankDirectory> read = Ed807Reader::read(xml, u"t.xml"_s);
    QVERIFY(!read);
    QVERIFY2(read.error().contains(u"больше 100000 записей BICDirectoryEntry"_s), qPrintable(read.error()));
}

void TestBankDirectory::unreadableFileRefusedUnread_data()
{
    QTest::addColumn<QString>("kind"); // folder, large
    QTest::addColumn<QString>("said");
    QTest::newRow("a folder") << u"folder"_s << u"это папка, а не файл"_s;
    QTest::newRow("above the bound") << u"large"_s << u"больше 100 МБ"_s;
}

// Refused from what the file system says, before a byte is read: a file
// of the size is sparse here, and reading it whole took three times its
// size in memory.
void TestBankDirectory::unreadableFileRefusedUnread()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QTemporaryDir dir;
    TestDatabase db;
    const QString first = writeFile(
        dir, u"first.xml"_s,
        Ed807Fixture::encoded(Ed807Fixture::directoryXml(Ed807Fixture::sampleBanks().mid(0, 5)), Encoding::Utf8));
    QVERIFY(BankImport::importFile(db.connection(), first));
    const QList<BankEntry> before = storedRows(db.connection());

    const QString path = dir.filePath(u"ED807.xml"_s);
    if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(BankImport::MaxFileBytes + 1));
    }
    const Expected<BankImport::Result> result = BankImport::importFile(db.connection(), path);
    QVERIFY(!result);
    QVERIFY2(result.error().contains(u"«%1»"_s.arg(path)), qPrintable(result.error()));
    QVERIFY2(result.error().contains(said), qPrintable(result.error()));
    QCOMPARE(result.kind(), ErrorKind::File);
    QCOMPARE(storedRows(db.connection()), before);
}

void TestBankDirectory::stoppedImportChangesNothing()
{
    QTemporaryDir dir;
    TestDatabase db;
    const QList<BankEntry> banks = Ed807Fixture::sampleBanks();
    const QString firstPath =
        writeFile(dir, u"first.xml"_s, Ed807Fixture::encoded(Ed807Fixture::directoryXml(banks.mid(0, 10)), Encoding::Utf8));
    QVERIFY(BankImport::importFile(db.connection(), firstPath));
    const QList<BankEntry> before = storedRows(db.connection());

    const QString path =
        writeFile(dir, u"all.xml"_s, Ed807Fixture::encoded(Ed807Fixture::directoryXml(banks), Encoding::Utf8));
    QList<int> seen;
    const Expected<BankImport::Result> result =
        BankImport::importFile(db.connection(), path, [&seen](int done, int total) {
            seen.append(done);
            return !(done == 12 && total == 32);
        });
    QVERIFY(!result);
    QVERIFY(result.error().contains(u"прервана"_s));
    QCOMPARE(seen.size(), 12);
    QCOMPARE(storedRows(db.connection()), before);
}

void TestBankDirectory::olderDatabaseGainsTheTable()
{
    TestDatabase db;
    AdoQuery drop(db.connection());
    drop.setText(u"DROP TABLE Банки"_s);
    drop.execSql();
    const BankStore store(db.connection());
    QVERIFY(!store.hasDirectory());
    QCOMPARE(store.find(u"044525300"_s), std::nullopt);

    QTemporaryDir dir;
    const QString path = writeFile(
        dir, u"bik.xml"_s, Ed807Fixture::encoded(Ed807Fixture::directoryXml(Ed807Fixture::sampleBanks()), Encoding::Utf8));
    QVERIFY(BankImport::importFile(db.connection(), path));
    QCOMPARE(store.count(), 32);
}

void TestBankDirectory::commandLine()
{
    QTemporaryDir dir;
    TestDatabase db;
    const QString home = dir.filePath(u"home"_s);
    const QString dbPath = db.path();
    const QList<BankEntry> banks = Ed807Fixture::sampleBanks();
    const QString zipPath = writeFile(
        dir, u"20260917ED01OSBR.zip"_s,
        Ed807Fixture::zip({{u"20260917_ED807_full.xml"_s,
                            Ed807Fixture::encoded(Ed807Fixture::directoryXml(banks), Encoding::Windows1251)}}));
    db.connection().close();

    const CliFixture::Result imported =
        CliFixture::run(CliFixture::builtCli(), {u"banks"_s, u"import"_s, zipPath, u"--db"_s, dbPath}, home);
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.exitCode, 0);
    QCOMPARE(imported.out, u"date: 2026-09-16\nread: 32\nadded: 32\nchanged: 0\nclosed: 1\ndropped: 0\n"_s);

    const CliFixture::Result shown =
        CliFixture::run(CliFixture::builtCli(), {u"banks"_s, u"show"_s, u"044525999"_s, u"--db"_s, dbPath}, home);
    QCOMPARE(shown.exitCode, 0);
    QCOMPARE(shown.out, u"044525999\tКБ «ЗАКРЫТЫЙ» (ООО)\tг. Москва\t%1\tclosed\n"_s.arg(bankOf(banks, u"044525999"_s).corAccount));

    const QString broken = writeFile(dir, u"broken.zip"_s, QByteArray("PK\x03\x04 not really", 17));
    const CliFixture::Result refused =
        CliFixture::run(CliFixture::builtCli(), {u"banks"_s, u"import"_s, broken, u"--db"_s, dbPath}, home);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.out, QString());
    QVERIFY2(refused.err.contains(u"broken.zip"_s), qPrintable(refused.err));

    // A pipe nobody writes to: opening it waited for ever.
    const QString pipe = dir.filePath(u"ED807.xml"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const CliFixture::Result piped = CliFixture::run(
        CliFixture::builtCli(), {u"banks"_s, u"import"_s, pipe, u"--db"_s, dbPath}, home, u"ru_RU.UTF-8"_s, {}, 30000);
    QCOMPARE(piped.exitCode, 1);
    QVERIFY2(piped.err.contains(u"«%1» не открывается: это не обычный файл"_s.arg(pipe)), qPrintable(piped.err));

    const CliFixture::Result unknown =
        CliFixture::run(CliFixture::builtCli(), {u"banks"_s, u"show"_s, u"044525111"_s, u"--db"_s, dbPath}, home);
    QCOMPARE(unknown.exitCode, 1);
    QVERIFY(unknown.err.contains(u"044525111"_s));

    const CliFixture::Result noFile =
        CliFixture::run(CliFixture::builtCli(), {u"banks"_s, u"import"_s, u"--db"_s, dbPath}, home);
    QCOMPARE(noFile.exitCode, 2);
    const CliFixture::Result help = CliFixture::run(CliFixture::builtCli(), {u"banks"_s, u"import"_s, u"--help"_s}, home);
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains(u"FILE"_s));

    db.connection().open(dbPath);
    QCOMPARE(BankStore(db.connection()).count(), 32);
}

void TestBankDirectory::comparison_data()
{
    QTest::addColumn<QString>("bik");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("corAccount");
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("bankProblem");
    QTest::addColumn<QString>("corProblem");
    QTest::addColumn<QString>("bikProblem");

    const QString ks = u"30101810400000000225"_s;
    QTest::newRow("agrees") << u"044525225"_s << u"ПАО Сбербанк, г. Москва"_s << ks << true << QString() << QString()
                            << QString();
    QTest::newRow("agrees, quotes and case aside")
        << u"044525225"_s << u"«пао  сбербанк»"_s << ks << true << QString() << QString() << QString();
    QTest::newRow("a shorter name agrees") << u"044525225"_s << u"Сбербанк"_s << QString() << true << QString()
                                           << QString() << QString();
    QTest::newRow("other bank, other account")
        << u"044525225"_s << u"АО Альфа-Банк"_s << u"30101810200000000593"_s << true
        << u"Банк не совпадает со справочником БИК (в справочнике: ПАО СБЕРБАНК)."_s
        << u"к/с не совпадает со справочником БИК (в справочнике: 30101810400000000225)."_s << QString();
    QTest::newRow("unknown BIK") << u"044525111"_s << u"Банк"_s << ks << true << QString() << QString()
                                 << u"БИК 044525111 нет в справочнике банков."_s;
    QTest::newRow("closed bank") << u"044525999"_s << QString() << QString() << true << QString() << QString()
                                 << u"Банк с БИК 044525999 закрыт: он исключён из справочника БИК."_s;
    QTest::newRow("no account in the directory")
        << u"044525000"_s << QString() << ks << true << QString()
        << u"к/с не совпадает со справочником БИК (в справочнике у этого банка нет к/с)."_s << QString();
    QTest::newRow("no directory") << u"044525225"_s << u"АО Альфа-Банк"_s << u"1"_s << false << QString() << QString()
                                  << QString();
    QTest::newRow("BIK not yet typed") << u"04452"_s << u"АО Альфа-Банк"_s << u"1"_s << true << QString()
                                       << QString() << QString();
}

void TestBankDirectory::comparison()
{
    QFETCH(QString, bik);
    QFETCH(QString, bank);
    QFETCH(QString, corAccount);
    QFETCH(bool, directory);
    QFETCH(QString, bankProblem);
    QFETCH(QString, corProblem);
    QFETCH(QString, bikProblem);

    QHash<QString, BankEntry> known;
    known.insert(u"044525225"_s, BankEntry{u"044525225"_s, u"ПАО СБЕРБАНК"_s, u"г"_s, u"Москва"_s,
                                           u"30101810400000000225"_s, false});
    known.insert(u"044525999"_s, BankEntry{u"044525999"_s, u"КБ ЗАКРЫТЫЙ"_s, u"г"_s, u"Москва"_s,
                                           u"30101810100000000999"_s, true});
    known.insert(u"044525000"_s, BankEntry{u"044525000"_s, u"ГУ БАНКА РОССИИ ПО ЦФО"_s, u"г"_s, u"Москва"_s,
                                           QString(), false});
    const std::optional<BankEntry> entry =
        directory && known.contains(bik) ? std::optional<BankEntry>(known.value(bik)) : std::nullopt;
    const BankComparison::Findings findings = BankComparison::compare({bik, bank, corAccount}, entry, directory);
    QCOMPARE(findings.bank, bankProblem);
    QCOMPARE(findings.corAccount, corProblem);
    QCOMPARE(findings.bik, bikProblem);
}

void TestBankDirectory::fillingLeavesFilledFields()
{
    const BankEntry bank{u"044525225"_s, u"ПАО СБЕРБАНК"_s, u"г"_s, u"Москва"_s, u"30101810400000000225"_s, false};
    BankComparison::Typed fill = BankComparison::filling({bank.bik, QString(), u"  "_s}, bank);
    QCOMPARE(fill.bank, u"ПАО СБЕРБАНК, г. Москва"_s);
    QCOMPARE(fill.corAccount, bank.corAccount);
    fill = BankComparison::filling({bank.bik, u"Сбер"_s, u"301"_s}, bank);
    QCOMPARE(fill.bank, QString());
    QCOMPARE(fill.corAccount, QString());
}

QTEST_GUILESS_MAIN(TestBankDirectory)
#include "tst_bank_directory.moc"
