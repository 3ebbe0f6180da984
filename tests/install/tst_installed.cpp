// The installed program, as a member of staff meets it: installed with
// cmake --install into a folder of the test's own (under CI as root, the
// Debian package scripts/package.sh made), seprana-cli run from /,
// and seprana started from its menu entry's Exec line under a virtual
// display by a user with an empty home. Driven by keys (xdotool) like a
// person at the keyboard: the first start makes the user's database (the
// demonstration one), the login, the wizard from Ctrl+N, "Сформировать";
// the office shows the contract, which is read through the office's own
// pipe. Nothing is written under the install prefix.
#include "documents/word/office_processes.h"
#include "support/office_fixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
        const QString &workingDir = QString(), int ms = 60000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // A bare name is looked for in the PATH the program gets, as a shell
    // would.
    const QString found = program.contains(u'/')
        ? program
        : QStandardPaths::findExecutable(program, environment.value(u"PATH"_s).split(u':', Qt::SkipEmptyParts));
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(found.isEmpty() ? program : found, arguments);
    Run result;
    if (!process.waitForFinished(ms)) {
        process.kill();
        process.waitForFinished(5000);
        result.err = program + u" did not finish: "_s + process.errorString();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err += QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Every file and folder under the prefix with its content's hash.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray hash;
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        entries.append(path + u' ' + QString::fromLatin1(hash));
    }
    entries.sort();
    return entries;
}

// The command a launcher runs for the entry: its Exec line without the
// field codes (%f, %U…), which a launcher fills with files to open.
QString execLine(const QString &desktopFile)
{
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    bool inEntry = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(u'['))
            inEntry = line.trimmed() == u"[Desktop Entry]"_s;
        else if (inEntry && line.startsWith(u"Exec="_s))
            return line.mid(5).remove(QRegularExpression(u"\\s*%[fFuUdDnNickvm]"_s)).trimmed();
    }
    return QString();
}

} // namespace

class TestInstalled : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cliWorksFromAnyFolder();
    void fromTheMenuEntryToTheContract();
    void cleanupTestCase();

private:
    QProcessEnvironment userEnvironment() const;
    // xdotool with a bound; its standard output.
    Run xdotool(const QStringList &arguments);
    // The visible windows whose title matches, newest last.
    QStringList windows(const QString &title);
    // Waits (bounded) for a visible window of that title other than those
    // in except; its id, or empty.
    QString waitForWindow(const QString &title, const QStringList &except = {}, int ms = 60000);
    bool activate(const QString &window);
    // Focuses the window and presses the keys there, as a person would.
    bool keys(const QString &window, const QStringList &keys);
    bool type(const QString &window, const QString &text);
    QString failureReport() const;
    // The package of this build, when the test is to install it: under CI,
    // as root, made after the program was built. Empty otherwise.
    static QString packageToInstall();
    // Nothing under the prefix is newer than the installation, and the
    // test's own prefix is as installed, byte for byte.
    void verifyNothingWritten();

    QTemporaryDir m_dir;
    QString m_prefix;
    QString m_home;
    QStringList m_installed;
    QDateTime m_installedAt;
    std::unique_ptr<OfficeFixture::VirtualDisplay> m_display;
    QProcess m_program;
};

