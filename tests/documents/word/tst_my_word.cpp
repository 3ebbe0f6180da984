// The word-processor operations against the real office (headless): find
// from the start, typing over the selection, the cursor at the start,
// replace-all, export, printing through the test run's PDF queue, and every
// operation refusing without a connection.
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "support/office_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <memory>

using namespace OfficeFixture;

namespace {

// Calls one operation by name with harmless arguments.
bool callOperation(MyWord &word, const QString &name, const QString &document, const QString &output)
{
    if (name == QLatin1String("WordShow"))
        return word.WordShow(true);
    if (name == QLatin1String("WordOpen"))
        return word.WordOpen(document);
    if (name == QLatin1String("WordCloseDocument"))
        return word.WordCloseDocument();
    if (name == QLatin1String("WordQuit"))
        return word.WordQuit();
    if (name == QLatin1String("WordGoToStart"))
        return word.WordGoToStart();
    if (name == QLatin1String("WordTouchStart"))
        return word.WordTouchStart();
    if (name == QLatin1String("WordFind"))
        return word.WordFind(QStringLiteral("$A$"));
    if (name == QLatin1String("WordType"))
        return word.WordType(QStringLiteral("x"));
    if (name == QLatin1String("WordPrint"))
        return word.WordPrint();
    if (name == QLatin1String("WordExport"))
        return word.WordExport(output);
    if (name == QLatin1String("WordReplaceAll"))
        return word.WordReplaceAll(QStringLiteral("$A$"), QStringLiteral("x")) >= 0;
    if (name == QLatin1String("WordOpenBytes")) {
        QFile file(document);
        return file.open(QIODevice::ReadOnly) && word.WordOpenBytes(file.readAll(), document);
    }
    if (name == QLatin1String("WordFindPattern"))
        return word.WordFindPattern(QStringLiteral("\\$A\\$")).has_value();
    if (name == QLatin1String("WordFoundUniform"))
        return word.WordFoundUniform().has_value();
    if (name == QLatin1String("WordReplaceFound"))
        return word.WordReplaceFound({QStringLiteral("x")}) >= 0;
    if (name == QLatin1String("WordReplacePattern"))
        return word.WordReplacePattern(QStringLiteral("\\$A\\$"), QStringLiteral("&")) >= 0;
    qFatal("unknown operation");
    return false;
}

void addOperationRows()
{
    QTest::addColumn<QString>("operation");
    for (const char *name : {"WordShow", "WordOpen", "WordCloseDocument", "WordQuit", "WordGoToStart", "WordTouchStart",
                             "WordFind", "WordType", "WordPrint", "WordExport", "WordReplaceAll", "WordOpenBytes",
                             "WordFindPattern", "WordFoundUniform", "WordReplaceFound", "WordReplacePattern"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Every placeholder position a template can have.
DocumentParts everywhere(const QString &p)
{
    DocumentParts parts;
    parts.header = paragraph(QStringLiteral("Шапка ") + p);
    parts.footer = paragraph(QStringLiteral("Подвал ") + p);
    parts.body = paragraph(QStringLiteral("Первый ") + p + QStringLiteral(" и второй ") + p)
        + table({QStringLiteral("ячейка ") + p, QStringLiteral("соседняя")})
        + frame(QStringLiteral("рамка ") + p)
        + mixedParagraph(QStringLiteral("смесь ") + p.left(2), p.mid(2, p.size() - 3), p.right(1) + QStringLiteral(" конец"))
        + paragraph(QStringLiteral("строчными ") + p.toLower());
    return parts;
}

} // namespace

class TestMyWord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void operationsFailBeforeStart_data() { addOperationRows(); }
    void operationsFailBeforeStart();
    void operationsFailAfterQuit_data() { addOperationRows(); }
    void operationsFailAfterQuit();

    void warmOfficeIsReused();
    void findMissingLeavesSelectionAtStart();
    void findTwiceFindsTheSameFirstOccurrence();
    void findAfterLastReplacedFails();
    void findAndTypeEverywhere_data();
    void findAndTypeEverywhere();
    void findTypeLoopReplacesEveryOccurrence();
    void typeLineBreaksStartParagraphs();
    void typeEmptyRemovesSelection();
    void touchStartKeepsText_data();
    void touchStartKeepsText();

    void replaceAllEverywhere();
    void replaceAllIsOnePass();
    void replaceAllWithLineBreaks();
    void replaceAllFailures();
    void linesOfAValueStayInItsParagraph_data();
    void linesOfAValueStayInItsParagraph();
    void findPatternAndReplaceFoundEverywhere();
    void fillPatternEverywhereOrNowhere();
    void replaceFoundAfterFindingWithoutTexts_data();
    void replaceFoundAfterFindingWithoutTexts();
    void foundUniformSeesFormattingInsideAMatch_data();
    void foundUniformSeesFormattingInsideAMatch();
    void replacePatternKeepsTextAndTakesTheFirstFormatting();
    void openBytesReadsNoFile();
    void keptTemplateComesBackAsLoaded();
    void keptTemplatesAreFewAndClosedAtTheEnd();

    void exportFormats_data();
    void exportFormats();
    void exportFailures_data();
    void exportFailures();
    void openFailures();
    void openHoldsTheFileUntilClosed();
    void docTemplate();

    void printsToDefaultPrinter();

private:
    QString document(const QString &name, const DocumentParts &parts);
    QString exportedText(MyWord &word);
    QString exportedPdfText(MyWord &word);
    // Fails the test (and answers false) when the office cannot do it.
    bool startAndOpen(MyWord &word, const QString &path);

    SharedOffice m_shared;
    QTemporaryDir m_dir;
    int m_exports = 0;
};

void TestMyWord::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QElapsedTimer timer;
    timer.start();
    OFFICE_SUITE_START(m_shared);
    qInfo("timing: office start %lld ms (headless: %d)", timer.elapsed(), m_shared->isHeadless());
    QVERIFY(m_shared->isRunning());
    QVERIFY(m_shared->processId() > 0);
}

void TestMyWord::cleanup()
{
    m_shared.reportFailure();
}

void TestMyWord::cleanupTestCase()
{
    QVERIFY2(m_shared.end().isEmpty(), "the office outlived its OfficeProcess");
}

QString TestMyWord::document(const QString &name, const DocumentParts &parts)
{
    return writeFodt(m_dir.filePath(name), parts);
}

QString TestMyWord::exportedText(MyWord &word)
{
    const QString path = m_dir.filePath(QStringLiteral("export-%1.txt").arg(++m_exports));
    if (!word.WordExport(path)) {
        QTest::qFail(qPrintable(word.lastError()), __FILE__, __LINE__);
        return {};
    }
    QString text = readText(path);
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

QString TestMyWord::exportedPdfText(MyWord &word)
{
    const QString path = m_dir.filePath(QStringLiteral("export-%1.pdf").arg(++m_exports));
    if (!word.WordExport(path)) {
        QTest::qFail(qPrintable(word.lastError()), __FILE__, __LINE__);
        return {};
    }
    QString error;
    const QString text = pdfText(path, &error);
    if (!error.isEmpty())
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    return text;
}

bool TestMyWord::startAndOpen(MyWord &word, const QString &path)
{
    if (!word.WordStart()) {
        qWarning("WordStart: %s", qPrintable(word.lastError()));
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    if (!word.WordOpen(path)) {
        qWarning("WordOpen: %s", qPrintable(word.lastError()));
        return false;
    }
    qInfo("timing: open %s %lld ms", qPrintable(QFileInfo(path).fileName()), timer.elapsed());
    return true;
}

void TestMyWord::operationsFailBeforeStart()
{
    QFETCH(QString, operation);
    const QString path = document(QStringLiteral("before.fodt"), {paragraph(QStringLiteral("$A$")), {}, {}});
    const QString output = m_dir.filePath(QStringLiteral("before-start.pdf"));
    MyWord word(m_shared.office());
    QVERIFY(!callOperation(word, operation, path, output));
    QVERIFY(!word.lastError().isEmpty());
    QVERIFY(!QFile::exists(output));
}

void TestMyWord::operationsFailAfterQuit()
{
    QFETCH(QString, operation);
    const QString path = document(QStringLiteral("after.fodt"), {paragraph(QStringLiteral("$A$")), {}, {}});
    const QString output = m_dir.filePath(QStringLiteral("after-quit.pdf"));
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, path));
    QVERIFY2(word.WordQuit(), qPrintable(word.lastError()));
    QVERIFY(!callOperation(word, operation, path, output));
    QVERIFY(!word.lastError().isEmpty());
    QVERIFY(!QFile::exists(output));
    // A new start makes the same object usable again.
    QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
    QVERIFY2(word.WordOpen(path), qPrintable(word.lastError()));
    QVERIFY(word.WordFind(QStringLiteral("$A$")));
}

void TestMyWord::warmOfficeIsReused()
{
    // Each word-processor object has a connection of its own, kept from one
    // start to the next while the office runs; the office stays the same.
    const qint64 office = m_shared->processId();
    QVERIFY(office > 0);
    MyWord first(m_shared.office());
    MyWord second(m_shared.office());
    QElapsedTimer timer;
    timer.start();
    QVERIFY2(first.WordStart(), qPrintable(first.lastError()));
    qInfo("timing: WordStart on the warm office %lld ms", timer.elapsed());
    QVERIFY(second.WordStart());
    QVERIFY(first.WordStart());
    QCOMPARE(m_shared->processId(), office);
    // Each connection keeps its own active document.
    QVERIFY(first.WordOpen(document(QStringLiteral("first.fodt"), {paragraph(QStringLiteral("первый $A$")), {}, {}})));
    QVERIFY(second.WordOpen(document(QStringLiteral("second.fodt"), {paragraph(QStringLiteral("второй $A$")), {}, {}})));
    QVERIFY(first.WordFind(QStringLiteral("$A$")));
    QVERIFY(first.WordType(QStringLiteral("1")));
    QVERIFY(second.WordQuit());
    QCOMPARE(exportedText(first), QStringLiteral("первый 1"));
}

void TestMyWord::findMissingLeavesSelectionAtStart()
{
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("missing.fodt"),
                                {paragraph(QStringLiteral("Первый $A$ абзац")), {}, {}})));
    QVERIFY(word.WordFind(QStringLiteral("$A$")));
    QVERIFY(!word.WordFind(QStringLiteral("$НЕТ$")));
    QVERIFY(word.lastError().contains(QStringLiteral("$НЕТ$")));
    QVERIFY(word.WordType(QStringLiteral("[")));
    QCOMPARE(exportedText(word), QStringLiteral("[Первый $A$ абзац"));
}

