#pragma once

#include <QSet>
#include <QString>

// The name of each contract's file in a batch: the template's title, the
// number and the client's short name ("Договор поставки № 17 Сидоров.pdf"),
// made safe for any file system the folder may be on and unique in it.
namespace BatchFileNames {

// "<title> № <number> <client>", parts that are empty left out.
QString baseName(const QString &templateTitle, const QString &number, const QString &clientName);

// The name with what no file system takes (separators, \ / : * ? " < > |,
// control characters) replaced by "_", blanks run together, no dot or
// blank at the end, no more than a file system's 255 bytes with room for
// an extension and a counter; "Документ" when nothing is left.
QString safe(const QString &name);

// base + "." + extension, or base + " (2)." + extension and so on: a name
// neither in the folder nor among taken (compared without regard to case,
// as a folder shared with Windows does), which it is added to.
QString unique(const QString &folder, const QString &base, const QString &extension, QSet<QString> &taken);

// The names already in a folder, as unique() compares them.
QSet<QString> namesIn(const QString &folder);

} // namespace BatchFileNames
