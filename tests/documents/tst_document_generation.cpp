// Generation with the real office: the sample template and small templates
// made here are filled, exported and read back as text.
#include "office_fixture.h"

#include "documents/generation_values.h"
#include "documents/standard_placeholders.h"
#include "documents/contract_loader.h"
#include "data/sample_template.h"
#include "documents/working_copy.h"
#include "spelling/spelling_error.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>

using namespace Qt::StringLiterals;
using namespace OfficeFixture;

namespace {

// The text between "[key]" and "[/key]".
QString section(const QString &text, const QString &key)
{
    const QString open = u'[' + key + u']';
    const qsizetype start = text.indexOf(open);
    const qsizetype end = text.indexOf(u"[/"_s + key + u']');
    if (start < 0 || end < start)
        return u"<no section "_s + key + u'>';
    return text.mid(start + open.size(), end - start - open.size());
}

QString marked(const QString &key, const QString &content)
{
    return u'[' + key + u']' + content + u"[/"_s + key + u']';
}

int sampleTemplateId(TestDatabase &db)
{
    AdoQuery query(db.connection());
    query.setText(u"SELECT ID FROM Шаблоны WHERE Шаблон=:Шаблон"_s);
    query.paramByName(u"Шаблон"_s).setValue(SampleTemplate::name());
    query.open();
    return query.fieldByName(u"ID"_s).asInteger();
}

int sampleVariableId(TestDatabase &db, int templateId)
{
    AdoQuery query(db.connection());
    query.setText(u"SELECT ID FROM Переменные WHERE Шаблон_ID=:Шаблон_ID"_s);
    query.paramByName(u"Шаблон_ID"_s).setValue(templateId);
    query.open();
    return query.fieldByName(u"ID"_s).asInteger();
}

// A template with its variable "$ПЕРЕМЕННАЯ$": the sample (with its own
// variable) for an empty body, else one made of the parts.
struct TemplateWithVariable
{
    int id = 0;
    int variable = 0;
};

TemplateWithVariable templateOf(TestDatabase &db, const DocumentParts &parts, const QString &name)
{
    if (parts.body.isEmpty()) {
        const int id = sampleTemplateId(db);
        return {id, sampleVariableId(db, id)};
    }
    const int id = db.addTemplate(name, flatOdt(parts), name + u".fodt"_s);
    return {id, db.addVariable(id, u"Переменная"_s, u"$ПЕРЕМЕННАЯ$"_s)};
}

// One part of an .odt (content.xml, styles.xml) as the office wrote it;
// empty when it cannot be read.
QString odtPart(const QString &odtPath, const QString &part)
{
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, odtPath, part});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// Where the office marks a page turning depends on how far its layout got
// when the file was written, not on the text: a busy machine writes fewer of
// them. A paragraph left empty without them is the same as one written empty.
QString withoutPageTurns(QString xml)
{
    xml.remove(u"<text:soft-page-break/>"_s);
    static const QRegularExpression emptied(u"<(text:(?:p|h))((?:\\s[^>]*)?)></\\1>"_s);
    xml.replace(emptied, u"<\\1\\2/>"_s);
    return xml;
}

// A part without what differs between two editing sessions of the same
// text: the session marks (rsid) on edited text, and the names of the
// automatic styles they make. Every automatic style reference becomes the
// style's own properties; spans next to each other with the same
// properties become one; spans without any properties go.
QString comparable(QString xml)
{
    static const QRegularExpression rsid(u" officeooo:(paragraph-)?rsid=\"[^\"]*\""_s);
    xml.remove(rsid);
    xml = withoutPageTurns(xml);
    static const QRegularExpression automatic(
        u"<style:style style:name=\"([^\"]+)\"([^>]*?)(/>|>(.*?)</style:style>)"_s,
        QRegularExpression::DotMatchesEverythingOption);
    QHash<QString, QString> properties;
    for (auto it = automatic.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString definition = m.captured(2) + m.captured(4);
        definition.replace(u"<style:text-properties/>"_s, QString());
        definition.replace(u"<style:paragraph-properties/>"_s, QString());
        properties.insert(m.captured(1), definition.simplified());
    }
    const qsizetype bodyStart = std::max(xml.indexOf(u"<office:body>"_s), xml.indexOf(u"<office:master-styles>"_s));
    QString body = bodyStart < 0 ? xml : xml.mid(bodyStart);
    static const QRegularExpression reference(u"style-name=\"([^\"]+)\""_s);
    QString resolved;
    qsizetype done = 0;
    for (auto it = reference.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        resolved += QStringView(body).mid(done, m.capturedStart() - done);
        const auto known = properties.constFind(m.captured(1));
        resolved += known == properties.constEnd() ? m.captured()
                                                   : u"style-name=\"{"_s + known.value().toHtmlEscaped() + u"}\""_s;
        done = m.capturedEnd();
    }
    resolved += QStringView(body).mid(done);
    static const QRegularExpression bare(u"<text:span text:style-name=\"\\{style:family=&quot;text&quot;\\}\">([^<]*)</text:span>"_s);
    resolved.replace(bare, u"\\1"_s);
    static const QRegularExpression twins(u"(<text:span text:style-name=\"([^\"]*)\">)([^<]*)</text:span><text:span text:style-name=\"\\2\">"_s);
    for (QString before; before != resolved;) {
        before = resolved;
        resolved.replace(twins, u"\\1\\3"_s);
    }
    return resolved;
}

