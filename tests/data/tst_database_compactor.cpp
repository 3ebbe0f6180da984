// Compacting the database in place: it shrinks, keeps every row, and never
// loses the file or a saved contract, whether the file is held, saved to,
// compacted twice at once, reached through a link, the folder is read-only
// or the process is killed halfway.
#include "data/database_compactor.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "support/test_database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray digest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// Many contracts with long values, so the file is a few megabytes.
void fill(AdoConnection &connection, int contracts)
{
    TransactionGuard transaction(connection);
    QSqlQuery query(connection.database());
    QVERIFY(query.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
        "INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, СуммаДок, Автор_ID) "
        "SELECT 1, 1, 1, i, '2024-01-01 10:00:00', i*1.5, 1 FROM n").arg(contracts)));
    QVERIFY(query.exec(QStringLiteral(
        "INSERT INTO Значения (Контракт_ID, Переменная_ID, Значение) "
        "SELECT ID, 1, printf('%.*c', 300, 'x') || ID FROM Контракты")));
    transaction.commit();
}

int count(const QString &path, const QString &table)
{
    AdoConnection connection(u"count-"_s + table);
    connection.open(path);
    AdoQuery query(connection);
    query.setText(u"SELECT Count(*) AS N FROM "_s + table);
    query.open();
    return query.fieldByName(u"N"_s).asInteger();
}

QString integrity(const QString &path)
{
    AdoConnection connection(u"integrity"_s);
    connection.open(path);
    QSqlQuery query(connection.database());
    if (!query.exec(u"PRAGMA integrity_check"_s) || !query.next())
        return u"no answer"_s;
    return query.value(0).toString();
}

QStringList leftovers(const QString &path)
{
    const QFileInfo info(path);
    return info.absoluteDir().entryList({info.fileName() + u".compact-*"_s}, QDir::Files | QDir::Hidden);
}

QString cliPath()
{
    return QStringLiteral(SEPRANA_PROGRAM_DIR "/seprana-cli");
}

const QString kOpenElsewhere = u"открыт другой программой"_s;

// Saves contracts one after another beside whatever the test does, each on
// a connection of its own, as the command-line tool saves one; keeps what
// was reported saved. Stops when it goes out of scope.
class BackgroundSaver
{
public:
    explicit BackgroundSaver(QString path) : m_path(std::move(path))
    {
        m_thread = std::thread([this] { run(); });
    }
    ~BackgroundSaver() { stop(); }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // ID and number of each contract reported saved.
    QList<std::pair<int, int>> saved() const
    {
        const std::lock_guard guard(m_mutex);
        return m_saved;
    }
    QStringList failures() const
    {
        const std::lock_guard guard(m_mutex);
        return m_failures;
    }

private:
    void run()
    {
        for (int number = 700001; !m_stop; ++number) {
            try {
                AdoConnection connection(u"saver-%1"_s.arg(number));
                connection.open(m_path);
                int id = 0;
                {
                    TransactionGuard transaction(connection, TransactionGuard::Write);
                    QSqlQuery insert(connection.database());
                    insert.prepare(u"INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, "
                                   u"СуммаДок, Автор_ID) VALUES (1, 1, 1, :number, '2024-02-02 10:00:00', 0, 1)"_s);
                    insert.bindValue(u":number"_s, number);
                    if (!insert.exec())
                        throw connection.failure(insert.lastError());
                    id = insert.lastInsertId().toInt();
                    insert.finish();
                    transaction.commit();
                }
                const std::lock_guard guard(m_mutex);
                m_saved.append({id, number});
            } catch (const SepranaError &error) {
                const std::lock_guard guard(m_mutex);
                m_failures.append(error.message());
            }
            // A person saves now and then: saving back to back would keep
            // the file open nearly all the time, and every compaction
            // would rightly be refused.
            QThread::msleep(15);
        }
    }

    QString m_path;
    std::thread m_thread;
    std::atomic_bool m_stop{false};
    mutable std::mutex m_mutex;
    QList<std::pair<int, int>> m_saved;
    QStringList m_failures;
};

// Contracts of the list that the file does not hold, as "ID/number".
QStringList missing(const QString &path, const QList<std::pair<int, int>> &contracts)
{
    AdoConnection connection(u"missing"_s);
    connection.open(path);
    QSet<std::pair<int, int>> present;
    QSqlQuery query(connection.database());
    if (!query.exec(u"SELECT ID, НомерДок FROM Контракты WHERE НомерДок > 700000"_s))
        return {query.lastError().text()};
    while (query.next())
        present.insert({query.value(0).toInt(), query.value(1).toInt()});
    QStringList lost;
    for (const auto &contract : contracts) {
        if (!present.contains(contract))
            lost.append(u"%1/%2"_s.arg(contract.first).arg(contract.second));
    }
    return lost;
}

} // namespace

