#include "documents/word/office_processes.h"

#include "documents/word/office_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#include <unistd.h>

namespace OfficeProcesses {

namespace {

QByteArray readProcFile(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/").arg(pid) + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// "pid (name) S ppid pgrp …": the fields after the last parenthesis (the
// name itself may hold blanks and parentheses).
QList<QByteArray> statFields(qint64 pid)
{
    const QByteArray stat = readProcFile(pid, "stat");
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 2).split(' ');
}

bool notZombie(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    if (fields.isEmpty() || fields.first().isEmpty())
        return false;
    const char state = fields.first().at(0);
    return state != 'Z' && state != 'X' && state != 'x';
}

QList<qint64> allProcesses()
{
    QList<qint64> pids;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (ok && pid > 0)
            pids.append(pid);
    }
    return pids;
}

} // namespace

QList<qint64> withMarker(const QByteArray &marker)
{
    QList<qint64> found;
    if (marker.isEmpty())
        return found;
    const qint64 self = ::getpid();
    for (const qint64 pid : allProcesses()) {
        if (pid != self && readProcFile(pid, "cmdline").contains(marker) && notZombie(pid))
            found.append(pid);
    }
    return found;
}

qint64 officeWithMarker(const QByteArray &marker)
{
    for (const qint64 pid : withMarker(marker)) {
        const QByteArray commandLine = readProcFile(pid, "cmdline");
        const QByteArray program = commandLine.left(commandLine.indexOf('\0'));
        if (program.endsWith("soffice.bin"))
            return pid;
    }
    return 0;
}

QString pipeNameOf(qint64 pid)
{
    static const QByteArray key = QByteArrayLiteral("--accept=pipe,name=");
    const QList<QByteArray> arguments = readProcFile(pid, "cmdline").split('\0');
    for (const QByteArray &argument : arguments) {
        if (argument.startsWith(key))
            return QString::fromUtf8(argument.mid(key.size()).split(';').first());
    }
    return {};
}

bool isHeadless(qint64 pid)
{
    return readProcFile(pid, "cmdline").split('\0').contains(QByteArrayLiteral("--headless"));
}

qint64 groupOf(qint64 pid)
{
    if (pid <= 0)
        return 0;
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() > 2 ? fields.at(2).toLongLong() : 0;
}

QList<qint64> inGroup(qint64 group)
{
    QList<qint64> found;
    if (group <= 0)
        return found;
    for (const qint64 pid : allProcesses()) {
        if (groupOf(pid) == group && notZombie(pid))
            found.append(pid);
    }
    return found;
}

bool alive(qint64 pid, const QByteArray &marker)
{
    if (pid <= 0 || !notZombie(pid))
        return false;
    return marker.isEmpty() || readProcFile(pid, "cmdline").contains(marker);
}

bool launcherAlive(qint64 pid, const QByteArray &marker)
{
    if (pid <= 0 || marker.isEmpty() || !notZombie(pid))
        return false;
    const QByteArray commandLine = readProcFile(pid, "cmdline");
    return commandLine.isEmpty() || commandLine.contains(marker);
}

void removePipeFile(const QString &pipeName)
{
    if (pipeName.isEmpty())
        return;
    const QString file = QStringLiteral("OSL_PIPE_%1_%2").arg(::getuid()).arg(pipeName);
    QFile::remove(QStringLiteral("/tmp/") + file);
    QFile::remove(QStringLiteral("/var/tmp/") + file);
}

void removeStalePipeFiles()
{
    const QString prefix = QStringLiteral("OSL_PIPE_%1_seprana-").arg(::getuid());
    for (const QString &folder : {QStringLiteral("/tmp"), QStringLiteral("/var/tmp")}) {
        const QDir dir(folder);
        const QStringList files = dir.entryList({prefix + u'*'}, QDir::System | QDir::Files | QDir::Hidden);
        for (const QString &file : files) {
            const QString pipe = file.mid(prefix.size() - qsizetype(qstrlen("seprana-")));
            const qint64 owner = file.mid(prefix.size()).section(u'-', 0, 0).toLongLong();
            if ((owner > 0 && alive(owner, {})) || !withMarker(pipe.toUtf8()).isEmpty())
                continue;
            QFile::remove(dir.filePath(file));
        }
    }
}

QString profileRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/QV/office");
}

void removeStaleLock(const QString &documentPath)
{
    const QString lockPath = OfficeFiles::lockFilePath(documentPath);
    QFile lock(lockPath);
    if (!lock.exists() || !lock.open(QIODevice::ReadOnly))
        return;
    // ",user,host,date,profile URL;" as the office writes it.
    const QList<QByteArray> fields = lock.read(4096).split(';').first().split(',');
    lock.close();
    if (fields.size() < 5)
        return;
    const QByteArray host = fields.at(2);
    const QByteArray profile = fields.at(4).trimmed();
    const QByteArray ours = QUrl::fromLocalFile(profileRoot()).toEncoded() + '/';
    if (host != QSysInfo::machineHostName().toUtf8() || !profile.startsWith(ours))
        return;
    if (withMarker(profile).isEmpty())
        QFile::remove(lockPath);
}

} // namespace OfficeProcesses
