#include "data/database_file_hold.h"

#include "data/database_error.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// SQLite locks the bytes from 1 GiB on: a pending byte, a reserved byte
// and 510 shared bytes. Ours is the first byte after them. A lock is only a
// mark: the byte need not exist.
constexpr off_t kHeldByte = 0x40000000 + 2 + 510;

// How often a connection looks again while a compaction holds the file.
constexpr int kRetryMs = 20;

struct FileKey
{
    dev_t device;
    ino_t inode;

    explicit FileKey(const struct stat &status) : device(status.st_dev), inode(status.st_ino) {}
    FileKey(dev_t device, ino_t inode) : device(device), inode(inode) {}
    bool operator<(const FileKey &other) const
    {
        return std::tie(device, inode) < std::tie(other.device, other.inode);
    }
    bool operator==(const FileKey &other) const { return device == other.device && inode == other.inode; }
};

struct OpenFile
{
    int descriptor = -1;
    int holders = 0;
    bool locked = false; // false where the file system has no such locks
    bool sole = false;
};

struct Registry
{
    std::mutex mutex;
    std::map<FileKey, OpenFile> files;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// 0, or -1 with errno.
int lockHeldByte(int descriptor, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kHeldByte;
    lock.l_len = 1;
    int rc;
    do {
        rc = ::fcntl(descriptor, F_OFD_SETLK, &lock);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// A file system without these locks (an old kernel, a network share
// without a lock service): connections go on without the mark.
bool lockingUnsupported(int error)
{
    return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP;
}

// Read-write where the user may write the file, for a compaction's
// exclusive lock; read-only otherwise.
int openForHold(const QByteArray &path)
{
    int descriptor = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    return descriptor;
}

bool statusOf(const QByteArray &path, struct stat &status)
{
    return ::stat(path.constData(), &status) == 0;
}

} // namespace

DatabaseFileHold::DatabaseFileHold(dev_t device, ino_t inode)
    : m_device(device)
    , m_inode(inode)
{
}

std::unique_ptr<DatabaseFileHold> DatabaseFileHold::take(const QString &filePath, int waitMs)
{
    const QByteArray path = QFile::encodeName(filePath);
    const QDeadlineTimer deadline(waitMs);
    Registry &files = registry();
    for (;;) {
        struct stat atPath = {};
        if (!statusOf(path, atPath)) {
            const int error = errno;
            throw DatabaseError(QStringLiteral("Не удается найти файл базы данных \"%1\".").arg(native(filePath)),
                                systemText(error));
        }
        const FileKey key(atPath);
        // Set when the path came to name another file meanwhile: look again
        // at once.
        bool replaced = false;
        {
            const std::lock_guard guard(files.mutex);
            const auto found = files.files.find(key);
            if (found != files.files.end()) {
                // Another connection of this program has the file: share its
                // lock, unless it is compacting the file.
                if (!found->second.sole) {
                    ++found->second.holders;
                    return std::unique_ptr<DatabaseFileHold>(new DatabaseFileHold(key.device, key.inode));
                }
            } else {
                const int descriptor = openForHold(path);
                if (descriptor < 0) {
                    const int error = errno;
                    throw DatabaseError(
                        QStringLiteral("Не удается прочитать файл базы данных \"%1\".").arg(native(filePath)),
                        systemText(error));
                }
                struct stat opened = {};
                const bool sameFile = ::fstat(descriptor, &opened) == 0 && FileKey(opened) == key;
                bool locked = false;
                bool free = false;
                if (sameFile) {
                    locked = lockHeldByte(descriptor, F_RDLCK) == 0;
                    free = locked || lockingUnsupported(errno);
                }
                // A compaction that held the file until now has put a new
                // file in its place: the one locked is not at the path any more.
                struct stat now = {};
                if (free && statusOf(path, now) && FileKey(now) == key) {
                    files.files.emplace(key, OpenFile{descriptor, 1, locked, false});
                    return std::unique_ptr<DatabaseFileHold>(new DatabaseFileHold(key.device, key.inode));
                }
                ::close(descriptor);
                replaced = !sameFile || free;
            }
        }
        if (deadline.hasExpired()) {
            throw DatabaseError(QStringLiteral("Файл базы данных \"%1\" сейчас сжимается другой программой; "
                                               "подождите, пока сжатие закончится, и повторите.")
                                    .arg(native(filePath)));
        }
        if (!replaced)
            QThread::msleep(kRetryMs);
    }
}

DatabaseFileHold::~DatabaseFileHold()
{
    Registry &files = registry();
    const std::lock_guard guard(files.mutex);
    const auto found = files.files.find(FileKey(m_device, m_inode));
    if (found == files.files.end())
        return;
    // The last connection of this program on the file: closing the
    // descriptor drops the lock, exclusive or not.
    if (--found->second.holders == 0) {
        ::close(found->second.descriptor);
        files.files.erase(found);
    }
}

DatabaseFileHold::Sole DatabaseFileHold::makeSole()
{
    Registry &files = registry();
    const std::lock_guard guard(files.mutex);
    OpenFile &file = files.files.at(FileKey(m_device, m_inode));
    if (file.sole)
        return Sole::Taken;
    if (file.holders > 1)
        return Sole::InUse;
    if (file.locked && lockHeldByte(file.descriptor, F_WRLCK) != 0)
        return errno == EBADF ? Sole::NotWritable : Sole::InUse;
    file.sole = true;
    return Sole::Taken;
}

bool DatabaseFileHold::isAt(const QString &filePath) const
{
    struct stat now = {};
    return statusOf(QFile::encodeName(filePath), now) && FileKey(now) == FileKey(m_device, m_inode);
}

QByteArray DatabaseFileHold::readStart(qsizetype size, const QString &filePath) const
{
    int descriptor = -1;
    {
        Registry &files = registry();
        const std::lock_guard guard(files.mutex);
        descriptor = files.files.at(FileKey(m_device, m_inode)).descriptor;
    }
    // The descriptor stays open while this hold lives.
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got = ::pread(descriptor, bytes.data() + done, size_t(size - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            throw DatabaseError(QStringLiteral("Не удается прочитать файл базы данных \"%1\".").arg(native(filePath)),
                                systemText(error));
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}