void TestMyWord::findTwiceFindsTheSameFirstOccurrence()
{
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("twice.fodt"),
                                {paragraph(QStringLiteral("Первый $A$ абзац")) + paragraph(QStringLiteral("Второй $A$ абзац")),
                                 {}, {}})));
    QVERIFY(word.WordFind(QStringLiteral("$A$")));
    QVERIFY(word.WordFind(QStringLiteral("$A$")));
    QVERIFY(word.WordType(QStringLiteral("1")));
    QCOMPARE(exportedText(word), QStringLiteral("Первый 1 абзац\nВторой $A$ абзац"));
}

void TestMyWord::findAfterLastReplacedFails()
{
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("last.fodt"),
                                {paragraph(QStringLiteral("$A$ и $A$")) + paragraph(QStringLiteral("$A$")), {}, {}})));
    for (const QString &value : {QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")}) {
        QVERIFY(word.WordFind(QStringLiteral("$A$")));
        QVERIFY(word.WordType(value));
    }
    QVERIFY(!word.WordFind(QStringLiteral("$A$")));
    QCOMPARE(exportedText(word), QStringLiteral("один и два\nтри"));
}

void TestMyWord::findAndTypeEverywhere_data()
{
    QTest::addColumn<DocumentParts>("parts");
    QTest::addColumn<QString>("placeholder");
    const QString p = QStringLiteral("$ПОЛЕ$");
    const QString plain = paragraph(QStringLiteral("обычный текст"));
    QTest::newRow("body") << DocumentParts{paragraph(QStringLiteral("Тело ") + p), {}, {}} << p;
    QTest::newRow("table") << DocumentParts{table({QStringLiteral("ячейка ") + p, QStringLiteral("соседняя")}) + plain, {}, {}} << p;
    QTest::newRow("header") << DocumentParts{plain, paragraph(QStringLiteral("Шапка ") + p), {}} << p;
    QTest::newRow("footer") << DocumentParts{plain, {}, paragraph(QStringLiteral("Подвал ") + p)} << p;
    QTest::newRow("frame") << DocumentParts{frame(QStringLiteral("рамка ") + p) + plain, {}, {}} << p;
    QTest::newRow("bold letters inside") << DocumentParts{mixedParagraph(QStringLiteral("до $П"), QStringLiteral("ОЛ"),
                                                                         QStringLiteral("Е$ после")), {}, {}} << p;
    QTest::newRow("bold start") << DocumentParts{mixedParagraph(QStringLiteral("до "), QStringLiteral("$ПО"),
                                                                QStringLiteral("ЛЕ$ после")), {}, {}} << p;
}

