#pragma once

#include <QList>
#include <QObject>

class ColumnStretcher;
class JournalModel;
class QMenu;
class QTableView;

// The journal's table view, set up on the journal model: whole rows of a
// fixed height, no editing, sorting by a header click (ascending,
// descending, then the loaded order again), the first visible column
// stretched, the popup menu on the row under the cursor, Home and End to
// the first and last row, a double click to edit the row's contract.
class JournalGrid : public QObject
{
    Q_OBJECT

public:
    // The popup may be null: then the grid has none.
    JournalGrid(QTableView *view, JournalModel *model, QMenu *popup, QObject *parent);

    QTableView *view() const { return m_view; }

    // The ID of the current row's contract; 0 when there is none.
    int currentContractId() const;
    // The selected rows' contracts in the grid's order; the current row's
    // alone when no row is selected; none on an empty grid.
    QList<int> selectedContractIds() const;
    // Makes the row current, in the current column (or the stretched one),
    // and scrolls to it.
    void makeRowCurrent(int row);
    // The same, with the row in the middle of the grid.
    void centreRow(int row);
    // The rows the grid has room for, and one partly shown.
    int rowsOnScreen() const;

    // Header, column widths (all of them when sizeAll) and the stretched
    // column for the rows the model holds.
    void fitColumns(bool sizeAll);
    int stretchedColumn() const;

signals:
    // Double click on a row: edit that contract.
    void editRequested(int contractId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void configureView();
    void sizeColumnsToContents();
    // What a column needs to show its longest text whole; 0 without rows.
    int contentWidth(int column) const;

    QTableView *m_view;
    JournalModel *m_model;
    QMenu *m_popup;
    ColumnStretcher *m_stretcher = nullptr;
};
