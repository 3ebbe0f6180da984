/*
 * Tests ItemText, which parses and writes tab-separated item lines, and ItemFile, which reads such
 * lines from a file. parseTable returns either the lines or the first error, worded as "Строка N:
 * …". A first line is skipped only when its words read as a heading. ItemFile::readText decodes
 * UTF-8, with or without a byte-order mark, or Windows-1251, and refuses bytes it cannot take.
 * ItemFile::read adds the file's path to its errors and to parse errors. Each _data slot supplies
 * the rows for the slot of the same name.
 */
#include "items/item_file.h"
#include "items/item_text.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestItemText : public QObject
{
    Q_OBJECT

private slots:
    void tableFromASpreadsheet();
    void tableRefusesTheFirstBadLine_data();
    void tableRefusesTheFirstBadLine();
    void headingToldByItsWords_data();
    void headingToldByItsWords();
    void lineWrittenReadsBack();
    void fileText_data();
    void fileText();
    void fileRefused_data();
    void fileRefused();
    void fileWithoutLinesRefused();
};

void TestItemText::tableFromASpreadsheet()
{
    // As a spreadsheet copies cells: a heading, CR LF, a trailing break,
    // blanks around fields, grouped numbers.
    const Expected<QVector<ItemLine>> lines = ItemText::parseTable(
        u"Наименование\tЕд.\tКоличество\tЦена\tНДС\r\n Цемент \tмешок\t10\t1 450,50\t10%\r\nДоставка\tрейс\t0,5\t3000\tБез НДС\r\n"_s);
    QVERIFY2(lines, qPrintable(lines.error()));
    QCOMPARE(lines->size(), 2);
    QCOMPARE(lines->at(0).name, u"Цемент"_s);
    QCOMPARE(lines->at(0).unit, u"мешок"_s);
    QCOMPARE(lines->at(0).quantity.thousandths(), 10000);
    // Grouped numbers lose their spaces: "1 450,50" is 145050 kopecks, 10 is 10000 thousandths and
    // 0,5 is 500.
    QCOMPARE(lines->at(0).price.kopecks(), 145050);
    QVERIFY(lines->at(0).rate == VatRate::ofPercent(10));
    QCOMPARE(lines->at(1).quantity.thousandths(), 500);
    QVERIFY(lines->at(1).rate == VatRate::none());

    // Four columns: no rate of its own; the line takes the firm's on the
    // contract's date when it is saved.
    const Expected<QVector<ItemLine>> plain = ItemText::parseTable(u"Болт\tшт\t100\t2,50"_s);
    QVERIFY(plain);
    // Without a fifth field, the rate is left empty rather than set to none.
    QVERIFY(!plain->at(0).rate);
    // Text of blank lines alone parses to an empty list, which parseTable does not treat as an
    // error.
    QVERIFY(ItemText::parseTable(u"\r\n\r\n"_s)->isEmpty());
}

void TestItemText::tableRefusesTheFirstBadLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");
    QTest::newRow("price") << u"Болт\tшт\t1\t2,50\nГайка\tшт\t1\tдва"_s << u"Строка 2: цена «два»"_s;
    // Spaces are not separators, so the second line is one field and has the wrong count.
    QTest::newRow("fields") << u"Болт\tшт\t1\t2\nГайка шт 1 2"_s << u"Строка 2: нужно 4 или 5 полей"_s;
    QTest::newRow("rate") << u"Болт\tшт\t1\t2\t20,5%"_s << u"Строка 1: ставка НДС «20,5%»"_s;
    QTest::newRow("a word for a quantity is no heading") << u"Болт\tшт\tмного\t2"_s + u"\nГайка\tшт\tмного\t2"_s
                                                         << u"Строка 1: количество «много»"_s;
    // Only the first line may be a heading. A repeated heading is read as data and fails on its
    // quantity.
    QTest::newRow("heading only once") << u"Наименование\tЕд.\tКол-во\tЦена\nНаименование\tЕд.\tКол-во\tЦена"_s
                                       << u"Строка 2: количество «Кол-во»"_s;
    // A first line whose quantity does not read is a line with a mistake,
    // not a heading to skip.
    QTest::newRow("four decimals, one line") << u"Болт\tшт\t1,2345\t2,50"_s << u"Строка 1: количество «1,2345»"_s;
    QTest::newRow("negative, first of two") << u"Болт\tшт\t-10\t2,50\nГайка\tшт\t1\t1"_s
                                            << u"Строка 1: количество «-10»"_s;
    QTest::newRow("a unit beside the number") << u"\r\nБолт\tшт\t10 шт\t2,50\r\n"_s
                                              << u"Строка 2: количество «10 шт»"_s;
}

