/*
 * Builds the "Спецификация" page: a table view over ItemGridModel, six command buttons, a totals
 * line and a checkbox that ties the contract amount to the total. Each command acts on the grid's
 * current row and then selects the row it affected. Refusals from the model and from pasting are
 * shown through the seams' message box. Every model change reaches showTotals, which refreshes the
 * totals line, ticks the checkbox when lines first appear and emits totalChanged. Toggling the
 * checkbox emits totalChanged as well.
 */
#include "contracts/forms/items_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The editor of a line's name offers the names of earlier lines; that of
// its rate, the rates in force on the contract's date.
class NameDelegate : public QStyledItemDelegate
{
public:
    // The delegate holds a pointer to the page's name list and reads it each time it creates an
    // editor, so a later setKnownNames reaches the next editor.
    NameDelegate(const QStringList *names, QObject *parent) : QStyledItemDelegate(parent), m_names(names) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The rate cell gets a combo box listing the offered rates. A model that is not an
        // ItemGridModel falls through to the default editor.
        if (index.column() == ItemGridModel::Rate) {
            if (const auto *model = qobject_cast<const ItemGridModel *>(index.model())) {
                auto *rates = new QComboBox(parent);
                rates->setObjectName(QStringLiteral("RateChoice"));
                rates->addItems(model->offeredRates());
                return rates;
            }
        }
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && index.column() == ItemGridModel::Name) {
            // Completion matches anywhere in an earlier name, ignoring case.
            auto *completer = new QCompleter(*m_names, line);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setFilterMode(Qt::MatchContains);
            line->setCompleter(completer);
        }
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *rates = qobject_cast<QComboBox *>(editor)) {
            // The combo box starts on the cell's text; if that text is not listed, findText's -1
            // is raised to 0, the first entry.
            rates->setCurrentIndex(std::max(0, rates->findText(index.data(Qt::EditRole).toString())));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *rates = qobject_cast<QComboBox *>(editor)) {
            // The chosen text goes through the model's setData, so it gets the same check and
            // refusal as a typed rate.
            model->setData(index, rates->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    const QStringList *m_names;
};

QPushButton *commandButton(const QString &name, const QString &text, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

} // namespace

ItemsPage::ItemsPage(const Seams &seams, QWidget *parent)
    : QWidget(parent)
    , m_seams(seams)
    , m_model(new ItemGridModel(this))
{
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("ItemGrid"));
    Grid->setModel(m_model);
    Grid->setItemDelegate(new NameDelegate(&m_knownNames, Grid));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing any key starts editing the current cell, as in a spreadsheet.
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    Grid->verticalHeader()->setDefaultSectionSize(21);
    Grid->horizontalHeader()->setSectionResizeMode(ItemGridModel::Name, QHeaderView::Stretch);

    AddBtn = commandButton(QStringLiteral("AddBtn"), QStringLiteral("Добавить"),
                           QStringLiteral("Добавить строку в конец спецификации"), this);
    InsertBtn = commandButton(QStringLiteral("InsertBtn"), QStringLiteral("Вставить"),
                              QStringLiteral("Вставить строку перед текущей"), this);
    DeleteBtn = commandButton(QStringLiteral("DeleteBtn"), QStringLiteral("Удалить"),
                              QStringLiteral("Удалить текущую строку"), this);
    UpBtn = commandButton(QStringLiteral("UpBtn"), QStringLiteral("Выше"),
                          QStringLiteral("Переместить текущую строку выше"), this);
    DownBtn = commandButton(QStringLiteral("DownBtn"), QStringLiteral("Ниже"),
                            QStringLiteral("Переместить текущую строку ниже"), this);
    PasteBtn = commandButton(QStringLiteral("PasteBtn"), QStringLiteral("Из буфера"),
                             QStringLiteral("Вставить строки, скопированные из электронной таблицы "
                                            "(наименование, единица, количество, цена, ставка НДС)"),
                             this);
    connect(AddBtn, &QPushButton::clicked, this, &ItemsPage::addLine);
    connect(InsertBtn, &QPushButton::clicked, this, &ItemsPage::insertLine);
    connect(DeleteBtn, &QPushButton::clicked, this, &ItemsPage::deleteLine);
    connect(UpBtn, &QPushButton::clicked, this, &ItemsPage::moveUp);
    connect(DownBtn, &QPushButton::clicked, this, &ItemsPage::moveDown);
    connect(PasteBtn, &QPushButton::clicked, this, &ItemsPage::pasteLines);

    Totals = new QLabel(this);
    Totals->setObjectName(QStringLiteral("ItemTotals"));
    Totals->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AmountIsTotal = new QCheckBox(QStringLiteral("Сумма договора = итого"), this);
    AmountIsTotal->setObjectName(QStringLiteral("AmountIsTotal"));
    // Toggling the checkbox alone tells the form to reconsider the amount.
    connect(AmountIsTotal, &QCheckBox::toggled, this, &ItemsPage::totalChanged);
    // Any model change redraws the totals and re-evaluates the checkbox.
    connect(m_model, &ItemGridModel::linesChanged, this, &ItemsPage::showTotals);
    connect(m_model, &ItemGridModel::inputRefused, this, &ItemsPage::refuse);

    auto *commands = new QHBoxLayout;
    commands->setSpacing(3);
    for (QPushButton *button : {AddBtn, InsertBtn, DeleteBtn, UpBtn, DownBtn, PasteBtn})
        commands->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addLayout(commands);
    layout->addWidget(Totals);
    layout->addWidget(AmountIsTotal);
    // The first call shows zero totals and disables the checkbox for the empty grid.
    showTotals();
}

