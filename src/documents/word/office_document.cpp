#include "documents/word/office_document.h"

#include "documents/word/office_connection.h"
#include "documents/word/office_processes.h"
#include "documents/word/uno_support.h"

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/XUndoManager.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/io/SequenceInputStream.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <QFileInfo>
#include <QRegularExpression>

using namespace css;
using namespace UnoSupport;

namespace {

// Tables inside the first cell of tables: far deeper than any template.
constexpr int kMaxNestedTables = 16;

QStringList paragraphsOf(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
    return text.split(lineBreak);
}

uno::Reference<document::XUndoManager> undoManagerOf(const uno::Reference<frame::XModel> &model)
{
    const uno::Reference<document::XUndoManagerSupplier> supplier(model, uno::UNO_QUERY_THROW);
    const uno::Reference<document::XUndoManager> undo = supplier->getUndoManager();
    if (!undo.is())
        throw OfficeError{QStringLiteral("у документа нет журнала отмены.")};
    return undo;
}

} // namespace

OfficeDocument::OfficeDocument(const uno::Reference<lang::XComponent> &component, bool shown)
    : m_model(component, uno::UNO_QUERY)
    , m_text(component, uno::UNO_QUERY)
    , m_shown(shown)
{
}

OfficeDocument::~OfficeDocument() = default;

// Every load runs on the office's main thread (OnMainThread), between the
// events of its windows rather than beside them: with the GTK window system
// a load from the connection's thread can come while a window shown just
// before sets up its menus, and crash the office.
std::unique_ptr<OfficeDocument> OfficeDocument::openHidden(OfficeConnection &connection, const QString &fileName,
                                                           const QString &filter)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        throw OfficeError{QStringLiteral("файл не найден.")};
    OfficeProcesses::removeStaleLock(info.absoluteFilePath());
    uno::Sequence<beans::PropertyValue> arguments =
        properties({property("Hidden", uno::Any(true)),
                    property("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE)),
                    property("OnMainThread", uno::Any(true))});
    if (!filter.isEmpty()) {
        arguments.realloc(arguments.getLength() + 1);
        arguments.getArray()[arguments.getLength() - 1] = property("FilterName", uno::Any(toOUString(filter)));
    }
    return hiddenText(
        connection.desktop()->loadComponentFromURL(fileUrl(info.absoluteFilePath()), ascii("_blank"), 0, arguments));
}

