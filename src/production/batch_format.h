#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The formats a batch writes: one file per contract.
enum class BatchFormat { Pdf, Odt, Docx };

namespace BatchFormats {

// "pdf", "odt", "docx": the file name's extension and the word the
// command line takes.
QString extension(BatchFormat format);
// What a person reads in a list: "PDF", "ODT", "DOCX".
QString caption(BatchFormat format);
std::optional<BatchFormat> fromName(const QString &name);
QStringList names();

} // namespace BatchFormats
