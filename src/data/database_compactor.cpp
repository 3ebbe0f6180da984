#include "data/database_compactor.h"

#include "data/ado_connection.h"
#include "data/database_error.h"
#include "data/database_file_hold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <atomic>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString connectionName(const char *role)
{
    static std::atomic_int counter{0};
    return QStringLiteral("compact-%1-%2").arg(QString::fromLatin1(role)).arg(++counter);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void exec(AdoConnection &connection, const QString &sql)
{
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        throw connection.failure(query.lastError());
}

// Writes a file's (or a folder's) data through to the disk.
bool flushToDisk(const QString &path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Removes the copy unless told it has been put in place.
class TemporaryCopy
{
public:
    explicit TemporaryCopy(QString path) : m_path(std::move(path)) {}
    ~TemporaryCopy()
    {
        if (!m_kept)
            QFile::remove(m_path);
    }
    const QString &path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

void checkCopy(const QString &copyPath, const QString &originalPath)
{
    AdoConnection copy(connectionName("check"));
    copy.open(copyPath);
    QSqlQuery query(copy.database());
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")))
        throw copy.failure(query.lastError());
    QStringList problems;
    while (query.next())
        problems.append(query.value(0).toString());
    query.finish();
    query = QSqlQuery();
    copy.close();
    if (problems != QStringList{QStringLiteral("ok")}) {
        throw DatabaseError(QStringLiteral("Сжатая копия базы данных \"%1\" не прошла проверку; "
                                           "файл базы данных оставлен без изменений.")
                                .arg(native(originalPath)),
                            problems.mid(0, 5).join(u'\n'));
    }
}

QString openElsewhere(const QString &path)
{
    return QStringLiteral("Файл базы данных \"%1\" открыт другой программой или другим пользователем; "
                          "пока он открыт, сжать его нельзя.\nЗакройте базу данных там и повторите.")
        .arg(native(path));
}

// The copy takes the original's place for everyone who used it: the same
// permissions, the same owner (only the superuser may give a file away) and
// the same group where this user belongs to it.
bool takeOwnerAndMode(const QString &copyPath, const struct stat &original)
{
    const QByteArray path = QFile::encodeName(copyPath);
    if (::chown(path.constData(), original.st_uid, original.st_gid) != 0) {
        [[maybe_unused]] const int groupOnly = ::chown(path.constData(), uid_t(-1), original.st_gid);
    }
    // After the owner: changing it clears the set-id bits.
    return ::chmod(path.constData(), original.st_mode & 07777) == 0;
}

// The file's size in the units people read ("4,2 МБ").
QString readableSize(qint64 bytes)
{
    return QLocale(QLocale::Russian, QLocale::Russia).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// One pass over the file now at the path; nothing when another compaction
// replaced the file between the opening and the lock, and this one must
// start over on the new file.
std::optional<Expected<DatabaseCompactor::Sizes>> compactOnce(const QString &original)
{
    DatabaseCompactor::Sizes sizes;
    try {
        // Opening waits while another compaction holds the file.
        AdoConnection source(connectionName("source"));
        source.open(original);
        // A connection that does nothing still shows the file as it was
        // before the compaction, and fails on it afterwards.
        switch (source.fileHold().makeSole()) {
        case DatabaseFileHold::Sole::Taken:
            break;
        case DatabaseFileHold::Sole::InUse:
            return Expected<DatabaseCompactor::Sizes>(Failure{openElsewhere(original)});
        case DatabaseFileHold::Sole::NotWritable:
            return Expected<DatabaseCompactor::Sizes>(
                Failure{QStringLiteral("Нет прав на запись в файл базы данных \"%1\"; сжать его нельзя.")
                            .arg(native(original))});
        }
        // Keep every lock once taken, until this connection closes: no
        // other connection reads or writes the file while the copy is made
        // and put in its place, even one that opened the file without a
        // hold (the sqlite3 shell).
        exec(source, QStringLiteral("PRAGMA busy_timeout = 1000"));
        exec(source, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        {
            QSqlQuery begin(source.database());
            if (!begin.exec(QStringLiteral("BEGIN EXCLUSIVE")))
                return Expected<DatabaseCompactor::Sizes>(Failure{openElsewhere(original)});
        }
        exec(source, QStringLiteral("COMMIT"));
        // Copying a file that is no longer at the path would put the old
        // rows back over the new file.
        if (!source.fileHold().isAt(original))
            return std::nullopt;
        struct stat status = {};
        if (::stat(QFile::encodeName(original).constData(), &status) != 0)
            return std::nullopt;
        sizes.before = status.st_size;

        // Holding the file alone, nobody else compacts it: what matches the
        // pattern was left by a killed run.
        DatabaseCompactor::removeLeftovers(original);

        const QString folder = QFileInfo(original).absolutePath();
        QTemporaryFile reserve(DatabaseCompactor::temporaryPattern(original));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            return Expected<DatabaseCompactor::Sizes>(
                Failure{QStringLiteral("Не удается создать временный файл в папке \"%1\"; база данных "
                                       "не сжата и оставлена без изменений.\n%2")
                            .arg(native(folder), reserve.errorString())});
        }
        TemporaryCopy copy(reserve.fileName());
        reserve.close();

        {
            QSqlQuery vacuum(source.database());
            vacuum.prepare(QStringLiteral("VACUUM INTO :path"));
            vacuum.bindValue(QStringLiteral(":path"), copy.path());
            if (!vacuum.exec()) {
                const DatabaseError engine = source.failure(vacuum.lastError());
                return Expected<DatabaseCompactor::Sizes>(
                    Failure{QStringLiteral("Не удается сжать базу данных \"%1\"; файл оставлен без "
                                           "изменений.\n%2")
                                .arg(native(original), engine.message())});
            }
        }
        checkCopy(copy.path(), original);
        if (!takeOwnerAndMode(copy.path(), status)) {
            return Expected<DatabaseCompactor::Sizes>(
                Failure{QStringLiteral("Не удается дать сжатой копии базы данных \"%1\" права доступа "
                                       "этого файла; файл оставлен без изменений.")
                            .arg(native(original))});
        }
        if (!flushToDisk(copy.path(), false)) {
            return Expected<DatabaseCompactor::Sizes>(
                Failure{QStringLiteral("Не удается записать на диск сжатую копию базы данных \"%1\"; "
                                       "файл оставлен без изменений.")
                            .arg(native(original))});
        }
        sizes.after = QFileInfo(copy.path()).size();
        if (std::rename(QFile::encodeName(copy.path()).constData(), QFile::encodeName(original).constData()) != 0) {
            return Expected<DatabaseCompactor::Sizes>(
                Failure{QStringLiteral("Не удается заменить файл базы данных \"%1\" сжатой копией; "
                                       "файл оставлен без изменений.")
                            .arg(native(original))});
        }
        copy.keep();
        flushToDisk(folder, true);
        source.close();
    } catch (const SepranaError &error) {
        return Expected<DatabaseCompactor::Sizes>(Failure{error.message()});
    }
    return Expected<DatabaseCompactor::Sizes>(sizes);
}

} // namespace

namespace DatabaseCompactor {

QString temporaryPattern(const QString &filePath)
{
    return QFileInfo(filePath).absoluteFilePath() + QStringLiteral(".compact-XXXXXX");
}

void removeLeftovers(const QString &filePath)
{
    const QFileInfo info(filePath);
    const QString target = info.canonicalFilePath();
    if (target.isEmpty())
        return;
    const QFileInfo file(target);
    QDir folder = file.absoluteDir();
    // QTemporaryFile puts six letters for the Xs; the engine may have left
    // the copy's journal beside it.
    static const QRegularExpression tail(QStringLiteral("^\\.compact-[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"));
    const QString prefix = file.fileName();
    for (const QString &name : folder.entryList({prefix + QStringLiteral(".compact-*")}, QDir::Files | QDir::Hidden)) {
        if (tail.match(QStringView(name).mid(prefix.size())).hasMatch())
            folder.remove(name);
    }
}

Expected<Sizes> compact(const QString &filePath)
{
    const QFileInfo info(filePath);
    // A link: the file it points to is compacted, and the link stays.
    const QString original = info.isFile() ? info.canonicalFilePath() : QString();
    if (original.isEmpty())
        return Failure{QStringLiteral("Не удается найти файл базы данных \"%1\".").arg(native(filePath))};
    // Each new start follows a compaction that finished meanwhile.
    constexpr int kStarts = 20;
    for (int start = 0; start < kStarts; ++start) {
        if (std::optional<Expected<Sizes>> outcome = compactOnce(original))
            return std::move(*outcome);
    }
    return Failure{QStringLiteral("Файл базы данных \"%1\" всё время заменяют другие программы; "
                                  "сжатие не выполнено, повторите его позже.")
                       .arg(native(filePath))};
}

QString describe(const Sizes &sizes)
{
    if (sizes.after >= sizes.before) {
        return QStringLiteral("База данных сжата. Размер файла не уменьшился: %1.")
            .arg(readableSize(sizes.after));
    }
    const qint64 saved = sizes.before - sizes.after;
    const qint64 percent = (saved * 100 + sizes.before / 2) / sizes.before;
    const QString share = percent > 0 ? QStringLiteral("%1 %").arg(percent) : QStringLiteral("меньше 1 %");
    return QStringLiteral("База данных сжата. Файл стал меньше на %1 (%2): было %3, стало %4.")
        .arg(readableSize(saved), share, readableSize(sizes.before), readableSize(sizes.after));
}

} // namespace DatabaseCompactor
