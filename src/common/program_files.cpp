#include "common/program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramFiles {

namespace {

// The language file is the one file the program cannot do without: where
// it is, the rest is.
const char16_t kMarkerFile[] = u"Ruble.lng";

QString installedFolder(const QString &executableDir)
{
    // share/seprana seen from bin/, as the build's install rules lay it out.
    return QDir::cleanPath(QDir(executableDir).filePath(QStringLiteral(SEPRANA_DATA_FROM_BIN)));
}

} // namespace

QString executableFolder()
{
    return QCoreApplication::applicationDirPath();
}

bool isInstalled(const QString &executableDir)
{
    return QFileInfo(QDir(installedFolder(executableDir)).filePath(QString::fromUtf16(kMarkerFile))).isFile();
}

QString folder(const QString &executableDir)
{
    return isInstalled(executableDir) ? installedFolder(executableDir) : executableDir;
}

QString settingsFolder(const QString &executableDir)
{
    if (!isInstalled(executableDir))
        return executableDir;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("QV"));
}

QString suppliedDatabase(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("databases/QV.DBQ"));
}

QString demonstrationDatabase(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("databases/demo.DBQ"));
}

} // namespace ProgramFiles
