#include "support/office_fixture.h"

#include "documents/word/office_connection.h"
#include "documents/word/office_process.h"
#include "documents/word/office_processes.h"
#include "documents/word/uno_support.h"

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <QUrl>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

using namespace css;

namespace OfficeFixture {

bool onCi()
{
    return qgetenv("CI") == "true";
}

namespace {

int g_officeSkips = 0;
qint64 g_reportedOutput = 0; // how much of the office log was shown already
constexpr qint64 kMaxOutputShown = 8000;

// What the offices wrote since the last report.
QString freshOfficeOutput()
{
    const QString path = qEnvironmentVariable("SEPRANA_OFFICE_LOG");
    QFile log(path);
    if (path.isEmpty() || !log.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = log.size();
    if (size < g_reportedOutput)
        g_reportedOutput = 0;
    const qint64 from = std::max(g_reportedOutput, size - kMaxOutputShown);
    log.seek(from);
    const QString text = QString::fromLocal8Bit(log.readAll()).trimmed();
    g_reportedOutput = size;
    return text;
}

} // namespace

QString withOfficeOutput(const QString &reason)
{
    const QString output = freshOfficeOutput();
    if (output.isEmpty())
        return reason + QStringLiteral(" (the office wrote nothing on its standard output or error)");
    return reason + QStringLiteral("\n--- the office's own output ---\n") + output;
}

void noteOfficeSkip()
{
    ++g_officeSkips;
}

int exitCode(int testResult)
{
    if (testResult == 0 && g_officeSkips > 0) {
        qWarning("%d test(s) skipped: no usable LibreOffice here", g_officeSkips);
        return kOfficeSkipExitCode;
    }
    return testResult;
}

bool OwnFolders::apply()
{
    if (!m_root.isValid())
        return false;
    const QList<std::pair<const char *, QString>> folders = {
        {"XDG_CACHE_HOME", cacheHome()},
        {"XDG_DATA_HOME", m_root.filePath(QStringLiteral("data"))},
        {"TMPDIR", m_root.filePath(QStringLiteral("tmp"))},
    };
    for (const auto &[variable, folder] : folders) {
        if (!QDir().mkpath(folder))
            return false;
        qputenv(variable, QFile::encodeName(folder));
    }
    qputenv("SEPRANA_OFFICE_LOG", QFile::encodeName(officeLog()));
    // The print tests' queue is the default of the offices to come.
    qputenv("PRINTER", testPrinter().toUtf8());
    qputenv("LPDEST", testPrinter().toUtf8());
    g_reportedOutput = 0;
    return true;
}

SharedOffice::SharedOffice() = default;

SharedOffice::~SharedOffice()
{
    if (m_office)
        end();
}

bool SharedOffice::prepare()
{
    if (!m_folders.apply())
        return false;
    m_office = std::make_unique<OfficeProcess>();
    return true;
}

bool SharedOffice::start(QString *reason)
{
    if (!m_office && !prepare()) {
        *reason = QStringLiteral("cannot make the test's own folders");
        return false;
    }
    const std::unique_ptr<OfficeConnection> connection = m_office->connect();
    if (!connection) {
        *reason = QStringLiteral("LibreOffice cannot start: ") + m_office->lastError();
        return false;
    }
    return true;
}

void SharedOffice::reportFailure() const
{
    if (!QTest::currentTestFailed())
        return;
    const QString output = freshOfficeOutput();
    if (!output.isEmpty())
        qInfo().noquote() << QStringLiteral("--- the office's own output ---\n") + output;
}

QList<qint64> SharedOffice::end()
{
    m_office.reset();
    // Headless, it ends with its owner even though it shows a contract.
    const QList<qint64> left = officesUnder(m_folders.cacheHome());
    killAndWait(left);
    return left;
}

namespace {

// Sets the variable; returns what it was (none: unset).
std::optional<QByteArray> setVariable(const char *name, const QByteArray &value)
{
    std::optional<QByteArray> previous;
    if (qEnvironmentVariableIsSet(name))
        previous = qgetenv(name);
    qputenv(name, value);
    return previous;
}

void restoreVariable(const char *name, const std::optional<QByteArray> &previous)
{
    if (previous)
        qputenv(name, *previous);
    else
        qunsetenv(name);
}

} // namespace

VirtualDisplay::VirtualDisplay(WindowSystem windowSystem)
{
    // The server takes the first free display number itself and tells it
    // on its standard output: two test programs starting at once never
    // pick the same one, and a number left locked by a killed server is
    // passed over.
    m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_xvfb.waitForStarted(10000)) {
        m_error = QStringLiteral("Xvfb cannot run (Debian package xvfb): ") + m_xvfb.errorString();
        return;
    }
    QByteArray answer;
    QDeadlineTimer up(10000);
    while (!answer.contains('\n') && !up.hasExpired() && m_xvfb.state() == QProcess::Running) {
        m_xvfb.waitForReadyRead(100);
        answer += m_xvfb.readAllStandardOutput();
    }
    bool isNumber = false;
    const int display = answer.trimmed().toInt(&isNumber);
    if (!answer.contains('\n') || !isNumber) {
        m_error = QStringLiteral("Xvfb did not open a display: ") + QString::fromLocal8Bit(m_xvfb.readAllStandardError());
        return;
    }
    m_previousDisplay = setVariable("DISPLAY", QByteArray::number(display).prepend(':'));
    m_previousWindowSystem =
        setVariable("SAL_USE_VCLPLUGIN", windowSystem == WindowSystem::Gtk ? QByteArray("gtk3") : QByteArray("gen"));