void TestInstalled::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_prefix = m_dir.filePath(u"prefix"_s);
    m_home = m_dir.filePath(u"home"_s);
    QVERIFY(QDir().mkpath(m_home));
    QVERIFY(QDir().mkpath(m_dir.filePath(u"runtime"_s)));
    QFile::setPermissions(m_dir.filePath(u"runtime"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                             | QFileDevice::ExeOwner);

    // Under CI, as root, the package itself when scripts/package.sh has made
    // it from this build; else the same install rules into the test's own
    // prefix.
    const QString package = packageToInstall();
    if (!package.isEmpty()) {
        m_prefix = u"/usr"_s;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DEBIAN_FRONTEND"_s, u"noninteractive"_s);
        const Run install = run(u"apt-get"_s, {u"install"_s, u"-y"_s, u"-q"_s, u"--reinstall"_s, package},
                                environment, QString(), 240000);
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
    } else {
        const Run install = run(QStringLiteral(SEPRANA_CMAKE_COMMAND),
                                {u"--install"_s, QStringLiteral(SEPRANA_BINARY_DIR), u"--prefix"_s, m_prefix},
                                QProcessEnvironment::systemEnvironment(), QString(), 120000);
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
    }
    qInfo("installed under %s%s", qPrintable(m_prefix), package.isEmpty() ? "" : qPrintable(u" from "_s + package));
    // What an administrator's package holds.
    for (const char16_t *file : {u"bin/seprana", u"bin/seprana-cli", u"share/applications/seprana.desktop",
                                 u"share/icons/hicolor/scalable/apps/seprana.svg",
                                 u"share/icons/hicolor/48x48/apps/seprana.png", u"share/seprana/Ruble.lng",
                                 u"share/seprana/License.txt", u"share/seprana/Инструкция.doc",
                                 u"share/seprana/sample_contract.doc", u"share/seprana/databases/QV.DBQ",
                                 u"share/seprana/databases/demo.DBQ"}) {
        const QFileInfo info(QDir(m_prefix).filePath(QString::fromUtf16(file)));
        QVERIFY2(info.isFile() && info.size() > 0, qPrintable(info.filePath()));
    }
    const Run valid = run(u"desktop-file-validate"_s, {QDir(m_prefix).filePath(u"share/applications/seprana.desktop"_s)},
                          QProcessEnvironment::systemEnvironment());
    QVERIFY2(valid.exitCode == 0, qPrintable(valid.out + valid.err));
    m_installedAt = QDateTime::currentDateTime();
    // The test's own prefix is compared whole; /usr by what changed since.
    if (package.isEmpty())
        m_installed = snapshot(m_prefix);
}

QString TestInstalled::packageToInstall()
{
    if (!OfficeFixture::onCi() || ::geteuid() != 0)
        return QString();
    const QDir build(QStringLiteral(SEPRANA_BINARY_DIR));
    const QFileInfoList packages =
        build.entryInfoList({u"seprana_*.deb"_s}, QDir::Files, QDir::Time);
    const QFileInfo program(build.filePath(u"bin/seprana"_s));
    if (packages.isEmpty() || packages.first().lastModified() < program.lastModified())
        return QString();
    return packages.first().absoluteFilePath();
}

void TestInstalled::verifyNothingWritten()
{
    QStringList written;
    QDirIterator it(m_prefix, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().lastModified() > m_installedAt && !it.fileInfo().isSymLink())
            written.append(it.filePath());
    }
    QVERIFY2(written.isEmpty(), qPrintable(u"written under the install prefix: "_s + written.join(u", "_s)));
    if (!m_installed.isEmpty())
        QCOMPARE(snapshot(m_prefix), m_installed);
}

QProcessEnvironment TestInstalled::userEnvironment() const
{
    // A user whose home is empty: no settings, no database, no office
    // profile; the program's own folder first in PATH, as /usr/bin is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys()) {
        if (name.startsWith(u"XDG_"_s) || name.startsWith(u"QT_"_s) || name.startsWith(u"SEPRANA_"_s))
            environment.remove(name);
    }
    environment.insert(u"HOME"_s, m_home);
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_dir.filePath(u"runtime"_s));
    environment.insert(u"PATH"_s, QDir(m_prefix).filePath(u"bin"_s) + u':' + environment.value(u"PATH"_s));
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    return environment;
}

void TestInstalled::cliWorksFromAnyFolder()
{
    const Run help = run(u"seprana-cli"_s, {u"--help"_s}, userEnvironment(), u"/"_s);
    QVERIFY2(help.exitCode == 0, qPrintable(help.err));
    QVERIFY2(help.out.contains(u"init-db"_s) && help.out.contains(u"generate"_s), qPrintable(help.out));
    // The spelling needs the installed language file.
    const Run spell = run(u"seprana-cli"_s, {u"spell"_s, u"1234,50"_s}, userEnvironment(), u"/"_s);
    QVERIFY2(spell.exitCode == 0, qPrintable(spell.err));
    QVERIFY2(spell.out.contains(u"одна тысяча двести тридцать четыре"_s), qPrintable(spell.out));
    verifyNothingWritten();
}

