#pragma once

#include "common/expected.h"
#include "items/item_line.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

// An item list's file as `contract new --items-file` reads it: the
// tab-separated lines of ItemText::parseTable in a text file a spreadsheet
// saves, UTF-8 or Windows-1251.
namespace ItemFile {

// The largest file read: 20 МБ is some two hundred thousand lines, far
// more than a contract lists. A larger file is refused before it is read.
constexpr qint64 MaxBytes = 20 * 1024 * 1024;

// The file's text: UTF-8 (a byte-order mark dropped), or, when the bytes
// are not UTF-8, Windows-1251 (what a Russian Excel saves as "Текст (с
// разделителями табуляции)"). Refused: not a regular file, above
// MaxBytes, NUL bytes (a binary file, or UTF-16), bytes neither encoding
// reads, a replacement character "�" left by a spoiled conversion.
Expected<QString> readText(const QString &path);

// The file's lines; a file without a single line of the list is refused.
// Every sentence names the file.
Expected<QVector<ItemLine>> read(const QString &path);

} // namespace ItemFile
