#include "common/database_locator.h"

#include "common/app_settings.h"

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
        const QString perUser = QDir(appDataDir).filePath(QStringLiteral("QV/") + defaultName());
        if (QFileInfo(perUser).isFile())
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

QString resolveForProgram(const QString &programDir)
{
    const AppSettings settings(programDir);
    const QString url = settings.dataBaseUrl();
    if (!url.isEmpty())
        return url;
    return resolve(settings.dataBasePath(), appDataDir(), programDir);
}

} // namespace DatabaseLocator
