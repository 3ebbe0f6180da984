#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QMetaType>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

class OfficeProcess;

// What every test with the real office shares: the rule for a missing
// office, folders of the test's own for office profiles and temporary
// files, small Writer documents written as flat ODF text (.fodt), and
// looking into what the office produced or shows.
namespace OfficeFixture {

// Under CI the office, pdftotext and the printer are installed on purpose:
// missing, they fail the test; elsewhere the test is skipped, and says why
// with the office's own output.
bool onCi();

// The reason, followed by what the offices of this test program wrote on
// their standard output and error since it was last reported.
QString withOfficeOutput(const QString &reason);
// Counts a test skipped for want of a usable office.
void noteOfficeSkip();

#define OFFICE_REQUIRE(condition, reason)                                                          \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            const QString why_ = OfficeFixture::withOfficeOutput(reason);                          \
            if (OfficeFixture::onCi())                                                             \
                QFAIL(qPrintable(QStringLiteral("CI needs the office: ") + why_));                 \
            OfficeFixture::noteOfficeSkip();                                                       \
            QSKIP(qPrintable(QStringLiteral("no usable LibreOffice here: ") + why_));              \
        }                                                                                          \
    } while (false)

// What a test program whose tests were skipped for want of an office
// answers (ctest counts it as skipped, not passed); nothing failed.
constexpr int kOfficeSkipExitCode = 77;
// The exit code of a test program: kOfficeSkipExitCode in place of success
// when a test was skipped for want of an office.
int exitCode(int testResult);

// The main() of a test program with the office: as QTEST_MAIN (or
// QTEST_GUILESS_MAIN), and a skip for want of an office shows in the exit
// code.
#define OFFICE_TEST_MAIN_WITH(Application, TestObject)                                             \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        Application app(argc, argv);                                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return OfficeFixture::exitCode(QTest::qExec(&test, argc, argv));                           \
    }

// Like QTEST_MAIN: the application the test program links.
#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#define OFFICE_TEST_MAIN(TestObject) OFFICE_TEST_MAIN_WITH(QApplication, TestObject)
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#define OFFICE_TEST_MAIN(TestObject) OFFICE_TEST_MAIN_WITH(QGuiApplication, TestObject)
#else
#define OFFICE_TEST_MAIN(TestObject) OFFICE_TEST_MAIN_WITH(QCoreApplication, TestObject)
#endif
#define OFFICE_TEST_GUILESS_MAIN(TestObject) OFFICE_TEST_MAIN_WITH(QCoreApplication, TestObject)

// XDG_CACHE_HOME (the office profiles), XDG_DATA_HOME and TMPDIR pointed
// into one temporary folder for the whole test program, and the offices'
// own output into a log there (SEPRANA_OFFICE_LOG, read by every office
// process object made afterwards, seprana-cli runs included). Call apply()
// in initTestCase, before any office starts; declare it before the
// offices, so that it goes after them.
class OwnFolders
{
public:
    bool apply();
    QString path() const { return m_root.path(); }
    QString cacheHome() const { return m_root.filePath(QStringLiteral("cache")); }
    QString officeLog() const { return m_root.filePath(QStringLiteral("office-output.log")); }

private:
    QTemporaryDir m_root;
};

// The one office of a test program, on folders of its own: a member of the
// test class. In initTestCase, OFFICE_SUITE_START starts it (a test program
// whose office cannot start is skipped with the reason, under CI it fails);
// in cleanup(), reportFailure() prints the office's own output after a
// failed test; in cleanupTestCase, end() ends it and every office left on
// the folders, and tells which were left.
class SharedOffice
{
public:
    SharedOffice();
    ~SharedOffice();
    SharedOffice(const SharedOffice &) = delete;
    SharedOffice &operator=(const SharedOffice &) = delete;

    // The folders, and the office object (not started yet).
    bool prepare();
    // Starts the office and opens a connection to it; false with the reason.
    bool start(QString *reason);
    OfficeProcess &office() { return *m_office; }
    OfficeProcess *operator->() { return m_office.get(); }
    const OwnFolders &folders() const { return m_folders; }
    QString cacheHome() const { return m_folders.cacheHome(); }
    void reportFailure() const;
    // The offices that outlived their object (killed now).
    QList<qint64> end();

private:
    OwnFolders m_folders;
    std::unique_ptr<OfficeProcess> m_office;
};

