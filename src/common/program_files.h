#pragma once

#include <QString>

// Where the program's own files are, the same way in the build tree and in
// an installed program.
//
// Built, everything lies beside the executables (build/bin): the language
// file, the manual, the licence, config.ini and the database the program
// opens. Installed (cmake --install, the Debian package), the executables
// are in bin/ and their files in share/seprana/, which nobody writes to:
// the settings go to the user's configuration folder and the database to
// the user's data folder.
namespace ProgramFiles {

// The folder of the running program's executable.
QString executableFolder();

// Whether the executable in executableDir is an installed one: its
// share/seprana/ (found relative to bin/) holds the language file.
bool isInstalled(const QString &executableDir);

// The folder of the language file, the manual, the licence, the sample
// template and the supplied databases.
QString folder(const QString &executableDir);

// The folder of config.ini: the program's folder when built, the user's
// ~/.config/QV when installed.
QString settingsFolder(const QString &executableDir);

// The supplied databases in the program's folder: an empty one (statuses,
// the first administrator, the sample template) and a demonstration one.
QString suppliedDatabase(const QString &programFolder);
QString demonstrationDatabase(const QString &programFolder);

} // namespace ProgramFiles
