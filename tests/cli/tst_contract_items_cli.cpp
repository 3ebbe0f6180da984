// seprana-cli contract new with the lines of an item list, and contract
// items printing them back: the sums worked out as the document shows
// them, the amount following the total, and refusals writing nothing.
#include "support/cli_fixture.h"

#include "data/ado_query.h"
#include "items/item_store.h"
#include "support/test_database.h"

#include <QCryptographicHash>
#include <QStringEncoder>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestContractItemsCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linesSavedAndPrinted();
    void linesFromAFileAfterTheOnesGiven();
    void givenAmountStays();
    void firmWithoutVat();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void itemsFileEncodings_data();
    void itemsFileEncodings();
    void badItemsFileWritesNothing_data();
    void badItemsFileWritesNothing();
    void itemsOfAMissingContract();

private:
    CliFixture::Result cli(const QStringList &args, int timeoutMs = 300000);
    CliFixture::Result make(const QStringList &args, int timeoutMs = 300000);
    double amountOf(int id);
    QByteArray fileHash();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_firm = 0;
};

void TestContractItemsCli::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_firm = m_db->addFirm(u"Альфа"_s);
    m_db->addClient(u"Бета"_s);
    m_db->addTemplate(u"Поставка"_s);
}

void TestContractItemsCli::cleanup()
{
    m_db.reset();
    m_dir.reset();
}

CliFixture::Result TestContractItemsCli::cli(const QStringList &args, int timeoutMs)
{
    return CliFixture::run(CliFixture::builtCli(), QStringList{u"contract"_s} + args + QStringList{u"--db"_s, m_db->path()},
                           m_dir->filePath(u"home"_s), u"ru_RU.UTF-8"_s, {}, timeoutMs);
}

CliFixture::Result TestContractItemsCli::make(const QStringList &args, int timeoutMs)
{
    return cli(QStringList{u"new"_s, u"--firm"_s, u"Альфа"_s, u"--client"_s, u"Бета"_s, u"--template"_s,
                           u"Поставка"_s, u"--author"_s, u"admin"_s}
               + args,
               timeoutMs);
}

double TestContractItemsCli::amountOf(int id)
{
    AdoQuery query(m_db->connection());
    query.setText(u"SELECT СуммаДок FROM Контракты WHERE ID=:ID"_s);
    query.paramByName(u"ID"_s).setValue(id);
    query.open();
    return query.fieldByName(u"СуммаДок"_s).asFloat();
}

QByteArray TestContractItemsCli::fileHash()
{
    QFile file(m_db->path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

namespace {

int printedId(const QString &out)
{
    const QRegularExpression line(u"^contract ID=(\\d+) number=\\d+\\n$"_s);
    return line.match(out).captured(1).toInt();
}

} // namespace

void TestContractItemsCli::linesSavedAndPrinted()
{
    // A contract of 2025: the 20 % of its date.
    const CliFixture::Result made = make({u"--date"_s, u"2025-06-10"_s, u"--item"_s, u"Цемент М500;мешок;10;450;20%"_s, u"--item"_s,
                                          u"Арматура А500С;т;1,25;61 200,00;20"_s, u"--item"_s,
                                          u"Доставка;рейс;1;3500.50;10 %"_s, u"--item"_s,
                                          u"Разгрузка;ч;2;1000;Без НДС"_s});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const int id = printedId(made.out);
    QVERIFY(id > 0);
    // Without --amount the contract's amount is the item list's total.
    QCOMPARE(amountOf(id), 86500.5);
    QCOMPARE(ItemStore(m_db->connection()).read(id).size(), 4);

    const CliFixture::Result listed = cli({u"items"_s, u"--contract"_s, QString::number(id)});
    QVERIFY2(listed.exitCode == 0, qPrintable(listed.err));
    QVERIFY(listed.err.isEmpty());
    QCOMPARE(listed.out.split(u'\n'),
             (QStringList{u"1\tЦемент М500\tмешок\t10\t450,00\t20 %\t750,00\t4 500,00"_s,
                          u"2\tАрматура А500С\tт\t1,25\t61 200,00\t20 %\t12 750,00\t76 500,00"_s,
                          u"3\tДоставка\tрейс\t1\t3 500,50\t10 %\t318,23\t3 500,50"_s,
                          u"4\tРазгрузка\tч\t2\t1 000,00\tБез НДС\tБез НДС\t2 000,00"_s,
                          u"Итого: 86 500,50"_s, u"В том числе НДС: 13 818,23"_s, u"Строк: 4"_s, u""_s}));
}

void TestContractItemsCli::linesFromAFileAfterTheOnesGiven()
{
    const QString tsv = m_dir->filePath(u"lines.tsv"_s);
    {
        QFile file(tsv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(u"Наименование\tЕд.\tКол-во\tЦена\tНДС\r\nКабель\tм\t2,5\t40,00\t20 %\r\n\r\nМонтаж\tусл\t1\t12000\t\r\n"_s
                       .toUtf8());
    }
    const CliFixture::Result made =
        make({u"--date"_s, u"2025-12-31"_s, u"--item"_s, u"Щит;шт;1;5000;0%"_s, u"--items-file"_s, tsv});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const int id = printedId(made.out);
    const QVector<ComputedItem> items = ItemStore(m_db->connection()).read(id);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0).line.name, u"Щит"_s);
    QCOMPARE(items.at(1).line.name, u"Кабель"_s);
    QCOMPARE(items.at(1).vat.toGroupedText(), u"16,67"_s);
    QCOMPARE(items.at(2).line.name, u"Монтаж"_s);
    // A rate left empty is the firm's on the contract's date: 20 % on 31.12.2025.
    QVERIFY(items.at(2).appliedRate == VatRate::ofPercent(20));
    QCOMPARE(amountOf(id), 17100.0);

    // The same lines a day later take 2026's 22 %, and its 20 % is refused.
    const CliFixture::Result next = make({u"--date"_s, u"2026-01-01"_s, u"--item"_s, u"Монтаж;усл;1;12200"_s});
    QVERIFY2(next.exitCode == 0, qPrintable(next.err));
    const QVector<ComputedItem> later = ItemStore(m_db->connection()).read(printedId(next.out));
    QVERIFY(later.at(0).appliedRate == VatRate::ofPercent(22));
    QCOMPARE(later.at(0).vat.toGroupedText(), u"2 200,00"_s);
    const CliFixture::Result refused = make({u"--date"_s, u"2026-01-01"_s, u"--items-file"_s, tsv});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(u"ставка НДС 20 % не действует на 01.01.2026"_s), qPrintable(refused.err));
}

