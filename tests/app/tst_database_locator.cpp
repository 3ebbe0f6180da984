#include "common/app_settings.h"
#include "common/database_locator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Paths in the table are relative to a scratch root ("<root>"); the
// fixture creates the files and folders named in "existing".
class TestDatabaseLocator : public QObject
{
    Q_OBJECT

private slots:
    void resolve_data();
    void resolve();
    void serverUrlComesFirst();
};

void TestDatabaseLocator::resolve_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");

    const QStringList both{QStringLiteral("appdata/QV/QV.DBQ"), QStringLiteral("program/QV.DBQ")};
    QTest::newRow("nothing stored, per-user file wins") << QString() << both
                                                        << QStringLiteral("appdata/QV/QV.DBQ");
    QTest::newRow("nothing stored, no per-user file") << QString() << QStringList{QStringLiteral("program/QV.DBQ")}
                                                      << QStringLiteral("program/QV.DBQ");
    QTest::newRow("nothing stored, nothing anywhere") << QString() << QStringList{}
                                                      << QStringLiteral("program/QV.DBQ");
    QTest::newRow("folder with separator") << QStringLiteral("<root>/data/") << QStringList{QStringLiteral("data/QV.DBQ")}
                                           << QStringLiteral("data/QV.DBQ");
    QTest::newRow("folder without separator") << QStringLiteral("<root>/data") << QStringList{QStringLiteral("data/QV.DBQ")}
                                              << QStringLiteral("data/QV.DBQ");
    QTest::newRow("file of another name is used as it is")
        << QStringLiteral("<root>/data/Контракты 2020.db") << QStringList{QStringLiteral("data/Контракты 2020.db")}
        << QStringLiteral("data/Контракты 2020.db");
    QTest::newRow("file named QV.DBQ") << QStringLiteral("<root>/data/QV.DBQ") << QStringList{QStringLiteral("data/QV.DBQ")}
                                       << QStringLiteral("data/QV.DBQ");
    QTest::newRow("missing file named QV.DBQ stays") << QStringLiteral("<root>/gone/QV.DBQ") << QStringList{}
                                                     << QStringLiteral("gone/QV.DBQ");
    QTest::newRow("missing folder gets the name joined") << QStringLiteral("<root>/gone") << QStringList{}
                                                         << QStringLiteral("gone/QV.DBQ");
}

void TestDatabaseLocator::resolve()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QDir dir(root.path());
    dir.mkpath(QStringLiteral("appdata"));
    dir.mkpath(QStringLiteral("program"));
    for (const QString &relative : existing) {
        dir.mkpath(QFileInfo(relative).path());
        QFile file(dir.filePath(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    stored.replace(QStringLiteral("<root>"), root.path());
    const QString found = DatabaseLocator::resolve(stored, dir.filePath(QStringLiteral("appdata")),
                                                   dir.filePath(QStringLiteral("program")));
    QCOMPARE(QDir::cleanPath(found), QDir::cleanPath(dir.filePath(expected)));
}

void TestDatabaseLocator::serverUrlComesFirst()
{
    QTemporaryDir program;
    AppSettings settings(program.path());
    // A path with a comma, which only a line-by-line rewrite keeps whole.
    const QString path = program.filePath(QStringLiteral("Архив, 2026/QV.DBQ"));
    QVERIFY(settings.setDataBasePath(path));
    QCOMPARE(DatabaseLocator::resolveForProgram(program.path()), path);
    // A server named in config.ini is opened instead of any file…
    QVERIFY(settings.setDataBaseUrl(QStringLiteral("postgresql://buh@db.office:5432/seprana")));
    QCOMPARE(settings.dataBaseUrl(), QStringLiteral("postgresql://buh@db.office:5432/seprana"));
    QCOMPARE(DatabaseLocator::resolveForProgram(program.path()), QStringLiteral("postgresql://buh@db.office:5432/seprana"));
    // …until it is taken out again; the file's path stays as it was.
    QVERIFY(settings.setDataBaseUrl(QString()));
    QCOMPARE(settings.dataBaseUrl(), QString());
    QCOMPARE(settings.dataBasePath(), path);
    QCOMPARE(DatabaseLocator::resolveForProgram(program.path()), path);
}

QTEST_GUILESS_MAIN(TestDatabaseLocator)
#include "tst_database_locator.moc"