    // A desktop has a window manager that places and sizes new windows; a
    // bare X server leaves a window the size it was first mapped with.
    m_windowManager.start(QStringLiteral("matchbox-window-manager"),
                          {QStringLiteral("-use_titlebar"), QStringLiteral("no")});
    if (!m_windowManager.waitForStarted(10000)) {
        m_error = QStringLiteral("matchbox-window-manager cannot run (Debian package matchbox-window-manager): ")
                  + m_windowManager.errorString();
        return;
    }
}

namespace {

// Asked to end, a server removes its lock file and socket; killed, it
// leaves them behind.
void endProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

} // namespace

VirtualDisplay::~VirtualDisplay()
{
    endProcess(m_windowManager);
    restoreVariable("DISPLAY", m_previousDisplay);
    restoreVariable("SAL_USE_VCLPLUGIN", m_previousWindowSystem);
    endProcess(m_xvfb);
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString paragraph(const QString &text)
{
    return markupParagraph(escaped(text));
}

QString markupParagraph(const QString &xml)
{
    return QStringLiteral("<text:p>") + xml + QStringLiteral("</text:p>");
}

QString mixedParagraph(const QString &before, const QString &bold, const QString &after)
{
    return markupParagraph(escaped(before) + QStringLiteral("<text:span text:style-name=\"Bold\">") + escaped(bold)
                           + QStringLiteral("</text:span>") + escaped(after));
}

QString table(const QStringList &cells)
{
    QString xml = QStringLiteral("<table:table table:name=\"Cells\"><table:table-column "
                                 "table:number-columns-repeated=\"%1\"/><table:table-row>")
                      .arg(cells.size());
    for (const QString &cell : cells)
        xml += QStringLiteral("<table:table-cell office:value-type=\"string\">") + paragraph(cell)
            + QStringLiteral("</table:table-cell>");
    return xml + QStringLiteral("</table:table-row></table:table>");
}

QString frame(const QString &text)
{
    return markupParagraph(QStringLiteral("<draw:frame draw:name=\"Box\" text:anchor-type=\"paragraph\" svg:width=\"6cm\">"
                                          "<draw:text-box fo:min-height=\"1cm\">")
                           + paragraph(text) + QStringLiteral("</draw:text-box></draw:frame>"));
}

QByteArray flatOdt(const DocumentParts &parts)
{
    QString masterContent;
    if (!parts.header.isEmpty())
        masterContent += QStringLiteral("<style:header>") + parts.header + QStringLiteral("</style:header>");
    if (!parts.footer.isEmpty())
        masterContent += QStringLiteral("<style:footer>") + parts.footer + QStringLiteral("</style:footer>");
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
        " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
        " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
        " office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.text\">"
        "<office:automatic-styles>"
        "<style:style style:name=\"B\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"Bold\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"I\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
        "<style:style style:name=\"Italic\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
        "<style:page-layout style:name=\"pm\"><style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\""
        " fo:margin-top=\"1cm\" fo:margin-bottom=\"1cm\" fo:margin-left=\"1.5cm\" fo:margin-right=\"1.5cm\"/></style:page-layout>"
        "</office:automatic-styles>"
        "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pm\">%1"
        "</style:master-page></office:master-styles>"
        "<office:body><office:text>%2</office:text></office:body></office:document>\n")
        .arg(masterContent, parts.body);
    return xml.toUtf8();
}

QString writeFodt(const QString &path, const DocumentParts &parts)
{
    QFile file(path);
    const QByteArray bytes = flatOdt(parts);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        QTest::qFail(qPrintable(QStringLiteral("cannot write %1: %2").arg(path, file.errorString())), __FILE__, __LINE__);
        return {};
    }
    return path;
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool havePdfToText()
{
    QProcess probe;
    probe.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit;
}

QString pdfText(const QString &pdfPath, QString *error)
{
    QString ignored;
    QString &failure = error != nullptr ? *error : ignored;
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath,
                                                QStringLiteral("-")});
    if (!process.waitForStarted(10000)) {
        failure = QStringLiteral("pdftotext cannot run (Debian package poppler-utils): ") + process.errorString();
        return {};
    }
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(10000);
        failure = QStringLiteral("pdftotext failed on %1: %2")
                      .arg(pdfPath, QString::fromLocal8Bit(process.readAllStandardError()));
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString testPrinter()
{
    return QStringLiteral("SepranaTests");
}

