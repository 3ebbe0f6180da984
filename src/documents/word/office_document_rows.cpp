#include "documents/word/office_document.h"

#include "documents/word/uno_support.h"

#include <com/sun/star/beans/XMultiPropertyStates.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCopy.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/util/XRefreshable.hpp>

#include <QMap>

#include <optional>
#include <QRegularExpression>

using namespace css;
using namespace UnoSupport;

namespace {

// A cell name of a plain table: its column letters and its row (from 1).
// A cell of a split or merged part ("A1.1.1") is no plain cell.
struct CellName
{
    QString column;
    int row = 0;
};

std::optional<CellName> plainCell(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^([A-Za-z]+)([0-9]+)$"));
    const QRegularExpressionMatch match = plain.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return CellName{match.captured(1), match.captured(2).toInt()};
}

// The codes a text holds, left to right.
QStringList codesIn(const QString &text, const QStringList &codes)
{
    QMap<qsizetype, QString> found;
    for (const QString &code : codes) {
        for (qsizetype at = text.indexOf(code); at >= 0; at = text.indexOf(code, at + code.size()))
            found.insert(at, code);
    }
    return found.values();
}

// lockControllers() for as long as it lives: the layout follows once, when
// the rows are done, not after every one.
class ControllerLock
{
public:
    explicit ControllerLock(const uno::Reference<frame::XModel> &model)
        : m_model(model)
    {
        m_model->lockControllers();
    }
    ~ControllerLock()
    {
        try {
            m_model->unlockControllers();
        } catch (...) {
            // The office went away; nothing is left to unlock.
        }
    }
    ControllerLock(const ControllerLock &) = delete;
    ControllerLock &operator=(const ControllerLock &) = delete;

private:
    uno::Reference<frame::XModel> m_model;
};

QString cellNames(const uno::Reference<text::XTextTable> &table)
{
    QStringList names;
    for (const rtl::OUString &name : table->getCellNames())
        names.append(toQString(name));
    return names.join(QStringLiteral(", "));
}

} // namespace

QVector<QStringList> OfficeDocument::repeatRows(const QStringList &codes, int count)
{
    QVector<QStringList> repeated;
    std::optional<ControllerLock> lock;
    lock.emplace(m_model);
    const uno::Reference<text::XTextTablesSupplier> supplier(m_model, uno::UNO_QUERY_THROW);
    const uno::Reference<container::XIndexAccess> tables(supplier->getTextTables(), uno::UNO_QUERY_THROW);
    // Tables in the order the document holds them; each removal or
    // insertion below stays inside its own table.
    std::vector<uno::Reference<text::XTextTable>> all;
    for (sal_Int32 t = 0; t < tables->getCount(); ++t)
        all.emplace_back(tables->getByIndex(t), uno::UNO_QUERY_THROW);
    for (const uno::Reference<text::XTextTable> &table : all) {
        // The table's cells row by row, left to right.
        QMap<int, QStringList> rows;
        bool plain = true;
        const uno::Sequence<rtl::OUString> names = table->getCellNames();
        for (const rtl::OUString &name : names) {
            const std::optional<CellName> cell = plainCell(toQString(name));
            if (!cell) {
                plain = false;
                continue;
            }
            rows[cell->row].append(toQString(name));
        }
        // From the bottom up, so that rows added or removed do not move the
        // rows still to be looked at.
        for (auto row = rows.end(); row != rows.begin();) {
            --row;
            QStringList held;
            for (const QString &name : std::as_const(row.value())) {
                const uno::Reference<text::XText> cellText(table->getCellByName(toOUString(name)),
                                                           uno::UNO_QUERY_THROW);
                held += codesIn(toQString(cellText->getString()), codes);
            }
            if (held.isEmpty())
                continue;
            if (!plain)
                throw OfficeError{QStringLiteral("строка спецификации стоит в таблице с объединенными или "
                                                 "разбитыми ячейками; её нельзя повторить.")};
            const int index = row.key() - 1;
            const uno::Reference<table::XTableRows> tableRows = table->getRows();
            if (count == 0) {
                if (tableRows->getCount() == 1)
                    uno::Reference<lang::XComponent>(table, uno::UNO_QUERY_THROW)->dispose();
                else
                    tableRows->removeByIndex(index, 1);
            } else if (count > 1) {
                // Rows inserted before a row take its cells (their number and
                // widths), height, borders and shading: the copies go above
                // the row, which ends up the last of them. Each copy's cells
                // get the row's cells' text with its formatting.
                tableRows->insertByIndex(index, count - 1);
                for (const QString &name : std::as_const(row.value())) {
                    const CellName cell = *plainCell(name);
                    const QString moved = cell.column + QString::number(cell.row + count - 1);
                    const uno::Reference<text::XTextCopy> original(table->getCellByName(toOUString(moved)),
                                                                   uno::UNO_QUERY_THROW);
                    for (int copy = 0; copy < count - 1; ++copy) {
                        const QString target = cell.column + QString::number(cell.row + copy);
                        const uno::Reference<table::XCell> found = table->getCellByName(toOUString(target));
                        if (!found.is())
                            throw OfficeError{QStringLiteral("в таблице нет ячейки %1 для копии ячейки %2 (ячейки "
                                                             "таблицы: %3).")
                                                  .arg(target, moved, cellNames(table))};
                        // The new cell took the row's character attributes
                        // as its own; the copy brings them where they were.
                        const uno::Reference<text::XText> empty(found, uno::UNO_QUERY_THROW);
                        const uno::Reference<text::XTextCursor> all = empty->createTextCursor();
                        all->gotoEnd(true);
                        uno::Reference<beans::XMultiPropertyStates>(all, uno::UNO_QUERY_THROW)->setAllPropertiesToDefault();
                        uno::Reference<text::XTextCopy>(found, uno::UNO_QUERY_THROW)->copyText(original);
                    }
                }
            }
            repeated.prepend(held);
        }
    }
    // Rows added or taken away change the pages: the layout and the fields
    // that show it (page numbers) follow now, as they did when the document
    // was loaded, so that a document filled again reads the same.
    if (!repeated.isEmpty()) {
        const uno::Reference<util::XRefreshable> refreshable(m_model, uno::UNO_QUERY);
        if (refreshable.is())
            refreshable->refresh();
    }
    return repeated;
}