// Where two texts first differ, with some of the text around it.
QString firstDifference(const QString &a, const QString &b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    return u"one pass: …"_s + a.mid(std::max<qsizetype>(0, i - 120), 300) + u"…\nin order: …"_s
           + b.mid(std::max<qsizetype>(0, i - 120), 300) + u'…';
}

bool processAlive(qint64 pid)
{
    return pid > 0 && QFileInfo::exists(u"/proc/%1"_s.arg(pid))
           && !readText(u"/proc/%1/stat"_s.arg(pid)).section(u' ', 2, 2).startsWith(u'Z');
}

} // namespace

class TestDocumentGeneration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void sampleTemplateCarriesEveryPlaceholder();
    void sampleTemplateFilled();
    void everyPlaceholderReplacedExactly();
    void occurrencesEverywhere();
    void amounts_data();
    void amounts();
    void variablesEmptyAndSelfContaining();
    void laterPlaceholdersInValuesAreReplacedEarlierOnesNot();
    void protectedPartDoesNotStopGeneration();
    void linesOfAValueStayInItsParagraph_data();
    void linesOfAValueStayInItsParagraph();
    void onePassGivesTheDocumentOfTheReplaceAlls_data();
    void onePassGivesTheDocumentOfTheReplaceAlls();
    void keptTemplateFillsAsAFreshlyLoadedOne_data();
    void keptTemplateFillsAsAFreshlyLoadedOne();
    void secondWorkingCopyWhileFirstIsHeld();
    void viewShowsTheContractAndEndsWithItsOffice();
    void contractsViewedOneAfterAnotherOnAGtkDisplay();
    void printGoesToThePrinter();
    void killedOfficeIsReplaced();
    void missingLanguageFileClosesTheDocument_data();
    void missingLanguageFileClosesTheDocument();

private:
    SharedOffice m_shared;
};

void TestDocumentGeneration::initTestCase()
{
    OFFICE_SUITE_START(m_shared);
    OFFICE_REQUIRE(havePdfToText(), u"pdftotext (poppler-utils) is missing"_s);
}

void TestDocumentGeneration::cleanup()
{
    m_shared.reportFailure();
}

void TestDocumentGeneration::cleanupTestCase()
{
    QVERIFY2(m_shared.end().isEmpty(), "the office outlived its OfficeProcess");
}

void TestDocumentGeneration::sampleTemplateCarriesEveryPlaceholder()
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(u"sample.doc"_s);
    {
        QFile file(doc);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SampleTemplate::document());
    }
    MyWord word(m_shared.office());
    QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
    QVERIFY2(word.WordOpen(doc), qPrintable(word.lastError()));
    QVERIFY2(word.WordExport(dir.filePath(u"sample.pdf"_s)), qPrintable(word.lastError()));
    // The item list's narrow cells break a placeholder over two lines
    // on the page: its text export holds them whole.
    QVERIFY2(word.WordExport(dir.filePath(u"sample.txt"_s)), qPrintable(word.lastError()));
    QVERIFY(word.WordCloseDocument());
    const QString text = pdfText(dir.filePath(u"sample.pdf"_s)) + readText(dir.filePath(u"sample.txt"_s));
    // The amount is written whole or not by the placeholders that read
    // right for both; "$СУММА$" and "$СУММА_ПРОПИСЬЮ$" stay for templates
    // made before them.
    // The signatory's name and basis, and the VAT's parts, are said whole
    // by the clauses that agree with every party and regime.
    const QStringList older{u"$СУММА$"_s,
                            u"$СУММА_ПРОПИСЬЮ$"_s,
                            u"$ПОСТАВЩИК_РУКОВОДИТЕЛЬ$"_s,
                            u"$ПОСТАВЩИК_ОСНОВАНИЕ$"_s,
                            u"$КЛИЕНТ_РУКОВОДИТЕЛЬ$"_s,
                            u"$КЛИЕНТ_ОСНОВАНИЕ$"_s,
                            u"$СТАВКА_НДС$"_s,
                            u"$СУММА_НДС$"_s,
                            u"$СУММА_НДС_ПРОПИСЬЮ$"_s,
                            u"$ИТОГО_НДС_ПРОПИСЬЮ$"_s};
    QStringList expected = StandardPlaceholders::allTexts();
    expected.append(SampleTemplate::variableCode());
    for (const QString &placeholder : expected) {
        if (older.contains(placeholder))
            QVERIFY2(!text.contains(placeholder), qPrintable(placeholder));
        else
            QVERIFY2(text.contains(placeholder), qPrintable(placeholder));
    }
    QVERIFY(text.contains(u"Договор № $НОМЕР$ от $ДАТА$"_s)); // the page header
}

