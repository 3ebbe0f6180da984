// Rows of the item list repeated and filled in a document's flat text:
// what the office gets back must read as the template did, row for row.
#include "documents/odf/paragraph_text.h"
#include "documents/odf/repeated_rows.h"
#include "documents/odf/xml_tree.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Declares the three prefixes every test body uses; without them the wrapped text would not parse
// as namespaced XML.
const QString kNamespaces =
    u"xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    u"xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    u"xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""_s;

// Wraps a body in office:document, office:body and office:text and returns UTF-8, the form that
// both XmlTree::read and RepeatedRows::fill take.
QByteArray document(const QString &body)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "_s + kNamespaces
            + u"><office:body><office:text>"_s + body + u"</office:text></office:body></office:document>"_s)
        .toUtf8();
}

// What stands between <office:text> and </office:text>.
QString bodyOf(const QByteArray &written)
{
    const QString text = QString::fromUtf8(written);
    // 13 is the length of "<office:text>". This relies on the tree writing that element back with
    // the same prefix and no attributes, which treeWritesBackWhatItRead checks.
    const qsizetype start = text.indexOf(u"<office:text>"_s) + 13;
    return text.mid(start, text.indexOf(u"</office:text>"_s) - start);
}

// A cell text starting with '<' is taken as finished cell XML, for styled, merged or covered
// cells; any other text becomes a cell with one paragraph. attributes must begin with a space, as
// in " table:style-name=\"Items.2\"".
QString row(const QStringList &cells, const QString &attributes = {})
{
    QString xml = u"<table:table-row"_s + attributes + u">"_s;
    for (const QString &cell : cells)
        xml += cell.startsWith(u'<') ? cell : u"<table:table-cell><text:p>"_s + cell + u"</text:p></table:table-cell>"_s;
    return xml + u"</table:table-row>"_s;
}

QString table(const QString &rows)
{
    return u"<table:table table:name=\"Items\"><table:table-column table:number-columns-repeated=\"3\"/>"_s + rows
           + u"</table:table>"_s;
}

// Only these codes are filled per line. Codes not in the list, such as $ИТОГО$ or
// $ПОЗ_КОЛИЧЕСТВО_СТРОК$, are left as written, as rowRepeatedPerLine shows, even outside a row.
const QStringList kCodes{u"$ПОЗ_НОМЕР$"_s, u"$ПОЗ_НАИМЕНОВАНИЕ$"_s, u"$ПОЗ_КОЛ$"_s};

// "$ПОЗ_НОМЕР$" of line 0 is "1"; a name is "Товар 1"…; a quantity "10".
QString lineValue(const QString &code, int line)
{
    if (code == kCodes[0])
        return QString::number(line + 1);
    if (code == kCodes[1])
        return u"Товар "_s + QString::number(line + 1);
    return QString::number((line + 1) * 10);
}

// The texts of a paragraph written back, with the content elements spelled.
QString replaced(const QString &paragraph, const QString &code, const QString &value)
{
    const std::unique_ptr<XmlTree> tree = XmlTree::read(document(paragraph), nullptr);
    XmlNode *p = tree->elements("text:p"_L1).value(0);
    ParagraphText text(*p);
    // The search runs on the paragraph's flat text, where an element such as a tab counts as a
    // character of its own. A code broken by one is therefore not found, and the marker returned
    // starts with "(not found in ". The replacement edits the tree, which is then written whole.
    const qsizetype at = text.text().indexOf(code);
    if (at < 0)
        return u"(not found in «"_s + text.text() + u"»)"_s;
    text.replace(int(at), int(code.size()), value);
    return bodyOf(tree->write());
}

} // namespace

class TestRepeatedRows : public QObject
{
    Q_OBJECT

private slots:
    void treeWritesBackWhatItRead();
    void unreadableTextIsRefused();

    void placeholderReplaced_data();
    void placeholderReplaced();
    void placeholderBrokenByAnElementIsNoPlaceholder();

    void rowRepeatedPerLine();
    void rowCopiesKeepTheirFormattingAndLoseTheirNames();
    void noLinesRemoveTheRow_data();
    void noLinesRemoveTheRow();
    void documentWithoutPlaceholdersIsLeftAlone();
    void placeholderOutsideARowIsRefused();
    void rowsSharingCellsAreRefused_data();
    void rowsSharingCellsAreRefused();
    void cellsMergedAcrossARowAreCopied();
};

