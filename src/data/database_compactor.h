#pragma once

#include "common/expected.h"

#include <QString>

// Compacts and repairs the database file in place. The file is copied
// compacted (VACUUM INTO) into a temporary file beside it, the copy is
// checked and flushed to disk, and only then does it replace the original,
// by one atomic rename. Whatever fails, or wherever the process is killed,
// the original stays as it was and usable; a failure removes the copy, and
// a copy a killed run left behind is removed by the next compaction.
//
// The file must be free: no other connection may be open on it (close the
// program's own first), or the compaction is refused.
namespace DatabaseCompactor {

struct Sizes
{
    qint64 before = 0;
    qint64 after = 0;
};

Expected<Sizes> compact(const QString &filePath);

// The name pattern of the temporary copies beside a database file.
QString temporaryPattern(const QString &filePath);

} // namespace DatabaseCompactor