void TestDocumentGeneration::sampleTemplateFilled()
{
    Generation g(m_shared.office());
    const int tpl = sampleTemplateId(g.db);
    QVERIFY(tpl > 0);
    const int id = g.contract(tpl, 1500.5, 17);
    g.db.setValue(id, sampleVariableId(g.db, tpl), SampleTemplate::variableValues().first());

    const QString txt = g.outPath(u"filled.txt"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, txt));
    const QString text = normalised(readText(txt));
    QVERIFY2(leftoverPlaceholders(text).isEmpty(), qPrintable(leftoverPlaceholders(text).join(u' ')));
    const QStringList lines = text.split(u'\n');
    QVERIFY(lines.contains(u"ДОГОВОР № 17"_s));
    QVERIFY(lines.contains(u"г. Москва\t«05» марта 2020 г."_s));
    QVERIFY(text.contains(u"ООО \"Альфа-Сервис\", именуемое в дальнейшем «Исполнитель», в лице генерального "
                          "директора Петрова Петра Петровича, действующего на основании Устава"_s));
    // A contract of 2020 states the 20 % of its date.
    QVERIFY(text.contains(u"2.1. Стоимость услуг по Договору составляет 1 500,50 руб. (Одна тысяча пятьсот рублей "
                          "50 копеек), в том числе НДС 20 % — 250,08 (Двести пятьдесят рублей 08 копеек)."_s));
    // No item list: its row is gone, the totals are zero.
    QVERIFY(text.contains(u"Перечень услуг (наименований: 0) на сумму 0,00 руб. (Ноль рублей 00 копеек), в том "
                          "числе НДС 20 % — 250,08 (Двести пятьдесят рублей 08 копеек):"_s));
    QVERIFY(text.contains(u"2.2. Заказчик оплачивает услуги в течение пяти банковских дней со дня подписания акта "
                          "путём перечисления денежных средств на расчётный счёт Исполнителя № "
                          "40702810900000000001 в ПАО \"Банк\" г. Москва"_s));
    QVERIFY(text.contains(u"6.1. Договор вступает в силу 05.03.2020 и действует"_s));
    // The requisites table, one cell a line: label, supplier, client.
    QVERIFY(text.contains(u"ИНН\n7701234567\n780212345678\n"_s));
    QVERIFY(text.contains(u"КПП\n770101001\n\n"_s)); // a sole trader has none
    QVERIFY(text.contains(u"Факс\n+7 495 111-22-34\n\n"_s)); // the client has no fax
    // The requisites blocks, line by line.
    QVERIFY2(text.contains(normalised(GenerationFixture::firmBlock())), qPrintable(text));
    QVERIFY(text.contains(normalised(GenerationFixture::clientBlock())));
    QVERIFY(!text.contains(u"Факс.: \n"_s));
    QVERIFY(text.contains(u"_________________ /С.С. Сидоров/"_s));

    // Header and footer, seen in the PDF.
    const QString pdf = g.outPath(u"filled.pdf"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, pdf));
    const QString printed = pdfText(pdf);
    QVERIFY(printed.contains(u"Договор № 17 от 05.03.2020"_s));
    QVERIFY(printed.contains(u"Исполнитель ____________ П.П. Петров"_s));
    QVERIFY(leftoverPlaceholders(printed).isEmpty());
}

void TestDocumentGeneration::everyPlaceholderReplacedExactly()
{
    Generation g(m_shared.office());
    const int tpl = g.db.addTemplate(u"Все поля"_s, {}, u"Все поля.fodt"_s);
    const int multi = g.db.addVariable(tpl, u"Адрес доставки"_s, u"$ДОСТАВКА$"_s);
    g.db.addVariable(tpl, u"Примечание"_s, u"$ПРИМЕЧАНИЕ$"_s);
    const int id = g.contract(tpl, 1500.5, 17);
    g.db.setValue(id, multi, u"склад № 2\r\nпроходная"_s);

    const Expected<ContractData> data = ContractLoader(g.db.connection()).load(id);
    QVERIFY(data);
    TInWord speller;
    const QVector<Replacement> plan =
        GenerationValues::plan(*data, speller, GenerationFixture::languageFolder(), u","_s);
    const qsizetype fixed = StandardPlaceholders::texts().size();
    QCOMPARE(plan.size(), fixed + 2);
    QString body;
    for (int i = 0; i < plan.size(); ++i)
        body += paragraph(marked(QString::number(i), plan.at(i).search));
    AdoQuery store(g.db.connection());
    store.setText(u"UPDATE Шаблоны SET Бланк=:Бланк WHERE ID=:ID"_s);
    store.paramByName(u"Бланк"_s).setBytes(flatOdt({body}));
    store.paramByName(u"ID"_s).setValue(tpl);
    store.execSql();

    const QString txt = g.outPath(u"all.txt"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, txt));
    const QString text = normalised(readText(txt));
    for (int i = 0; i < plan.size(); ++i) {
        const QString expected = normalised(plan.at(i).value().value());
        QVERIFY2(section(text, QString::number(i)) == expected,
                 qPrintable(plan.at(i).search + u": got \""_s + section(text, QString::number(i))
                            + u"\", want \""_s + expected + u'"'));
    }
    // A few spelled out, so a wrong plan cannot pass for a right one.
    QCOMPARE(section(text, u"4"_s), u"1500,5"_s);
    QCOMPARE(section(text, u"5"_s), u"одна тысяча пятьсот рублей, 50 копеек"_s);
    QCOMPARE(section(text, u"34"_s), QString());   // $КЛИЕНТ_КПП$ of a sole trader: none, not "0"
    QCOMPARE(section(text, u"39"_s), QString());   // $КЛИЕНТ_ФАКС$: none
    QCOMPARE(section(text, u"46"_s), u"1 500,50"_s);   // $СУММА_ЧИСЛОМ$
    QCOMPARE(section(text, u"47"_s), u"Одна тысяча пятьсот рублей 50 копеек"_s);
    QCOMPARE(section(text, QString::number(fixed)), u"склад № 2\nпроходная"_s);
    QCOMPARE(section(text, QString::number(fixed + 1)), QString()); // a variable without a saved value
}

