#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class OfficeProcess;

// What every test with the real office shares: the rule for a missing
// office, folders of the test's own for office profiles and temporary
// files, small Writer documents written as flat ODF text (.fodt), and
// looking into what the office produced or shows.
namespace OfficeFixture {

// Under CI the office, pdftotext and the printer are installed on purpose:
// missing, they fail the test; elsewhere it is skipped.
bool onCi();

#define OFFICE_REQUIRE(condition, reason)                                                          \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            if (OfficeFixture::onCi())                                                             \
                QFAIL(qPrintable(QStringLiteral("CI needs the office: ") + (reason)));             \
            QSKIP(qPrintable(QStringLiteral("no usable LibreOffice here: ") + (reason)));          \
        }                                                                                          \
    } while (false)

// XDG_CACHE_HOME (the office profiles), XDG_DATA_HOME and TMPDIR pointed
// into one temporary folder for the whole test program. Call apply() in
// initTestCase, before any office starts; declare it before the offices, so
// that it goes after them.
class OwnFolders
{
public:
    bool apply();
    QString path() const { return m_root.path(); }
    QString cacheHome() const { return m_root.filePath(QStringLiteral("cache")); }

private:
    QTemporaryDir m_root;
};

// A real X display (Xvfb) for an office with windows; DISPLAY points at it
// while the object lives. Empty error(): it runs.
class VirtualDisplay
{
public:
    VirtualDisplay();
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

// What the office has open, seen through a connection of the test's own.
struct OpenDocument
{
    bool hidden = false;
    QString url;
    QString text;
};
QList<OpenDocument> documentsIn(OfficeProcess &office);
void closeAllDocuments(OfficeProcess &office);

// The live processes (not zombies) whose command line names the folder as
// a file URL, as an office names its profile: the offices run on profiles
// in the folder.
QList<qint64> officesUnder(const QString &folder);
// SIGKILL to each, then waits (bounded) until they are gone.
bool killAndWait(const QList<qint64> &pids, int ms = 10000);

} // namespace OfficeFixture

Q_DECLARE_METATYPE(OfficeFixture::DocumentParts)
