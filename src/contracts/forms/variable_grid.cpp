/*
 * Sets up, fills and reads back the wizard's variable grid, and supplies the editor for its value
 * column. setUp installs VariableValueDelegate on the value column, so any drop-down in that
 * column depends on setUp having run on the grid. fill rebuilds the rows from the template's
 * variables and keeps each one's code, allowed-values list and id in hidden columns. values reads
 * the id and value columns back in row order. The delegate reads the edited row's hidden list
 * column to choose between a drop-down and a plain line editor.
 */
#include "contracts/forms/variable_grid.h"

#include "contracts/contract_book.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

namespace VariableGrid {

void setUp(QTableWidget *grid)
{
    grid->setColumnCount(ColumnCount);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    // The value, the last column shown, takes what the names leave.
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A click opens the value's editor at once; the flags keep every other
    // column read only.
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setItemDelegateForColumn(Value, new VariableValueDelegate(grid));
    for (int column : {Code, ValuesList, Id})
        grid->setColumnHidden(column, true);
}

void fill(QTableWidget *grid, const QVector<TemplateVariable> &variables)
{
    grid->clearContents();
    // Clearing the contents alone would keep the old row count; setting it to zero first drops the
    // old rows before the new count is set.
    grid->setRowCount(0);
    for (int column = 0; column < ColumnCount; ++column)
        grid->setColumnHidden(column, false);
    grid->setRowCount(int(variables.size()));

    QFont bold = grid->font();
    bold.setBold(true);
    const auto readOnly = [](const QString &text) {
        auto *item = new QTableWidgetItem(text);
        // Without ItemIsEditable these cells stay read only, even though every edit trigger is on.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return item;
    };
    for (int row = 0; row < variables.size(); ++row) {
        const TemplateVariable &variable = variables.at(row);
        grid->setRowHeight(row, RowHeight);
        grid->setItem(row, Code, readOnly(variable.code));
        QTableWidgetItem *name = readOnly(variable.name);
        name->setFont(bold);
        grid->setItem(row, Name, name);
        auto *value = new QTableWidgetItem(variable.value);
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        grid->setItem(row, Value, value);
        grid->setItem(row, ValuesList, readOnly(variable.valuesList));
        grid->setItem(row, Id, readOnly(QString::number(variable.id)));
    }
    // Hidden again only after the items are in place, so only Name and Value are on screen.
    for (int column : {Id, ValuesList, Code})
        grid->setColumnHidden(column, true);
    // The bold names set the width of this column; the value column, stretched in setUp, takes the
    // rest.
    grid->resizeColumnToContents(Name);
}

QVector<VariableValue> values(const QTableWidget *grid)
{
    QVector<VariableValue> values;
    values.reserve(grid->rowCount());
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *id = grid->item(row, Id);
        const QTableWidgetItem *value = grid->item(row, Value);
        // A missing cell gives id 0 or an empty value, and an id text that is not a number also
        // gives 0 through toInt.
        values.append({id ? id->text().toInt() : 0, value ? value->text() : QString()});
    }
    return values;
}

} // namespace VariableGrid

QWidget *VariableValueDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    // An empty list of allowed values falls back to the default line editor.
    const QStringList allowed =
        allowedValues(index.siblingAtColumn(VariableGrid::ValuesList).data().toString());
    if (allowed.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *choices = new QComboBox(parent);
    choices->setObjectName(QStringLiteral("ValueChoices"));
    choices->setEditable(false);
    choices->addItems(allowed);
    // The choice goes into the cell as soon as it is made.
    connect(choices, &QComboBox::activated, this, [this, choices] {
        // commitData is a signal and createEditor is const, so the delegate has to be cast to
        // non-const to emit it.
        auto *self = const_cast<VariableValueDelegate *>(this);
        emit self->commitData(choices);
    });
    return choices;
}

void VariableValueDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *choices = qobject_cast<QComboBox *>(editor)) {
        // A saved value that is no longer among the choices selects none.
        choices->setCurrentIndex(choices->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void VariableValueDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *choices = qobject_cast<QComboBox *>(editor)) {
        // Nothing chosen leaves the cell as it was.
        if (choices->currentIndex() >= 0)
            model->setData(index, choices->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
