#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class MyWord;

// What a template document says, read through the office, to tell a
// document with no placeholder at all (it would make a paper nobody fills
// in) before it is registered.
namespace DocumentText {

// The plain text of the document, or nothing when the office cannot read
// it (no office, a broken file): the caller then stays silent. The file
// itself is not touched; the office reads a copy.
std::optional<QString> read(MyWord &word, const QString &documentPath);

// Whether the text holds one of the 46 fixed placeholders or one of the
// given codes.
bool mentionsPlaceholder(const QString &text, const QStringList &variableCodes);

// The warning for a document without any placeholder.
QString noPlaceholderWarning(const QString &fileName);

} // namespace DocumentText