void TestRepeatedRows::treeWritesBackWhatItRead()
{
    // White space between spans is text in ODF; attributes keep their
    // order; declarations and prefixes stay as written.
    const QByteArray written =
        document(u"<text:p text:style-name=\"P1\" xml:id=\"p1\"><text:span text:style-name=\"T1\">a</text:span> "
                 u"<text:span text:style-name=\"T2\">b</text:span><text:s text:c=\"3\"/>&lt;&amp;&gt;</text:p>"
                 u"<!-- note --><text:p/>"_s);
    QString error;
    const std::unique_ptr<XmlTree> tree = XmlTree::read(written, &error);
    QVERIFY2(tree, qPrintable(error));
    const QByteArray again = tree->write();
    // Only white space around the whole output is ignored. Everything else, including the comment,
    // the spacing element and the escaped characters, must come back character for character.
    QCOMPARE(QString::fromUtf8(again).trimmed(), QString::fromUtf8(written));
}

void TestRepeatedRows::unreadableTextIsRefused()
{
    QString error;
    QVERIFY(!XmlTree::read("<office:document><text:p></office:document>", &error));
    QVERIFY(!error.isEmpty());
    // fill refuses XML whose tags do not close in order. It reports an error naming XML, with
    // outsideRows false to tell it apart from a misplaced placeholder.
    const RepeatedRows::Result result = RepeatedRows::fill("<a><b></a>", kCodes, 2, lineValue);
    QVERIFY(!result.ok());
    QVERIFY(!result.outsideRows);
    QVERIFY(result.error.contains(u"XML"_s));
}

void TestRepeatedRows::placeholderReplaced_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << u"<text:p>№ $ПОЗ_КОЛ$ шт.</text:p>"_s << u"12,5"_s << u"<text:p>№ 12,5 шт.</text:p>"_s;
    // The value takes the formatting of the placeholder's first character;
    // the rest of the placeholder leaves its span.
    QTest::newRow("across spans")
        << u"<text:p>a <text:span text:style-name=\"B\">$ПОЗ_</text:span><text:span text:style-name=\"I\">КОЛ$ "
           u"b</text:span></text:p>"_s
        << u"7"_s
        << u"<text:p>a <text:span text:style-name=\"B\">7</text:span><text:span text:style-name=\"I\"> "
           u"b</text:span></text:p>"_s;
    // A bookmark inside the placeholder is kept and ends up after the value, since the code's
    // characters are removed around it.
    QTest::newRow("mark inside")
        << u"<text:p>$ПОЗ_<text:bookmark text:name=\"m\"/>КОЛ$</text:p>"_s << u"3"_s
        << u"<text:p>3<text:bookmark text:name=\"m\"/></text:p>"_s;
    // Spaces ODF would merge, tabs and line breaks become elements.
    QTest::newRow("spaces kept")
        << u"<text:p>[$ПОЗ_КОЛ$]</text:p>"_s << u" a  b "_s
        << u"<text:p>[<text:s/>a<text:s text:c=\"2\"/>b<text:s/>]</text:p>"_s;
    // A tab becomes text:tab and the \r\n pair becomes a single text:line-break, so "a\tb\r\nc"
    // gives three text pieces with two elements between them.
    QTest::newRow("tab and line break")
        << u"<text:p>$ПОЗ_КОЛ$</text:p>"_s << u"a\tb\r\nc"_s
        << u"<text:p>a<text:tab/>b<text:line-break/>c</text:p>"_s;
    // Emptied, the placeholder between two spaces leaves both.
    QTest::newRow("emptied between spaces")
        << u"<text:p>a $ПОЗ_КОЛ$ b</text:p>"_s << QString() << u"<text:p>a <text:s/>b</text:p>"_s;
    // A value starting with a space, placed at the paragraph's start, writes that space as text:s.
    QTest::newRow("at the start, leading space")
        << u"<text:p>$ПОЗ_КОЛ$x</text:p>"_s << u" 1"_s << u"<text:p><text:s/>1x</text:p>"_s;
}

void TestRepeatedRows::placeholderReplaced()
{
    QFETCH(QString, paragraph);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(replaced(paragraph, u"$ПОЗ_КОЛ$"_s, value), expected);
}

void TestRepeatedRows::placeholderBrokenByAnElementIsNoPlaceholder()
{
    // A field or a tab inside is a character of its own, as in the office.
    QCOMPARE(replaced(u"<text:p>$ПОЗ_<text:tab/>КОЛ$</text:p>"_s, u"$ПОЗ_КОЛ$"_s, u"1"_s).left(14),
             u"(not found in "_s);
    // In a table the same holds for a field: with its code broken by text:page-number, the row
    // holds no placeholder. fill then returns ok with an empty document, its way of saying there
    // is nothing to change.
    const RepeatedRows::Result result = RepeatedRows::fill(
        document(table(row({u"$ПОЗ_<text:page-number>1</text:page-number>КОЛ$"_s}))), kCodes, 2, lineValue);
    QVERIFY(result.ok());
    QVERIFY(result.document.isEmpty());
}