class TestDatabaseCompactor : public QObject
{
    Q_OBJECT

private slots:
    void shrinksAndKeepsEveryRow();
    void heldFileStaysUntouched_data();
    void heldFileStaysUntouched();
    void readOnlyFolderStaysUntouched();
    void idleConnectionIsRefused_data();
    void idleConnectionIsRefused();
    void savedContractsSurviveCompactions_data();
    void savedContractsSurviveCompactions();
    void keepsModeAndOwner_data();
    void keepsModeAndOwner();
    void compactsTheFileALinkPointsTo();
    void notADatabaseIsRefused_data();
    void notADatabaseIsRefused();
    void killedAnywhereLeavesAUsableDatabase();
    void openingRemovesWhatAKilledRunLeft();
    void cliPrintsTheSizes();
    void describesTheGain_data();
    void describesTheGain();
};

void TestDatabaseCompactor::shrinksAndKeepsEveryRow()
{
    TestDatabase db;
    db.addFirm(u"Альфа"_s);
    fill(db.connection(), 20000);
    {
        AdoQuery remove(db.connection());
        remove.setText(u"DELETE FROM Значения WHERE Контракт_ID > 2000"_s);
        remove.execSql();
    }
    db.connection().close();
    const qint64 before = QFileInfo(db.path()).size();

    const Expected<DatabaseCompactor::Sizes> sizes = DatabaseCompactor::compact(db.path());
    QVERIFY2(sizes.has_value(), qPrintable(sizes.error()));
    QCOMPARE(sizes->before, before);
    QCOMPARE(sizes->after, QFileInfo(db.path()).size());
    QVERIFY2(sizes->after < before / 2, qPrintable(u"%1 -> %2"_s.arg(before).arg(sizes->after)));
    QCOMPARE(integrity(db.path()), u"ok"_s);
    QCOMPARE(count(db.path(), u"Контракты"_s), 20000);
    QCOMPARE(count(db.path(), u"Значения"_s), 2000);
    QCOMPARE(count(db.path(), u"Фирмы"_s), 1);
    QVERIFY(leftovers(db.path()).isEmpty());
}

void TestDatabaseCompactor::heldFileStaysUntouched_data()
{
    QTest::addColumn<QString>("hold");
    QTest::newRow("reading") << u"BEGIN; SELECT Count(*) FROM Контракты"_s;
    QTest::newRow("writing") << u"BEGIN IMMEDIATE"_s;
}

void TestDatabaseCompactor::heldFileStaysUntouched()
{
    QFETCH(QString, hold);
    TestDatabase db;
    fill(db.connection(), 500);
    db.connection().close();
    const QByteArray before = digest(db.path());

    AdoConnection other(u"other"_s);
    other.open(db.path());
    {
        QSqlQuery query(other.database());
        for (const QString &statement : hold.split(u"; "_s)) {
            QVERIFY2(query.exec(statement), qPrintable(statement));
            while (query.next()) {}
        }
    }
    const Expected<DatabaseCompactor::Sizes> sizes = DatabaseCompactor::compact(db.path());
    QVERIFY(!sizes);
    QVERIFY2(sizes.error().contains(kOpenElsewhere), qPrintable(sizes.error()));
    QVERIFY(leftovers(db.path()).isEmpty());
    QSqlQuery(other.database()).exec(u"ROLLBACK"_s);
    other.close();
    QCOMPARE(digest(db.path()), before);
    QCOMPARE(count(db.path(), u"Контракты"_s), 500);
}

void TestDatabaseCompactor::idleConnectionIsRefused_data()
{
    QTest::addColumn<bool>("fromAnotherProgram");
    QTest::newRow("compacting here") << false;
    QTest::newRow("compacting in another program") << true;
}

