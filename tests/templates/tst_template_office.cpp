// Templates in the formats users hold today (.docx, .odt) registered
// through the store and filled by generation, and the card's reading of a
// document's text, with the real office.
#include "documents/generation_fixture.h"

#include "documents/document_generator.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "spelling/tinword.h"
#include "support/office_fixture.h"

#include "templates/document_text.h"
#include "templates/template_store.h"
#include "templates/variable_store.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Wraps the text as one ODF paragraph. toHtmlEscaped turns &, <, > and quotes into entities, so
// the text cannot break the XML that flatOdt builds around it.
QString paragraph(const QString &text)
{
    return u"<text:p>"_s + text.toHtmlEscaped() + u"</text:p>"_s;
}

// Builds a flat single-file OpenDocument text with `body` placed inside office:text. Only the
// office and text namespaces are declared, so `body` may use only those prefixes, as paragraph
// does.
QByteArray flatOdt(const QString &body)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
            " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
            " office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.text\">"
            "<office:body><office:text>"_s
            + body + u"</office:text></office:body></office:document>\n"_s)
        .toUtf8();
}

// Reads an exported text file as UTF-8 and returns an empty string when it cannot be opened. A
// leading byte order mark is dropped and CRLF becomes LF, so the contains() checks match however
// the office ended lines.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(u"\r\n"_s, u"\n"_s);
    return text;
}

} // namespace

// All tests run against one office held in m_shared: initTestCase starts it, cleanup hands each
// finished test to reportFailure, and cleanupTestCase checks that it ended.
class TestTemplateOffice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void registeredTemplateGenerates_data();
    void registeredTemplateGenerates();
    void documentTextTellsAPaperWithoutPlaceholders();

private:
    // The hand-written document converted by the office into `suffix`.
    QString converted(const QTemporaryDir &dir, const QString &body, const QString &name);

    OfficeFixture::SharedOffice m_shared;
};

void TestTemplateOffice::initTestCase()
{
    OFFICE_SUITE_START(m_shared);
}

void TestTemplateOffice::cleanup()
{
    m_shared.reportFailure();
}

void TestTemplateOffice::cleanupTestCase()
{
    // The check expects end() to come back empty; the message names the case where the office is
    // still running after its OfficeProcess.
    QVERIFY2(m_shared.end().isEmpty(), "the office outlived its OfficeProcess");
}

// Writes `body` as source.fodt in `dir`, has the office open it and export it to `name` inside
// `dir`, and returns the exported path. It returns an empty string if the source cannot be written
// or any office step fails.
QString TestTemplateOffice::converted(const QTemporaryDir &dir, const QString &body, const QString &name)
{
    const QString source = dir.filePath(u"source.fodt"_s);
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(flatOdt(body));
    file.close();
    MyWord word(m_shared.office());
    const QString target = dir.filePath(name);
    // The && chain stops at the first failing step, so a failed start skips open and export. The
    // document is closed and the office quit whether or not the steps succeeded.
    const bool done = word.WordStart() && word.WordOpen(source) && word.WordExport(target);
    word.WordCloseDocument();
    word.WordQuit();
    return done ? target : QString();
}

void TestTemplateOffice::registeredTemplateGenerates_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("docx") << u"Поставка.docx"_s;
    QTest::newRow("odt") << u"Поставка.odt"_s;
}