void TestDocumentGeneration::occurrencesEverywhere()
{
    Generation g(m_shared.office());
    const QString number = u"#$НОМЕР$#"_s;
    const QString body =
        paragraph(number + u" и "_s + number + u" и "_s + number)
        + markupParagraph(u"#$НО<text:span text:style-name=\"B\">МЕ</text:span>Р$# полужирное внутри"_s)
        + markupParagraph(u"#$<text:span text:style-name=\"I\">НОМЕР</text:span>$# курсив внутри"_s)
        + u"<table:table table:name=\"T\"><table:table-column/><table:table-row><table:table-cell>"_s
        + paragraph(u"ячейка "_s + number) + u"</table:table-cell></table:table-row></table:table>"_s
        + markupParagraph(u"<draw:frame draw:name=\"Рамка\" text:anchor-type=\"paragraph\" svg:width=\"8cm\" "
                    "svg:height=\"2cm\" svg:x=\"2cm\" svg:y=\"0.5cm\"><draw:text-box>"_s
                    + paragraph(u"рамка "_s + number) + u"</draw:text-box></draw:frame>после рамки"_s)
        + paragraph(u"нет такого: $НЕТ_ТАКОГО$"_s);
    const int tpl = g.db.addTemplate(u"Везде"_s, flatOdt({body, paragraph(u"шапка "_s + number),
                                                          paragraph(u"подвал "_s + number)}),
                                     u"Везде.fodt"_s);
    const int id = g.contract(tpl, 10, 4711);
    const QString pdf = g.outPath(u"everywhere.pdf"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, pdf));
    const QString text = pdfText(pdf);
    QCOMPARE(text.count(u"#4711#"_s), 9);
    QVERIFY(text.contains(u"шапка #4711#"_s));
    QVERIFY(text.contains(u"подвал #4711#"_s));
    QVERIFY(text.contains(u"ячейка #4711#"_s));
    QVERIFY(text.contains(u"рамка #4711#"_s));
    QVERIFY(text.contains(u"#4711# полужирное внутри"_s));
    QVERIFY(text.contains(u"#4711# курсив внутри"_s));
    QCOMPARE(leftoverPlaceholders(text), QStringList{u"$НЕТ_ТАКОГО$"_s});
}

void TestDocumentGeneration::amounts_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("words");
    QTest::newRow("whole 1500") << 1500.0 << u"1500"_s << u"одна тысяча пятьсот"_s;
    QTest::newRow("fractional 1500.5") << 1500.5 << u"1500,5"_s << u"одна тысяча пятьсот рублей, 50 копеек"_s;
    QTest::newRow("kopecks only 0.05") << 0.05 << u"0,05"_s << u"ноль рублей, 05 копеек"_s;
    QTest::newRow("no amount 0") << 0.0 << u"0"_s << u"ноль"_s;
}

void TestDocumentGeneration::amounts()
{
    QFETCH(double, amount);
    QFETCH(QString, digits);
    QFETCH(QString, words);
    Generation g(m_shared.office());
    const int tpl = g.db.addTemplate(u"Сумма"_s,
                                     flatOdt({paragraph(marked(u"s"_s, u"$СУММА$"_s) + marked(u"w"_s, u"$СУММА_ПРОПИСЬЮ$"_s))}),
                                     u"Сумма.fodt"_s);
    const int id = g.contract(tpl, amount);
    const QString txt = g.outPath(u"amount.txt"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, txt));
    const QString text = readText(txt);
    QCOMPARE(section(text, u"s"_s), digits);
    QCOMPARE(section(text, u"w"_s), words);
}

void TestDocumentGeneration::variablesEmptyAndSelfContaining()
{
    Generation g(m_shared.office());
    const int tpl = g.db.addTemplate(
        u"Переменные"_s,
        flatOdt({paragraph(marked(u"a"_s, u"$ПУСТО$"_s)) + paragraph(marked(u"b"_s, u"$САМ$ и $САМ$"_s))
                 + paragraph(marked(u"c"_s, u"$ВЫБОР$"_s))}),
        u"Переменные.fodt"_s);
    g.db.addVariable(tpl, u"Пусто"_s, u"$ПУСТО$"_s);
    const int self = g.db.addVariable(tpl, u"Сам"_s, u"$САМ$"_s);
    const int choice = g.db.addVariable(tpl, u"Выбор"_s, u"$ВЫБОР$"_s, u"первый\r\nвторой\r\n"_s);
    const int id = g.contract(tpl);
    g.db.setValue(id, self, u"до $САМ$ после"_s);
    g.db.setValue(id, choice, u"второй"_s);

    const QString txt = g.outPath(u"variables.txt"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, txt));
    const QString text = readText(txt);
    QCOMPARE(section(text, u"a"_s), QString());
    // Replaced once each; the placeholder inside the value stays as typed.
    QCOMPARE(section(text, u"b"_s), u"до $САМ$ после и до $САМ$ после"_s);
    QCOMPARE(section(text, u"c"_s), u"второй"_s);
}

void TestDocumentGeneration::laterPlaceholdersInValuesAreReplacedEarlierOnesNot()
{
    Generation g(m_shared.office());
    const int tpl = g.db.addTemplate(u"Порядок"_s, flatOdt({paragraph(marked(u"p"_s, u"$ПОСТАВЩИК$"_s))}),
                                     u"Порядок.fodt"_s);
    const int id = g.contract(tpl);
    GenerationFixture::updateRow(g.db, u"Фирмы"_s, g.firm,
                                 {{u"FirmFullName"_s, u"ООО из $ГОРОД$ для $КЛИЕНТ_ПОДПИСЬ$"_s}});
    const QString txt = g.outPath(u"order.txt"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, txt));
    // $ГОРОД$ was replaced before the firm's name went in; $КЛИЕНТ_ПОДПИСЬ$
    // comes later and finds the copy inside the name.
    QCOMPARE(section(readText(txt), u"p"_s), u"ООО из $ГОРОД$ для С.С. Сидоров"_s);
}