// A connection that only sits open would afterwards show the rows of the
// replaced file, and its saves would fail.
void TestDatabaseCompactor::idleConnectionIsRefused()
{
    QFETCH(bool, fromAnotherProgram);
    TestDatabase db;
    fill(db.connection(), 500);
    db.connection().close();
    const QByteArray before = digest(db.path());

    AdoConnection idle(u"idle"_s);
    idle.open(db.path());
    const auto compact = [&]() -> QString {
        if (!fromAnotherProgram) {
            const Expected<DatabaseCompactor::Sizes> sizes = DatabaseCompactor::compact(db.path());
            return sizes ? QString() : sizes.error();
        }
        QProcess process;
        process.start(cliPath(), {u"compact"_s, u"--db"_s, db.path()});
        if (!process.waitForFinished(60000))
            return u"no end"_s;
        return process.exitCode() == 0 ? QString() : QString::fromUtf8(process.readAllStandardError());
    };
    const QString refusal = compact();
    QVERIFY2(refusal.contains(kOpenElsewhere), qPrintable(refusal));
    QVERIFY(leftovers(db.path()).isEmpty());
    {
        AdoQuery read(idle);
        read.setText(u"SELECT Count(*) AS N FROM Контракты"_s);
        read.open();
        QCOMPARE(read.fieldByName(u"N"_s).asInteger(), 500);
    }
    idle.close();
    QCOMPARE(digest(db.path()), before);

    // Closed, the file is free.
    const QString again = compact();
    QVERIFY2(again.isEmpty(), qPrintable(again));
    QCOMPARE(count(db.path(), u"Контракты"_s), 500);
}

void TestDatabaseCompactor::savedContractsSurviveCompactions_data()
{
    QTest::addColumn<int>("together");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("two at once") << 2;
}

// Compactions (in other programs, one after another or two overlapping)
// while contracts are being saved: every contract reported saved is in the
// file afterwards, and no save fails for the compactions' sake.
void TestDatabaseCompactor::savedContractsSurviveCompactions()
{
    QFETCH(int, together);
    TestDatabase db;
    fill(db.connection(), 20000);
    db.connection().close();

    // How long one compaction takes here: the second of two starts while
    // the first is still at work.
    QElapsedTimer timer;
    timer.start();
    {
        QProcess first;
        first.start(cliPath(), {u"compact"_s, u"--db"_s, db.path()});
        QVERIFY(first.waitForFinished(120000));
        QCOMPARE(first.exitCode(), 0);
    }
    const int stagger = int(qBound(qint64(20), timer.elapsed() / 3, qint64(200)));

    int compacted = 0;
    int refused = 0;
    BackgroundSaver saver(db.path());
    QDeadlineTimer deadline(60000);
    for (int round = 0; round < 6 || (saver.saved().size() < 80 && !deadline.hasExpired()); ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < together; ++i) {
            if (i > 0)
                QThread::msleep(stagger);
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start(cliPath(), {u"compact"_s, u"--db"_s, db.path()});
            QVERIFY(runs.back()->waitForStarted());
        }
        for (const auto &run : runs) {
            QVERIFY(run->waitForFinished(120000));
            const QString err = QString::fromUtf8(run->readAllStandardError());
            if (run->exitCode() == 0) {
                ++compacted;
            } else {
                // A compaction that starts while a contract is being saved
                // is refused; nothing else may go wrong.
                QVERIFY2(err.contains(kOpenElsewhere), qPrintable(err));
                ++refused;
            }
        }
    }
    saver.stop();
    qInfo("%d compactions, %d refused, %lld contracts saved", compacted, refused, qlonglong(saver.saved().size()));
    QVERIFY(compacted > 0);
    QVERIFY(saver.saved().size() >= 80);
    QVERIFY2(saver.failures().isEmpty(), qPrintable(saver.failures().join(u'\n')));
    const QStringList lost = missing(db.path(), saver.saved());
    QVERIFY2(lost.isEmpty(), qPrintable(u"lost %1 of %2: %3"_s.arg(lost.size()).arg(saver.saved().size()).arg(lost.join(u' '))));
    QCOMPARE(integrity(db.path()), u"ok"_s);
    QCOMPARE(count(db.path(), u"Значения"_s), 20000);
}

void TestDatabaseCompactor::keepsModeAndOwner_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::newRow("shared with the group") << 0664 << false;
    QTest::newRow("read-only") << 0444 << false;
    QTest::newRow("the group reads") << 0640 << false;
    QTest::newRow("the owner alone") << 0600 << false;
    QTest::newRow("another owner and group") << 0664 << true;
}

// A database shared by the users of a group stays readable to them, a
// read-only one stays read-only.
void TestDatabaseCompactor::keepsModeAndOwner()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    const bool root = ::geteuid() == 0;
    if (otherOwner && !root)
        QSKIP("Only the superuser can give a file to another user.");
    TestDatabase db;
    fill(db.connection(), 500);
    db.connection().close();
    const QByteArray path = QFile::encodeName(db.path());
    if (otherOwner)
        QCOMPARE(::chown(path.constData(), 4242, 4343), 0);
    QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);
    struct stat before = {};
    QCOMPARE(::stat(path.constData(), &before), 0);

    const Expected<DatabaseCompactor::Sizes> sizes = DatabaseCompactor::compact(db.path());
    if (!root && !(mode & 0200)) {
        // Nobody but the superuser compacts a file he may not write.
        QVERIFY(!sizes);
        QVERIFY2(sizes.error().contains(u"Нет прав на запись"_s), qPrintable(sizes.error()));
    } else {
        QVERIFY2(sizes.has_value(), qPrintable(sizes.error()));
    }
    struct stat after = {};
    QCOMPARE(::stat(path.constData(), &after), 0);
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(count(db.path(), u"Контракты"_s), 500);
}