void TestTemplateOffice::registeredTemplateGenerates()
{
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    // Each placeholder sits between its own bracket markers, so the filled text can be checked at
    // the exact spot where each one was replaced.
    const QString document = converted(
        dir, paragraph(u"[n]$НОМЕР$[/n]"_s) + paragraph(u"[d]$ДАТА$[/d]"_s) + paragraph(u"[v]$СРОК$[/v]"_s),
        fileName);
    QVERIFY2(!document.isEmpty(), "the office could not convert the template");

    TestDatabase db;
    MyWord word(m_shared.office());
    TInWord speller;
    DocumentGenerator generator(db.connection(), word, speller, dir.filePath(u"QV/"_s),
                                GenerationFixture::languageFolder());
    generator.setDecimalSeparator(u","_s);
    // Registers the converted file. The byId check shows the stored file name is the file's own
    // name, extension included, .docx or .odt depending on the row.
    const Expected<int> tpl = TemplateStore(db.connection()).create(u"Поставка"_s, document);
    QVERIFY2(tpl.has_value(), qPrintable(tpl.error()));
    QCOMPARE(TemplateStore(db.connection()).byId(*tpl)->fileName, fileName);
    const Expected<int> variable =
        VariableStore(db.connection()).create(*tpl, u"Срок"_s, u"$СРОК$"_s, {u"два года"_s});
    QVERIFY2(variable.has_value(), qPrintable(variable.error()));
    // The contract has number 42 and date 5 March 2020 at 09:30; the checks below expect 42 and
    // 05.03.2020, so the date is written day.month.year.
    const int contract = db.addContract(GenerationFixture::addFullFirm(db), GenerationFixture::addFullClient(db),
                                        *tpl, 42, QDateTime(QDate(2020, 3, 5), QTime(9, 30)), 100);
    db.setValue(contract, *variable, u"два года"_s);

    const QString txt = dir.filePath(u"filled.txt"_s);
    const Outcome done = generator.ExportContract(contract, txt);
    QVERIFY2(done.has_value(), qPrintable(done.error()));
    const QString text = readText(txt);
    QVERIFY2(text.contains(u"[n]42[/n]"_s), qPrintable(text));
    QVERIFY2(text.contains(u"[d]05.03.2020[/d]"_s), qPrintable(text));
    QVERIFY2(text.contains(u"[v]два года[/v]"_s), qPrintable(text));
    // No dollar sign left shows that every placeholder, fixed or variable, was replaced.
    QVERIFY2(!text.contains(u'$'), qPrintable(text));
    // The working copy kept the registered name, so the office read it as
    // what it is.
    QVERIFY2(generator.lastWorkingCopy().endsWith(fileName), qPrintable(generator.lastWorkingCopy()));
}

void TestTemplateOffice::documentTextTellsAPaperWithoutPlaceholders()
{
    QTemporaryDir dir;
    QTemporaryDir plainDir;
    // Separate directories keep the two conversions from overwriting each other's source.fodt.
    const QString filled = converted(dir, paragraph(u"Договор № $НОМЕР$"_s), u"Договор.docx"_s);
    const QString plain = converted(plainDir, paragraph(u"Просто письмо без полей."_s), u"Письмо.odt"_s);
    QVERIFY(!filled.isEmpty() && !plain.isEmpty());

    MyWord word(m_shared.office());
    const std::optional<QString> filledText = DocumentText::read(word, filled);
    QVERIFY(filledText);
    QVERIFY2(filledText->contains(u"$НОМЕР$"_s), qPrintable(*filledText));
    // With an empty list of codes, the $НОМЕР$ in the text is still reported. Plain text with no
    // dollar-delimited code is not, and a code given in the list is found in a bare string.
    QVERIFY(DocumentText::mentionsPlaceholder(*filledText, {}));

    const std::optional<QString> plainText = DocumentText::read(word, plain);
    QVERIFY(plainText);
    QVERIFY(plainText->contains(u"Просто письмо"_s));
    QVERIFY(!DocumentText::mentionsPlaceholder(*plainText, {}));
    QVERIFY(DocumentText::mentionsPlaceholder(u"Срок: $СРОК$"_s, {u"$СРОК$"_s}));
    // The document itself is left alone: no lock file beside it.
    QVERIFY(!QFile::exists(plainDir.filePath(u".~lock.Письмо.odt#"_s)));

    // Something the office cannot open reads as nothing: the card stays silent.
    const QString broken = dir.filePath(u"broken.docx"_s);
    QFile out(broken);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The bytes begin with a zip signature but are not a valid zip, so the office cannot open the
    // file. read then gives no value, as it does for a path that does not exist.
    out.write("PK\x03\x04 not really a zip");
    out.close();
    QVERIFY(!DocumentText::read(word, broken));
    QVERIFY(!DocumentText::read(word, dir.filePath(u"missing.docx"_s)));
}

OFFICE_TEST_GUILESS_MAIN(TestTemplateOffice)
#include "tst_template_office.moc"