Run TestInstalled::xdotool(const QStringList &arguments)
{
    // It reads the text to type in the locale's encoding.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    return run(u"xdotool"_s, arguments, environment, QString(), 15000);
}

QStringList TestInstalled::windows(const QString &title)
{
    const Run found = xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, title});
    return found.out.split(u'\n', Qt::SkipEmptyParts);
}

QString TestInstalled::waitForWindow(const QString &title, const QStringList &except, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && m_program.state() == QProcess::Running) {
        for (const QString &window : windows(title)) {
            if (!except.contains(window))
                return window;
        }
        QThread::msleep(200);
    }
    return QString();
}

bool TestInstalled::activate(const QString &window)
{
    // Until the window manager says it is the active one; then a moment for
    // the program to take the activation (a window puts its focus where it
    // wants it when it becomes active), as a person looks before typing.
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        xdotool({u"windowactivate"_s, window});
        xdotool({u"windowfocus"_s, window});
        if (xdotool({u"getactivewindow"_s}).out.trimmed() == window
            || xdotool({u"getwindowfocus"_s}).out.trimmed() == window) {
            QThread::msleep(700);
            return true;
        }
        QThread::msleep(300);
    }
    const QString active = xdotool({u"getactivewindow"_s}).out.trimmed();
    qWarning("window %s never became active; the active one is %s \"%s\"", qPrintable(window), qPrintable(active),
             qPrintable(xdotool({u"getwindowname"_s, active}).out.trimmed()));
    return false;
}

bool TestInstalled::keys(const QString &window, const QStringList &keys)
{
    if (!activate(window))
        return false;
    return xdotool(QStringList{u"key"_s, u"--clearmodifiers"_s, u"--delay"_s, u"200"_s} + keys).exitCode == 0;
}

bool TestInstalled::type(const QString &window, const QString &text)
{
    if (xdotool({u"getactivewindow"_s}).out.trimmed() != window && !activate(window))
        return false;
    return xdotool({u"type"_s, u"--delay"_s, u"150"_s, text}).exitCode == 0;
}

QString TestInstalled::failureReport() const
{
    QProcess &program = const_cast<QProcess &>(m_program);
    return u"\n--- seprana said:\n"_s + QString::fromUtf8(program.readAllStandardOutput())
        + QString::fromUtf8(program.readAllStandardError());
}

