// seprana-cli check: "ok" for a sound database of ours, otherwise what is
// wrong on stderr and a non-zero exit; the file is only read.
#include "support/cli_fixture.h"
#include "support/test_database.h"

#include "common/app_settings.h"
#include "data/database_check.h"
#include "support/test_files.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;
using namespace TestFiles;
using namespace CliFixture;

class TestCheckCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void soundDatabaseIsOk();
    void findsTheDatabaseAsTheProgramDoes_data();
    void findsTheDatabaseAsTheProgramDoes();
    void reportsWhatIsWrong_data();
    void reportsWhatIsWrong();
    void options_data();
    void options();

private:
    QTemporaryDir m_dir;
    QString m_program;
};

namespace {

} // namespace

void TestCheckCli::initTestCase()
{
    QVERIFY(QFileInfo(builtCli()).isExecutable());
    m_program = makeProgramFolder(m_dir, false);
    QVERIFY(!m_program.isEmpty());
}

void TestCheckCli::soundDatabaseIsOk()
{
    TestDatabase db;
    db.addClient(u"Ромашка"_s);
    db.connection().close();
    const QByteArray before = readFile(db.path());
    const Result r = run(m_program + u"/seprana-cli"_s, {u"check"_s, u"--db"_s, db.path()}, m_dir.filePath(u"home"_s));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out, u"ok\n"_s);
    QCOMPARE(r.err, QString());
    QCOMPARE(readFile(db.path()), before);
}

void TestCheckCli::findsTheDatabaseAsTheProgramDoes_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("config.ini DataBasePath") << u"config"_s;
    QTest::newRow("per-user data folder") << u"per-user"_s;
    QTest::newRow("program folder") << u"program"_s;
}

void TestCheckCli::findsTheDatabaseAsTheProgramDoes()
{
    QFETCH(QString, where);
    QTemporaryDir dir;
    const QString program = makeProgramFolder(dir, false);
    const QString home = dir.filePath(u"home"_s);
    // A broken file where the program does not look: only the right one
    // is checked.
    writeFile(program + u"/QV.DBQ"_s, "not a database");
    TestDatabase db;
    db.connection().close();
    QString found;
    if (where == u"config"_s) {
        QDir().mkpath(dir.filePath(u"data"_s));
        found = dir.filePath(u"data/Архив.DBQ"_s);
        AppSettings(program).setDataBasePath(found);
    } else if (where == u"per-user"_s) {
        QDir().mkpath(home + u"/share/QV"_s);
        found = home + u"/share/QV/QV.DBQ"_s;
    } else {
        QFile::remove(program + u"/QV.DBQ"_s);
        found = program + u"/QV.DBQ"_s;
    }
    QVERIFY(QFile::copy(db.path(), found));
    const Result ok = run(program + u"/seprana-cli"_s, {u"check"_s}, home);
    QVERIFY2(ok.exitCode == 0, qPrintable(ok.err));
    QCOMPARE(ok.out, u"ok\n"_s);

    // And it is that file which is checked.
    writeFile(found, {});
    const Result bad = run(program + u"/seprana-cli"_s, {u"check"_s}, home);
    QVERIFY(bad.exitCode != 0);
    QVERIFY2(bad.err.contains(u"\""_s + found + u"\""_s), qPrintable(bad.err));
}

void TestCheckCli::reportsWhatIsWrong_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << u"missing"_s << u"Не удается найти файл базы данных"_s;
    QTest::newRow("empty") << u"empty"_s << u"не является базой данных Сепраны: файл пуст."_s;
    QTest::newRow("text") << u"text"_s << u"это не файл базы данных SQLite."_s;
    QTest::newRow("foreign SQLite") << u"foreign"_s << u"в нём нет ни одной её таблицы."_s;
    QTest::newRow("newer version") << u"newer"_s << u"записана более новой версией Сепраны"_s;
    QTest::newRow("damaged index") << u"damaged index"_s << u"повреждён:"_s;
}

void TestCheckCli::reportsWhatIsWrong()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"QV.DBQ"_s);
    if (kind == u"empty"_s) {
        writeFile(path, {});
    } else if (kind == u"text"_s) {
        writeFile(path, "Счёт на оплату\n");
    } else if (kind == u"foreign"_s) {
        plainSql(path, {u"CREATE TABLE t (x)"_s});
    } else if (kind != u"missing"_s) {
        TestDatabase db;
        for (int i = 0; i < 50; ++i)
            db.addClient(u"Клиент %1"_s.arg(i));
        db.connection().close();
        QVERIFY(QFile::copy(db.path(), path));
        if (kind == u"newer"_s) {
            plainSql(path, {u"PRAGMA user_version = %1"_s.arg(DatabaseCheck::kSchemaVersion + 1)});
        } else {
            // The rows stay readable, the index no longer matches them:
            // only the engine's full check sees it.
            plainSql(path, {u"PRAGMA writable_schema = ON"_s,
                            u"UPDATE sqlite_master SET sql = replace(sql, '(Организация)', '(КлтТел)') "
                            u"WHERE name = 'Клиенты_Организация'"_s});
        }
    }
    if (QTest::currentTestFailed())
        return;
    const QByteArray before = readFile(path);
    const Result r = run(m_program + u"/seprana-cli"_s, {u"check"_s, u"--db"_s, path}, m_dir.filePath(u"home"_s));
    QVERIFY2(r.exitCode == 1, qPrintable(QString::number(r.exitCode) + r.err));
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.startsWith(u"check: "_s), qPrintable(r.err));
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY2(r.err.contains(u"\""_s + path + u"\""_s), qPrintable(r.err));
    QCOMPARE(readFile(path), before);
    QCOMPARE(QFileInfo::exists(path), kind != u"missing"_s);
}

void TestCheckCli::options_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << u"usage: seprana-cli check [--db PATH|URL] [URL]\n"_s << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << u"--db <PATH>"_s << QString();
    QTest::newRow("unknown option") << QStringList{u"--fast"_s} << 2 << QString()
                                    << u"check: unknown option --fast\nusage: seprana-cli check "_s;
    QTest::newRow("--db without a value") << QStringList{u"--db"_s} << 2 << QString()
                                          << u"check: --db needs a database file or URL\n"_s;
    QTest::newRow("stray argument") << QStringList{u"QV.DBQ"_s} << 2 << QString()
                                    << u"check: unexpected argument \"QV.DBQ\""_s;
}

void TestCheckCli::options()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Result r = run(m_program + u"/seprana-cli"_s, QStringList{u"check"_s} + args, m_dir.filePath(u"home"_s));
    QCOMPARE(r.exitCode, exitCode);
    if (out.isEmpty())
        QCOMPARE(r.out, QString());
    else
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
    if (err.isEmpty())
        QCOMPARE(r.err, QString());
    else
        QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestCheckCli)
#include "tst_check_cli.moc"
