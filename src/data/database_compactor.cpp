#include "data/database_compactor.h"

#include "data/ado_connection.h"
#include "data/database_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <atomic>
#include <cstdio>

#include <fcntl.h>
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

void removeLeftovers(const QString &filePath)
{
    const QFileInfo info(filePath);
    QDir folder = info.absoluteDir();
    const QString prefix = info.fileName() + QStringLiteral(".compact-");
    for (const QString &name : folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden))
        folder.remove(name);
}

} // namespace

namespace DatabaseCompactor {

QString temporaryPattern(const QString &filePath)
{
    return QFileInfo(filePath).absoluteFilePath() + QStringLiteral(".compact-XXXXXX");
}

Expected<Sizes> compact(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.isFile())
        return Failure{QStringLiteral("Не удается найти файл базы данных \"%1\".").arg(native(filePath))};
    const QString original = info.absoluteFilePath();
    Sizes sizes;
    sizes.before = info.size();

    try {
        AdoConnection source(connectionName("source"));
        source.open(original);
        // Keep every lock once taken, until this connection closes: no
        // other connection reads or writes the file while the copy is made
        // and put in its place.
        exec(source, QStringLiteral("PRAGMA busy_timeout = 1000"));
        exec(source, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        {
            QSqlQuery begin(source.database());
            if (!begin.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
                return Failure{QStringLiteral("Файл базы данных \"%1\" занят другой программой или другим "
                                              "пользователем; сжатие невозможно.\nЗакройте их и повторите.")
                                   .arg(native(original))};
            }
        }
        exec(source, QStringLiteral("COMMIT"));

        // Holding the lock, nobody else compacts this file: what matches the
        // pattern was left by a killed run.
        removeLeftovers(original);

        QTemporaryFile reserve(temporaryPattern(original));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            return Failure{QStringLiteral("Не удается создать временный файл в папке \"%1\"; база данных "
                                          "не сжата и оставлена без изменений.\n%2")
                               .arg(native(info.absolutePath()), reserve.errorString())};
        }
        TemporaryCopy copy(reserve.fileName());
        reserve.close();

        {
            QSqlQuery vacuum(source.database());
            vacuum.prepare(QStringLiteral("VACUUM INTO :path"));
            vacuum.bindValue(QStringLiteral(":path"), copy.path());
            if (!vacuum.exec()) {
                const DatabaseError engine = source.failure(vacuum.lastError());
                return Failure{QStringLiteral("Не удается сжать базу данных \"%1\"; файл оставлен без "
                                              "изменений.\n%2")
                                   .arg(native(original), engine.message())};
            }
        }
        checkCopy(copy.path(), original);
        if (!flushToDisk(copy.path(), false)) {
            return Failure{QStringLiteral("Не удается записать на диск сжатую копию базы данных \"%1\"; "
                                          "файл оставлен без изменений.")
                               .arg(native(original))};
        }
        if (std::rename(QFile::encodeName(copy.path()).constData(), QFile::encodeName(original).constData()) != 0) {
            return Failure{QStringLiteral("Не удается заменить файл базы данных \"%1\" сжатой копией; "
                                          "файл оставлен без изменений.")
                               .arg(native(original))};
        }
        copy.keep();
        flushToDisk(info.absolutePath(), true);
        source.close();
    } catch (const SepranaError &error) {
        return Failure{error.message()};
    }
    sizes.after = QFileInfo(original).size();
    return sizes;
}

} // namespace DatabaseCompactor
