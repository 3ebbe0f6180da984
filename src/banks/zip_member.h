#pragma once

#include "common/expected.h"

#include <QByteArray>
#include <QString>

// Reading one file out of a .zip archive held in memory: the archive's
// central directory names the members, a member is stored or deflated, and
// its CRC is checked. Encrypted members and ZIP64 archives are refused.
namespace ZipMember {

// Does the data begin as a .zip archive does?
bool looksLikeZip(const QByteArray &data);

// The one member whose name ends in suffix (letter case aside); when there
// are several, the one whose name also contains preferred. archiveName
// names the archive in the failure's sentence.
Expected<QByteArray> extract(const QByteArray &archive, const QString &suffix, const QString &preferred,
                             const QString &archiveName);

} // namespace ZipMember