void TestDocumentGeneration::protectedPartDoesNotStopGeneration()
{
    Generation g(m_shared.office());
    const QString body =
        paragraph(marked(u"open"_s, u"$НОМЕР$"_s))
        + u"<text:section text:name=\"Защищено\" text:protected=\"true\">"_s
        + paragraph(marked(u"locked"_s, u"$НОМЕР$"_s)) + u"</text:section>"_s
        + paragraph(marked(u"after"_s, u"$ГОРОД$"_s));
    const int tpl = g.db.addTemplate(u"Защита"_s, flatOdt({body}), u"Защита.fodt"_s);
    const int id = g.contract(tpl, 10, 55);
    const QString txt = g.outPath(u"protected.txt"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, txt));
    const QString text = readText(txt);
    // The office refuses to change the protected copy; the rest is filled
    // and generation comes to an end instead of searching for it forever.
    QCOMPARE(section(text, u"open"_s), u"55"_s);
    QCOMPARE(section(text, u"locked"_s), u"$НОМЕР$"_s);
    QCOMPARE(section(text, u"after"_s), u"Москва"_s);
}

// The requisites block in a numbered item and an address of two lines in a
// sentence: each stays in its paragraph, its lines divided by line breaks,
// whichever way the document is filled.
void TestDocumentGeneration::linesOfAValueStayInItsParagraph_data()
{
    QTest::addColumn<bool>("onePass");
    QTest::newRow("one search") << true;
    QTest::newRow("replace-alls") << false;
}

void TestDocumentGeneration::linesOfAValueStayInItsParagraph()
{
    QFETCH(bool, onePass);
    OFFICE_REQUIRE(!QStandardPaths::findExecutable(u"unzip"_s).isEmpty(), u"unzip is missing"_s);
    Generation g(m_shared.office());
    const QString list = u"<text:list><text:list-item><text:p>Заказчик: $КЛИЕНТ_РЕКВИЗИТЫ$</text:p></text:list-item>"
                         "<text:list-item><text:p>второй пункт</text:p></text:list-item></text:list>"_s;
    const auto [tpl, variable] = templateOf(
        g.db, {list + paragraph(u"Доставка: $ПЕРЕМЕННАЯ$ до двери"_s) + paragraph(u"после"_s), {}, {}},
        u"Строки"_s);
    const int id = g.contract(tpl);
    g.db.setValue(id, variable, u"склад № 2\r\nпроходная"_s);
    g.generator.setFillInOnePass(onePass);
    const QString odt = g.outPath(u"lines.odt"_s);
    QVERIFY_DONE(g.generator.ExportContract(id, odt));
    QCOMPARE(g.generator.lastFillInOnePass(), onePass);

    QString body = withoutPageTurns(odtPart(odt, u"content.xml"_s));
    body = body.mid(body.indexOf(u"<office:body>"_s));
    static const QRegularExpression indent(u">\\s+<"_s);
    body.replace(indent, u"><"_s);
    // Two items, four paragraphs, none of them empty.
    QCOMPARE(body.count(u"<text:list-item"_s), 2);
    static const QRegularExpression paragraphStart(u"<text:p[ >/]"_s);
    QCOMPARE(body.count(paragraphStart), 4);
    static const QRegularExpression tags(u"<(?!text:line-break/>)[^>]*>"_s);
    QString text = body;
    text.remove(tags);
    text.replace(u"&quot;"_s, u"\""_s);
    QString block = GenerationFixture::clientBlock();
    block.replace(u"\r\n"_s, u"<text:line-break/>"_s);
    QVERIFY2(text.contains(u"Заказчик: "_s + block + u"второй пункт"_s), qPrintable(text));
    QVERIFY2(text.contains(u"Доставка: склад № 2<text:line-break/>проходная до дверипосле"_s), qPrintable(text));
}

