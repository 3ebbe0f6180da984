#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Windows-1251, the 8-bit code page of Cyrillic Windows. Language files
// without a byte-order mark are in it, and so is every 8-bit text of the
// spelling component. Our own table, so the result does not depend on how
// Qt was built.
namespace Windows1251 {

// Every byte decodes; 0x98, which the code page leaves unassigned, becomes
// U+0098 as Windows itself does.
QString decode(QByteArrayView bytes);

// Nothing when a character has no byte in the code page.
std::optional<QByteArray> encode(QStringView text);

// The text as an 8-bit string of the code page holds it: characters without
// a byte become '?', as Windows converts them.
QString toCodePage(QStringView text);

} // namespace Windows1251
