#pragma once

#include "common/expected.h"

#include <QFile>
#include <QString>
#include <QtGlobal>

// Opening a file a person names for reading: only a regular file (reading
// a pipe or a device could wait for ever, and a folder holds no text) of
// at most a given size, told before a byte of it is read.
namespace RegularFile {

// Opens file (its name already set) for reading. what names it at the
// head of the sentence: "Файл спецификации" gives "Файл спецификации
// «/путь/строки.tsv» больше 20 МБ…".
Outcome open(QFile &file, qint64 maxBytes, const QString &what);

// "20 МБ", "512 КБ": a bound as the sentences name it.
QString sizeText(qint64 bytes);

} // namespace RegularFile
