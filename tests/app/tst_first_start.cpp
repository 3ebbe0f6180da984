// The first start of an installed program: with no database of the user's,
// one is made in the user's data folder from the supplied one (or the
// demonstration one, when asked for), the user is told where, and it is
// opened; the program's own folder is never written to.
#include "app/data_base_path_form.h"
#include "app/first_start.h"
#include "app/login_prefill.h"
#include "app/main_window.h"
#include "common/app_settings.h"
#include "common/database_locator.h"
#include "common/program_files.h"
#include "support/fake_seams.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Every file of the folder with its size and content hash: what "nothing
// was written" compares.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray hash;
        if (file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        entries.append(path + u' ' + QString::fromLatin1(hash));
    }
    entries.sort();
    return entries;
}

// An installed program's folders: its files (a copy of the build's, so
// nothing the other tests use is at stake), the user's data and settings.
struct InstalledProgram
{
    QTemporaryDir dir;
    FakeSeams fakes;
    QString files = dir.filePath(u"prefix/share/seprana"_s);

    explicit InstalledProgram(bool withDatabases = true)
    {
        QDir().mkpath(files + u"/databases"_s);
        const QString built = QStringLiteral(SEPRANA_PROGRAM_DIR);
        QFile::copy(QDir(built).filePath(u"Ruble.lng"_s), QDir(files).filePath(u"Ruble.lng"_s));
        if (withDatabases) {
            QFile::copy(ProgramFiles::suppliedDatabase(built), ProgramFiles::suppliedDatabase(files));
            QFile::copy(ProgramFiles::demonstrationDatabase(built), ProgramFiles::demonstrationDatabase(files));
        }
        // Read-only, as under /usr.
        for (const QString &file : QDir(files + u"/databases"_s).entryList(QDir::Files))
            QFile::setPermissions(files + u"/databases/"_s + file, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    }

    QString userDatabase() const { return dir.filePath(u"home/data/QV/QV.DBQ"_s); }

    AppContext context()
    {
        return AppContext{fakes.seams(), files, dir.filePath(u"home/data"_s), nullptr,
                          dir.filePath(u"home/config/QV"_s), true};
    }
};

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    void makesTheUsersDatabase_data();
    void makesTheUsersDatabase();
    void theNextStartAsksNothing();
    void withoutTheSuppliedDatabaseTheProgramEnds();
    void anExistingFileIsNeverReplaced();
    void aBuiltProgramKeepsItsOwnFolder();
    void theLocationWindowKeepsToTheUsersFolders();
};

void TestFirstStart::makesTheUsersDatabase_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("demonstration");
    QTest::newRow("a new database") << 0 << false;
    QTest::newRow("the demonstration database") << 1 << true;
}

void TestFirstStart::makesTheUsersDatabase()
{
    QFETCH(int, choice);
    QFETCH(bool, demonstration);
    InstalledProgram program;
    const QStringList before = snapshot(program.dir.filePath(u"prefix"_s));
    program.fakes.messages.choices.enqueue(choice);

    TMainForm form(program.context());
    QVERIFY(form.firstStartPending());
    QVERIFY(form.FormCreate());
    QVERIFY(!form.firstStartPending());

    // Asked once, with both choices; then told where the file is.
    const QList<ShownMessage> &shown = program.fakes.messages.shown;
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).kind, u"choice"_s);
    QVERIFY2(shown.at(0).text.contains(QDir::toNativeSeparators(program.userDatabase())), qPrintable(shown.at(0).text));
    QCOMPARE(program.fakes.messages.offered.at(0),
             (QStringList{u"Создать новую базу"_s, u"Открыть демонстрационную базу"_s}));
    QCOMPARE(shown.at(1).kind, u"information"_s);
    QVERIFY2(shown.at(1).text.contains(QDir::toNativeSeparators(program.userDatabase())), qPrintable(shown.at(1).text));

    // The user's own file is the open database, writable by the user.
    QCOMPARE(form.connection().filePath(), program.userDatabase());
    QVERIFY(QFileInfo(program.userDatabase()).permissions() & QFileDevice::WriteOwner);
    QCOMPARE(LoginPrefill::isDemoDatabase(form.connection()), demonstration);
    QCOMPARE(snapshot(program.dir.filePath(u"prefix"_s)), before);
}