void TestRepeatedRows::rowRepeatedPerLine()
{
    const QString heading = row({u"№"_s, u"Наименование"_s, u"Кол-во"_s});
    const QString totals = row({u"Итого"_s, u"—"_s, u"$ИТОГО$"_s});
    const QByteArray original = document(
        u"<text:p>До таблицы $ПОЗ_КОЛИЧЕСТВО_СТРОК$</text:p>"_s
        + table(heading + row({u"$ПОЗ_НОМЕР$"_s, u"$ПОЗ_НАИМЕНОВАНИЕ$ ($ПОЗ_КОЛ$)"_s, u"$ПОЗ_КОЛ$"_s}) + totals));
    const RepeatedRows::Result result = RepeatedRows::fill(original, kCodes, 3, lineValue);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // templateRows counts the rows holding a code: here only the one between the heading and the
    // totals, which both stay as they were.
    QCOMPARE(result.templateRows, 1);
    QString rows;
    for (int line = 1; line <= 3; ++line) {
        const QString n = QString::number(line);
        rows += row({n, u"Товар "_s + n + u" ("_s + QString::number(line * 10) + u")"_s, QString::number(line * 10)});
    }
    QCOMPARE(bodyOf(result.document),
             u"<text:p>До таблицы $ПОЗ_КОЛИЧЕСТВО_СТРОК$</text:p>"_s + table(heading + rows + totals));

    // Two rows of the list, in two tables: each repeated in its place.
    const QByteArray twoTables = document(table(row({u"$ПОЗ_НОМЕР$"_s})) + u"<text:p>между</text:p>"_s
                                          + table(row({u"$ПОЗ_НАИМЕНОВАНИЕ$"_s})));
    // Each template row repeats in its own table with the lines' values, and the paragraph between
    // the tables stays in place.
    const RepeatedRows::Result both = RepeatedRows::fill(twoTables, kCodes, 2, lineValue);
    QCOMPARE(both.templateRows, 2);
    QCOMPARE(bodyOf(both.document), table(row({u"1"_s}) + row({u"2"_s})) + u"<text:p>между</text:p>"_s
                                        + table(row({u"Товар 1"_s}) + row({u"Товар 2"_s})));
}

void TestRepeatedRows::rowCopiesKeepTheirFormattingAndLoseTheirNames()
{
    const QString cell = u"<table:table-cell table:style-name=\"Items.A2\" xml:id=\"c1\"><text:p "
                         u"text:style-name=\"P5\"><text:bookmark text:name=\"first\"/><text:span "
                         u"text:style-name=\"Bold\">$ПОЗ_НАИМЕНОВАНИЕ$</text:span></text:p></table:table-cell>"_s;
    const RepeatedRows::Result result = RepeatedRows::fill(
        document(table(row({cell}, u" table:style-name=\"Items.2\""_s))), kCodes, 3, lineValue);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QString body = bodyOf(result.document);
    // Three lines give three copies, each keeping the row style, the cell style, the paragraph
    // style and the bold span around the value.
    QCOMPARE(body.count(u"<table:table-row table:style-name=\"Items.2\">"_s), 3);
    QCOMPARE(body.count(u"<table:table-cell table:style-name=\"Items.A2\""_s), 3);
    const QString bold = u"<text:span text:style-name=\"Bold\">Товар %1</text:span>"_s;
    // Only the first copy keeps the bookmark before its value; the later copies start directly
    // with the span.
    QVERIFY2(body.contains(u"<text:p text:style-name=\"P5\"><text:bookmark text:name=\"first\"/>"_s + bold.arg(1)),
             qPrintable(body));
    for (int line = 2; line <= 3; ++line)
        QVERIFY2(body.contains(u"<text:p text:style-name=\"P5\">"_s + bold.arg(line)), qPrintable(body));
    // Names a document holds once stay once: with the first copy.
    QCOMPARE(body.count(u"text:name=\"first\""_s), 1);
    QCOMPARE(body.count(u"xml:id=\"c1\""_s), 1);
}