std::unique_ptr<OfficeDocument> OfficeDocument::openHiddenFromMemory(OfficeConnection &connection,
                                                                     const QByteArray &bytes, const QString &title)
{
    if (bytes.isEmpty())
        throw OfficeError{QStringLiteral("бланк документа пуст.")};
    // The stream is made in the office, which then reads it where it is
    // instead of asking us for every piece.
    const uno::Sequence<sal_Int8> content(reinterpret_cast<const sal_Int8 *>(bytes.constData()),
                                          sal_Int32(bytes.size()));
    const uno::Reference<io::XSeekableInputStream> stream =
        io::SequenceInputStream::createStreamFromSequence(connection.context(), content);
    return hiddenText(connection.desktop()->loadComponentFromURL(
        ascii("private:stream"), ascii("_blank"), 0,
        properties({property("Hidden", uno::Any(true)),
                    property("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE)),
                    property("OnMainThread", uno::Any(true)),
                    property("InputStream", uno::Any(uno::Reference<io::XInputStream>(stream, uno::UNO_QUERY_THROW))),
                    property("DocumentTitle", uno::Any(toOUString(title)))})));
}

std::unique_ptr<OfficeDocument> OfficeDocument::hiddenText(const uno::Reference<lang::XComponent> &component)
{
    if (!component.is())
        throw OfficeError{QStringLiteral("LibreOffice не смог загрузить файл.")};
    std::unique_ptr<OfficeDocument> document(new OfficeDocument(component, false));
    if (!document->m_text.is()) {
        const uno::Reference<util::XCloseable> closeable(component, uno::UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
        throw OfficeError{QStringLiteral("это не текстовый документ.")};
    }
    document->goToStart();
    return document;
}

bool OfficeDocument::isModified() const
{
    const uno::Reference<util::XModifiable> modifiable(m_model, uno::UNO_QUERY);
    return modifiable.is() && modifiable->isModified();
}

void OfficeDocument::close()
{
    m_selection.clear();
    const uno::Reference<util::XCloseable> closeable(m_model, uno::UNO_QUERY_THROW);
    // true: should something veto now, the office closes it once free.
    closeable->close(true);
    m_text.clear();
    m_model.clear();
}

void OfficeDocument::beginChanges()
{
    const uno::Reference<document::XUndoManager> undo = undoManagerOf(m_model);
    if (m_changing || undo->isLocked() || undo->isUndoPossible())
        throw OfficeError{QStringLiteral("изменения документа нельзя будет отменить.")};
    // One step holds every change to come: one undo takes them all back.
    undo->enterUndoContext(ascii("Seprana"));
    m_changing = true;
}

bool OfficeDocument::revertChanges()
{
    m_selection.clear();
    m_found.clear();
    m_unfetched.clear();
    if (!m_changing)
        return false;
    m_changing = false;
    const uno::Reference<document::XUndoManager> undo = undoManagerOf(m_model);
    undo->leaveUndoContext();
    if (undo->isUndoPossible())
        undo->undo();
    const bool asLoaded = !undo->isUndoPossible();
    undo->clearRedo();
    return asLoaded;
}

uno::Reference<text::XTextRange> OfficeDocument::documentStart() const
{
    // The body text starts at its first paragraph outside any table; a
    // document that opens with a table starts in its first cell.
    uno::Reference<text::XText> text = m_text->getText();
    for (int depth = 0; depth < kMaxNestedTables; ++depth) {
        const uno::Reference<container::XEnumerationAccess> parts(text, uno::UNO_QUERY);
        if (!parts.is())
            break;
        const uno::Reference<container::XEnumeration> enumeration = parts->createEnumeration();
        if (!enumeration->hasMoreElements())
            break;
        const uno::Reference<text::XTextTable> table(enumeration->nextElement(), uno::UNO_QUERY);
        if (!table.is())
            break;
        const uno::Sequence<rtl::OUString> cells = table->getCellNames();
        if (!cells.hasElements())
            break;
        const uno::Reference<text::XText> cell(table->getCellByName(cells[0]), uno::UNO_QUERY);
        if (!cell.is())
            break;
        text = cell;
    }
    return text->getStart();
}

void OfficeDocument::goToStart()
{
    // No selection stands for an empty one at the start, found when it is
    // needed: looking for it takes several calls to the office.
    m_selection.clear();
}

void OfficeDocument::typeInto(const uno::Reference<text::XTextRange> &range, const QString &text, Lines lines)
{
    const uno::Reference<text::XText> owner = range->getText();
    const uno::Reference<text::XTextCursor> cursor = owner->createTextCursorByRange(range);
    const QStringList parts = paragraphsOf(text);
    // The first part takes the place of the selection (an empty one
    // removes it), the others follow as paragraphs of their own or after
    // line breaks.
    const uno::Reference<text::XTextRange> at(cursor.get());
    owner->insertString(at, toOUString(parts.first()), true);
    cursor->collapseToEnd();
    const sal_Int16 divider = lines == Lines::LineBreaks ? text::ControlCharacter::LINE_BREAK
                                                         : text::ControlCharacter::PARAGRAPH_BREAK;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        owner->insertControlCharacter(at, divider, false);
        if (!parts.at(i).isEmpty())
            owner->insertString(at, toOUString(parts.at(i)), false);
    }
    m_selection = at;
}

void OfficeDocument::type(const QString &text)
{
    typeInto(m_selection.is() ? m_selection : documentStart(), text);
}

void OfficeDocument::touchStart()
{
    const uno::Reference<text::XTextRange> start = documentStart();
    const uno::Reference<text::XText> text = start->getText();
    const uno::Reference<text::XTextCursor> cursor = text->createTextCursorByRange(start);
    // Typed at the start, the blank is left behind the cursor.
    text->insertString(uno::Reference<text::XTextRange>(cursor.get()), rtl::OUString(" "), false);
    cursor->goLeft(1, true);
    if (cursor->getString() != " ")
        throw OfficeError{QStringLiteral("введенный в начале пробел не найден и не удален.")};
    cursor->setString(rtl::OUString());
    goToStart();
}
