#pragma once

#include "contracts/forms/item_grid_model.h"
#include "ui/seams.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

// The wizard's "Спецификация" page: the grid of lines (a name is completed
// from earlier lines' names), the commands on its lines, pasting lines
// copied from a spreadsheet, the totals under the grid and "Сумма договора
// = итого".
class ItemsPage : public QWidget
{
    Q_OBJECT

public:
    ItemsPage(const Seams &seams, QWidget *parent = nullptr);

    ItemGridModel *model() const { return m_model; }
    // The names a line's name is completed from.
    void setKnownNames(const QStringList &names);
    // The page's lines; "Сумма договора = итого" is on when there are any
    // and amountFollows says so.
    void load(const QVector<ItemLine> &lines, bool amountFollows);
    bool amountFollows() const;

    // The commands, on the current line where they need one.
    void addLine();
    void insertLine();
    void deleteLine();
    void moveUp();
    void moveDown();
    // Lines from the clipboard, before the current line (at the end without
    // one); a refusal is said in a box and nothing changes.
    void pasteLines();

    QTableView *Grid = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *InsertBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *UpBtn = nullptr;
    QPushButton *DownBtn = nullptr;
    QPushButton *PasteBtn = nullptr;
    QLabel *Totals = nullptr;
    QCheckBox *AmountIsTotal = nullptr;

signals:
    // The total, or whether the amount follows it, changed.
    void totalChanged();

private:
    int currentRow() const;
    void selectRow(int row);
    void showTotals();
    void refuse(const QString &message);

    Seams m_seams;
    ItemGridModel *m_model = nullptr;
    QStringList m_knownNames;
    bool m_hadLines = false;
};