void TestDocumentGeneration::onePassGivesTheDocumentOfTheReplaceAlls_data()
{
    QTest::addColumn<DocumentParts>("parts"); // empty body: the sample template
    QTest::addColumn<QString>("firmName");    // empty: the fixture's
    QTest::addColumn<QString>("variableValue"); // of $ПЕРЕМЕННАЯ$
    QTest::addColumn<bool>("onePass");

    QTest::newRow("sample template") << DocumentParts{} << QString() << QString() << true;
    QTest::newRow("sample, values holding placeholders")
        << DocumentParts{} << u"ООО из $ГОРОД$ для $КЛИЕНТ_ПОДПИСЬ$ ($ПОСТАВЩИК$)"_s << QString() << true;
    QTest::newRow("value holding its own code")
        << DocumentParts{paragraph(u"[$ПЕРЕМЕННАЯ$] и [$ПЕРЕМЕННАЯ$]"_s), {}, {}} << QString()
        << u"до $ПЕРЕМЕННАЯ$ после, $НОМЕР$"_s << true;
    QTest::newRow("codes split by formatting")
        << DocumentParts{mixedParagraph(u"#$НО"_s, u"МЕ"_s, u"Р$# половина полужирная"_s)
                             + mixedParagraph(u"город "_s, u"$ГОРОД$"_s, u" весь полужирный"_s)
                             + mixedParagraph(QString(), u"$КЛИ"_s, u"ЕНТ$ с полужирного начала"_s)
                             + mixedParagraph(u"$ПОСТАВЩИК_"_s, u"РЕКВИЗИТЫ"_s, u"$ в несколько строк"_s),
                         {}, {}}
        << QString() << QString() << true;
    QTest::newRow("whole placeholders bold")
        << DocumentParts{mixedParagraph(QString(), u"$ГОРОД$"_s, u" в начале абзаца"_s)
                             + mixedParagraph(u"в конце абзаца "_s, u"$НОМЕР$"_s, QString())
                             + mixedParagraph(u"в середине "_s, u"$ДАТА$"_s, u" абзаца"_s)
                             + mixedParagraph(QString(), u"$ПОСТАВЩИК_РЕКВИЗИТЫ$"_s, QString())
                             + paragraph(u"$КЛИЕНТ$ обычный"_s),
                         {}, {}}
        << QString() << QString() << true;
    QTest::newRow("header, footer, table cell and text frame")
        << DocumentParts{paragraph(u"тело $НОМЕР$"_s) + table({u"$ПОСТАВЩИК_ИНН$"_s, u"$КЛИЕНТ_РЕКВИЗИТЫ$"_s})
                             + frame(u"рамка $ДАТА_ПРОПИСЬЮ$ $ПЕРЕМЕННАЯ$"_s),
                         paragraph(u"шапка $НОМЕР$ от $ДАТА$"_s), paragraph(u"подвал $ПОСТАВЩИК_ПОДПИСЬ$"_s)}
        << QString() << u"строка 1\r\nстрока 2"_s << true;
    // Setting text would change a protected part, which a replace-all
    // leaves: the document is filled the old way.
    QTest::newRow("protected part")
        << DocumentParts{paragraph(u"$НОМЕР$"_s) + u"<text:section text:name=\"З\" text:protected=\"true\">"_s
                             + paragraph(u"$НОМЕР$ $ГОРОД$"_s) + u"</text:section>"_s + paragraph(u"$ГОРОД$"_s),
                         {}, {}}
        << QString() << QString() << false;
    // Two placeholders sharing a "$": the replace-alls take the one earlier
    // in the plan, one search would take the left one; the document is
    // filled the old way.
    QTest::newRow("placeholders sharing a dollar")
        << DocumentParts{paragraph(u"$КЛИЕНТ$ПОСТАВЩИК$ и $НОМЕР$"_s), {}, {}} << QString() << QString() << false;
}

void TestDocumentGeneration::onePassGivesTheDocumentOfTheReplaceAlls()
{
    QFETCH(DocumentParts, parts);
    QFETCH(QString, firmName);
    QFETCH(QString, variableValue);
    QFETCH(bool, onePass);
    OFFICE_REQUIRE(!QStandardPaths::findExecutable(u"unzip"_s).isEmpty(), u"unzip is missing"_s);

    Generation g(m_shared.office());
    const auto [tpl, variable] = templateOf(g.db, parts, u"Сравнение"_s);
    if (parts.body.isEmpty())
        variableValue = SampleTemplate::variableValues().first();
    const int id = g.contract(tpl, 1500.5, 17);
    g.db.setValue(id, variable, variableValue);
    if (!firmName.isEmpty())
        GenerationFixture::updateRow(g.db, u"Фирмы"_s, g.firm, {{u"FirmFullName"_s, firmName}});

    // Twice each way: the second one search of a template uses what the
    // first one found.
    QStringList made;
    for (const bool inOnePass : {true, true, false}) {
        g.generator.setFillInOnePass(inOnePass);
        const QString odt = g.outPath(u"%1.odt"_s.arg(made.size()));
        QVERIFY_DONE(g.generator.ExportContract(id, odt));
        QCOMPARE(g.generator.lastFillInOnePass(), inOnePass && onePass);
        made.append(odt);
    }
    for (const QString &part : {u"content.xml"_s, u"styles.xml"_s}) {
        const QString expected = comparable(odtPart(made.last(), part));
        QVERIFY2(expected.contains(u"<office:"_s), qPrintable(part));
        for (int i = 0; i < 2; ++i) {
            const QString actual = comparable(odtPart(made.at(i), part));
            QVERIFY2(actual == expected, qPrintable(part + u": "_s + firstDifference(actual, expected)));
        }
    }
}

void TestDocumentGeneration::keptTemplateFillsAsAFreshlyLoadedOne_data()
{
    QTest::addColumn<DocumentParts>("parts"); // empty body: the sample template
    QTest::addColumn<bool>("onePass");

    QTest::newRow("sample template") << DocumentParts{} << true;
    QTest::newRow("codes split by formatting")
        << DocumentParts{mixedParagraph(u"#$НО"_s, u"МЕ"_s, u"Р$# половина полужирная"_s)
                             + mixedParagraph(u"$ПОСТАВЩИК_"_s, u"РЕКВИЗИТЫ"_s, u"$ в несколько строк"_s)
                             + paragraph(u"$ПЕРЕМЕННАЯ$"_s),
                         {}, {}}
        << true;
    QTest::newRow("header, footer, table cell and text frame")
        << DocumentParts{paragraph(u"тело $НОМЕР$ $ПЕРЕМЕННАЯ$"_s)
                             + table({u"$ПОСТАВЩИК_ИНН$"_s, u"$КЛИЕНТ_РЕКВИЗИТЫ$ $ПЕРЕМЕННАЯ$"_s})
                             + frame(u"рамка $ДАТА_ПРОПИСЬЮ$ $ПЕРЕМЕННАЯ$"_s),
                         paragraph(u"шапка $НОМЕР$ $ПЕРЕМЕННАЯ$"_s), paragraph(u"подвал $ПОСТАВЩИК_ПОДПИСЬ$"_s)}
        << true;
    QTest::newRow("protected part, filled by the replace-alls")
        << DocumentParts{paragraph(u"$НОМЕР$ $ПЕРЕМЕННАЯ$"_s) + u"<text:section text:name=\"З\" text:protected=\"true\">"_s
                             + paragraph(u"$НОМЕР$ $ГОРОД$"_s) + u"</text:section>"_s + paragraph(u"$ГОРОД$"_s),
                         {}, {}}
        << false;
}