// The link and the file it points to stay one database.
void TestDatabaseCompactor::compactsTheFileALinkPointsTo()
{
    TestDatabase db;
    fill(db.connection(), 3000);
    {
        AdoQuery remove(db.connection());
        remove.setText(u"DELETE FROM Значения"_s);
        remove.execSql();
    }
    db.connection().close();
    const QString target = QFileInfo(db.path()).canonicalFilePath();
    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath(u"QV.DBQ"_s);
    QVERIFY(QFile::link(target, link));
    const qint64 before = QFileInfo(target).size();

    const Expected<DatabaseCompactor::Sizes> sizes = DatabaseCompactor::compact(link);
    QVERIFY2(sizes.has_value(), qPrintable(sizes.error()));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).canonicalFilePath(), target);
    QCOMPARE(sizes->before, before);
    QCOMPARE(sizes->after, QFileInfo(target).size());
    QVERIFY(sizes->after < before);
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{u"QV.DBQ"_s});
    QVERIFY(leftovers(target).isEmpty());

    // Written through the link, read at the file.
    {
        AdoConnection throughLink(u"link"_s);
        throughLink.open(link);
        AdoQuery insert(throughLink);
        insert.setText(u"INSERT INTO Группы (Наименование) VALUES ('Через ссылку')"_s);
        insert.execSql();
    }
    QCOMPARE(count(target, u"Группы"_s), count(link, u"Группы"_s));
    QCOMPARE(count(target, u"Контракты"_s), 3000);
}

void TestDatabaseCompactor::readOnlyFolderStaysUntouched()
{
    TestDatabase db;
    fill(db.connection(), 500);
    db.connection().close();
    const QByteArray before = digest(db.path());
    const QString folder = db.folder();

    // The superuser writes anywhere a mode allows nothing; an immutable
    // folder stops even him.
    const bool root = ::geteuid() == 0;
    const auto lock = [&](bool on) {
        if (root)
            return QProcess::execute(u"chattr"_s, {on ? u"+i"_s : u"-i"_s, folder}) == 0;
        return QFile::setPermissions(folder, on ? QFile::ReadOwner | QFile::ExeOwner
                                                : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    if (!lock(true))
        QSKIP("This file system cannot make a folder read-only.");
    QFile probe(folder + u"/probe"_s);
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        lock(false);
        QSKIP("The folder stays writable for this user.");
    }
    const Expected<DatabaseCompactor::Sizes> sizes = DatabaseCompactor::compact(db.path());
    const QStringList left = leftovers(db.path());
    QVERIFY(lock(false));
    QVERIFY(!sizes);
    QVERIFY2(sizes.error().contains(u"временный файл"_s), qPrintable(sizes.error()));
    QVERIFY(left.isEmpty());
    QCOMPARE(digest(db.path()), before);
    QCOMPARE(integrity(db.path()), u"ok"_s);
}

void TestDatabaseCompactor::notADatabaseIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("Договор поставки\n") << true;
    QTest::newRow("empty") << QByteArray() << true;
}

void TestDatabaseCompactor::notADatabaseIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"QV.DBQ"_s);
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const Expected<DatabaseCompactor::Sizes> sizes = DatabaseCompactor::compact(path);
    QVERIFY(!sizes);
    QVERIFY(!sizes.error().isEmpty());
    QCOMPARE(QFile::exists(path), exists);
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), exists ? 1 : 0);
}

