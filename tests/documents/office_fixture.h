#pragma once

#include "documents/document_generator.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "generation_fixture.h"
#include "spelling/tinword.h"
#include "support/test_database.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// What the tests with the real office share: one warm office per test
// program, a database with the generator on top of it, small templates
// written as flat ODT, and reading a produced document back as text.
namespace OfficeFixture {

// Under CI a missing office is a failure; elsewhere the test is skipped.
inline bool onCi()
{
    return qgetenv("CI") == "true";
}

#define OFFICE_REQUIRE(condition, reason)                                                          \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            if (OfficeFixture::onCi())                                                             \
                QFAIL(qPrintable(QStringLiteral("CI needs the office: ") + (reason)));             \
            QSKIP(qPrintable(QStringLiteral("no usable LibreOffice here: ") + (reason)));          \
        }                                                                                          \
    } while (false)

// A generation that must have succeeded; on failure the test stops with the
// sentence the user would have seen.
#define QVERIFY_DONE(outcome)                                                                      \
    do {                                                                                           \
        const Outcome done_ = (outcome);                                                           \
        QVERIFY2(done_.has_value(), qPrintable(done_.error()));                                    \
    } while (false)

// A generator over a fresh database, with its own documents folder.
struct Generation
{
    explicit Generation(OfficeProcess &office,
                        const QString &languageFolder = GenerationFixture::languageFolder())
        : word(office)
        , generator(db.connection(), word, speller, folder.filePath(QStringLiteral("QV/")),
                    languageFolder)
    {
        generator.setDecimalSeparator(QStringLiteral(","));
    }

    QString documentsFolder() const { return folder.filePath(QStringLiteral("QV")); }
    QString outPath(const QString &name) const { return folder.filePath(name); }

    // A contract of the full firm and client on the given template.
    int contract(int templateId, double amount = 1500.5, int number = 17)
    {
        if (firm == 0)
            firm = GenerationFixture::addFullFirm(db);
        if (client == 0)
            client = GenerationFixture::addFullClient(db);
        return db.addContract(firm, client, templateId, number,
                              QDateTime(QDate(2020, 3, 5), QTime(9, 30)), amount);
    }

    TestDatabase db;
    QTemporaryDir folder;
    MyWord word;
    TInWord speller;
    DocumentGenerator generator;
    int firm = 0;
    int client = 0;
};

// A text document written by hand: body paragraphs (ODF XML), and
// optionally header and footer paragraphs.
inline QByteArray flatOdt(const QString &body, const QString &header = {}, const QString &footer = {})
{
    QString masterContent;
    if (!header.isEmpty())
        masterContent += QStringLiteral("<style:header>") + header + QStringLiteral("</style:header>");
    if (!footer.isEmpty())
        masterContent += QStringLiteral("<style:footer>") + footer + QStringLiteral("</style:footer>");
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
        " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
        " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
        " office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.text\">"
        "<office:automatic-styles>"
        "<style:style style:name=\"B\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"I\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
        "<style:page-layout style:name=\"pm\"><style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\""
        " fo:margin-top=\"1cm\" fo:margin-bottom=\"1cm\" fo:margin-left=\"1.5cm\" fo:margin-right=\"1.5cm\"/></style:page-layout>"
        "</office:automatic-styles>"
        "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pm\">%1"
        "</style:master-page></office:master-styles>"
        "<office:body><office:text>%2</office:text></office:body></office:document>\n")
        .arg(masterContent, body);
    return xml.toUtf8();
}

inline QString paragraph(const QString &text)
{
    return QStringLiteral("<text:p>") + text + QStringLiteral("</text:p>");
}

inline QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The text of a PDF (headers and footers included), through pdftotext.
inline QString pdfText(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                  QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

inline bool havePdfToText()
{
    QProcess probe;
    probe.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit;
}

// Line breaks of any kind as "\n", so a value typed with CR LF compares
// with the text the office writes back.
inline QString normalised(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar(0x2028), u'\n');
    return text;
}

// Every placeholder left in a text.
inline QStringList leftoverPlaceholders(const QString &text)
{
    QStringList found;
    const QRegularExpression placeholder(QStringLiteral("\\$[A-Za-zА-Яа-яЁё_]+\\$"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

} // namespace OfficeFixture