void TestDocumentGeneration::keptTemplateFillsAsAFreshlyLoadedOne()
{
    QFETCH(DocumentParts, parts);
    QFETCH(bool, onePass);
    OFFICE_REQUIRE(!QStandardPaths::findExecutable(u"unzip"_s).isEmpty(), u"unzip is missing"_s);

    Generation g(m_shared.office());
    const auto [tpl, variable] = templateOf(g.db, parts, u"Повтор"_s);
    const int first = g.contract(tpl, 1500.5, 17);
    g.db.setValue(first, variable, u"первая строка\r\nвторая строка"_s);
    // Another contract of the same template in between, with longer
    // values, more lines and another number.
    const int other = g.contract(tpl, 987654.32, 4242);
    g.db.setValue(other, variable, u"раз\nдва\nтри\nчетыре, номер $НОМЕР$"_s);

    QStringList made;
    for (const int id : {first, other, first}) {
        const QString odt = g.outPath(u"%1.odt"_s.arg(made.size()));
        QVERIFY_DONE(g.generator.ExportContract(id, odt));
        QCOMPARE(g.generator.lastFillInOnePass(), onePass);
        made.append(odt);
        // The template stays loaded, hidden, for the next contract.
        const QList<OpenDocument> open = documentsIn(m_shared.office());
        QCOMPARE(open.size(), 1);
        QVERIFY(open.first().hidden);
        QVERIFY2(!open.first().text.contains(u"4242"_s), qPrintable(open.first().text));
    }
    QVERIFY2(odtPart(made.at(1), u"content.xml"_s).contains(u"4242"_s), "the other contract was not filled");
    // Byte for byte: the second fill of the first contract is the first one.
    for (const QString &part : {u"content.xml"_s, u"styles.xml"_s}) {
        const QString fresh = withoutPageTurns(odtPart(made.at(0), part));
        QVERIFY2(fresh.contains(u"<office:"_s), qPrintable(part));
        const QString again = withoutPageTurns(odtPart(made.at(2), part));
        QVERIFY2(again == fresh, qPrintable(part + u": "_s + firstDifference(again, fresh)));
    }
}

void TestDocumentGeneration::secondWorkingCopyWhileFirstIsHeld()
{
    Generation g(m_shared.office());
    const int tpl = sampleTemplateId(g.db);
    const int id = g.contract(tpl, 100, 21);
    const QDir folder(g.documentsFolder());

    QVERIFY_DONE(g.generator.ExportContract(id, g.outPath(u"first.txt"_s)));
    const QString first = g.generator.lastWorkingCopy();
    QCOMPARE(first, folder.filePath(SampleTemplate::fileName()));

    // Somebody (an earlier view in the office) still has the first copy open.
    MyWord holder(m_shared.office());
    QVERIFY2(holder.WordStart(), qPrintable(holder.lastError()));
    QVERIFY2(holder.WordOpen(first), qPrintable(holder.lastError()));
    QVERIFY(WorkingCopy::isHeld(first));

    QVERIFY_DONE(g.generator.ExportContract(id, g.outPath(u"second.txt"_s)));
    QCOMPARE(g.generator.lastWorkingCopy(), folder.filePath(u"1-"_s + SampleTemplate::fileName()));
    QVERIFY(readText(g.outPath(u"second.txt"_s)).contains(u"ДОГОВОР № 21"_s));
    QVERIFY(QFileInfo::exists(first));

    QVERIFY(holder.WordCloseDocument());
    QVERIFY(!WorkingCopy::isHeld(first));
    QVERIFY_DONE(g.generator.ExportContract(id, g.outPath(u"third.txt"_s)));
    QCOMPARE(g.generator.lastWorkingCopy(), first);
}

void TestDocumentGeneration::viewShowsTheContractAndEndsWithItsOffice()
{
    // An office of its own: what the view leaves in it reaches no other test.
    qint64 pid = 0;
    {
        OfficeProcess office;
        Generation g(office);
        const int id = g.contract(sampleTemplateId(g.db), 100, 23);
        QVERIFY_DONE(g.generator.OpenContract(id, false));
        pid = office.processId();
        // The user got an untitled copy; the working copy itself is closed.
        QVERIFY(QFileInfo::exists(g.generator.lastWorkingCopy()));
        QVERIFY(!WorkingCopy::isHeld(g.generator.lastWorkingCopy()));
        const QList<OpenDocument> open = documentsIn(office);
        QCOMPARE(open.size(), 1);
        QVERIFY(!open.first().hidden);
        QVERIFY(open.first().url.isEmpty());
        QVERIFY2(open.first().text.contains(u"ДОГОВОР № 23"_s), qPrintable(open.first().text));
    }
    // Nobody can see what a headless office shows: it ended with its owner.
    QVERIFY(pid > 0);
    QVERIFY(!processAlive(pid));
}

