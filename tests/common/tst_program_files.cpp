// Where the program finds its files, in the tree it was built in and in an
// installed one, and where an installed program keeps the user's settings
// and database: never in its own folder.
#include "common/database_locator.h"
#include "common/program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class TestProgramFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void layouts_data();
    void layouts();
    void installedProgramKeepsTheDatabaseWithTheUser();
    void storedLocationWinsInBothTrees();
    void theBuildTreeHoldsTheProgramsFiles();

private:
    QTemporaryDir m_dir;
};

void TestProgramFiles::init()
{
    QVERIFY(m_dir.isValid());
    // The user's folders are the test's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(u"home/config"_s)));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(u"home/data"_s)));
}

void TestProgramFiles::layouts_data()
{
    QTest::addColumn<QStringList>("files");     // made under the temporary folder
    QTest::addColumn<QString>("executableDir"); // relative to it
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("settings"); // "%CONFIG" stands for ~/.config

    QTest::newRow("built: everything beside the executable")
        << QStringList{u"build/bin/seprana"_s, u"build/bin/Ruble.lng"_s} << u"build/bin"_s << false
        << u"build/bin"_s << u"build/bin"_s;
    QTest::newRow("installed under a prefix")
        << QStringList{u"prefix/bin/seprana"_s, u"prefix/share/seprana/Ruble.lng"_s} << u"prefix/bin"_s << true
        << u"prefix/share/seprana"_s << u"%CONFIG/QV"_s;
    QTest::newRow("an empty share/seprana is no installation")
        << QStringList{u"prefix/bin/seprana"_s, u"prefix/share/seprana/License.txt"_s, u"prefix/bin/Ruble.lng"_s}
        << u"prefix/bin"_s << false << u"prefix/bin"_s << u"prefix/bin"_s;
    QTest::newRow("a copied executable alone") << QStringList{u"copy/seprana-cli"_s} << u"copy"_s << false
                                               << u"copy"_s << u"copy"_s;
}

void TestProgramFiles::layouts()
{
    QFETCH(QStringList, files);
    QFETCH(QString, executableDir);
    QFETCH(bool, installed);
    QFETCH(QString, folder);
    QFETCH(QString, settings);
    QTemporaryDir tree;
    for (const QString &file : std::as_const(files))
        QVERIFY(touch(tree.filePath(file)));
    const QString executable = tree.filePath(executableDir);

    QCOMPARE(ProgramFiles::isInstalled(executable), installed);
    QCOMPARE(QDir::cleanPath(ProgramFiles::folder(executable)), QDir::cleanPath(tree.filePath(folder)));
    const QString expectedSettings = settings.startsWith(u"%CONFIG"_s)
        ? m_dir.filePath(u"home/config"_s) + settings.mid(7)
        : tree.filePath(settings);
    QCOMPARE(QDir::cleanPath(ProgramFiles::settingsFolder(executable)), QDir::cleanPath(expectedSettings));
    QCOMPARE(ProgramFiles::suppliedDatabase(ProgramFiles::folder(executable)),
             QDir(ProgramFiles::folder(executable)).filePath(u"databases/QV.DBQ"_s));
}

void TestProgramFiles::installedProgramKeepsTheDatabaseWithTheUser()
{
    QTemporaryDir tree;
    QVERIFY(touch(tree.filePath(u"prefix/share/seprana/Ruble.lng"_s)));
    // A database in the program's folder is never the user's database.
    QVERIFY(touch(tree.filePath(u"prefix/share/seprana/QV.DBQ"_s)));
    QVERIFY(touch(tree.filePath(u"prefix/bin/QV.DBQ"_s)));
    const QString executable = tree.filePath(u"prefix/bin"_s);
    const QString perUser = m_dir.filePath(u"home/data/QV/QV.DBQ"_s);

    QCOMPARE(DatabaseLocator::fallbackFolder(executable), QString());
    QCOMPARE(DatabaseLocator::resolveForProgram(executable), perUser);
    QCOMPARE(DatabaseLocator::defaultPath(DatabaseLocator::fallbackFolder(executable), DatabaseLocator::appDataDir()),
             perUser);
    QVERIFY2(!QFileInfo::exists(tree.filePath(u"prefix/bin/config.ini"_s)), "nothing is written beside the program");

    // Built, the file beside the executable stays the fallback.
    QTemporaryDir built;
    QVERIFY(touch(built.filePath(u"bin/Ruble.lng"_s)));
    QVERIFY(touch(built.filePath(u"bin/QV.DBQ"_s)));
    QCOMPARE(DatabaseLocator::resolveForProgram(built.filePath(u"bin"_s)), built.filePath(u"bin/QV.DBQ"_s));
    QCOMPARE(DatabaseLocator::defaultPath(built.filePath(u"bin"_s), DatabaseLocator::appDataDir()),
             built.filePath(u"bin/QV.DBQ"_s));
}

void TestProgramFiles::storedLocationWinsInBothTrees()
{
    QTemporaryDir tree;
    QVERIFY(touch(tree.filePath(u"prefix/share/seprana/Ruble.lng"_s)));
    QVERIFY(touch(tree.filePath(u"shared/Контора.DBQ"_s)));
    const QString chosen = tree.filePath(u"shared/Контора.DBQ"_s);
    // Installed: config.ini in the user's configuration folder.
    QVERIFY(QDir().mkpath(m_dir.filePath(u"home/config/QV"_s)));
    QFile ini(m_dir.filePath(u"home/config/QV/config.ini"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write((u"[Common]\nDataBasePath="_s + chosen + u'\n').toUtf8());
    ini.close();
    QCOMPARE(DatabaseLocator::resolveForProgram(tree.filePath(u"prefix/bin"_s)), chosen);
    QVERIFY(ini.remove());

    // Built: config.ini beside the executable, as always.
    QVERIFY(touch(tree.filePath(u"build/bin/Ruble.lng"_s)));
    QFile builtIni(tree.filePath(u"build/bin/config.ini"_s));
    QVERIFY(builtIni.open(QIODevice::WriteOnly));
    builtIni.write((u"[Common]\nDataBasePath="_s + chosen + u'\n').toUtf8());
    builtIni.close();
    QCOMPARE(DatabaseLocator::resolveForProgram(tree.filePath(u"build/bin"_s)), chosen);
}

void TestProgramFiles::theBuildTreeHoldsTheProgramsFiles()
{
    // The program folder of this build: what the install rules take from it
    // is there, laid out as in share/seprana.
    const QString program = QStringLiteral(SEPRANA_PROGRAM_DIR);
    QVERIFY(!ProgramFiles::isInstalled(program));
    QCOMPARE(ProgramFiles::folder(program), program);
    const QStringList files{u"Ruble.lng"_s, u"License.txt"_s, u"Инструкция.doc"_s, u"sample_contract.doc"_s,
                            u"databases/QV.DBQ"_s, u"databases/demo.DBQ"_s};
    for (const QString &file : files) {
        const QFileInfo info(QDir(program).filePath(file));
        QVERIFY2(info.isFile() && info.size() > 0, qPrintable(info.filePath()));
    }
    QCOMPARE(QFileInfo(ProgramFiles::suppliedDatabase(program)).size() > 0, true);
    QCOMPARE(QFileInfo(ProgramFiles::demonstrationDatabase(program)).size() > 0, true);
}

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_program_files.moc"
