#include "items/item_text.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestItemText : public QObject
{
    Q_OBJECT

private slots:
    void tableFromASpreadsheet();
    void tableRefusesTheFirstBadLine_data();
    void tableRefusesTheFirstBadLine();
    void lineWrittenReadsBack();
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
    QCOMPARE(lines->at(0).price.kopecks(), 145050);
    QVERIFY(lines->at(0).rate == VatRate::ofPercent(10));
    QCOMPARE(lines->at(1).quantity.thousandths(), 500);
    QVERIFY(lines->at(1).rate == VatRate::none());

    // Four columns: no rate of its own; the line takes the firm's on the
    // contract's date when it is saved.
    const Expected<QVector<ItemLine>> plain = ItemText::parseTable(u"Болт\tшт\t100\t2,50"_s);
    QVERIFY(plain);
    QVERIFY(!plain->at(0).rate);
    QVERIFY(ItemText::parseTable(u"\r\n\r\n"_s)->isEmpty());
}

void TestItemText::tableRefusesTheFirstBadLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");
    QTest::newRow("price") << u"Болт\tшт\t1\t2,50\nГайка\tшт\t1\tдва"_s << u"Строка 2: цена «два»"_s;
    QTest::newRow("fields") << u"Болт\tшт\t1\t2\nГайка шт 1 2"_s << u"Строка 2: нужно 4 или 5 полей"_s;
    QTest::newRow("rate") << u"Болт\tшт\t1\t2\t20,5%"_s << u"Строка 1: ставка НДС «20,5%»"_s;
    QTest::newRow("heading only once") << u"Болт\tшт\tмного\t2"_s + u"\nГайка\tшт\tмного\t2"_s
                                       << u"Строка 2: количество «много»"_s;
}

void TestItemText::tableRefusesTheFirstBadLine()
{
    QFETCH(QString, text);
    QFETCH(QString, said);
    const Expected<QVector<ItemLine>> lines = ItemText::parseTable(text);
    QVERIFY(!lines);
    QVERIFY2(lines.error().startsWith(said), qPrintable(lines.error()));
}

void TestItemText::lineWrittenReadsBack()
{
    const ItemLine line{u"Кабель ВВГ 3×2,5"_s, u"м"_s, *Quantity::parse(u"1 250,125"_s), *Money::parse(u"99,90"_s),
                        VatRate::ofPercent(0)};
    const QString written = ItemText::toTableLine(line);
    QCOMPARE(written, u"Кабель ВВГ 3×2,5\tм\t1 250,125\t99,90\t0 %"_s);
    const Expected<ItemLine> read = ItemText::parseLine(written, u'\t', u"Строка 1"_s);
    QVERIFY2(read, qPrintable(read.error()));
    QVERIFY(*read == line);
}

QTEST_GUILESS_MAIN(TestItemText)
#include "tst_item_text.moc"