void TestContractItemsCli::givenAmountStays()
{
    const CliFixture::Result made = make({u"--amount"_s, u"100"_s, u"--item"_s, u"Товар;шт;1;450;22"_s});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    QCOMPARE(amountOf(printedId(made.out)), 100.0);
}

void TestContractItemsCli::firmWithoutVat()
{
    AdoQuery mark(m_db->connection());
    mark.setText(u"UPDATE Фирмы SET WithoutNDS=True WHERE ID=:ID"_s);
    mark.paramByName(u"ID"_s).setValue(m_firm);
    mark.execSql();
    const CliFixture::Result made = make({u"--item"_s, u"Товар;шт;3;33,33;20%"_s});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const CliFixture::Result listed = cli({u"items"_s, u"--contract"_s, QString::number(printedId(made.out))});
    QVERIFY(listed.out.startsWith(u"1\tТовар\tшт\t3\t33,33\tБез НДС\tБез НДС\t99,99\n"_s));
    QVERIFY(listed.out.contains(u"\nВ том числе НДС: 0,00\n"_s));
}

void TestContractItemsCli::refusalsWriteNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("said");
    QTest::newRow("three fields") << QStringList{u"--item"_s, u"Товар;шт;1"_s} << u"нужно 4 или 5 полей"_s;
    QTest::newRow("no name") << QStringList{u"--item"_s, u";шт;1;10"_s} << u"не указано наименование"_s;
    QTest::newRow("four decimals") << QStringList{u"--item"_s, u"Товар;шт;0,0001;10"_s} << u"количество «0,0001»"_s;
    QTest::newRow("zero quantity") << QStringList{u"--item"_s, u"Товар;шт;0;10"_s} << u"количество «0»"_s;
    QTest::newRow("price text") << QStringList{u"--item"_s, u"Товар;шт;1;дёшево"_s} << u"цена «дёшево»"_s;
    QTest::newRow("rate 18") << QStringList{u"--item"_s, u"Товар;шт;1;10;18%"_s} << u"ставка НДС 18 % не действует"_s;
    QTest::newRow("rate 22 in 2025") << QStringList{u"--date"_s, u"2025-12-31"_s, u"--item"_s, u"Товар;шт;1;10;22%"_s}
                                     << u"ставка НДС 22 % не действует на 31.12.2025"_s;
    QTest::newRow("rate not a percent") << QStringList{u"--item"_s, u"Товар;шт;1;10;двадцать"_s}
                                        << u"ставка НДС «двадцать»"_s;
    QTest::newRow("negative total") << QStringList{u"--item"_s, u"Товар;шт;1;10"_s, u"--item"_s, u"Скидка;шт;1;-20"_s}
                                    << u"Итог спецификации отрицательный"_s;
    QTest::newRow("too big") << QStringList{u"--item"_s, u"Товар;шт;1000000;999 999 999,99"_s}
                             << u"Сумма в строке 1"_s;
    QTest::newRow("missing file") << QStringList{u"--items-file"_s, u"/nonexistent/lines.tsv"_s}
                                  << u"не открывается"_s;
}

