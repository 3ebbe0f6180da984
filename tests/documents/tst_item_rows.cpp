// The item list's table row, repeated once per line with the real
// office, in templates saved as .odt, .docx and .doc.
#include "office_fixture.h"

#include "items/item_store.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace OfficeFixture;

namespace {

QString cell(const QString &content)
{
    return u"<table:table-cell office:value-type=\"string\">"_s + content + u"</table:table-cell>"_s;
}

QString cells(const QStringList &texts)
{
    QString row;
    for (const QString &text : texts)
        row += cell(paragraph(text));
    return row;
}

QString span(const QString &style, const QString &text)
{
    return markupParagraph(u"<text:span text:style-name=\""_s + style + u"\">"_s + escaped(text) + u"</text:span>"_s);
}

// An item list: a heading row, the row of a line (its name bold, its
// VAT italic) and a row of totals with merged cells; the totals in words
// below the table.
DocumentParts itemTable()
{
    DocumentParts parts;
    parts.body = paragraph(u"Спецификация к договору № $НОМЕР$"_s);
    parts.body += u"<table:table table:name=\"Spec\"><table:table-column table:number-columns-repeated=\"8\"/>"_s;
    parts.body += u"<table:table-row>"_s
                  + cells({u"№"_s, u"Наименование"_s, u"Ед."_s, u"Кол-во"_s, u"Цена"_s, u"Ставка"_s, u"НДС"_s,
                           u"Сумма"_s})
                  + u"</table:table-row>"_s;
    parts.body += u"<table:table-row>"_s + cell(paragraph(u"$ПОЗ_НОМЕР$"_s))
                  + cell(span(u"Bold"_s, u"$ПОЗ_НАИМЕНОВАНИЕ$"_s))
                  + cells({u"$ПОЗ_ЕД$"_s, u"$ПОЗ_КОЛ$"_s, u"$ПОЗ_ЦЕНА$"_s, u"$ПОЗ_СТАВКА_НДС$"_s})
                  + cell(span(u"Italic"_s, u"$ПОЗ_НДС$"_s)) + cells({u"$ПОЗ_СУММА$"_s}) + u"</table:table-row>"_s;
    // The totals row has other cells than the line's row: one across six
    // columns.
    parts.body += u"<table:table-row><table:table-cell table:number-columns-spanned=\"6\" "
                  u"office:value-type=\"string\">"_s
                  + paragraph(u"Итого"_s) + u"</table:table-cell>"_s + QString(u"<table:covered-table-cell/>"_s).repeated(5)
                  + cells({u"$ИТОГО_НДС$"_s, u"$ИТОГО$"_s}) + u"</table:table-row></table:table>"_s;
    parts.body += paragraph(u"Всего строк: $ПОЗ_КОЛИЧЕСТВО_СТРОК$."_s);
    parts.body += paragraph(u"Итого: $ИТОГО$ ($ИТОГО_ПРОПИСЬЮ$)."_s);
    parts.body += paragraph(u"В том числе НДС: $ИТОГО_НДС$ ($ИТОГО_НДС_ПРОПИСЬЮ$)."_s);
    return parts;
}

QVector<ItemLine> threeLines()
{
    return {{u"Цемент М500"_s, u"мешок"_s, Quantity::whole(10), *Money::parse(u"450"_s), VatRate::ofPercent(20)},
            {u"Арматура А500С"_s, u"т"_s, *Quantity::parse(u"1,25"_s), *Money::parse(u"61 200"_s), VatRate::ofPercent(20)},
            {u"Доставка"_s, u"рейс"_s, Quantity::whole(1), *Money::parse(u"3 500,50"_s), VatRate::ofPercent(10)}};
}

// One part of an .odt as the office wrote it.
QString odtPart(const QString &odtPath, const QString &part)
{
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, odtPath, part});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The properties of the automatic style of the span or paragraph that holds
// exactly this text (the office puts formatting that covers a whole
// paragraph on the paragraph); empty when the text stands in neither.
QString spanStyle(const QString &content, const QString &text)
{
    const QRegularExpression spanOf(u"<text:(?:span|p) text:style-name=\"([^\"]+)\">"_s
                                    + QRegularExpression::escape(text.toHtmlEscaped()) + u"</text:(?:span|p)>"_s);
    const QRegularExpressionMatch used = spanOf.match(content);
    if (!used.hasMatch())
        return {};
    const QRegularExpression style(u"<style:style style:name=\""_s + QRegularExpression::escape(used.captured(1))
                                       + u"\"[^>]*>(.*?)</style:style>"_s,
                                   QRegularExpression::DotMatchesEverythingOption);
    return style.match(content).captured(1);
}

} // namespace

class TestItemRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void rowRepeatedPerLine_data();
    void rowRepeatedPerLine();
    void noLinesNoRow_data();
    void noLinesNoRow();
    void placeholdersOutsideATableAreRefused();
    void namesReadAsTyped();
    void shownAndPrintedWithTheirLines();

private:
    // The item list template saved by the office in a format.
    QByteArray templateIn(const QString &extension);

    SharedOffice m_shared;
    QTemporaryDir m_templates;
};

void TestItemRows::initTestCase()
{
    OFFICE_SUITE_START(m_shared);
}

void TestItemRows::cleanup()
{
    m_shared.reportFailure();
}

void TestItemRows::cleanupTestCase()
{
    QVERIFY2(m_shared.end().isEmpty(), "the office outlived its OfficeProcess");
}

QByteArray TestItemRows::templateIn(const QString &extension)
{
    const QString source = writeFodt(m_templates.filePath(u"items.fodt"_s), itemTable());
    const QString saved = m_templates.filePath(u"spec."_s + extension);
    MyWord word(m_shared.office());
    if (!word.WordStart() || !word.WordOpen(source) || !word.WordExport(saved))
        return {};
    word.WordCloseDocument();
    QFile file(saved);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestItemRows::rowRepeatedPerLine_data()
{
    QTest::addColumn<QString>("extension");
    QTest::newRow("odt") << u"odt"_s;
    QTest::newRow("docx") << u"docx"_s;
    QTest::newRow("doc") << u"doc"_s;
}

void TestItemRows::rowRepeatedPerLine()
{
    QFETCH(QString, extension);
    const QByteArray blank = templateIn(extension);
    QVERIFY2(!blank.isEmpty(), qPrintable(extension));
    Generation g(m_shared.office());
    const int tpl = g.db.addTemplate(u"Спецификация"_s, blank, u"Спецификация."_s + extension);
    const int id = g.contract(tpl, 84500.5);
    ItemStore(g.db.connection()).replace(id, ItemCalculation::compute(threeLines(), {}));

    const QString odt = g.outPath(u"filled.odt"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, odt));
    const QString txt = g.outPath(u"filled.txt"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, txt));
    const QString text = normalised(readText(txt));
    QVERIFY2(leftoverPlaceholders(text).isEmpty(), qPrintable(leftoverPlaceholders(text).join(u' ')));

    // The lines in their order, each with its values.
    const QStringList expected{u"Цемент М500"_s, u"мешок"_s, u"10"_s, u"450,00"_s, u"20 %"_s, u"750,00"_s,
                               u"4 500,00"_s, u"Арматура А500С"_s, u"т"_s, u"1,25"_s, u"61 200,00"_s,
                               u"12 750,00"_s, u"76 500,00"_s, u"Доставка"_s, u"рейс"_s, u"3 500,50"_s, u"10 %"_s,
                               u"318,23"_s};
    qsizetype at = text.indexOf(u"Сумма"_s);
    for (const QString &value : expected) {
        const qsizetype next = text.indexOf(value, at);
        QVERIFY2(next > at, qPrintable(value + u" after position "_s + QString::number(at) + u":\n"_s + text));
        at = next;
    }
    QVERIFY(text.contains(u"Всего строк: 3."_s));
    QVERIFY2(text.contains(u"Итого: 84 500,50 (Восемьдесят четыре тысячи пятьсот рублей 50 копеек)."_s),
             qPrintable(text));
    QVERIFY(text.contains(
        u"В том числе НДС: 13 818,23 (Тринадцать тысяч восемьсот восемнадцать рублей 23 копейки)."_s));

    // Five rows: the heading, three lines and the totals; each line's name
    // bold and its VAT italic, as in the template's row.
    const QString content = odtPart(odt, u"content.xml"_s);
    QVERIFY(!content.isEmpty());
    QCOMPARE(content.count(u"<table:table-row"_s), 5);
    for (const QString &name : {u"Цемент М500"_s, u"Арматура А500С"_s, u"Доставка"_s})
        QVERIFY2(spanStyle(content, name).contains(u"fo:font-weight=\"bold\""_s), qPrintable(name));
    for (const QString &vat : {u"750,00"_s, u"12 750,00"_s, u"318,23"_s})
        QVERIFY2(spanStyle(content, vat).contains(u"fo:font-style=\"italic\""_s), qPrintable(vat));
    // The totals row's VAT is not a line's: not italic.
    QVERIFY(!spanStyle(content, u"13 818,23"_s).contains(u"italic"_s));

    // The template stays as it was for the next contract: one line now.
    const int single = g.contract(tpl, 0, 18);
    ItemStore(g.db.connection()).replace(single, ItemCalculation::compute(QVector<ItemLine>{threeLines().first()}, {}));
    const QString again = g.outPath(u"single.odt"_s);
    QVERIFY_DONE(g.generator.ExportContract(single, again));
    const QString singleContent = odtPart(again, u"content.xml"_s);
    QCOMPARE(singleContent.count(u"<table:table-row"_s), 3);
    QVERIFY(singleContent.contains(u"Цемент М500"_s));
    QVERIFY(!singleContent.contains(u"Доставка"_s));
}

