// What the engine says about the file reaches the user as a Russian
// sentence naming the file; the engine's own words stay as the detail line.
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_error.h"
#include "data/database_failure.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

class TestDatabaseFailure : public QObject
{
    Q_OBJECT

private slots:
    void sentenceByResultCode_data();
    void sentenceByResultCode();
    void readOnlyConnection();
    void writeProtectedFile();
    void writeProtectedFolder();
    void busyFile();
    void busyAtCommit();
    void fullDisk();
    void corruptFile();
};

namespace {

const QString kPath = u"/data/QV.DBQ"_s;

void run(AdoConnection &connection, const QString &sql)
{
    QSqlQuery q(connection.database());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
}

// Deletes every client, as the program's delete does, and hands back what
// it threw.
std::optional<DatabaseError> deleteClients(AdoConnection &connection)
{
    try {
        AdoQuery del(connection);
        del.setText(u"DELETE FROM Клиенты"_s);
        del.execSql();
    } catch (const DatabaseError &e) {
        return e;
    }
    return std::nullopt;
}

void checkSentence(const std::optional<DatabaseError> &error, const QString &path, const QString &expected,
                   const QString &engineWords)
{
    QVERIFY2(error, "the statement did not fail");
    QVERIFY2(error->summary().contains(expected), qPrintable(error->summary()));
    QVERIFY2(error->summary().contains(u"\""_s + path + u"\""_s), qPrintable(error->summary()));
    QVERIFY2(error->detail().contains(engineWords), qPrintable(error->detail()));
    QVERIFY2(!error->summary().contains(engineWords), qPrintable(error->summary()));
    QCOMPARE(error->message(), error->summary() + u'\n' + error->detail());
}

// Root writes whatever the permissions say; there such a file cannot be
// made read-only and the case is not reachable.
bool permissionsHold(const QString &path)
{
    QFile probe(path);
    const bool writable = probe.open(QIODevice::ReadWrite | QIODevice::Append);
    return !writable;
}

} // namespace

void TestDatabaseFailure::sentenceByResultCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<QString>("expected");
    QTest::newRow("busy") << SQLITE_BUSY << u"database is locked"_s
                          << u"База данных \"/data/QV.DBQ\" занята другой программой"_s;
    QTest::newRow("locked table") << SQLITE_LOCKED << u"database table is locked"_s << u"занята"_s;
    QTest::newRow("disk full") << SQLITE_FULL << u"database or disk is full"_s
                               << u"Нет места на диске для базы данных \"/data/QV.DBQ\""_s;
    QTest::newRow("corrupt") << SQLITE_CORRUPT << u"database disk image is malformed"_s
                             << u"Файл базы данных \"/data/QV.DBQ\" повреждён."_s;
    QTest::newRow("extended corrupt") << (SQLITE_CORRUPT | (1 << 8)) << u"database disk image is malformed"_s
                                      << u"повреждён"_s;
    QTest::newRow("not a database") << SQLITE_NOTADB << u"file is not a database"_s
                                    << u"Файл \"/data/QV.DBQ\" не является базой данных Сепраны."_s;
    QTest::newRow("file vanished") << SQLITE_CANTOPEN << u"unable to open database file"_s
                                   << u"Не удается найти файл базы данных \"/data/QV.DBQ\"."_s;
    QTest::newRow("input or output") << SQLITE_IOERR << u"disk I/O error"_s
                                     << u"Ошибка чтения или записи файла базы данных"_s;
    QTest::newRow("extended write error") << (SQLITE_IOERR | (3 << 8)) << u"disk I/O error"_s
                                          << u"Ошибка чтения или записи"_s;
    QTest::newRow("permission") << SQLITE_PERM << u"access permission denied"_s << u"Нет доступа к файлу"_s;
    QTest::newRow("memory") << SQLITE_NOMEM << u"out of memory"_s << u"Не хватает памяти"_s;
    QTest::newRow("constraint") << SQLITE_CONSTRAINT << u"UNIQUE constraint failed"_s
                                << u"нарушает её ограничения"_s;
    QTest::newRow("any other") << SQLITE_ERROR << u"no such table: X"_s
                               << u"Ошибка при работе с базой данных \"/data/QV.DBQ\"."_s;
}

void TestDatabaseFailure::sentenceByResultCode()
{
    QFETCH(int, code);
    QFETCH(QString, engineText);
    QFETCH(QString, expected);
    checkSentence(DatabaseFailure::fromEngine(code, engineText, kPath), kPath, expected, engineText);

    // Through QtSql the code comes as text; a lost code falls back.
    const QSqlError sqlError(u"Unable to fetch row"_s, engineText, QSqlError::StatementError, QString::number(code));
    checkSentence(DatabaseFailure::fromSql(sqlError, kPath), kPath, expected, engineText);
    const QSqlError withoutCode(u"Unable to commit transaction"_s, engineText, QSqlError::TransactionError);
    checkSentence(DatabaseFailure::fromSql(withoutCode, kPath, code), kPath, expected, engineText);
    QVERIFY(!DatabaseFailure::fromSql(sqlError, kPath).detail().contains(u"Unable"_s));
}

void TestDatabaseFailure::readOnlyConnection()
{
    TestDatabase db;
    db.addClient(u"Ромашка"_s);
    run(db.connection(), u"PRAGMA query_only = 1"_s);
    checkSentence(deleteClients(db.connection()), db.path(),
                  u"База данных \"%1\" открыта только для чтения: изменения не сохранены."_s.arg(db.path()),
                  u"attempt to write a readonly database"_s);
}