QString printedFolder()
{
    // cups-pdf names the folder after the user the job came from.
    const struct passwd *user = ::getpwuid(::getuid());
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : qEnvironmentVariable("USER");
    return QStringLiteral("/var/spool/cups-pdf-seprana-tests/") + name;
}

bool havePrintQueue(QString *why)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    if (!lpstat.waitForFinished(10000) || lpstat.exitCode() != 0) {
        *why = QStringLiteral("lpstat does not answer: no print server (run scripts/office-test-env.sh)");
        return false;
    }
    const QString destination = QString::fromLocal8Bit(lpstat.readAllStandardOutput()).section(u':', 1).trimmed();
    if (destination != testPrinter()) {
        *why = QStringLiteral("the default printer here is «%1», not the tests' %2").arg(destination, testPrinter());
        return false;
    }
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-v"), testPrinter()});
    lpstat.waitForFinished(10000);
    const QString device = QString::fromLocal8Bit(lpstat.readAllStandardOutput()).section(u':', 1).trimmed();
    if (lpstat.exitCode() != 0 || !device.startsWith(QLatin1String("cups-pdf:/seprana-tests"))) {
        *why = QStringLiteral("no queue %1 printing into %2 (run scripts/office-test-env.sh)")
                   .arg(testPrinter(), printedFolder());
        return false;
    }
    return true;
}

QString waitForPrinted(const QString &marker, const QStringList &before, int ms, QString *seen)
{
    QString ignored;
    QString &arrived = seen ? *seen : ignored;
    const QDir folder(printedFolder());
    QStringList looked;
    QDeadlineTimer deadline(ms);
    // cups-pdf writes the file a moment after the job was taken.
    for (;;) {
        const QStringList now = folder.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        for (const QString &name : now) {
            if (before.contains(name) || looked.contains(name))
                continue;
            const QString text = pdfText(folder.filePath(name));
            if (text.contains(marker))
                return folder.filePath(name);
            if (!text.isEmpty()) { // a file still being written reads empty
                looked.append(name);
                arrived += name + QStringLiteral(": ") + text.simplified() + u'\n';
            }
        }
        if (deadline.hasExpired())
            return {};
        QThread::msleep(200);
    }
}