void TestMyWord::findAndTypeEverywhere()
{
    QFETCH(DocumentParts, parts);
    QFETCH(QString, placeholder);
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("everywhere.fodt"), parts)));
    QVERIFY2(word.WordFind(placeholder), qPrintable(word.lastError()));
    QVERIFY(word.WordType(QStringLiteral("Значение-42")));
    QVERIFY(!word.WordFind(placeholder));
    const QString text = exportedPdfText(word);
    QVERIFY2(text.contains(QStringLiteral("Значение-42")), qPrintable(text));
    QVERIFY2(!text.contains(placeholder), qPrintable(text));
}

void TestMyWord::findTypeLoopReplacesEveryOccurrence()
{
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("loop.fodt"), everywhere(QStringLiteral("$ПОЛЕ$")))));
    int replaced = 0;
    QVERIFY(word.WordGoToStart());
    while (replaced < 50 && word.WordFind(QStringLiteral("$ПОЛЕ$"))) {
        QVERIFY(word.WordType(QStringLiteral("Знач")));
        ++replaced;
    }
    // Body twice, table, header, footer, frame, bold letters; not the lower-case one.
    QCOMPARE(replaced, 7);
    QVERIFY(word.WordTouchStart());
    const QString text = exportedPdfText(word);
    QCOMPARE(text.count(QStringLiteral("Знач")), 7);
    QVERIFY2(!text.contains(QStringLiteral("$ПОЛЕ$")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("$поле$")), qPrintable(text));
}

void TestMyWord::typeLineBreaksStartParagraphs()
{
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("lines.fodt"),
                                {paragraph(QStringLiteral("Реквизиты: $R$ конец")), {}, {}})));
    QVERIFY(word.WordFind(QStringLiteral("$R$")));
    QVERIFY(word.WordType(QStringLiteral("ИНН 1\r\nКПП 2\rБанк\nСчет\r\n")));
    QCOMPARE(exportedText(word), QStringLiteral("Реквизиты: ИНН 1\nКПП 2\nБанк\nСчет\n конец"));
}

void TestMyWord::typeEmptyRemovesSelection()
{
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("empty-value.fodt"),
                                {paragraph(QStringLiteral("Факс: $ФАКС$.")), {}, {}})));
    QVERIFY(word.WordFind(QStringLiteral("$ФАКС$")));
    QVERIFY(word.WordType(QString()));
    QCOMPARE(exportedText(word), QStringLiteral("Факс: ."));
    QVERIFY(!word.WordFind(QStringLiteral("$ФАКС$")));
}

void TestMyWord::touchStartKeepsText_data()
{
    QTest::addColumn<DocumentParts>("parts");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty document") << DocumentParts{QStringLiteral("<text:p/>"), {}, {}} << QString();
    QTest::newRow("text") << DocumentParts{paragraph(QStringLiteral("Договор")) + paragraph(QStringLiteral("№ 1")), {}, {}}
                          << QStringLiteral("Договор\n№ 1");
    QTest::newRow("leading blank") << DocumentParts{QStringLiteral("<text:p><text:s/>с пробелом</text:p>"), {}, {}}
                                   << QStringLiteral(" с пробелом");
    QTest::newRow("table first") << DocumentParts{table({QStringLiteral("А"), QStringLiteral("Б")}), {}, {}}
                                 << QStringLiteral("А\nБ");
}

void TestMyWord::touchStartKeepsText()
{
    QFETCH(DocumentParts, parts);
    QFETCH(QString, text);
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("touch.fodt"), parts)));
    QCOMPARE(exportedText(word), text);
    QVERIFY2(word.WordTouchStart(), qPrintable(word.lastError()));
    QCOMPARE(exportedText(word), text);
    // The cursor is back at the start.
    QVERIFY(word.WordType(QStringLiteral("^")));
    const QString typed = exportedText(word);
    QVERIFY2(typed.startsWith(u'^'), qPrintable(typed));
}