void TestItemText::headingToldByItsWords_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("heading");
    QTest::newRow("short") << u"Наименование\tЕд.\tКол-во\tЦена\tНДС"_s << true;
    QTest::newRow("long") << u"Наименование товара\tЕдиница измерения\tКоличество\tЦена, руб.\tСтавка НДС"_s << true;
    QTest::newRow("four columns, capitals") << u"ТОВАР\tЕД\tКОЛ.\tСТОИМОСТЬ"_s << true;
    QTest::newRow("with a sum column") << u"Наименование\tЕд.\tКол-во\tЦена\tНДС\tСумма"_s << true;
    QTest::newRow("English") << u"Name\tUnit\tQty\tPrice\tVAT"_s << true;
    QTest::newRow("blanks and an empty rate") << u" Наименование \t Ед. \t Количество \t Цена \t"_s << true;
    // Words, but not a heading's: a line of the list with a mistake.
    QTest::newRow("other words") << u"Болт\tшт\tмного\tдорого"_s << false;
    QTest::newRow("a unit beside the quantity") << u"Болт\tшт\t10 шт\t2,50"_s << false;
    QTest::newRow("a digit in the heading's quantity") << u"Наименование\tЕд.\tКол-во 2\tЦена"_s << false;
    QTest::newRow("a digit in the heading's price") << u"Наименование\tЕд.\tКоличество\tЦена 1\tНДС"_s << false;
    // The heading words must be in their own columns, name first. The same words in another order
    // are read as data.
    QTest::newRow("heading words in other columns") << u"Кол-во\tЦена\tНаименование\tЕд."_s << false;
}

// A heading is skipped and the lines under it read as usual; any
// other first line is read as a line of the list, and refused.
void TestItemText::headingToldByItsWords()
{
    QFETCH(QString, first);
    QFETCH(bool, heading);
    const Expected<QVector<ItemLine>> lines = ItemText::parseTable(first + u"\nБолт\tшт\t100\t2,50"_s);
    if (!heading) {
        QVERIFY(!lines);
        QVERIFY2(lines.error().startsWith(u"Строка 1: "_s), qPrintable(lines.error()));
        return;
    }
    QVERIFY2(lines, qPrintable(lines.error()));
    QCOMPARE(lines->size(), 1);
    QCOMPARE(lines->at(0).name, u"Болт"_s);

    // After a skipped heading, the first data line is numbered 2, so the heading keeps its place
    // in the count.
    const Expected<QVector<ItemLine>> bad = ItemText::parseTable(first + u"\nБолт\tшт\t-1\t2,50"_s);
    QVERIFY(!bad);
    QVERIFY2(bad.error().startsWith(u"Строка 2: количество «-1»"_s), qPrintable(bad.error()));
    // A heading with nothing under it gives an empty list.
    QVERIFY(ItemText::parseTable(first)->isEmpty());
}

void TestItemText::tableRefusesTheFirstBadLine()
{
    QFETCH(QString, text);
    QFETCH(QString, said);
    const Expected<QVector<ItemLine>> lines = ItemText::parseTable(text);
    QVERIFY(!lines);
    // Only the start of the message is fixed. The explanation that follows it is free to vary.
    QVERIFY2(lines.error().startsWith(said), qPrintable(lines.error()));
}

void TestItemText::lineWrittenReadsBack()
{
    // The name holds a comma and "×" to show they pass through. "1 250,125" is 1250125
    // thousandths.
    const ItemLine line{u"Кабель ВВГ 3×2,5"_s, u"м"_s, *Quantity::parse(u"1 250,125"_s), *Money::parse(u"99,90"_s),
                        VatRate::ofPercent(0)};
    const QString written = ItemText::toTableLine(line);
    // Written form: quantity grouped with a space and three decimals, price with two decimals,
    // rate as "0 %". Parsing that form must give back an equal line.
    QCOMPARE(written, u"Кабель ВВГ 3×2,5\tм\t1 250,125\t99,90\t0 %"_s);
    // parseLine takes the separator and the label used as the prefix of its error messages.
    const Expected<ItemLine> read = ItemText::parseLine(written, u'\t', u"Строка 1"_s);
    QVERIFY2(read, qPrintable(read.error()));
    QVERIFY(*read == line);
}

