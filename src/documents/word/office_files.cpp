#include "documents/word/office_files.h"

#include <QDir>
#include <QFileInfo>

namespace OfficeFiles {

namespace {

struct ExportFormat
{
    const char16_t *extension;
    const char16_t *filter;
};

constexpr ExportFormat kExportFormats[] = {
    {u"pdf", u"writer_pdf_Export"},
    {u"odt", u"writer8"},
    {u"doc", u"MS Word 97"},
    {u"docx", u"MS Word 2007 XML"},
    {u"txt", u"Text (encoded)"},
};

} // namespace

QString lockFilePath(const QString &documentPath)
{
    const QFileInfo document(documentPath);
    return document.dir().filePath(QStringLiteral(".~lock.") + document.fileName() + u'#');
}

QStringList exportExtensions()
{
    QStringList extensions;
    for (const ExportFormat &format : kExportFormats)
        extensions.append(QString::fromUtf16(format.extension));
    return extensions;
}

QString describeExportExtensions(const QString &lastSeparator)
{
    QStringList extensions = exportExtensions();
    const QString last = extensions.takeLast();
    return u'.' + extensions.join(QStringLiteral(", .")) + lastSeparator + u'.' + last;
}

QString exportFilter(const QString &filePath)
{
    const QString extension = QFileInfo(filePath).suffix().toLower();
    for (const ExportFormat &format : kExportFormats) {
        if (extension == QStringView(format.extension))
            return QString::fromUtf16(format.filter);
    }
    return {};
}

} // namespace OfficeFiles