void TestMyWord::replaceAllEverywhere()
{
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("replace.fodt"), everywhere(QStringLiteral("$ПОЛЕ$")))));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(word.WordReplaceAll(QStringLiteral("$ПОЛЕ$"), QStringLiteral("Знач")), 7);
    qInfo("timing: replace-all of 7 occurrences %lld ms", timer.elapsed());
    QVERIFY(!word.WordFind(QStringLiteral("$ПОЛЕ$")));
    timer.restart();
    const QString text = exportedPdfText(word);
    qInfo("timing: export to PDF and pdftotext %lld ms", timer.elapsed());
    QCOMPARE(text.count(QStringLiteral("Знач")), 7);
    QVERIFY2(text.contains(QStringLiteral("$поле$")), qPrintable(text));
    QCOMPARE(word.WordReplaceAll(QStringLiteral("$ПОЛЕ$"), QStringLiteral("Знач")), 0);
}

void TestMyWord::replaceAllIsOnePass()
{
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("self.fodt"), {paragraph(QStringLiteral("$A$ и $A$")), {}, {}})));
    // A value that holds its own placeholder is put in once, not forever.
    QCOMPARE(word.WordReplaceAll(QStringLiteral("$A$"), QStringLiteral("<$A$>")), 2);
    QCOMPARE(exportedText(word), QStringLiteral("<$A$> и <$A$>"));
    QCOMPARE(word.WordReplaceAll(QStringLiteral("$A$"), QStringLiteral("$A$$A$")), 2);
    QCOMPARE(exportedText(word), QStringLiteral("<$A$$A$> и <$A$$A$>"));
}

void TestMyWord::replaceAllWithLineBreaks()
{
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("replace-lines.fodt"),
                                {paragraph(QStringLiteral("[$R$] и [$R$]")), {}, paragraph(QStringLiteral("Подвал $R$"))})));
    QCOMPARE(word.WordReplaceAll(QStringLiteral("$R$"), QStringLiteral("ИНН 1\r\nКПП 2")), 3);
    QCOMPARE(exportedText(word), QStringLiteral("[ИНН 1\nКПП 2] и [ИНН 1\nКПП 2]"));
    const QString pdf = exportedPdfText(word);
    QVERIFY2(pdf.contains(QStringLiteral("Подвал ИНН 1")) && !pdf.contains(QStringLiteral("$R$")), qPrintable(pdf));
    QVERIFY2(!pdf.contains(u'\r'), qPrintable(pdf));
}

// A value of several lines, however it is written in, divides its lines by
// line breaks inside the paragraph it replaces in: a numbered item stays one
// item, and no paragraph is added.
void TestMyWord::linesOfAValueStayInItsParagraph_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("replace-all") << QStringLiteral("replace-all");
    QTest::newRow("replace found") << QStringLiteral("replace found");
    QTest::newRow("fill pattern") << QStringLiteral("fill pattern");
}

void TestMyWord::linesOfAValueStayInItsParagraph()
{
    QFETCH(QString, how);
    MyWord word(m_shared.office());
    const QString list = QStringLiteral("<text:list><text:list-item><text:p>$R$</text:p></text:list-item>"
                                        "<text:list-item><text:p>второй</text:p></text:list-item></text:list>");
    QVERIFY(startAndOpen(word, document(QStringLiteral("lines-%1.fodt").arg(how.section(u' ', 0, 0)),
                                        {list + paragraph(QStringLiteral("после")), {}, {}})));
    const QString value = QStringLiteral("ИНН 1\r\nКПП 2\rБанк\nСчёт") + QChar(0x2028) + QStringLiteral("БИК");
    if (how == QStringLiteral("replace-all")) {
        QCOMPARE(word.WordReplaceAll(QStringLiteral("$R$"), value), 1);
    } else if (how == QStringLiteral("replace found")) {
        QCOMPARE(word.WordFindPattern(QStringLiteral("\\$R\\$"))->size(), 1);
        QCOMPARE(word.WordReplaceFound({value}), 1);
    } else {
        QCOMPARE(word.WordFillPattern(QStringLiteral("\\$R\\$"), {value}), 1);
    }
    const std::optional<QByteArray> flat = word.WordFlatText();
    QVERIFY2(flat, qPrintable(word.lastError()));
    QString body = QString::fromUtf8(*flat);
    body = body.mid(body.indexOf(QStringLiteral("<office:body>")));
    body.remove(QStringLiteral("<text:soft-page-break/>"));
    // The flat text is indented between elements.
    static const QRegularExpression indent(QStringLiteral(">\\s+<"));
    body.replace(indent, QStringLiteral("><"));
    QCOMPARE(body.count(QStringLiteral("<text:list-item")), 2);
    static const QRegularExpression paragraphs(QStringLiteral("<text:p[ >/]"));
    QCOMPARE(body.count(paragraphs), 3);
    static const QRegularExpression tags(QStringLiteral("<(?!text:line-break/>)[^>]*>"));
    const qsizetype item = body.indexOf(QStringLiteral("<text:list-item"));
    const QString first = body.mid(item, body.indexOf(QStringLiteral("</text:list-item>"), item) - item).remove(tags);
    QCOMPARE(first, QStringLiteral("ИНН 1<text:line-break/>КПП 2<text:line-break/>Банк<text:line-break/>Счёт<text:line-break/>БИК"));
    // As text: one bullet for the whole value, the next item's after it.
    QCOMPARE(exportedText(word), QStringLiteral("    • ИНН 1\nКПП 2\nБанк\nСчёт\nБИК\n    • второй\nпосле"));
}

void TestMyWord::replaceAllFailures()
{
    MyWord word(m_shared.office());
    QCOMPARE(word.WordReplaceAll(QStringLiteral("$A$"), QStringLiteral("x")), -1);
    QVERIFY(startAndOpen(word, document(QStringLiteral("replace-empty.fodt"), {paragraph(QStringLiteral("$A$")), {}, {}})));
    QCOMPARE(word.WordReplaceAll(QString(), QStringLiteral("x")), -1);
    QVERIFY(!word.lastError().isEmpty());
    QCOMPARE(exportedText(word), QStringLiteral("$A$"));
}

