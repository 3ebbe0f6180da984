#pragma once

#include <QString>

// Removes the per-run documents folder: every file in it, every subfolder
// whose name has no dot (recursively), then the folder itself. Failures are
// ignored: a working copy still open in the office simply stays. A folder
// that is not this user's own (or a link to one) is left alone: closing
// removes one's own copies, never someone else's.
void DeleteFolder(const QString &path);