void TestDatabaseCompactor::killedAnywhereLeavesAUsableDatabase()
{
    TestDatabase db;
    fill(db.connection(), 60000);
    db.connection().close();
    const QString cli = cliPath();

    // Kill the tool at moments spread over one run, from its start to its end.
    QElapsedTimer timer;
    timer.start();
    QProcess whole;
    whole.start(cli, {u"compact"_s, u"--db"_s, db.path()});
    QVERIFY(whole.waitForFinished(120000));
    QCOMPARE(whole.exitCode(), 0);
    const qint64 duration = qMax<qint64>(timer.elapsed(), 50);

    for (int step = 0; step <= 12; ++step) {
        const int delay = int(duration * step / 10);
        QProcess process;
        process.start(cli, {u"compact"_s, u"--db"_s, db.path()});
        QVERIFY(process.waitForStarted());
        QThread::msleep(delay);
        process.kill();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(integrity(db.path()), u"ok"_s);
        QCOMPARE(count(db.path(), u"Контракты"_s), 60000);
        QCOMPARE(count(db.path(), u"Значения"_s), 60000);
    }
    // What a killed run left is gone after the next one.
    const Expected<DatabaseCompactor::Sizes> sizes = DatabaseCompactor::compact(db.path());
    QVERIFY2(sizes.has_value(), qPrintable(sizes.error()));
    QVERIFY(leftovers(db.path()).isEmpty());
}

// A killed compaction leaves a copy about the file's size; the next program
// to open the file removes it, and nothing that is not such a copy.
void TestDatabaseCompactor::openingRemovesWhatAKilledRunLeft()
{
    TestDatabase db;
    db.connection().close();
    const QDir folder(db.folder());
    const QString name = QFileInfo(db.path()).fileName();
    const QStringList left{name + u".compact-Ab12Cd"_s, name + u".compact-xYzQwE"_s,
                           name + u".compact-xYzQwE-journal"_s};
    const QStringList kept{name + u".compact-notes.txt"_s, name + u".bak"_s, u"Другая.DBQ.compact-Ab12Cd"_s,
                           name + u".compact-"_s};
    for (const QString &file : left + kept) {
        QFile leftover(folder.filePath(file));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write(QByteArray(4096, 'x'));
    }
    AdoConnection connection(u"opening"_s);
    connection.open(db.path());
    for (const QString &file : left)
        QVERIFY2(!folder.exists(file), qPrintable(file));
    for (const QString &file : kept)
        QVERIFY2(folder.exists(file), qPrintable(file));
}

void TestDatabaseCompactor::cliPrintsTheSizes()
{
    TestDatabase db;
    fill(db.connection(), 3000);
    {
        AdoQuery remove(db.connection());
        remove.setText(u"DELETE FROM Значения"_s);
        remove.execSql();
    }
    db.connection().close();
    const QString cli = cliPath();
    QProcess process;
    process.start(cli, {u"compact"_s, u"--db"_s, db.path()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression sizes(
        u"size before: (\\d+)\nsize after: (\\d+)\nsmaller by: (\\d+) bytes \\((\\d+\\.\\d)%\\)\n$"_s);
    const QRegularExpressionMatch match = sizes.match(out);
    QVERIFY2(match.hasMatch(), qPrintable(out));
    const qint64 before = match.captured(1).toLongLong();
    const qint64 after = match.captured(2).toLongLong();
    QVERIFY(after < before);
    QCOMPARE(after, QFileInfo(db.path()).size());
    QCOMPARE(match.captured(3).toLongLong(), before - after);
    QCOMPARE(match.captured(4), QString::number(100.0 * double(before - after) / double(before), 'f', 1));

    // A failure: non-zero, a reason on stderr, the file as it was.
    // Read before the lock is taken: closing any handle on the file drops
    // every lock this process holds on it.
    const QByteArray unchanged = digest(db.path());
    AdoConnection other(u"other"_s);
    other.open(db.path());
    QVERIFY(QSqlQuery(other.database()).exec(u"BEGIN IMMEDIATE"_s));
    process.start(cli, {u"compact"_s, u"--db"_s, db.path()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(!process.readAllStandardError().isEmpty());
    QSqlQuery(other.database()).exec(u"ROLLBACK"_s);
    other.close();
    QCOMPARE(digest(db.path()), unchanged);
}

void TestDatabaseCompactor::describesTheGain_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("megabytes") << qint64(6 * 1024 * 1024) << qint64(1536 * 1024)
                               << QStringList{u"меньше на 4,5 "_s, u"(75 %)"_s, u"было 6,0 "_s, u"стало 1,5 "_s};
    QTest::newRow("a little") << qint64(1000000) << qint64(999000) << QStringList{u"(меньше 1 %)"_s};
    QTest::newRow("no gain") << qint64(40960) << qint64(40960) << QStringList{u"не уменьшился"_s};
}

void TestDatabaseCompactor::describesTheGain()
{
    QFETCH(qint64, before);
    QFETCH(qint64, after);
    QFETCH(QStringList, parts);
    const QString text = DatabaseCompactor::describe({before, after});
    for (const QString &part : parts)
        QVERIFY2(text.contains(part), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestDatabaseCompactor)
#include "tst_database_compactor.moc"