void TestContractItemsCli::refusalsWriteNothing()
{
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    m_db->connection().close();
    const QByteArray before = fileHash();
    const CliFixture::Result made = make(args);
    QVERIFY(made.exitCode != 0);
    QVERIFY(made.out.isEmpty());
    QVERIFY2(made.err.contains(said), qPrintable(made.err));
    QCOMPARE(fileHash(), before);
}

void TestContractItemsCli::itemsFileEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString lines = u"Наименование\tЕд.\tКол-во\tЦена\tНДС\r\nЩебень «гранитный» № 5\tт\t2,5\t1 800\t\r\n"
                          "Доставка — самосвал\tрейс\t1\t4 000\tБез НДС\r\n"_s;
    QTest::newRow("UTF-8") << lines.toUtf8();
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") + lines.toUtf8();
    QStringEncoder windows1251("windows-1251");
    QTest::newRow("Windows-1251") << QByteArray(windows1251.encode(lines));
}

// A spreadsheet's text file in either encoding gives the same lines.
void TestContractItemsCli::itemsFileEncodings()
{
    QFETCH(QByteArray, bytes);
    const QString tsv = m_dir->filePath(u"lines.tsv"_s);
    {
        QFile file(tsv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    const CliFixture::Result made = make({u"--items-file"_s, tsv});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const QVector<ComputedItem> items = ItemStore(m_db->connection()).read(printedId(made.out));
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).line.name, u"Щебень «гранитный» № 5"_s);
    QCOMPARE(items.at(0).line.unit, u"т"_s);
    QCOMPARE(items.at(1).line.name, u"Доставка — самосвал"_s);
    QVERIFY(items.at(1).line.rate == VatRate::none());
}

void TestContractItemsCli::badItemsFileWritesNothing_data()
{
    QTest::addColumn<QString>("kind"); // file, fifo, folder, large
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    // A one-line file whose line has a mistake was taken for a heading:
    // the contract was saved without it.
    QTest::newRow("one line, four decimals") << u"file"_s << QByteArray("Bolt\tpcs\t1,2345\t10")
                                             << u"Строка 1: количество «1,2345»"_s;
    QTest::newRow("first line negative") << u"file"_s << u"Болт\tшт\t-10\t2\nГайка\tшт\t1\t1"_s.toUtf8()
                                         << u"Строка 1: количество «-10»"_s;
    QTest::newRow("quantity with its unit") << u"file"_s << u"Болт\tшт\t10 шт\t2"_s.toUtf8()
                                            << u"Строка 1: количество «10 шт»"_s;
    QTest::newRow("only a heading") << u"file"_s << u"Наименование\tЕд.\tКол-во\tЦена"_s.toUtf8()
                                    << u"не содержит ни одной строки"_s;
    QTest::newRow("a NUL byte") << u"file"_s << QByteArray("Bolt\tpcs\t1\t10\0", 15) << u"нулевой байт"_s;
    // A pipe nobody writes to: opening it would wait for ever.
    QTest::newRow("a named pipe") << u"fifo"_s << QByteArray() << u"не обычный файл"_s;
    QTest::newRow("a folder") << u"folder"_s << QByteArray() << u"это папка"_s;
    QTest::newRow("above 20 MB") << u"large"_s << QByteArray() << u"больше 20 МБ"_s;
}

void TestContractItemsCli::badItemsFileWritesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    const QString path = m_dir->filePath(u"lines.tsv"_s);
    if (kind == u"file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile file(path); // sparse: nothing of it is read
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(20) * 1024 * 1024 + 1));
    }
    m_db->connection().close();
    const QByteArray before = fileHash();
    const CliFixture::Result made = make({u"--items-file"_s, path}, 30000);
    QCOMPARE(made.exitCode, 2);
    QVERIFY(made.out.isEmpty());
    QVERIFY2(made.err.contains(u"«%1»"_s.arg(path)), qPrintable(made.err));
    QVERIFY2(made.err.contains(said), qPrintable(made.err));
    QCOMPARE(fileHash(), before);
}

void TestContractItemsCli::itemsOfAMissingContract()
{
    const CliFixture::Result listed = cli({u"items"_s, u"--contract"_s, u"999"_s});
    QCOMPARE(listed.exitCode, 1);
    QVERIFY(listed.out.isEmpty());
    QVERIFY2(listed.err.contains(u"999"_s), qPrintable(listed.err));
    const CliFixture::Result bad = cli({u"items"_s, u"--contract"_s, u"x"_s});
    QCOMPARE(bad.exitCode, 2);
}

QTEST_GUILESS_MAIN(TestContractItemsCli)
#include "tst_contract_items_cli.moc"
