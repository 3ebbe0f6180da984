#pragma once

#include "common/expected.h"
#include "items/item_line.h"

#include <QAbstractTableModel>
#include <QVector>

// The lines of the wizard's "Спецификация" page: name, unit, quantity,
// price and VAT rate as typed, and the sum as the document will show it
// (by the template's price mode and the firm's "Без НДС" mark). What is
// typed into a cell is read as the command line and a pasted table read
// it; what cannot be read is refused with a sentence (inputRefused) and
// the cell keeps its value.
class ItemGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Name, Unit, Quantity, Price, Rate, Sum, ColumnCount };

    explicit ItemGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    const QVector<ItemLine> &lines() const { return m_lines; }
    void setLines(const QVector<ItemLine> &lines);
    ItemRules rules() const { return m_rules; }
    void setRules(const ItemRules &rules);

    // The rates in force on the contract's date, as a cell's choice lists
    // them, and joined for a refusal.
    QStringList offeredRates() const;
    QString offeredText() const;

    // A new line (one piece, no price, the firm's rate) at the end or
    // before row; its row.
    int appendLine();
    int insertLine(int row);
    void removeLine(int row);
    // Moves a line one place up (-1) or down (+1); its new row, or row when
    // it cannot move.
    int moveLine(int row, int step);
    // Tab-separated lines as a spreadsheet copies them, inserted before row
    // (at the end for -1). Nothing is inserted when one line is bad; the
    // sentence names it. How many lines came in.
    Expected<int> paste(const QString &text, int row = -1);

    QVector<ComputedItem> computed() const;
    ItemTotals totals() const;

signals:
    void inputRefused(const QString &message);
    // Lines, values or rules changed: the totals may have.
    void linesChanged();

private:
    QVector<ItemLine> m_lines;
    ItemRules m_rules;
};
