#include "app/delete_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void DeleteFolder(const QString &path)
{
    QDir dir(path);
    if (!dir.exists())
        return;
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            // Folders with a dot in their name were always left alone.
            if (!entry.fileName().contains(u'.'))
                DeleteFolder(entry.absoluteFilePath());
        } else {
            QFile::remove(entry.absoluteFilePath());
        }
    }
    QDir().rmdir(dir.absolutePath());
}
