#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Windows-1251, the 8-bit code page of Cyrillic Windows. Language files
// without a byte-order mark are in it, and so is every 8-bit text of the
// spelling component. Qt's converters do the work (Qt is built with ICU);
// a Qt that does not know the code page makes every call throw
// SpellingError rather than guess.
namespace Windows1251 {

// Every byte decodes; 0x98, which the code page leaves unassigned, becomes
// U+0098 as Windows itself does.
QString decode(QByteArrayView bytes);

// Nothing when a character has no byte in the code page.
std::optional<QByteArray> encode(QStringView text);

// The text as an 8-bit string of the code page holds it: characters without
// a byte become '?', as Windows converts them.
QString toCodePage(QStringView text);

// The converters' name for the code page; a parameter only so a test can
// name one Qt does not know.
QString decode(QByteArrayView bytes, const char *codecName);
std::optional<QByteArray> encode(QStringView text, const char *codecName);

} // namespace Windows1251
