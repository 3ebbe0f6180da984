#pragma once

#include <QString>

// Removes the per-run documents folder: every file in it, every subfolder
// whose name has no dot (recursively), then the folder itself. Failures are
// ignored: a working copy still open in the office simply stays.
void DeleteFolder(const QString &path);