void TestInstalled::fromTheMenuEntryToTheContract()
{
    for (const QString &tool : {u"xdotool"_s, u"Xvfb"_s, u"matchbox-window-manager"_s}) {
        OFFICE_REQUIRE(!QStandardPaths::findExecutable(tool).isEmpty(),
                       tool + u" is not installed (scripts/install-deps.sh)"_s);
    }
    m_display = std::make_unique<OfficeFixture::VirtualDisplay>();
    OFFICE_REQUIRE(m_display->error().isEmpty(), m_display->error());

    const QString command = execLine(QDir(m_prefix).filePath(u"share/applications/seprana.desktop"_s));
    QCOMPARE(command, u"seprana"_s);
    QProcessEnvironment environment = userEnvironment();
    environment.insert(u"DISPLAY"_s, qEnvironmentVariable("DISPLAY"));
    environment.insert(u"SAL_USE_VCLPLUGIN"_s, qEnvironmentVariable("SAL_USE_VCLPLUGIN"));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    m_program.setProcessEnvironment(environment);
    m_program.setWorkingDirectory(u"/"_s);
    // As a launcher runs an entry: through the shell, found in PATH.
    m_program.start(u"/bin/sh"_s, {u"-c"_s, u"exec "_s + command});
    QVERIFY2(m_program.waitForStarted(10000), qPrintable(m_program.errorString()));

    // The first start: the user has no database; the demonstration one is
    // chosen (the second button), and the program says where it put it.
    const QString question = waitForWindow(u"^Сепрана$"_s);
    QVERIFY2(!question.isEmpty(), qPrintable(u"no first-start question"_s + failureReport()));
    QVERIFY(keys(question, {u"Tab"_s, u"space"_s}));
    const QString told = waitForWindow(u"^Сообщение"_s);
    QVERIFY2(!told.isEmpty(), qPrintable(u"not told where the database is"_s + failureReport()));
    QVERIFY(keys(told, {u"Return"_s}));
    const QString database = QDir(m_home).filePath(u".local/share/QV/QV.DBQ"_s);
    QVERIFY2(QFileInfo(database).isFile(), qPrintable(database));

    // The login: the demonstration database offers its administrator.
    const QString login = waitForWindow(u"^Сепрана$"_s, {question});
    QVERIFY2(!login.isEmpty(), qPrintable(u"no login window"_s + failureReport()));
    QVERIFY(keys(login, {u"Return"_s}));
    const QString journal = waitForWindow(u"^Сепрана$"_s, {question, login});
    QVERIFY2(!journal.isEmpty(), qPrintable(u"no journal after the login"_s + failureReport()));

    // The wizard: a client and a template found by typing, then
    // "Сформировать" (Enter). It opens with the focus on "Сформировать";
    // Tab goes past the two other buttons and the tabs into the page.
    QVERIFY(keys(journal, {u"ctrl+n"_s}));
    const QString wizard = waitForWindow(u"^Новый контракт"_s);
    QVERIFY2(!wizard.isEmpty(), qPrintable(u"no wizard after Ctrl+N"_s + failureReport()));
    QVERIFY(keys(wizard, {u"ctrl+Tab"_s, u"Tab"_s, u"Tab"_s, u"Tab"_s, u"Tab"_s}));
    QVERIFY(type(wizard, u"Невский"_s));
    QVERIFY(keys(wizard, {u"ctrl+Tab"_s}));
    QVERIFY(type(wizard, u"Образец"_s));
    QVERIFY(keys(wizard, {u"Return"_s}));

    // The office the program started shows the filled contract.
    QString text;
    QString why;
    QDeadlineTimer deadline(120000);
    while (text.isEmpty() && !deadline.hasExpired() && m_program.state() == QProcess::Running) {
        for (qint64 office : OfficeFixture::officesUnder(m_home)) {
            const QString pipe = OfficeProcesses::pipeNameOf(office);
            if (pipe.isEmpty())
                continue;
            for (const OfficeFixture::OpenDocument &document : OfficeFixture::documentsOnPipe(pipe, &why)) {
                if (!document.hidden && document.text.contains(u"ДОГОВОР № "_s))
                    text = document.text;
            }
        }
        if (text.isEmpty())
            QThread::msleep(500);
    }
    QVERIFY2(!text.isEmpty(), qPrintable(u"no contract shown in the office: "_s + why + failureReport()));
    for (const QString &part : {u"ДОГОВОР № 5"_s, u"«Невский берег»"_s, u"«Вектор»"_s})
        QVERIFY2(text.contains(part), qPrintable(part + u"\n---\n"_s + text));
    const QRegularExpressionMatch left = QRegularExpression(u"\\$[A-Za-zА-Яа-яЁё_]+\\$"_s).match(text);
    QVERIFY2(!left.hasMatch(), qPrintable(left.captured()));

    // seprana-cli finds the same database: the new contract is in it.
    const Run check = run(u"seprana-cli"_s, {u"check"_s}, userEnvironment(), u"/"_s);
    QVERIFY2(check.exitCode == 0 && check.out.trimmed() == u"ok"_s, qPrintable(check.out + check.err));
    const Run placeholders =
        run(u"seprana-cli"_s, {u"placeholders"_s, u"--contract"_s, u"5"_s}, userEnvironment(), u"/"_s);
    QVERIFY2(placeholders.exitCode == 0 && placeholders.out.startsWith(u"$НОМЕР$\t5\n"_s),
             qPrintable(placeholders.out + placeholders.err));

    verifyNothingWritten();
}

void TestInstalled::cleanupTestCase()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.terminate();
        if (!m_program.waitForFinished(10000)) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
    }
    QVERIFY(OfficeFixture::killAndWait(OfficeFixture::officesUnder(m_home)));
    m_display.reset();
    if (m_installedAt.isValid())
        verifyNothingWritten();
}

OFFICE_TEST_MAIN(TestInstalled)
#include "tst_installed.moc"