void TestDocumentGeneration::contractsViewedOneAfterAnotherOnAGtkDisplay()
{
    // The office of a desktop draws with GTK: each shown contract gets a
    // window that sets up its menus from the office's event loop, while the
    // next contract is loaded, filled and shown at once.
    // Its GTK window system still crashes now and then while a shown
    // window sets up its menus (see VirtualDisplay): run on request only.
    if (qEnvironmentVariable("SEPRANA_OFFICE_GTK") != u"1"_s)
        QSKIP("the office crashes now and then on GTK while a shown window sets up its menus; "
              "SEPRANA_OFFICE_GTK=1 runs this test");
    VirtualDisplay display(VirtualDisplay::WindowSystem::Gtk);
    OFFICE_REQUIRE(display.error().isEmpty(), display.error());
    OfficeProcess office;
    office.setHeadless(false);
    // A desktop office on a fresh profile and display starts slower than a
    // headless one; on a busy machine it needs more than the usual minute.
    office.setStartTimeout(std::max(office.startTimeout(), std::chrono::milliseconds(std::chrono::minutes(3))));
    const auto closeAll = qScopeGuard([&office] { closeAllDocuments(office); });
    Generation g(office);
    const int tpl = sampleTemplateId(g.db);
    const QList<int> numbers = {51, 52, 53};
    for (const int number : numbers)
        QVERIFY_DONE(g.generator.OpenContract(g.contract(tpl, 100 * number, number), false));
    const qint64 pid = office.processId();
    QVERIFY(pid > 0);

    // One office shows them all, each in a window of its own, and nothing
    // hidden is left behind.
    QList<OpenDocument> open = documentsIn(office);
    QCOMPARE(open.size(), numbers.size());
    QCOMPARE(office.processId(), pid);
    std::sort(open.begin(), open.end(),
              [](const OpenDocument &a, const OpenDocument &b) { return a.text < b.text; });
    for (qsizetype i = 0; i < open.size(); ++i) {
        QVERIFY(!open.at(i).hidden);
        QVERIFY2(open.at(i).text.contains(u"ДОГОВОР № %1"_s.arg(numbers.at(i))), qPrintable(open.at(i).text));
    }
}

void TestDocumentGeneration::printGoesToThePrinter()
{
    QString why;
    OFFICE_REQUIRE(havePrintQueue(&why), why);

    Generation g(m_shared.office());
    const int number = 1000 + int(QRandomGenerator::global()->bounded(9000));
    const int id = g.contract(sampleTemplateId(g.db), 250, number);
    const QDir home(QDir::homePath() + u"/PDF"_s);
    const QStringList homeBefore = home.entryList(QDir::Files);
    const QStringList before = QDir(printedFolder()).entryList({u"*.pdf"_s}, QDir::Files);

    QVERIFY_DONE(g.generator.OpenContract(id, true));
    QVERIFY(!WorkingCopy::isHeld(g.generator.lastWorkingCopy()));

    // The page header: its font keeps its text through the print path.
    QString seen;
    const QString found = waitForPrinted(u"Договор № %1 от 05.03.2020"_s.arg(number), before, 90000, &seen);
    const auto removePrinted = qScopeGuard([&found] { QFile::remove(found); });
    QVERIFY2(!found.isEmpty(), qPrintable(u"the printed PDF did not appear in %1; new there:\n"_s.arg(printedFolder()) + seen));
    QVERIFY(leftoverPlaceholders(pdfText(found)).isEmpty());
    // The user's own folder stays as it was.
    QCOMPARE(home.entryList(QDir::Files), homeBefore);
}

void TestDocumentGeneration::killedOfficeIsReplaced()
{
    Generation g(m_shared.office());
    const int tpl = sampleTemplateId(g.db);
    const int first = g.contract(tpl, 100, 31);
    const int second = g.contract(tpl, 200, 32);
    QVERIFY_DONE(g.generator.ExportContract(first, g.outPath(u"before.txt"_s)));

    const qint64 pid = m_shared->processId();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);

    QVERIFY_DONE(g.generator.ExportContract(second, g.outPath(u"after.txt"_s)));
    QVERIFY(readText(g.outPath(u"after.txt"_s)).contains(u"ДОГОВОР № 32"_s));
    QVERIFY(m_shared->processId() != pid);
}

void TestDocumentGeneration::missingLanguageFileClosesTheDocument_data()
{
    QTest::addColumn<QByteArray>("languageFile"); // empty: no file at all
    QTest::newRow("missing Ruble.lng") << QByteArray();
    QTest::newRow("not a language file") << QByteArray("Currency=рубль;рубля;рублей\r\n");
}

void TestDocumentGeneration::missingLanguageFileClosesTheDocument()
{
    QFETCH(QByteArray, languageFile);
    QTemporaryDir language;
    if (!languageFile.isEmpty()) {
        QFile file(GenerationValues::languageFilePath(language.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(languageFile);
    }
    Generation g(m_shared.office(), language.path());
    const int id = g.contract(sampleTemplateId(g.db));
    const Outcome shown = g.generator.OpenContract(id, false);
    QVERIFY(!shown);
    QCOMPARE(shown.kind(), ErrorKind::Spelling);
    const QString copy = g.generator.lastWorkingCopy();
    QVERIFY(QFileInfo::exists(copy));
    QVERIFY(!WorkingCopy::isHeld(copy));
    const Outcome printed = g.generator.OpenContract(id, true);
    QVERIFY(!printed);
    QCOMPARE(printed.kind(), ErrorKind::Spelling);
    // Nothing piles up: the same first name is free again every time.
    QCOMPARE(g.generator.lastWorkingCopy(), copy);
    QVERIFY(!WorkingCopy::isHeld(copy));
}

OFFICE_TEST_GUILESS_MAIN(TestDocumentGeneration)
#include "tst_document_generation.moc"
