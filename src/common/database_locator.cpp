#include "common/database_locator.h"

#include "common/app_settings.h"
#include "common/program_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DatabaseLocator {

namespace {

QString defaultName()
{
    return QString::fromUtf16(kDefaultFileName);
}

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(u'/') || path.endsWith(QDir::separator());
}

} // namespace

QString resolve(const QString &stored, const QString &appDataDir, const QString &programDir)
{
    if (stored.isEmpty()) {
        const QString perUser = perUserPath(appDataDir);
        if (QFileInfo(perUser).isFile() || programDir.isEmpty())
            return perUser;
        return QDir(programDir).filePath(defaultName());
    }

    // A file that exists is the database, whatever it is called; a folder
    // gets the default name joined with a separator, trailing one or not
    // (the location window accepts both).
    const QFileInfo info(stored);
    if (info.isFile())
        return stored;
    if (info.isDir() || endsWithSeparator(stored))
        return QDir(stored).filePath(defaultName());
    if (stored.contains(defaultName()))
        return stored;
    return QDir(stored).filePath(defaultName());
}

QString appDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString perUserPath(const QString &appDataDir)
{
    return QDir(appDataDir).filePath(QStringLiteral("QV/") + defaultName());
}

QString fallbackFolder(const QString &executableDir)
{
    // An installed program's folder is nobody's to write in.
    return ProgramFiles::isInstalled(executableDir) ? QString() : executableDir;
}

QString defaultPath(const QString &fallbackDir, const QString &appDataDir)
{
    return fallbackDir.isEmpty() ? perUserPath(appDataDir) : QDir(fallbackDir).filePath(defaultName());
}

QString resolveForProgram(const QString &executableDir)
{
    const AppSettings settings(ProgramFiles::settingsFolder(executableDir));
    const QString url = settings.dataBaseUrl();
    if (!url.isEmpty())
        return url;
    return resolve(settings.dataBasePath(), appDataDir(), fallbackFolder(executableDir));
}

} // namespace DatabaseLocator