void ItemsPage::setKnownNames(const QStringList &names)
{
    m_knownNames = names;
}

void ItemsPage::load(const QVector<ItemLine> &lines, bool amountFollows)
{
    // The reset already runs showTotals with the old m_hadLines. The next two lines then override
    // its checkbox choice with the stored one, and the final showTotals, with m_hadLines now
    // matching, leaves that choice alone.
    m_model->setLines(lines);
    m_hadLines = !lines.isEmpty();
    // With no lines the checkbox is cleared, whatever was stored.
    AmountIsTotal->setChecked(!lines.isEmpty() && amountFollows);
    showTotals();
}

bool ItemsPage::amountFollows() const
{
    // A ticked box counts only while there is at least one line.
    return AmountIsTotal->isChecked() && m_model->rowCount() > 0;
}

int ItemsPage::currentRow() const
{
    const QModelIndex current = Grid->currentIndex();
    // Returns -1 when the grid has no current cell.
    return current.isValid() ? current.row() : -1;
}

void ItemsPage::selectRow(int row)
{
    // Rows out of range are ignored, such as the -1 left after the last line is deleted.
    if (row < 0 || row >= m_model->rowCount())
        return;
    Grid->setCurrentIndex(m_model->index(row, ItemGridModel::Name));
    Grid->selectRow(row);
}

void ItemsPage::addLine()
{
    const int row = m_model->appendLine();
    selectRow(row);
    // The new line's name editor opens at once, since "Новая позиция" is only a placeholder.
    Grid->edit(m_model->index(row, ItemGridModel::Name));
}

void ItemsPage::insertLine()
{
    // With no current row, the line is inserted at the top.
    const int row = m_model->insertLine(currentRow() < 0 ? 0 : currentRow());
    selectRow(row);
    Grid->edit(m_model->index(row, ItemGridModel::Name));
}

void ItemsPage::deleteLine()
{
    const int row = currentRow();
    if (row < 0)
        return;
    m_model->removeLine(row);
    // Deleting row 2 of 3 selects row 1. Deleting the only line gives min(0, -1) = -1, so nothing
    // is selected.
    selectRow(std::min(row, m_model->rowCount() - 1));
}

void ItemsPage::moveUp()
{
    // With no current row, moveLine gets -1 and returns it, and selectRow ignores it.
    selectRow(m_model->moveLine(currentRow(), -1));
}

void ItemsPage::moveDown()
{
    selectRow(m_model->moveLine(currentRow(), +1));
}

void ItemsPage::pasteLines()
{
    // Without a clipboard seam the text is empty, and paste refuses it: either parsing fails or it
    // yields no lines.
    const QString text = m_seams.clipboard ? m_seams.clipboard->text() : QString();
    const int row = currentRow();
    const Expected<int> pasted = m_model->paste(text, row);
    if (!pasted) {
        refuse(pasted.error());
        return;
    }
    // When pasting at the end, the first new line is at rowCount minus the lines pasted. With 4
    // rows and 3 pasted, that is 7 − 3 = 4. Otherwise the first pasted line sits at the current
    // row.
    selectRow(row < 0 ? m_model->rowCount() - *pasted : row);
}

void ItemsPage::showTotals()
{
    const ItemTotals totals = m_model->totals();
    Totals->setText(QStringLiteral("Итого: %1   в т.ч. НДС: %2   строк: %3")
                        .arg(totals.total.toGroupedText(), totals.vat.toGroupedText())
                        .arg(totals.count));
    const bool hasLines = totals.count > 0;
    // The amount follows the total by default once there are lines.
    if (hasLines && !m_hadLines)
        AmountIsTotal->setChecked(true);
    m_hadLines = hasLines;
    // With no lines, the amount cannot follow the total, so the box is disabled.
    AmountIsTotal->setEnabled(hasLines);
    // Emitted on every refresh, even when the total stays the same.
    emit totalChanged();
}

void ItemsPage::refuse(const QString &message)
{
    // Without a message seam, a refusal is silent and the cell simply keeps its value.
    if (m_seams.messages)
        m_seams.messages->warning(this, QStringLiteral("Сообщение"), message);
}
