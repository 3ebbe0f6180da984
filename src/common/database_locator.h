#pragma once

#include <QString>

// Where the database file is: the stored DataBasePath of config.ini when
// there is one, else the per-user data folder, else the program's folder.
namespace DatabaseLocator {

inline constexpr char16_t kDefaultFileName[] = u"QV.DBQ";

// stored: the DataBasePath value (may be empty); appDataDir: the per-user
// data folder (~/.local/share); programDir: the executable's folder.
QString resolve(const QString &stored, const QString &appDataDir, const QString &programDir);

// The same with the program's real folders and its config.ini; a stored
// DataBaseUrl (a PostgreSQL server) comes before any file.
QString resolveForProgram(const QString &programDir);

// The per-user data folder (GenericDataLocation).
QString appDataDir();

} // namespace DatabaseLocator