namespace {

// Encodes test text as Windows-1251, the second encoding readText accepts.
QByteArray windows1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// The file's path, or an empty one when it could not be written.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write also counts as a failure, so a returned path always holds all the bytes.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

void TestItemText::fileText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString lines = u"Наименование\tЕд.\tКол-во\tЦена\r\nЩебень «гранитный» № 5 — фракция 5–20\tт\t2,5\t1 800\tБез НДС\r\n"_s;
    QTest::newRow("UTF-8") << lines.toUtf8() << lines;
    // The byte-order mark is dropped from the text that readText returns.
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") + lines.toUtf8() << lines;
    QTest::newRow("Windows-1251") << windows1251(lines) << lines;
    // A single Cyrillic letter in Windows-1251 is enough for that encoding to be recognised.
    QTest::newRow("Windows-1251, one letter") << windows1251(u"Ё\tшт\t1\t1"_s) << u"Ё\tшт\t1\t1"_s;
    QTest::newRow("Latin letters only") << QByteArray("Bolt\tpcs\t1\t2") << u"Bolt\tpcs\t1\t2"_s;
    // An empty file reads as empty text. Only ItemFile::read refuses it, in
    // fileWithoutLinesRefused.
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestItemText::fileText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = writeFile(dir, u"строки.tsv"_s, bytes);
    QVERIFY(!path.isEmpty());
    const Expected<QString> read = ItemFile::readText(path);
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(*read, text);
    // No character may have been replaced, so decoding must be lossless for every row.
    QVERIFY(!read->contains(QChar(0xFFFD)));
}

void TestItemText::fileRefused_data()
{
    QTest::addColumn<QString>("kind"); // file, folder, missing, large
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    // The length is passed explicitly so the bytes after the embedded NUL are kept in the array.
    QTest::newRow("a NUL byte") << u"file"_s << QByteArray("Болт\tшт\t1\t2\nГа\0йка\tшт\t1\t2", 29)
                                << u"в строке 2 нулевой байт"_s;
    QTest::newRow("UTF-16") << u"file"_s
                            << QByteArray("\xFF\xFE", 2)
                                   + QByteArray(reinterpret_cast<const char *>(u"Болт\tшт\t1\t2"), 26)
                            << u"в строке 1 нулевой байт"_s;
    // A replacement character already in the file is refused, naming its line.
    QTest::newRow("a replacement character") << u"file"_s << u"Болт\tшт\t1\t2\nБол\uFFFDт\tшт\t1\t2"_s.toUtf8()
                                             << u"в строке 2 знак «\uFFFD»"_s;
    // 0x98 is no letter in Windows-1251, and C1 starts no UTF-8 sequence.
    QTest::newRow("neither encoding") << u"file"_s << QByteArray("\xC1\x98\tшт\t1\t2")
                                      << u"не читается ни в UTF-8, ни в Windows-1251 (строка 1)"_s;
    QTest::newRow("a folder") << u"folder"_s << QByteArray() << u"это папка"_s;
    QTest::newRow("missing") << u"missing"_s << QByteArray() << u"такого файла нет"_s;
    QTest::newRow("above the bound") << u"large"_s << QByteArray() << u"больше 20 МБ"_s;
}

void TestItemText::fileRefused()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    QTemporaryDir dir;
    // For "missing", nothing is made at this path.
    QString path = dir.filePath(u"строки.tsv"_s);
    if (kind == u"file") {
        QVERIFY(!writeFile(dir, u"строки.tsv"_s, bytes).isEmpty());
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"large") {
        // Sparse: the bound is told from the size, nothing is read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is grown to one byte past MaxBytes, so the size check alone must refuse it.
        QVERIFY(file.resize(ItemFile::MaxBytes + 1));
    }
    const Expected<QString> read = ItemFile::readText(path);
    QVERIFY(!read);
    QVERIFY2(read.error().contains(said), qPrintable(read.error()));
    QVERIFY2(read.error().contains(path), qPrintable(read.error()));
    // ItemFile::read refuses these files with exactly the message readText gives.
    QCOMPARE(ItemFile::read(path).error(), read.error());
}

void TestItemText::fileWithoutLinesRefused()
{
    QTemporaryDir dir;
    // An empty file, blank lines and a lone heading all give no lines. ItemFile::read refuses each
    // of them, where parseTable would return an empty list.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("\r\n\r\n"), u"Наименование\tЕд.\tКол-во\tЦена"_s.toUtf8()}) {
        const QString path = writeFile(dir, u"пусто.tsv"_s, bytes);
        const Expected<QVector<ItemLine>> lines = ItemFile::read(path);
        QVERIFY(!lines);
        QVERIFY2(lines.error().contains(u"«%1» не содержит ни одной строки спецификации"_s.arg(path)),
                 qPrintable(lines.error()));
    }
    const QString path = writeFile(dir, u"одна.tsv"_s, "Болт\tшт\t10 шт\t2");
    const Expected<QVector<ItemLine>> lines = ItemFile::read(path);
    QVERIFY(!lines);
    // The full message is "Файл спецификации «path»: " followed by the parse error, which explains
    // what a quantity must look like.
    QCOMPARE(lines.error(), u"Файл спецификации «%1»: Строка 1: количество «10 шт» не распознано: нужно число больше "
                             "нуля, не более трёх знаков после запятой, например 2,5."_s.arg(path));
}

QTEST_GUILESS_MAIN(TestItemText)
#include "tst_item_text.moc"