void TestMyWord::findPatternAndReplaceFoundEverywhere()
{
    MyWord word(m_shared.office());
    DocumentParts parts = everywhere(QStringLiteral("$ПОЛЕ$"));
    parts.body += paragraph(QStringLiteral("второе $ДРУГОЕ$, $НЕТ$"));
    QVERIFY(startAndOpen(word, document(QStringLiteral("pattern.fodt"), parts)));
    const std::optional<QStringList> found = word.WordFindPattern(QStringLiteral("\\$ПОЛЕ\\$|\\$ДРУГОЕ\\$"));
    QVERIFY2(found, qPrintable(word.lastError()));
    // Case as written: the lower-case copy is not found.
    QCOMPARE(found->size(), 8);
    QCOMPARE(found->count(QStringLiteral("$ПОЛЕ$")), 7);
    QCOMPARE(found->count(QStringLiteral("$ДРУГОЕ$")), 1);
    QStringList texts;
    for (const QString &hit : *found)
        texts.append(hit == QStringLiteral("$ПОЛЕ$") ? QStringLiteral("Знач") : QStringLiteral("строка 1\r\nстрока 2"));
    QCOMPARE(word.WordReplaceFound(texts), 8);
    const QString text = exportedPdfText(word);
    QCOMPARE(text.count(QStringLiteral("Знач")), 7);
    QVERIFY2(text.contains(QStringLiteral("второе строка 1\nстрока 2, $НЕТ$")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("$поле$")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("$ПОЛЕ$")));
    // Without the texts the office is asked less; the count is the same.
    const std::optional<QStringList> none = word.WordFindPattern(QStringLiteral("\\$НЕТ\\$"), false);
    QVERIFY(none);
    QCOMPARE(none->size(), 1);
    QVERIFY(none->first().isNull());
    QCOMPARE(word.WordFindPattern(QStringLiteral("\\$ПОЛЕ\\$"))->size(), 0);
}

void TestMyWord::fillPatternEverywhereOrNowhere()
{
    MyWord word(m_shared.office());
    DocumentParts parts = everywhere(QStringLiteral("$ПОЛЕ$"));
    parts.body += paragraph(QStringLiteral("второе $ДРУГОЕ$, $НЕТ$"));
    QVERIFY(startAndOpen(word, document(QStringLiteral("fill.fodt"), parts)));
    const QString pattern = QStringLiteral("\\$ПОЛЕ\\$|\\$ДРУГОЕ\\$");
    const QString before = exportedPdfText(word);
    QVERIFY2(before.contains(QStringLiteral("$ДРУГОЕ$")), qPrintable(before));
    // Not as many texts as matches: the count, and nothing changed.
    for (const int texts : {0, 7, 9}) {
        QCOMPARE(word.WordFillPattern(pattern, QStringList(texts, QStringLiteral("Знач"))), 8);
        QCOMPARE(exportedPdfText(word), before);
    }
    // The office's order: body first, the other placeholder last of the body.
    const std::optional<QStringList> found = word.WordFindPattern(pattern);
    QVERIFY2(found, qPrintable(word.lastError()));
    QStringList texts;
    for (const QString &hit : *found)
        texts.append(hit == QStringLiteral("$ПОЛЕ$") ? QStringLiteral("Знач") : QStringLiteral("строка 1\r\nстрока 2"));
    QCOMPARE(word.WordFillPattern(pattern, texts), 8);
    QVERIFY(word.lastError().isEmpty());
    const QString text = exportedPdfText(word);
    QCOMPARE(text.count(QStringLiteral("Знач")), 7);
    QVERIFY2(text.contains(QStringLiteral("второе строка 1\nстрока 2, $НЕТ$")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("$поле$")), qPrintable(text));
    // The line break made a paragraph, as typing one does.
    QVERIFY2(exportedText(word).contains(QStringLiteral("второе строка 1\nстрока 2, $НЕТ$")), "no paragraph");
    // Nothing left to find: no texts for no matches is done.
    QCOMPARE(word.WordFillPattern(pattern, {}), 0);
    QCOMPARE(word.WordFillPattern(pattern, {QStringLiteral("x")}), 0);
    // A document closed behind our back cannot be filled: a failure, told.
    closeAllDocuments(m_shared.office());
    QCOMPARE(word.WordFillPattern(QStringLiteral("\\$НЕТ\\$"), {QStringLiteral("x")}), -1);
    QVERIFY(!word.lastError().isEmpty());
}

void TestMyWord::replaceFoundAfterFindingWithoutTexts_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("given");
    QTest::addColumn<QString>("expected");
    QString many;
    QStringList manyFilled;
    for (int i = 0; i < 40; ++i) {
        many += paragraph(QStringLiteral("$A$ и $B$"));
        manyFilled.append(QStringLiteral("a%1 и b%2").arg(2 * i).arg(2 * i + 1));
    }
    QTest::newRow("one") << paragraph(QStringLiteral("x $A$ y")) << -1 << QStringLiteral("x a0 y");
    QTest::newRow("side by side") << paragraph(QStringLiteral("$A$$B$$A$")) << -1 << QStringLiteral("a0b1a2");
    QTest::newRow("many") << many << -1 << manyFilled.join(u'\n');
    QTest::newRow("fewer texts") << paragraph(QStringLiteral("$A$ $B$ $A$")) << 2 << QStringLiteral("a0 b1 $A$");
    QTest::newRow("no texts") << paragraph(QStringLiteral("$A$ $B$")) << 0 << QStringLiteral("$A$ $B$");
    QTest::newRow("none found") << paragraph(QStringLiteral("нет")) << -1 << QStringLiteral("нет");
}