#define OFFICE_SUITE_START(shared)                                                                 \
    do {                                                                                           \
        QVERIFY((shared).prepare());                                                               \
        QString reason_;                                                                           \
        const bool started_ = (shared).start(&reason_);                                            \
        OFFICE_REQUIRE(started_, reason_);                                                         \
    } while (false)

// A real X display (Xvfb) for an office with windows; DISPLAY points at it
// while the object lives. Empty error(): it runs.
class VirtualDisplay
{
public:
    // How the offices on the display draw their windows (SAL_USE_VCLPLUGIN):
    // with GTK, as on a desktop, or with plain X11. The office's GTK window
    // system still crashes now and then while a newly shown window sets up
    // its menus (a view's clipboard state asked for); plain X11 has not.
    enum class WindowSystem { Gtk, PlainX11 };
    explicit VirtualDisplay(WindowSystem windowSystem = WindowSystem::PlainX11);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;
    QString error() const { return m_error; }

private:
    QProcess m_xvfb;
    QProcess m_windowManager;
    // What DISPLAY and SAL_USE_VCLPLUGIN were before; none: unset.
    std::optional<QByteArray> m_previousDisplay;
    std::optional<QByteArray> m_previousWindowSystem;
    QString m_error;
};

struct DocumentParts
{
    QString body;   // ODF elements inside <office:text>; see paragraph() …
    QString header; // ODF elements of the page header; empty: none
    QString footer;
};

// Text as it goes into XML.
QString escaped(const QString &text);
// One paragraph of plain text.
QString paragraph(const QString &text);
// One paragraph whose content is ODF markup, written as it stands.
QString markupParagraph(const QString &xml);
// A paragraph whose middle part is bold: one text split by formatting.
QString mixedParagraph(const QString &before, const QString &bold, const QString &after);
QString table(const QStringList &cells);
QString frame(const QString &text);

// The whole document. Text styles "Bold" ("B") and "Italic" ("I") exist.
QByteArray flatOdt(const DocumentParts &parts);
// Writes it; returns the path, or empty after failing the test.
QString writeFodt(const QString &path, const DocumentParts &parts);

// A file's text as UTF-8, a byte-order mark included.
QString readText(const QString &path);
bool havePdfToText();
// The text of a PDF (headers and footers included) by pdftotext; empty,
// with *error set, when that fails.
QString pdfText(const QString &pdfPath, QString *error = nullptr);

// The print tests' own PDF queue (made by scripts/office-test-env.sh). Every
// office a test program starts after OwnFolders::apply() prints there: it
// is the default through PRINTER and LPDEST. cups-pdf writes what it prints
// into a folder of the queue's own, never into ~/PDF.
QString testPrinter();
QString printedFolder();
// Whether the queue is there and is the default of this test program; else
// false with the reason.
bool havePrintQueue(QString *why);
// Waits (bounded) for a PDF in printedFolder() that is not one of before
// and whose text holds the marker; returns its path (empty when none came,
// with what did come in *seen).
QString waitForPrinted(const QString &marker, const QStringList &before, int ms, QString *seen = nullptr);

// What the office has open, seen through a connection of the test's own.
struct OpenDocument
{
    bool hidden = false;
    QString url;
    QString text;
};
QList<OpenDocument> documentsIn(OfficeProcess &office);
// The same for an office this test did not start (another program's),
// reached on its pipe; empty, with *error set, when it cannot be reached.
QList<OpenDocument> documentsOnPipe(const QString &pipeName, QString *error = nullptr);
void closeAllDocuments(OfficeProcess &office);
// The office ended as a user ends it (every document closed, then "Выход"),
// waiting (bounded) until its processes are gone; false if they are not.
bool quitOffice(OfficeProcess &office);

// The live processes (not zombies) whose command line names the folder as
// a file URL, as an office names its profile: the offices run on profiles
// in the folder.
QList<qint64> officesUnder(const QString &folder);
// SIGKILL to each, then waits (bounded) until they are gone.
bool killAndWait(const QList<qint64> &pids, int ms = 10000);

} // namespace OfficeFixture

Q_DECLARE_METATYPE(OfficeFixture::DocumentParts)
