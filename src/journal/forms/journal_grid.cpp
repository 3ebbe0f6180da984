#include "journal/forms/journal_grid.h"

#include "journal/forms/column_stretcher.h"
#include "journal/journal_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRowHeight = 21;
constexpr int kFixedColumnWidth = 80;

// The widest of many texts. Thousands of client names would take a while
// to measure one by one, so each is first estimated from its characters'
// advances and only the few near the top are measured exactly (kerning
// never moves a text by a fifth of its width).
int widestText(const QFontMetrics &metrics, const QStringList &texts)
{
    if (texts.size() <= 64) {
        int widest = 0;
        for (const QString &text : texts)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        return widest;
    }
    std::vector<int> advance(0x10000, -1);
    std::vector<int> estimate(std::size_t(texts.size()));
    int top = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        int sum = 0;
        for (const QChar c : texts.at(i)) {
            int &a = advance[c.unicode()];
            if (a < 0)
                a = metrics.horizontalAdvance(c);
            sum += a;
        }
        estimate[std::size_t(i)] = sum;
        top = std::max(top, sum);
    }
    int widest = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (estimate[std::size_t(i)] * 5 >= top * 4)
            widest = std::max(widest, metrics.horizontalAdvance(texts.at(i)));
    }
    return widest;
}

} // namespace

JournalGrid::JournalGrid(QTableView *view, JournalModel *model, QMenu *popup, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_model(model)
    , m_popup(popup)
{
    Q_ASSERT(m_view && m_model);
    configureView();
}

void JournalGrid::configureView()
{
    QTableView *grid = m_view;
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Ctrl and Shift add rows, Ctrl+A takes them all, for the commands that
    // work on several contracts; the rest work on the current row.
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(false);   // the model bands the rows
    grid->setWordWrap(false);
    grid->setTabKeyNavigation(false);

    QHeaderView *rows = grid->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(0);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kRowHeight);

    QHeaderView *columns = grid->horizontalHeader();
    columns->setSectionsMovable(true);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(true);
    // Ascending, descending, then the loaded order again.
    columns->setSortIndicatorClearable(true);
    columns->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setSortingEnabled(true);
    grid->setColumnHidden(JournalModel::IdColumn, true);

    m_stretcher = new ColumnStretcher(grid);

    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The popup's commands act on the row under the cursor.
        const QModelIndex index = m_view->indexAt(pos);
        if (index.isValid())
            makeRowCurrent(index.row());
        if (m_popup)
            m_popup->popup(m_view->viewport()->mapToGlobal(pos));
    });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        const int id = currentContractId();
        if (id != 0)
            emit editRequested(id);
    });
    grid->installEventFilter(this);
}

bool JournalGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int rows = m_model->rowCount();
        if (rows > 0 && key->modifiers() == Qt::NoModifier
            && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            makeRowCurrent(key->key() == Qt::Key_Home ? 0 : rows - 1);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

int JournalGrid::currentContractId() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_model->contractId(current.row()) : 0;
}

QList<int> JournalGrid::selectedContractIds() const
{
    QList<int> rows;
    if (m_view->selectionModel()) {
        for (const QModelIndex &index : m_view->selectionModel()->selectedRows())
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QList<int> ids;
    for (const int row : std::as_const(rows)) {
        if (const int id = m_model->contractId(row))
            ids.append(id);
    }
    if (ids.isEmpty()) {
        if (const int current = currentContractId())
            ids.append(current);
    }
    return ids;
}

void JournalGrid::makeRowCurrent(int row)
{
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    if (column < 0 || m_view->isColumnHidden(column))
        column = std::max(m_stretcher->stretchedColumn(), 0);
    const QModelIndex index = m_model->index(row, column);
    m_view->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

void JournalGrid::centreRow(int row)
{
    makeRowCurrent(row);
    m_view->scrollTo(m_view->currentIndex(), QAbstractItemView::PositionAtCenter);
}

int JournalGrid::rowsOnScreen() const
{
    return std::max(1, m_view->height() / kRowHeight + 1);
}

int JournalGrid::stretchedColumn() const
{
    return m_stretcher->stretchedColumn();
}

void JournalGrid::fitColumns(bool sizeAll)
{
    QHeaderView *header = m_view->horizontalHeader();
    const int rows = m_model->rowCount();
    // No row: not even the header row shows.
    header->setVisible(rows > 0);
    // An empty grid has no texts to size by: the sizing waits for the
    // first load that shows rows, so a journal that starts empty still
    // fits the contracts made afterwards.
    if (sizeAll && rows > 0)
        sizeColumnsToContents();
    // The fixed columns are never narrower than their texts: an amount
    // cut short cannot be read.
    for (const int column : {int(JournalModel::NumberColumn), int(JournalModel::DateColumn),
                             int(JournalModel::AmountColumn)})
        header->resizeSection(column, std::max(kFixedColumnWidth, contentWidth(column)));
    m_stretcher->update();
}

int JournalGrid::contentWidth(int column) const
{
    QFont font = m_view->font();
    if (JournalModel::isEmphasised(column))
        font.setBold(true);
    const QFontMetrics metrics(font);
    // What the cell itself takes around its text: the delegate's margins
    // and the grid line.
    const int margin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1)
                       + (m_view->showGrid() ? 1 : 0);
    const QStringList texts = m_model->widestCandidates(column);
    return texts.isEmpty() ? 0 : widestText(metrics, texts) + margin;
}

void JournalGrid::sizeColumnsToContents()
{
    QHeaderView *header = m_view->horizontalHeader();
    for (int column = 0; column < JournalModel::ColumnCount; ++column) {
        if (m_view->isColumnHidden(column))
            continue;
        header->resizeSection(column, std::max(header->sectionSizeHint(column), contentWidth(column)));
    }
}