void TestMyWord::replaceFoundAfterFindingWithoutTexts()
{
    QFETCH(QString, body);
    QFETCH(int, given);
    QFETCH(QString, expected);
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("without_texts.fodt"), {body, {}, {}})));
    const QString pattern = QStringLiteral("\\$A\\$|\\$B\\$");
    const std::optional<QStringList> codes = word.WordFindPattern(pattern);
    QVERIFY2(codes, qPrintable(word.lastError()));
    const std::optional<QStringList> found = word.WordFindPattern(pattern, false);
    QVERIFY2(found, qPrintable(word.lastError()));
    QCOMPARE(found->size(), codes->size());
    QStringList texts;
    for (qsizetype i = 0; i < codes->size() && (given < 0 || i < given); ++i)
        texts.append((codes->at(i) == QStringLiteral("$A$") ? QStringLiteral("a") : QStringLiteral("b"))
                     + QString::number(i));
    QCOMPARE(word.WordReplaceFound(texts), int(texts.size()));
    QCOMPARE(exportedText(word), expected);
    // Found without texts, the matches still tell their formatting.
    QVERIFY(word.WordFindPattern(QStringLiteral("\\d"), false));
    QCOMPARE(word.WordFoundUniform(), std::optional<bool>(true));
}

void TestMyWord::foundUniformSeesFormattingInsideAMatch_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("uniform");
    QTest::newRow("plain") << paragraph(QStringLiteral("a $A$ b")) << true;
    QTest::newRow("wholly bold") << mixedParagraph(QStringLiteral("a "), QStringLiteral("$A$"), QStringLiteral(" b")) << true;
    QTest::newRow("half bold") << mixedParagraph(QStringLiteral("a $"), QStringLiteral("A$"), QStringLiteral(" b")) << false;
    QTest::newRow("one of two half bold")
        << paragraph(QStringLiteral("$A$")) + mixedParagraph(QString(), QStringLiteral("$A"), QStringLiteral("$")) << false;
}

void TestMyWord::foundUniformSeesFormattingInsideAMatch()
{
    QFETCH(QString, body);
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("uniform.fodt"), {body, {}, {}})));
    QVERIFY(word.WordFindPattern(QStringLiteral("\\$A\\$")));
    const std::optional<bool> uniform = word.WordFoundUniform();
    QVERIFY2(uniform, qPrintable(word.lastError()));
    QTEST(*uniform, "uniform");
}

void TestMyWord::replacePatternKeepsTextAndTakesTheFirstFormatting()
{
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("identity.fodt"),
                                        {mixedParagraph(QStringLiteral("a "), QStringLiteral("$A"), QStringLiteral("$ b $A$")),
                                         {}, {}})));
    QCOMPARE(word.WordReplacePattern(QStringLiteral("\\$A\\$"), QStringLiteral("&")), 2);
    QCOMPARE(exportedText(word), QStringLiteral("a $A$ b $A$"));
    QVERIFY(word.WordFindPattern(QStringLiteral("\\$A\\$")));
    QCOMPARE(word.WordFoundUniform(), std::optional<bool>(true));
    QCOMPARE(word.WordReplacePattern(QString(), QStringLiteral("x")), -1);
}

void TestMyWord::openBytesReadsNoFile()
{
    const QString path = document(QStringLiteral("bytes.fodt"), {paragraph(QStringLiteral("из памяти $A$")), {}, {}});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QVERIFY(file.remove());
    MyWord word(m_shared.office());
    QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
    QVERIFY2(word.WordOpenBytes(bytes, path), qPrintable(word.lastError()));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(word.WordReplaceAll(QStringLiteral("$A$"), QStringLiteral("1")), 1);
    QCOMPARE(exportedText(word), QStringLiteral("из памяти 1"));
    // Bytes the office cannot read from memory: it tries the file, which
    // is not there.
    QVERIFY(!word.WordOpenBytes(QByteArray(), path));
    QVERIFY(!word.lastError().isEmpty());
}

void TestMyWord::keptTemplateComesBackAsLoaded()
{
    const QByteArray bytes =
        flatOdt({paragraph(QStringLiteral("тело $A$ и $B$")) + table({QStringLiteral("ячейка $A$")})
                     + frame(QStringLiteral("рамка $B$")),
                 paragraph(QStringLiteral("шапка $A$")), {}});
    const QString path = m_dir.filePath(QStringLiteral("kept.fodt"));
    MyWord word(m_shared.office());
    QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
    // The body's text as the office has it right after loading.
    QVERIFY2(word.WordOpenBytes(bytes, path), qPrintable(word.lastError()));
    QList<OpenDocument> open = documentsIn(m_shared.office());
    QCOMPARE(open.size(), 1);
    const QString asLoaded = open.first().text;
    QVERIFY2(asLoaded.startsWith(QStringLiteral("тело $A$ и $B$\nячейка $A$")), qPrintable(asLoaded));
    QVERIFY(word.WordCloseDocument());
    QVERIFY(documentsIn(m_shared.office()).isEmpty());

    const auto fill = [&](const QString &a, const QString &b) {
        QVERIFY2(word.WordOpenTemplate(bytes, path), qPrintable(word.lastError()));
        // Changes of every kind a fill makes: replace-alls, typed text with
        // new paragraphs, set matches, the touch at the start.
        QVERIFY(word.WordReplacePattern(QStringLiteral("\\$[AB]\\$"), QStringLiteral("&")) > 0);
        QCOMPARE(word.WordReplaceAll(QStringLiteral("$A$"), a), 3);
        const std::optional<QStringList> found = word.WordFindPattern(QStringLiteral("\\$B\\$"), false);
        QVERIFY(found && found->size() == 2);
        QCOMPARE(word.WordReplaceFound({b, b}), 2);
        QVERIFY(word.WordTouchStart());
    };
    fill(QStringLiteral("один"), QStringLiteral("два\r\nтри"));
    // (A text export leaves out frames, headers and footers.)
    QCOMPARE(exportedText(word), QStringLiteral("тело один и два\nтри\nячейка один"));
    QVERIFY2(word.WordCloseDocument(), qPrintable(word.lastError()));
    // The template stays loaded, hidden, with none of the changes.
    open = documentsIn(m_shared.office());
    QCOMPARE(open.size(), 1);
    QVERIFY(open.first().hidden);
    QCOMPARE(open.first().text, asLoaded);

    // The next use takes it as loaded and fills it anew.
    fill(QStringLiteral("четыре"), QStringLiteral("пять"));
    QCOMPARE(documentsIn(m_shared.office()).size(), 1);
    QCOMPARE(exportedText(word), QStringLiteral("тело четыре и пять\nячейка четыре"));
    const QString pdf = exportedPdfText(word);
    for (const QString &part : {QStringLiteral("шапка четыре"), QStringLiteral("рамка пять")})
        QVERIFY2(pdf.contains(part), qPrintable(pdf));
    QVERIFY2(!pdf.contains(QStringLiteral("три")), qPrintable(pdf));

    // A plain document from memory is closed as before; the kept one stays.
    QVERIFY(word.WordOpenBytes(bytes, path));
    QCOMPARE(documentsIn(m_shared.office()).size(), 2);
    QVERIFY(word.WordCloseDocument());
    open = documentsIn(m_shared.office());
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.first().text, asLoaded);
    QVERIFY(word.WordQuit());
    QVERIFY(documentsIn(m_shared.office()).isEmpty());
}