void TestItemRows::noLinesNoRow_data()
{
    rowRepeatedPerLine_data();
}

void TestItemRows::noLinesNoRow()
{
    QFETCH(QString, extension);
    const QByteArray blank = templateIn(extension);
    QVERIFY(!blank.isEmpty());
    Generation g(m_shared.office());
    const int tpl = g.db.addTemplate(u"Спецификация"_s, blank, u"Спецификация."_s + extension);
    const int id = g.contract(tpl, 0);
    const QString odt = g.outPath(u"empty.odt"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, odt));
    const QString content = odtPart(odt, u"content.xml"_s);
    QCOMPARE(content.count(u"<table:table-row"_s), 2);
    const QString txt = g.outPath(u"empty.txt"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, txt));
    const QString text = normalised(readText(txt));
    QVERIFY2(leftoverPlaceholders(text).isEmpty(), qPrintable(text));
    QVERIFY(text.contains(u"Всего строк: 0."_s));
    QVERIFY(text.contains(u"Итого: 0,00 (Ноль рублей 00 копеек)."_s));
}

void TestItemRows::placeholdersOutsideATableAreRefused()
{
    DocumentParts parts;
    parts.body = paragraph(u"Товар: $ПОЗ_НАИМЕНОВАНИЕ$"_s);
    Generation g(m_shared.office());
    const int tpl = g.db.addTemplate(u"Без таблицы"_s, flatOdt(parts), u"Без таблицы.fodt"_s);
    const int id = g.contract(tpl, 0);
    ItemStore(g.db.connection()).replace(id, ItemCalculation::compute(threeLines(), {}));
    const QString out = g.outPath(u"refused.pdf"_s);
    const Outcome done = g.generator.ExportContract(id, out);
    QVERIFY(!done);
    QCOMPARE(done.kind(), ErrorKind::Office);
    QVERIFY2(done.error().contains(u"вне строки таблицы"_s), qPrintable(done.error()));
    QVERIFY(!QFile::exists(out));
}

