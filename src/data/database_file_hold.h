#pragma once

#include <QString>

#include <memory>

#include <sys/types.h>

// Every connection of the program holds its database file for as long as it
// is open: a shared lock on one byte of the file, past the bytes SQLite
// locks, taken on a descriptor of its own (an open-file-description lock,
// so closing some other descriptor of the file never drops it, and SQLite's
// own locks are not disturbed). Compacting makes its hold the only one: it
// fails while any other connection, of this program or of another program
// reading the same file, is open, even one that does nothing; and while a
// compaction holds the file, new connections wait for it to finish.
//
// The connections of one process on one file share one descriptor (closing
// a descriptor of a file drops every lock SQLite holds on it in this
// process), so those are counted here, not locked against each other.
class DatabaseFileHold
{
public:
    // Takes a hold on the file now at filePath (a link: the file it points
    // to), waiting up to waitMs while the file is being compacted; the file
    // held is the one at the path once the hold is taken. Throws
    // DatabaseError.
    static std::unique_ptr<DatabaseFileHold> take(const QString &filePath, int waitMs);
    ~DatabaseFileHold();

    DatabaseFileHold(const DatabaseFileHold &) = delete;
    DatabaseFileHold &operator=(const DatabaseFileHold &) = delete;

    enum class Sole {
        Taken,      // no other connection is open on the file, and none opens
                    // until this hold is released
        InUse,      // another connection has the file open
        NotWritable // this user may not write the file
    };
    Sole makeSole();

    // The file held is still the one at filePath (the same device and inode).
    bool isAt(const QString &filePath) const;

    // Up to size bytes from the start of the file held. Read through the
    // hold's own descriptor: opening and closing another one would drop the
    // locks SQLite holds on the file in this process. Throws DatabaseError.
    QByteArray readStart(qsizetype size, const QString &filePath) const;

private:
    DatabaseFileHold(dev_t device, ino_t inode);

    dev_t m_device;
    ino_t m_inode;
};