void TestMyWord::keptTemplatesAreFewAndClosedAtTheEnd()
{
    QList<QByteArray> templates;
    for (int i = 0; i < 6; ++i)
        templates.append(flatOdt({paragraph(QStringLiteral("шаблон %1 $A$").arg(i)), {}, {}}));
    {
        MyWord word(m_shared.office());
        QVERIFY2(word.WordStart(), qPrintable(word.lastError()));
        for (int i = 0; i < templates.size(); ++i) {
            QVERIFY2(word.WordOpenTemplate(templates.at(i), m_dir.filePath(QStringLiteral("t%1.fodt").arg(i))),
                     qPrintable(word.lastError()));
            QCOMPARE(word.WordReplaceAll(QStringLiteral("$A$"), QStringLiteral("x")), 1);
            QVERIFY(word.WordCloseDocument());
        }
        // The same bytes under another name are another document (its
        // title differs).
        QVERIFY(word.WordOpenTemplate(templates.last(), m_dir.filePath(QStringLiteral("other.fodt"))));
        QVERIFY(word.WordCloseDocument());
        QList<OpenDocument> open = documentsIn(m_shared.office());
        QCOMPARE(open.size(), 4);
        QStringList texts;
        for (const OpenDocument &each : open) {
            QVERIFY(each.hidden);
            texts.append(each.text);
        }
        texts.sort();
        // The ones used longest ago were closed.
        QCOMPARE(texts, (QStringList{QStringLiteral("шаблон 3 $A$"), QStringLiteral("шаблон 4 $A$"),
                                     QStringLiteral("шаблон 5 $A$"), QStringLiteral("шаблон 5 $A$")}));
    }
    // Its end closes what it kept.
    QVERIFY(documentsIn(m_shared.office()).isEmpty());
}

void TestMyWord::exportFormats_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("pdf") << QStringLiteral("pdf") << QByteArray("%PDF");
    QTest::newRow("odt") << QStringLiteral("odt") << QByteArray("PK");
    QTest::newRow("doc") << QStringLiteral("doc") << QByteArray("\xD0\xCF\x11\xE0");
    QTest::newRow("docx") << QStringLiteral("docx") << QByteArray("PK");
    QTest::newRow("upper-case DOCX") << QStringLiteral("DOCX") << QByteArray("PK");
    QTest::newRow("txt") << QStringLiteral("txt") << QByteArray("\xD0\x9F"); // "П", no byte-order mark
}

void TestMyWord::exportFormats()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, magic);
    const QString expected = QStringLiteral("Привет, ёж №5\nВторая строка «в кавычках»");
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("export.fodt"),
                                {paragraph(QStringLiteral("Привет, ёж №5")) + paragraph(QStringLiteral("Вторая строка «в кавычках»")),
                                 {}, {}})));
    const QString path = m_dir.filePath(QStringLiteral("Экспорт.") + extension);
    QElapsedTimer timer;
    timer.start();
    QVERIFY2(word.WordExport(path), qPrintable(word.lastError()));
    qInfo("timing: export .%s %lld ms", qPrintable(extension), timer.elapsed());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.startsWith(magic), bytes.left(8).toHex().constData());

    if (extension == QLatin1String("txt")) {
        QCOMPARE(QString::fromUtf8(bytes), expected + u'\n');
    } else if (extension == QLatin1String("pdf")) {
        QString error;
        const QString text = pdfText(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(text.contains(QStringLiteral("Привет, ёж №5")), qPrintable(text));
    } else {
        // The written document opens again with the same text.
        QVERIFY2(word.WordOpen(path), qPrintable(word.lastError()));
        QCOMPARE(exportedText(word), expected);
    }
}

void TestMyWord::exportFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown extension") << QStringLiteral("out.xyz") << QStringLiteral(".pdf, .odt, .doc, .docx");
    QTest::newRow("no extension") << QStringLiteral("out") << QStringLiteral(".pdf, .odt, .doc, .docx");
    QTest::newRow("missing folder") << QStringLiteral("нет/такой/папки/out.pdf") << QStringLiteral("не существует");
}