void TestRepeatedRows::noLinesRemoveTheRow_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");

    const QString heading = row({u"№"_s});
    const QString itemRow = row({u"$ПОЗ_НОМЕР$"_s});
    // With zero lines the template row is removed. When it is the table's only row, the whole
    // table goes, column declaration included, and the paragraphs around it close up.
    QTest::newRow("row among others") << table(heading + itemRow) << table(heading);
    QTest::newRow("only row: the table goes")
        << u"<text:p>a</text:p>"_s + table(itemRow) + u"<text:p>b</text:p>"_s << u"<text:p>a</text:p><text:p>b</text:p>"_s;
    // Rows in table-header-rows hold no code and stay; only the item row goes.
    QTest::newRow("header rows stay")
        << table(u"<table:table-header-rows>"_s + heading + u"</table:table-header-rows>"_s + itemRow)
        << table(u"<table:table-header-rows>"_s + heading + u"</table:table-header-rows>"_s);
}

void TestRepeatedRows::noLinesRemoveTheRow()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    const RepeatedRows::Result result = RepeatedRows::fill(document(body), kCodes, 0, lineValue);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(bodyOf(result.document), expected);
}

void TestRepeatedRows::documentWithoutPlaceholdersIsLeftAlone()
{
    // Neither "$ПОЗ_НОМЕР" nor "ПОЗ_КОЛ$" is a whole code, so no template row is found and fill
    // returns ok with an empty document.
    const RepeatedRows::Result result =
        RepeatedRows::fill(document(table(row({u"$ПОЗ_НОМЕР"_s, u"ПОЗ_КОЛ$"_s}))), kCodes, 4, lineValue);
    QVERIFY(result.ok());
    QCOMPARE(result.templateRows, 0);
    QVERIFY(result.document.isEmpty());
}

void TestRepeatedRows::placeholderOutsideARowIsRefused()
{
    // A code in a paragraph outside every table row is refused for zero lines as for two, with
    // outsideRows set and no document.
    for (const int lines : {0, 2}) {
        const RepeatedRows::Result result = RepeatedRows::fill(
            document(table(row({u"$ПОЗ_НОМЕР$"_s})) + u"<text:p>Итого $ПОЗ_КОЛ$</text:p>"_s), kCodes, lines, lineValue);
        QVERIFY(!result.ok());
        QVERIFY(result.outsideRows);
        QVERIFY(result.document.isEmpty());
    }
}

void TestRepeatedRows::rowsSharingCellsAreRefused_data()
{
    QTest::addColumn<QString>("body");

    const QString covered = u"<table:covered-table-cell/>"_s;
    // number-rows-spanned="2" joins a row to the one below it through a covered cell. fill refuses
    // whether the code sits in the row that starts the span or in the row it covers.
    QTest::newRow("cell spans the row below")
        << table(row({u"<table:table-cell table:number-rows-spanned=\"2\"><text:p>$ПОЗ_НОМЕР$</text:p>"
                      u"</table:table-cell>"_s,
                      u"x"_s})
                 + row({covered, u"y"_s}));
    QTest::newRow("cell above spans into the row")
        << table(row({u"<table:table-cell table:number-rows-spanned=\"2\"><text:p>a</text:p></table:table-cell>"_s,
                      u"x"_s})
                 + row({covered, u"$ПОЗ_НОМЕР$"_s}));
}

void TestRepeatedRows::rowsSharingCellsAreRefused()
{
    QFETCH(QString, body);
    const RepeatedRows::Result result = RepeatedRows::fill(document(body), kCodes, 2, lineValue);
    QVERIFY(!result.ok());
    QVERIFY(!result.outsideRows);
    // This error is told apart from the outside-row case by outsideRows being false and by its
    // text.
    QVERIFY2(result.error.contains(u"объединенными"_s), qPrintable(result.error));
}

void TestRepeatedRows::cellsMergedAcrossARowAreCopied()
{
    const QString merged = u"<table:table-cell table:number-columns-spanned=\"2\"><text:p>$ПОЗ_НАИМЕНОВАНИЕ$</text:p>"
                           u"</table:table-cell><table:covered-table-cell/>"_s;
    const RepeatedRows::Result result =
        RepeatedRows::fill(document(table(row({merged, u"$ПОЗ_КОЛ$"_s}))), kCodes, 2, lineValue);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(bodyOf(result.document), table(row({QString(merged).replace(u"$ПОЗ_НАИМЕНОВАНИЕ$"_s, u"Товар 1"_s), u"10"_s})
                                            + row({QString(merged).replace(u"$ПОЗ_НАИМЕНОВАНИЕ$"_s, u"Товар 2"_s),
                                                   u"20"_s})));
}

// QTEST_APPLESS_MAIN runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestRepeatedRows)
#include "tst_repeated_rows.moc"