void TestDatabaseFailure::writeProtectedFile()
{
    TestDatabase db;
    db.addClient(u"Ромашка"_s);
    db.connection().close();
    QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!permissionsHold(db.path()))
        QSKIP("this user writes to write-protected files");
    db.connection().open(db.path());
    checkSentence(deleteClients(db.connection()), db.path(),
                  u"Файл базы данных \"%1\" доступен только для чтения: изменения не сохранены."_s.arg(db.path()),
                  u"readonly"_s);
    db.connection().close();
    QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::WriteOwner);
}

void TestDatabaseFailure::writeProtectedFolder()
{
    TestDatabase db;
    db.addClient(u"Ромашка"_s);
    db.connection().close();
    const QFile::Permissions open = QFile::permissions(db.folder());
    QFile::setPermissions(db.folder(), QFile::ReadOwner | QFile::ExeOwner);
    const bool holds = permissionsHold(db.folder() + u"/probe"_s);
    if (!holds) {
        QFile::remove(db.folder() + u"/probe"_s);
        QFile::setPermissions(db.folder(), open);
        QSKIP("this user writes into write-protected folders");
    }
    db.connection().open(db.path());
    // The engine cannot put its journal beside the file.
    const std::optional<DatabaseError> error = deleteClients(db.connection());
    db.connection().close();
    QFile::setPermissions(db.folder(), open);
    QVERIFY(error);
    QVERIFY2(error->summary().contains(u"Нет права на запись в папку \"%1\""_s.arg(QDir::toNativeSeparators(db.folder()))),
             qPrintable(error->summary()));
    QVERIFY2(error->summary().contains(db.path()), qPrintable(error->summary()));
    QVERIFY(!error->detail().isEmpty());
}

void TestDatabaseFailure::busyFile()
{
    TestDatabase db;
    db.addClient(u"Ромашка"_s);
    AdoConnection other(u"other-user"_s);
    other.open(db.path());
    run(other, u"BEGIN EXCLUSIVE"_s);
    // The program waits a while for the file; the test needs no patience.
    run(db.connection(), u"PRAGMA busy_timeout = 50"_s);
    checkSentence(deleteClients(db.connection()), db.path(),
                  u"База данных \"%1\" занята другой программой или другим пользователем."_s.arg(db.path()),
                  u"database is locked"_s);
    run(other, u"ROLLBACK"_s);
    QVERIFY(!deleteClients(db.connection()));
}

void TestDatabaseFailure::busyAtCommit()
{
    TestDatabase db;
    AdoConnection reader(u"reader"_s);
    reader.open(db.path());
    // A reader in the middle of its transaction keeps the file from being
    // written at commit; Qt hands no result code on for a failed COMMIT.
    run(reader, u"BEGIN"_s);
    run(reader, u"SELECT count(*) FROM Клиенты"_s);
    run(db.connection(), u"PRAGMA busy_timeout = 50"_s);
    std::optional<DatabaseError> error;
    {
        TransactionGuard transaction(db.connection());
        db.addClient(u"Ромашка"_s);
        try {
            transaction.commit();
        } catch (const DatabaseError &e) {
            error = e;
        }
    }
    run(reader, u"ROLLBACK"_s);
    checkSentence(error, db.path(),
                  u"База данных \"%1\" занята другой программой или другим пользователем."_s.arg(db.path()),
                  u"database is locked"_s);
}

void TestDatabaseFailure::fullDisk()
{
    TestDatabase db;
    QSqlQuery pages(db.connection().database());
    QVERIFY(pages.exec(u"PRAGMA page_count"_s) && pages.next());
    // A file that may not grow stands for a full disk.
    run(db.connection(), u"PRAGMA max_page_count = %1"_s.arg(pages.value(0).toInt()));
    std::optional<DatabaseError> error;
    try {
        db.addTemplate(u"Большой"_s, QByteArray(1 << 20, 'x'));
    } catch (const DatabaseError &e) {
        error = e;
    }
    checkSentence(error, db.path(),
                  u"Нет места на диске для базы данных \"%1\": изменения не сохранены."_s.arg(db.path()),
                  u"database or disk is full"_s);
}

void TestDatabaseFailure::corruptFile()
{
    TestDatabase db;
    {
        TransactionGuard many(db.connection());
        for (int i = 0; i < 200; ++i)
            db.addClient(u"Клиент %1"_s.arg(i));
        many.commit();
    }
    db.connection().close();
    QFile file(db.path());
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    QVERIFY(size > 16384);
    // Everything past the table of tables: every table's pages.
    QVERIFY(file.seek(16384));
    file.write(QByteArray(size - 16384, '\xA5'));
    file.close();

    std::optional<DatabaseError> error;
    try {
        db.connection().open(db.path());
        AdoQuery query(db.connection());
        query.setText(u"SELECT Организация FROM Клиенты ORDER BY Организация"_s);
        query.open();
    } catch (const DatabaseError &e) {
        error = e;
    }
    checkSentence(error, db.path(),
                  u"Файл базы данных \"%1\" повреждён. Восстановите его из резервной копии."_s.arg(db.path()),
                  u"malformed"_s);
}

QTEST_GUILESS_MAIN(TestDatabaseFailure)
#include "tst_database_failure.moc"
