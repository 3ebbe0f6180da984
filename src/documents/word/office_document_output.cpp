#include "documents/word/office_document.h"

#include "documents/word/office_connection.h"
#include "documents/word/office_files.h"
#include "documents/word/office_main_thread.h"
#include "documents/word/print_job_watcher.h"
#include "documents/word/uno_support.h"

#include <com/sun/star/awt/PosSize.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/SequenceOutputStream.hpp>
#include <com/sun/star/view/DuplexMode.hpp>
#include <com/sun/star/view/XPrintable.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>

using namespace css;
using namespace UnoSupport;

namespace {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The size a viewed document's window gets when it comes up too small.
constexpr sal_Int32 kViewWidth = 1024;
constexpr sal_Int32 kViewHeight = 768;

// The text filter starts UTF-8 with a byte-order mark; plain UTF-8 is what
// every tool here expects.
void removeByteOrderMark(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw OfficeError{QStringLiteral("не удается прочитать «%1»: %2").arg(nativePath(filePath), file.errorString())};
    QByteArray bytes = file.readAll();
    file.close();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return;
    bytes.remove(0, 3);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw OfficeError{QStringLiteral("не удается записать «%1»: %2").arg(nativePath(filePath), file.errorString())};
}

// Raises the document's window in front of the others.
void raiseWindow(const uno::Reference<frame::XModel> &model)
{
    const uno::Reference<frame::XController> controller = model->getCurrentController();
    if (!controller.is())
        return;
    const uno::Reference<frame::XFrame> frame = controller->getFrame();
    if (!frame.is())
        return;
    const uno::Reference<awt::XWindow> window = frame->getContainerWindow();
    if (window.is()) {
        // Without a window manager to place it, the new window now and then
        // keeps the sliver it was created as: give it room for a page.
        const awt::Rectangle bounds = window->getPosSize();
        if (bounds.Width < kViewWidth / 2 || bounds.Height < kViewHeight / 2)
            window->setPosSize(0, 0, kViewWidth, kViewHeight, awt::PosSize::SIZE);
    }
    const uno::Reference<awt::XTopWindow> top(window, uno::UNO_QUERY);
    if (top.is())
        top->toFront();
    frame->activate();
}

} // namespace

void OfficeDocument::exportTo(const QString &filePath)
{
    const QFileInfo info(filePath);
    const QString extension = info.suffix().toLower();
    const QString filter = OfficeFiles::exportFilter(filePath);
    if (filter.isEmpty())
        throw OfficeError{QStringLiteral("неизвестный формат: ожидается %1.")
                              .arg(OfficeFiles::describeExportExtensions(QStringLiteral(" или ")))};
    if (!info.absoluteDir().exists())
        throw OfficeError{QStringLiteral("папка «%1» не существует.").arg(nativePath(info.absolutePath()))};

    uno::Sequence<beans::PropertyValue> arguments =
        properties({property("FilterName", uno::Any(toOUString(filter))), property("Overwrite", uno::Any(true))});
    if (extension == QLatin1String("txt")) {
        arguments.realloc(3);
        arguments.getArray()[2] = property("FilterOptions", uno::Any(ascii("UTF8,LF")));
    } else if (extension == QLatin1String("pdf")) {
        // Nothing a contract needs and all of it time: no tagged structure,
        // no comments (neither as notes nor as pages), no copy of the
        // document inside the PDF. The office's defaults, set here so that a
        // changed profile cannot slow every document down; bookmarks from
        // the headings and form fields stay as they come.
        arguments.realloc(3);
        arguments.getArray()[2] = property(
            "FilterData",
            uno::Any(properties({property("UseTaggedPDF", uno::Any(false)),
                                 property("ExportNotes", uno::Any(false)),
                                 property("ExportNotesPages", uno::Any(false)),
                                 property("IsAddStream", uno::Any(false))})));
    }
    const uno::Reference<frame::XStorable> storable(m_model, uno::UNO_QUERY_THROW);
    storable->storeToURL(fileUrl(info.absoluteFilePath()), arguments);
    if (!info.exists() && !QFileInfo::exists(info.absoluteFilePath()))
        throw OfficeError{QStringLiteral("LibreOffice не записал файл.")};
    if (extension == QLatin1String("txt"))
        removeByteOrderMark(info.absoluteFilePath());
}

