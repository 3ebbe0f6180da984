#include "office_test_support.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace OfficeTest {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString paragraph(const QString &text)
{
    return QStringLiteral("<text:p>") + escaped(text) + QStringLiteral("</text:p>");
}

QString mixedParagraph(const QString &before, const QString &bold, const QString &after)
{
    return QStringLiteral("<text:p>") + escaped(before) + QStringLiteral("<text:span text:style-name=\"Bold\">")
        + escaped(bold) + QStringLiteral("</text:span>") + escaped(after) + QStringLiteral("</text:p>");
}

QString table(const QStringList &cells)
{
    QString xml = QStringLiteral("<table:table table:name=\"Cells\"><table:table-column "
                                 "table:number-columns-repeated=\"%1\"/><table:table-row>")
                      .arg(cells.size());
    for (const QString &cell : cells)
        xml += QStringLiteral("<table:table-cell office:value-type=\"string\">") + paragraph(cell)
            + QStringLiteral("</table:table-cell>");
    return xml + QStringLiteral("</table:table-row></table:table>");
}

QString frame(const QString &text)
{
    return QStringLiteral("<text:p><draw:frame draw:name=\"Box\" text:anchor-type=\"paragraph\" svg:width=\"6cm\">"
                          "<draw:text-box fo:min-height=\"1cm\">")
        + paragraph(text) + QStringLiteral("</draw:text-box></draw:frame></text:p>");
}

QString writeFodt(const QString &path, const DocumentParts &parts)
{
    QString master = QStringLiteral("<style:master-page style:name=\"Standard\" style:page-layout-name=\"Page\">");
    if (!parts.header.isEmpty())
        master += QStringLiteral("<style:header>") + parts.header + QStringLiteral("</style:header>");
    if (!parts.footer.isEmpty())
        master += QStringLiteral("<style:footer>") + parts.footer + QStringLiteral("</style:footer>");
    master += QStringLiteral("</style:master-page>");

    const QString xml = QStringLiteral(
        R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="Bold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:page-layout style:name="Page"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/></style:page-layout>
 </office:automatic-styles>
 <office:master-styles>%1</office:master-styles>
 <office:body><office:text>%2</office:text></office:body>
</office:document>
)")
                            .arg(master, parts.body);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(xml.toUtf8()) < 0) {
        QTest::qFail(qPrintable(QStringLiteral("cannot write %1: %2").arg(path, file.errorString())), __FILE__, __LINE__);
        return {};
    }
    return path;
}

bool inCi()
{
    return qgetenv("CI") == "true";
}

QString pdfText(const QString &pdfPath, QString *error)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath,
                                                QStringLiteral("-")});
    if (!process.waitForStarted(10000)) {
        *error = QStringLiteral("pdftotext cannot run (Debian package poppler-utils): ") + process.errorString();
        return {};
    }
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        *error = QStringLiteral("pdftotext failed on %1: %2")
                     .arg(pdfPath, QString::fromLocal8Bit(process.readAllStandardError()));
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace OfficeTest
