#pragma once

#include <QString>
#include <QStringList>

// The files the office reads and writes beside ours: its lock files, and
// the formats a filled document can be exported to.
namespace OfficeFiles {

// ".~lock.<name>#" in the document's folder: the office keeps it while the
// document is open.
QString lockFilePath(const QString &documentPath);

// The extensions export understands, lower case, in the order they are
// offered: pdf, odt, doc, docx, txt.
QStringList exportExtensions();

// The extensions as a message lists them: ".pdf, .odt, .doc, .docx" +
// lastSeparator + ".txt".
QString describeExportExtensions(const QString &lastSeparator);

// The office's export filter for a file name by its extension (any case);
// empty when the format is not one of exportExtensions().
QString exportFilter(const QString &filePath);

} // namespace OfficeFiles
