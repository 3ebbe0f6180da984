#pragma once

#include "common/expected.h"

#include <QString>

// Compacts and repairs the database file in place. The file is copied
// compacted (VACUUM INTO) into a temporary file beside it, the copy is
// checked, given the file's mode, owner and group, and flushed to disk, and
// only then does it replace the original, by one atomic rename. Whatever
// fails, or wherever the process is killed, the original stays as it was
// and usable; a failure removes the copy, and a copy a killed run left
// behind is removed by the next compaction or the next opening of the file.
// A path that is a symbolic link compacts the file it points to; the link
// stays.
//
// The file must be free: while any other connection, of this program or
// another, is open on it (close the program's own first), the compaction
// is refused; a compaction that finds the file replaced by another one
// meanwhile starts over on the new file.
namespace DatabaseCompactor {

struct Sizes
{
    qint64 before = 0;
    qint64 after = 0;
};

Expected<Sizes> compact(const QString &filePath);

// How much smaller the file became, as a sentence for the user.
QString describe(const Sizes &sizes);

// The name pattern of the temporary copies beside a database file.
QString temporaryPattern(const QString &filePath);

// Removes the copies that killed compactions left beside the file (or
// beside the file a link points to). Only for a caller that holds the file
// (see database_file_hold.h), so that no compaction of it is running.
void removeLeftovers(const QString &filePath);

} // namespace DatabaseCompactor