namespace {

QList<OpenDocument> documentsOf(OfficeConnection &connection)
{
    QList<OpenDocument> documents;
    const uno::Reference<container::XEnumeration> components =
        connection.desktop()->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
        try {
            const uno::Reference<frame::XModel> model(components->nextElement(), uno::UNO_QUERY);
            if (!model.is())
                continue;
            OpenDocument document;
            for (const beans::PropertyValue &arg : model->getArgs()) {
                if (arg.Name == "Hidden")
                    arg.Value >>= document.hidden;
            }
            document.url = UnoSupport::toQString(model->getURL());
            const uno::Reference<text::XTextDocument> text(model, uno::UNO_QUERY);
            if (text.is())
                document.text = UnoSupport::toQString(text->getText()->getString());
            documents.append(document);
        } catch (const lang::DisposedException &) {
            // Closed while we looked.
        }
    }
    return documents;
}

} // namespace

QList<OpenDocument> documentsIn(OfficeProcess &office)
{
    if (!office.isRunning())
        return {};
    const std::unique_ptr<OfficeConnection> connection = office.connect();
    if (!connection)
        return {};
    try {
        return documentsOf(*connection);
    } catch (const uno::RuntimeException &e) {
        // The office went away while we looked: the test sees no documents
        // and fails on that, with the office's output, instead of the whole
        // test program ending here.
        qWarning("documentsIn: %s", qPrintable(UnoSupport::toQString(e.Message)));
        return {};
    }
}

QList<OpenDocument> documentsOnPipe(const QString &pipeName, QString *error)
{
    try {
        OfficeConnection connection(std::make_shared<LocalUno>(), pipeName);
        return documentsOf(connection);
    } catch (const uno::Exception &e) {
        if (error)
            *error = UnoSupport::toQString(e.Message);
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
    }
    return {};
}

void closeAllDocuments(OfficeProcess &office)
{
    if (!office.isRunning())
        return;
    const std::unique_ptr<OfficeConnection> connection = office.connect();
    if (!connection)
        return;
    try {
        const uno::Reference<container::XEnumeration> components =
            connection->desktop()->getComponents()->createEnumeration();
        while (components->hasMoreElements()) {
            const uno::Reference<util::XCloseable> closeable(components->nextElement(), uno::UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
        }
    } catch (const uno::Exception &) {
        // The office died meanwhile: nothing is left open. Called from scope
        // guards, this must not throw, or the whole test program aborts
        // instead of one test failing.
    }
}

bool quitOffice(OfficeProcess &office)
{
    const qint64 pid = office.processId();
    if (pid == 0)
        return true;
    closeAllDocuments(office);
    if (const std::unique_ptr<OfficeConnection> connection = office.connect()) {
        try {
            connection->desktop()->terminate();
        } catch (const uno::Exception &) {
            // Gone before it could answer.
        }
    }
    QDeadlineTimer deadline(30000);
    while (OfficeProcesses::alive(pid, {}) && !deadline.hasExpired())
        QThread::msleep(50);
    return !OfficeProcesses::alive(pid, {}) && !office.isRunning();
}

QList<qint64> officesUnder(const QString &folder)
{
    return OfficeProcesses::withMarker(QUrl::fromLocalFile(folder).toEncoded());
}

bool killAndWait(const QList<qint64> &pids, int ms)
{
    for (const qint64 pid : pids)
        ::kill(pid_t(pid), SIGKILL);
    QDeadlineTimer deadline(ms);
    const auto anyAlive = [&pids] {
        return std::any_of(pids.begin(), pids.end(), [](qint64 pid) { return OfficeProcesses::alive(pid, {}); });
    };
    while (anyAlive() && !deadline.hasExpired())
        QThread::msleep(50);
    return !anyAlive();
}

} // namespace OfficeFixture
