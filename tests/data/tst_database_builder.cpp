#include "data/ado_query.h"
#include "data/database_builder.h"
#include "data/database_error.h"
#include "data/password_hash.h"
#include "support/test_database.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestDatabaseBuilder : public QObject
{
    Q_OBJECT

private slots:
    void startingRows();
    void defaultsOfColumnsInsertsLeaveOut();
    void countersOnlyGrow();
    void refusesAnExistingFile();
    void cliInitDb();
};

void TestDatabaseBuilder::startingRows()
{
    TestDatabase db;
    AdoQuery query(db.connection());
    query.setText(QStringLiteral("SELECT ID, Название FROM Статусы ORDER BY ID"));
    query.open();
    QCOMPARE(query.recordCount(), 2);
    QCOMPARE(query.fieldByName(QStringLiteral("ID")).asInteger(), 1);
    QCOMPARE(query.fieldByName(QStringLiteral("Название")).asString(), QStringLiteral("Администратор"));

    query.clear();
    query.setText(QStringLiteral("SELECT ФИО, Логин, Пароль, Статус_ID FROM Пользователи"));
    query.open();
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(query.fieldByName(QStringLiteral("Логин")).asString(), QStringLiteral("admin"));
    QCOMPARE(query.fieldByName(QStringLiteral("Статус_ID")).asInteger(), 1);
    const QString stored = query.fieldByName(QStringLiteral("Пароль")).asString();
    QVERIFY2(!stored.contains(QStringLiteral("sepadmin")), "the password must not be stored as typed");
    QVERIFY(PasswordHash::verify(stored, QStringLiteral("sepadmin")));
    QVERIFY(!PasswordHash::verify(stored, QStringLiteral("SEPADMIN")));
}

void TestDatabaseBuilder::defaultsOfColumnsInsertsLeaveOut()
{
    TestDatabase db;
    AdoQuery insert(db.connection());
    insert.setText(QStringLiteral("INSERT INTO Клиенты (Организация) VALUES (:Организация)"));
    insert.paramByName(QStringLiteral("Организация")).setValue(QStringLiteral("Новый"));
    insert.execSql();
    insert.clear();
    insert.setText(QStringLiteral("INSERT INTO Фирмы (Firm) VALUES (:Firm)"));
    insert.paramByName(QStringLiteral("Firm")).setValue(QStringLiteral("Новая"));
    insert.execSql();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    insert.clear();
    insert.setText(QStringLiteral("INSERT INTO Контракты (НомерДок) VALUES (1)"));
    insert.execSql();

    AdoQuery query(db.connection());
    query.setText(QStringLiteral("SELECT Активно FROM Клиенты"));
    query.open();
    QVERIFY(query.fieldByName(QStringLiteral("Активно")).asBoolean());
    query.clear();
    query.setText(QStringLiteral("SELECT Active, MainFirm, WithoutNDS FROM Фирмы"));
    query.open();
    QVERIFY(query.fieldByName(QStringLiteral("Active")).asBoolean());
    QVERIFY(!query.fieldByName(QStringLiteral("MainFirm")).asBoolean());
    query.clear();
    query.setText(QStringLiteral("SELECT Создан FROM Контракты"));
    query.open();
    const QDateTime created = query.fieldByName(QStringLiteral("Создан")).asDateTime();
    QVERIFY2(created >= before && created <= QDateTime::currentDateTime().addSecs(1),
             qPrintable(created.toString(Qt::ISODate)));
}

void TestDatabaseBuilder::countersOnlyGrow()
{
    TestDatabase db;
    const int first = db.addGroup(QStringLiteral("А"));
    const int second = db.addGroup(QStringLiteral("Б"));
    AdoQuery del(db.connection());
    del.setText(QStringLiteral("DELETE FROM Группы WHERE ID=:ID"));
    del.paramByName(QStringLiteral("ID")).setValue(second);
    del.execSql();
    const int third = db.addGroup(QStringLiteral("В"));
    QVERIFY(second > first);
    QVERIFY2(third > second, "a deleted counter value must not come back");
}

void TestDatabaseBuilder::refusesAnExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QV.DBQ"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("precious");
    file.close();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, DatabaseBuilder::createSupplied(path, QStringLiteral("x")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("precious"));
}

void TestDatabaseBuilder::cliInitDb()
{
    QTemporaryDir dir;
    const QString cli = QStringLiteral(SEPRANA_PROGRAM_DIR "/seprana-cli");

    QProcess run;
    run.start(cli, {QStringLiteral("init-db"), dir.filePath(QStringLiteral("QV.DBQ"))});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    const QByteArray built = [&] {
        QFile f(dir.filePath(QStringLiteral("QV.DBQ")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QVERIFY(built.startsWith("SQLite format 3"));

    QProcess again;
    again.start(cli, {QStringLiteral("init-db"), dir.filePath(QStringLiteral("QV.DBQ"))});
    QVERIFY(again.waitForFinished(60000));
    QVERIFY(again.exitCode() != 0);
    QVERIFY(QString::fromUtf8(again.readAllStandardError()).contains(QStringLiteral("already exists")));
    QFile f(dir.filePath(QStringLiteral("QV.DBQ")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), built);
}

QTEST_GUILESS_MAIN(TestDatabaseBuilder)
#include "tst_database_builder.moc"
