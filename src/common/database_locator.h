#pragma once

#include <QString>

// Where the database file is: the stored DataBasePath of config.ini when
// there is one, else the per-user data folder, else the program's folder.
namespace DatabaseLocator {

inline constexpr char16_t kDefaultFileName[] = u"QV.DBQ";

// stored: the DataBasePath value (may be empty); appDataDir: the per-user
// data folder (~/.local/share); programDir: the folder looked in when the
// per-user file is not there, empty for none (an installed program: the
// per-user file is the database, made at the first start).
QString resolve(const QString &stored, const QString &appDataDir, const QString &programDir);

// appDataDir/QV/QV.DBQ.
QString perUserPath(const QString &appDataDir);

// The folder resolve() falls back on for the executable in executableDir:
// the executable's own when built, none when installed.
QString fallbackFolder(const QString &executableDir);

// What "По умолчанию" of the location window proposes: the file in the
// fallback folder (a built program's own), or with none (installed) the
// per-user file.
QString defaultPath(const QString &fallbackDir, const QString &appDataDir);

// resolve() with the program's real folders and its config.ini; a stored
// DataBaseUrl (a PostgreSQL server) comes before any file.
QString resolveForProgram(const QString &executableDir);

// The per-user data folder (GenericDataLocation).
QString appDataDir();

} // namespace DatabaseLocator