void TestFirstStart::theNextStartAsksNothing()
{
    InstalledProgram program;
    {
        TMainForm first(program.context());
        QVERIFY(first.FormCreate());
    }
    program.fakes.messages.shown.clear();
    TMainForm second(program.context());
    QVERIFY(second.FormCreate());
    QVERIFY2(program.fakes.messages.shown.isEmpty(), qPrintable(program.fakes.messages.shown.value(0).text));
    QCOMPARE(second.connection().filePath(), program.userDatabase());
}

void TestFirstStart::withoutTheSuppliedDatabaseTheProgramEnds()
{
    InstalledProgram program(false);
    TMainForm form(program.context());
    QVERIFY(!form.FormCreate());
    const QList<ShownMessage> &shown = program.fakes.messages.shown;
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(1).kind, u"error"_s);
    QVERIFY2(shown.at(1).text.contains(u"Программа будет закрыта."_s), qPrintable(shown.at(1).text));
    QVERIFY2(shown.at(1).text.contains(QDir::toNativeSeparators(ProgramFiles::suppliedDatabase(program.files))),
             qPrintable(shown.at(1).text));
    QVERIFY(!QFileInfo::exists(program.userDatabase()));
}

void TestFirstStart::anExistingFileIsNeverReplaced()
{
    InstalledProgram program;
    QDir().mkpath(QFileInfo(program.userDatabase()).absolutePath());
    QFile mine(program.userDatabase());
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("not replaced");
    mine.close();
    const Outcome made =
        FirstStart::createDatabase(program.userDatabase(), program.files, FirstStart::Content::Empty);
    QVERIFY(!made);
    QVERIFY2(made.error().contains(u"не будет заменен"_s), qPrintable(made.error()));
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("not replaced"));
}

void TestFirstStart::aBuiltProgramKeepsItsOwnFolder()
{
    // Built, with nothing per user: the database beside the executable,
    // and no question.
    QTemporaryDir dir;
    FakeSeams fakes;
    const QString program = dir.filePath(u"bin"_s);
    QDir().mkpath(program);
    QVERIFY(QFile::copy(ProgramFiles::suppliedDatabase(QStringLiteral(SEPRANA_PROGRAM_DIR)), program + u"/QV.DBQ"_s));
    TMainForm form(AppContext{fakes.seams(), program, dir.filePath(u"appdata"_s), nullptr});
    QVERIFY(!form.firstStartPending());
    QVERIFY(form.FormCreate());
    QVERIFY(fakes.messages.shown.isEmpty());
    QCOMPARE(form.connection().filePath(), program + u"/QV.DBQ"_s);
    QVERIFY(!QFileInfo::exists(dir.filePath(u"appdata/QV"_s)));
}

void TestFirstStart::theLocationWindowKeepsToTheUsersFolders()
{
    // Installed, the location window proposes the user's file and keeps the
    // chosen one in the user's config.ini: the program's folder stays as
    // installed.
    InstalledProgram program;
    TMainForm form(program.context());
    QVERIFY(form.FormCreate());
    const QStringList before = snapshot(program.dir.filePath(u"prefix"_s));
    const AppContext context = program.context();
    TDataBasePathForm window(form.connection(), program.fakes.seams(), context.settingsFolder(),
                             DatabaseLocator::defaultPath(context.databaseFallbackFolder(), context.appDataDir));
    window.FormActivate();
    QCOMPARE(QDir::fromNativeSeparators(window.Path->text()), program.userDatabase());
    window.DefaultBtnClick();
    QCOMPARE(QDir::fromNativeSeparators(window.Path->text()), program.userDatabase());

    const QString shared = program.dir.filePath(u"shared/Контора.DBQ"_s);
    QVERIFY(QDir().mkpath(QFileInfo(shared).absolutePath()));
    QVERIFY(QFile::copy(program.userDatabase(), shared));
    window.Path->setText(QDir::toNativeSeparators(shared));
    program.fakes.messages.shown.clear();
    window.ApplyBtnClick();
    QVERIFY2(program.fakes.messages.shown.isEmpty(), qPrintable(program.fakes.messages.shown.value(0).text));
    QCOMPARE(form.connection().filePath(), shared);
    QCOMPARE(AppSettings(program.dir.filePath(u"home/config/QV"_s)).dataBasePath(), shared);
    QCOMPARE(snapshot(program.dir.filePath(u"prefix"_s)), before);
}

QTEST_MAIN(TestFirstStart)
#include "tst_first_start.moc"
