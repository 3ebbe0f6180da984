// Compacting the database in place: it shrinks, keeps every row, and never
// loses the file, whether the file is held, the folder is read-only or the
// process is killed halfway.
#include "data/database_compactor.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "support/test_database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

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

} // namespace

class TestDatabaseCompactor : public QObject
{
    Q_OBJECT

private slots:
    void shrinksAndKeepsEveryRow();
    void heldFileStaysUntouched_data();
    void heldFileStaysUntouched();
    void readOnlyFolderStaysUntouched();
    void notADatabaseIsRefused_data();
    void notADatabaseIsRefused();
    void killedAnywhereLeavesAUsableDatabase();
    void cliPrintsTheSizes();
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
    QVERIFY2(sizes.error().contains(u"занят"_s), qPrintable(sizes.error()));
    QVERIFY(leftovers(db.path()).isEmpty());
    QSqlQuery(other.database()).exec(u"ROLLBACK"_s);
    other.close();
    QCOMPARE(digest(db.path()), before);
    QCOMPARE(count(db.path(), u"Контракты"_s), 500);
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
    const QString cli = QStringLiteral(SEPRANA_PROGRAM_DIR "/seprana-cli");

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
    const QString cli = QStringLiteral(SEPRANA_PROGRAM_DIR "/seprana-cli");
    QProcess process;
    process.start(cli, {u"compact"_s, u"--db"_s, db.path()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression sizes(u"size before: (\\d+)\nsize after: (\\d+)\n$"_s);
    const QRegularExpressionMatch match = sizes.match(out);
    QVERIFY2(match.hasMatch(), qPrintable(out));
    QVERIFY(match.captured(2).toLongLong() < match.captured(1).toLongLong());
    QCOMPARE(match.captured(2).toLongLong(), QFileInfo(db.path()).size());

    // A failure: non-zero, a reason on stderr, the file as it was.
    // Read before the lock is taken: closing any handle on the file drops
    // every lock this process holds on it.
    const QByteArray before = digest(db.path());
    AdoConnection other(u"other"_s);
    other.open(db.path());
    QVERIFY(QSqlQuery(other.database()).exec(u"BEGIN IMMEDIATE"_s));
    process.start(cli, {u"compact"_s, u"--db"_s, db.path()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(!process.readAllStandardError().isEmpty());
    QSqlQuery(other.database()).exec(u"ROLLBACK"_s);
    other.close();
    QCOMPARE(digest(db.path()), before);
}

QTEST_GUILESS_MAIN(TestDatabaseCompactor)
#include "tst_database_compactor.moc"
