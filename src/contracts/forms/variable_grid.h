#pragma once

#include "contracts/contract_draft.h"
#include "documents/contract_data.h"

#include <QStyledItemDelegate>
#include <QVector>

class QTableWidget;

// The variable grid of the wizard (InfoGrid): one row per variable of the
// template, no header, five columns of which only the name (bold, read
// only) and the value (editable) are shown.
namespace VariableGrid {

enum Column { Code = 0, Name = 1, Value = 2, ValuesList = 3, Id = 4, ColumnCount = 5 };
constexpr int RowHeight = 21;

void setUp(QTableWidget *grid);
// Replaces the rows; every column shown again while filling, the hidden
// ones hidden after it, the shown ones sized to their contents.
void fill(QTableWidget *grid, const QVector<TemplateVariable> &variables);
// The values as typed, row by row.
QVector<VariableValue> values(const QTableWidget *grid);

} // namespace VariableGrid

// The value column's editor: a drop-down offering only the variable's
// allowed values when it has a list of them, a plain line otherwise.
class VariableValueDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