void TestMyWord::exportFailures()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("export-fail.fodt"), {paragraph(QStringLiteral("Текст")), {}, {}})));
    const QString target = m_dir.filePath(path);
    QVERIFY(!word.WordExport(target));
    QVERIFY2(word.lastError().contains(message), qPrintable(word.lastError()));
    QVERIFY(!QFile::exists(target));
    // The document is still there to work on.
    QCOMPARE(exportedText(word), QStringLiteral("Текст"));
}

void TestMyWord::openFailures()
{
    MyWord word(m_shared.office());
    QVERIFY(word.WordStart());
    const QString missing = m_dir.filePath(QStringLiteral("нет такого.doc"));
    QVERIFY(!word.WordOpen(missing));
    QVERIFY2(word.lastError().contains(QDir::toNativeSeparators(missing)), qPrintable(word.lastError()));
    QVERIFY(!word.WordOpen(m_dir.path()));
    QVERIFY(!word.WordFind(QStringLiteral("x")));
    // A failed open changes nothing for the next one.
    QVERIFY2(word.WordOpen(document(QStringLiteral("after-failure.fodt"), {paragraph(QStringLiteral("$A$")), {}, {}})),
             qPrintable(word.lastError()));
    QVERIFY(word.WordFind(QStringLiteral("$A$")));
}

void TestMyWord::openHoldsTheFileUntilClosed()
{
    // The working copy chooser tells a copy in use by the office's lock file.
    const QString path = document(QStringLiteral("held.fodt"), {paragraph(QStringLiteral("Текст")), {}, {}});
    const QString lock = m_dir.filePath(QStringLiteral(".~lock.held.fodt#"));
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, path));
    QVERIFY(QFile::exists(lock));
    QVERIFY(word.WordCloseDocument());
    QVERIFY(!QFile::exists(lock));
    QVERIFY(!word.WordCloseDocument());
    QVERIFY(!word.WordFind(QStringLiteral("Текст")));
    QVERIFY(word.WordQuit());
}

void TestMyWord::docTemplate()
{
    // Templates are Word .doc files: make one with the office, then fill it.
    const QString doc = m_dir.filePath(QStringLiteral("Шаблон.doc"));
    {
        MyWord maker(m_shared.office());
        QVERIFY(startAndOpen(maker, document(QStringLiteral("template.fodt"),
                                     {paragraph(QStringLiteral("Договор № $НОМЕР$ от $ДАТА$"))
                                          + table({QStringLiteral("ИНН $ИНН$"), QStringLiteral("КПП $КПП$")}),
                                      paragraph(QStringLiteral("Договор № $НОМЕР$")), {}})));
        QVERIFY2(maker.WordExport(doc), qPrintable(maker.lastError()));
        QVERIFY(maker.WordCloseDocument());
    }
    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, doc));
    const QList<std::pair<QString, QString>> values = {
        {QStringLiteral("$НОМЕР$"), QStringLiteral("17")},
        {QStringLiteral("$ДАТА$"), QStringLiteral("05.03.2020")},
        {QStringLiteral("$ИНН$"), QStringLiteral("7701234567")},
        {QStringLiteral("$КПП$"), QStringLiteral("770101001")},
    };
    for (const auto &[search, value] : values) {
        QVERIFY(word.WordGoToStart());
        int guard = 0;
        while (guard++ < 10 && word.WordFind(search))
            QVERIFY(word.WordType(value));
    }
    QVERIFY(word.WordTouchStart());
    QCOMPARE(exportedText(word), QStringLiteral("Договор № 17 от 05.03.2020\nИНН 7701234567\nКПП 770101001"));
    const QString pdf = exportedPdfText(word);
    QVERIFY2(pdf.count(QStringLiteral("Договор № 17")) == 2, qPrintable(pdf));
}

void TestMyWord::printsToDefaultPrinter()
{
    // Only ever to the tests' cups-pdf queue, the default of this program:
    // never to a real printer, never into anyone's ~/PDF.
    QString why;
    OFFICE_REQUIRE(havePrintQueue(&why), why);
    const QDir home(QDir::homePath() + QStringLiteral("/PDF"));
    const QStringList homeBefore = home.entryList(QDir::Files);
    const QStringList before = QDir(printedFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    // Letters only: on its way through PostScript the queue keeps the text
    // of letters readable but loses most digits.
    const QString letters = QStringLiteral("АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЭЮЯ");
    QString marker = QStringLiteral("Печать");
    for (int i = 0; i < 10; ++i)
        marker += letters.at(QRandomGenerator::global()->bounded(int(letters.size())));

    MyWord word(m_shared.office());
    QVERIFY(startAndOpen(word, document(QStringLiteral("print.fodt"),
                                {paragraph(QStringLiteral("Документ $М$")), paragraph(QStringLiteral("Шапка $М$")), {}})));
    QCOMPARE(word.WordReplaceAll(QStringLiteral("$М$"), marker), 2);
    QElapsedTimer timer;
    timer.start();
    QVERIFY2(word.WordPrint(), qPrintable(word.lastError()));
    qInfo("timing: print handed over %lld ms", timer.elapsed());
    QVERIFY(word.WordCloseDocument());
    QVERIFY(word.WordQuit());

    QString seen;
    const QString printed = waitForPrinted(marker, before, 60000, &seen);
    const auto removePrinted = qScopeGuard([&printed] { QFile::remove(printed); });
    QVERIFY2(!printed.isEmpty(), qPrintable(QStringLiteral("no printed PDF with %1 appeared in %2 within 60 s; new there:\n")
                                                .arg(marker, printedFolder()) + seen));
    QCOMPARE(pdfText(printed).count(marker), 2);
    QCOMPARE(home.entryList(QDir::Files), homeBefore);
}

OFFICE_TEST_MAIN(TestMyWord)
#include "tst_my_word.moc"