void OfficeDocument::print(std::chrono::milliseconds confirmationWait, const QString &chosenPrinter, int copies,
                           bool duplex)
{
    const uno::Reference<view::XPrintable> printable(m_model, uno::UNO_QUERY_THROW);
    if (!chosenPrinter.isEmpty() || duplex) {
        const beans::PropertyValue duplexMode =
            property("DuplexMode", uno::Any(duplex ? view::DuplexMode::LONGEDGE : view::DuplexMode::OFF));
        printable->setPrinter(chosenPrinter.isEmpty()
                                  ? properties({duplexMode})
                                  : properties({property("Name", uno::Any(toOUString(chosenPrinter))), duplexMode}));
    }
    QString printer;
    for (const beans::PropertyValue &setting : printable->getPrinter()) {
        rtl::OUString name;
        if (setting.Name == "Name" && (setting.Value >>= name))
            printer = toQString(name);
    }
    PrintJobWatcher watcher(m_model);
    printable->print(properties({property("Wait", uno::Any(true)),
                                 property("CopyCount", uno::Any(sal_Int16(std::max(1, copies))))}));
    switch (watcher.waitForOutcome(confirmationWait)) {
    case PrintJobWatcher::Outcome::HandedOver:
        return;
    case PrintJobWatcher::Outcome::Failed:
        throw OfficeError{QStringLiteral("принтер «%1» не принял задание. Проверьте, что в системе установлен "
                                         "принтер по умолчанию и служба печати (CUPS) работает.")
                              .arg(printer)};
    case PrintJobWatcher::Outcome::Unknown:
        throw OfficeError{QStringLiteral("нет подтверждения, что задание передано принтеру «%1».").arg(printer)};
    }
}

QByteArray OfficeDocument::flatText(OfficeConnection &connection) const
{
    // The office writes into a stream of its own, handed over in one piece.
    const uno::Reference<io::XSequenceOutputStream> stream = io::SequenceOutputStream::create(connection.context());
    const uno::Reference<frame::XStorable> storable(m_model, uno::UNO_QUERY_THROW);
    storable->storeToURL(ascii("private:stream"),
                         properties({property("FilterName", uno::Any(ascii("OpenDocument Text Flat XML"))),
                                     property("OutputStream", uno::Any(uno::Reference<io::XOutputStream>(
                                                                  stream, uno::UNO_QUERY_THROW)))}));
    const uno::Sequence<sal_Int8> bytes = stream->getWrittenBytes();
    if (!bytes.hasElements())
        throw OfficeError{QStringLiteral("LibreOffice не записал текст документа.")};
    return QByteArray(reinterpret_cast<const char *>(bytes.getConstArray()), bytes.getLength());
}

QString OfficeDocument::title() const
{
    // As it was loaded: the title it was given, else its file's name.
    rtl::OUString title;
    for (const beans::PropertyValue &argument : m_model->getArgs()) {
        if (argument.Name == "DocumentTitle" && (argument.Value >>= title) && !title.isEmpty())
            return toQString(title);
    }
    const QString url = toQString(m_model->getURL());
    return url.isEmpty() ? QString() : QFileInfo(QUrl(url).toLocalFile()).fileName();
}

QString OfficeDocument::writeViewCopy(const QString &folder) const
{
    // Through a file of our own that goes as soon as the office has read it:
    // loaded as a template, what the user gets is an untitled document tied
    // to no file (the working copy is deleted later), saved where they
    // choose. Loading visibly straight from a memory stream stalls the
    // office when it has a display; a hidden document made visible later
    // gets a broken window.
    const QString copy = QDir(folder).filePath(QStringLiteral("view.odt"));
    const uno::Reference<frame::XStorable> storable(m_model, uno::UNO_QUERY_THROW);
    // Read back at once and deleted: a thumbnail picture in it would be
    // drawn for nobody.
    storable->storeToURL(fileUrl(copy), properties({property("FilterName", uno::Any(ascii("writer8"))),
                                                    property("NoThumbnail", uno::Any(true))}));
    return copy;
}

std::unique_ptr<OfficeDocument> OfficeDocument::showViewCopy(OfficeConnection &connection, const QString &copy,
                                                             std::chrono::milliseconds limit)
{
    // Loaded, raised and set up on the office's main thread in one go: the
    // new window's menus are ready before the next call of ours comes.
    const uno::Reference<frame::XDesktop2> desktop = connection.desktop();
    const rtl::OUString url = fileUrl(copy);
    const auto loaded = std::make_shared<uno::Reference<lang::XComponent>>();
    OfficeMainThread::run(connection, limit, [desktop, url, loaded] {
        *loaded = desktop->loadComponentFromURL(
            url, ascii("_blank"), 0,
            properties({property("AsTemplate", uno::Any(true)),
                        property("Hidden", uno::Any(false)),
                        property("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE))}));
        const uno::Reference<frame::XModel> model(*loaded, uno::UNO_QUERY);
        if (model.is())
            raiseWindow(model);
    });
    if (!loaded->is())
        throw OfficeError{QStringLiteral("LibreOffice не смог открыть копию для просмотра.")};
    std::unique_ptr<OfficeDocument> shown(new OfficeDocument(*loaded, true));
    shown->goToStart();
    return shown;
}

void OfficeDocument::bringToFront(OfficeConnection &connection, std::chrono::milliseconds limit)
{
    const uno::Reference<frame::XModel> model = m_model;
    OfficeMainThread::run(connection, limit, [model] { raiseWindow(model); });
}
