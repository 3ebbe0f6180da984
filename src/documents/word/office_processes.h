#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the system's process table (/proc) tells about our offices. Every
// office we start carries a unique marker (its pipe's name) in its command
// line, which is how its processes are told from everything else.
namespace OfficeProcesses {

// Live (not zombie) processes whose command line contains the marker; none
// for an empty marker.
QList<qint64> withMarker(const QByteArray &marker);

// The office proper (soffice.bin, not its launcher) with the marker; 0 if none.
qint64 officeWithMarker(const QByteArray &marker);

// Whether the launcher we started as pid still lives: not a zombie, and its
// command line carries the marker or reads empty, as it does for a moment
// while the launcher turns itself into the next program (exec).
bool launcherAlive(qint64 pid, const QByteArray &marker);

// The pipe an office accepts connections on, from its command line.
QString pipeNameOf(qint64 pid);

// Whether the office runs without any window (--headless on its command
// line): nobody can see what it shows.
bool isHeadless(qint64 pid);

// The process group of a process; 0 when it has ended.
qint64 groupOf(qint64 pid);

// Live (not zombie) processes of a process group; none for 0.
QList<qint64> inGroup(qint64 group);

// Whether the process lives (is not a zombie) and, for a non-empty marker,
// still carries it (the number was not given to another process).
bool alive(qint64 pid, const QByteArray &marker);

// The socket file a killed office leaves behind for its named pipe.
void removePipeFile(const QString &pipeName);

// Removes the pipe files of our offices whose program and office have both
// ended (a killed office cannot remove its own).
void removeStalePipeFiles();

// Where the profiles of our offices live: outside the per-run temporary
// folder, which the program deletes while an office may still show a
// document from it.
QString profileRoot();

// Removes the lock file beside a document when one of our offices left it
// and has ended since (killed, crashed): the office would refuse to open the
// document hidden. Locks of live offices and of other programs stay.
void removeStaleLock(const QString &documentPath);

} // namespace OfficeProcesses