void TestItemRows::namesReadAsTyped()
{
    // Characters that mean something in a document's markup, and spaces
    // a document would merge, come out as typed.
    const QString name = u"Болт  М8 <DIN 933> & \"гайка\"   М8"_s;
    const QByteArray blank = templateIn(u"odt"_s);
    QVERIFY(!blank.isEmpty());
    Generation g(m_shared.office());
    const int tpl = g.db.addTemplate(u"Спецификация"_s, blank, u"Спецификация.odt"_s);
    const int id = g.contract(tpl, 0);
    ItemStore(g.db.connection())
        .replace(id, ItemCalculation::compute(
                         QVector<ItemLine>{{name, u"шт"_s, Quantity::whole(2), *Money::parse(u"10"_s), VatRate::none()}},
                         {}));
    const QString txt = g.outPath(u"names.txt"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, txt));
    const QString text = readText(txt);
    QVERIFY2(text.contains(name), qPrintable(text));
    QVERIFY(text.contains(u"Всего строк: 1."_s));
}

void TestItemRows::shownAndPrintedWithTheirLines()
{
    // Shown and printed, a contract's document goes other ways through the
    // office than an export; its lines go with it.
    const QByteArray blank = templateIn(u"docx"_s);
    QVERIFY(!blank.isEmpty());
    {
        // An office of its own: what the view leaves in it reaches no other test.
        OfficeProcess office;
        Generation g(office);
        const int tpl = g.db.addTemplate(u"Спецификация"_s, blank, u"Спецификация.docx"_s);
        const int id = g.contract(tpl, 0, 61);
        ItemStore(g.db.connection()).replace(id, ItemCalculation::compute(threeLines(), {}));
        QVERIFY_DONE(g.generator.OpenContract(id, false));
        const QList<OpenDocument> open = documentsIn(office);
        QCOMPARE(open.size(), 1);
        QVERIFY(!open.first().hidden);
        const QString text = normalised(open.first().text);
        QVERIFY2(text.contains(u"Спецификация к договору № 61"_s) && text.contains(u"Арматура А500С"_s)
                     && text.contains(u"Всего строк: 3."_s),
                 qPrintable(text));
        QVERIFY(leftoverPlaceholders(text).isEmpty());
    }

    QString why;
    OFFICE_REQUIRE(havePrintQueue(&why), why);
    Generation g(m_shared.office());
    const int tpl = g.db.addTemplate(u"Спецификация"_s, blank, u"Спецификация.docx"_s);
    const int id = g.contract(tpl, 0, 62);
    ItemStore(g.db.connection()).replace(id, ItemCalculation::compute(threeLines(), {}));
    const QStringList before = QDir(printedFolder()).entryList({u"*.pdf"_s}, QDir::Files);
    QVERIFY_DONE(g.generator.OpenContract(id, true));
    // The printed font keeps letters, not always digits.
    QString seen;
    const QString found = waitForPrinted(u"Спецификация к договору"_s, before, 90000, &seen);
    const auto removePrinted = qScopeGuard([&found] { QFile::remove(found); });
    QVERIFY2(!found.isEmpty(), qPrintable(u"the printed PDF did not appear in %1; new there:\n"_s.arg(printedFolder()) + seen));
    // Compared without line breaks: how a narrow column wraps a word
    // depends on the fonts the machine has.
    QString printed = pdfText(found);
    printed.remove(u'\n').remove(u'\r');
    QVERIFY2(printed.contains(u"Доставка"_s) && printed.contains(u"Всего строк: 3."_s), qPrintable(printed));
    // The print queue names the job after the contract's file, as for any
    // other contract, not after a document read from memory.
    QVERIFY2(!QFileInfo(found).fileName().startsWith(u"private"_s), qPrintable(found));
}

OFFICE_TEST_GUILESS_MAIN(TestItemRows)
#include "tst_item_rows.moc"
