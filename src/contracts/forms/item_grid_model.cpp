/*
 * Keeps the specification lines in a vector and shows them as a six-column table. Name, unit,
 * quantity, price and rate are edited in place through setData, which parses the text and, when it
 * cannot be read, emits inputRefused with a sentence and leaves the line unchanged. The rate and
 * sum cells are not stored: ItemCalculation works them out from the line and the current rules on
 * every read. Each structural change or edit goes through Qt's begin/end notifications, and the
 * constructor routes all of them into linesChanged.
 */
#include "contracts/forms/item_grid_model.h"

#include "items/item_text.h"

ItemGridModel::ItemGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Row inserts, removals, moves, resets and cell changes all re-emit as linesChanged, so
    // setLines, setRules, edits, paste and the line commands reach listeners through this one
    // signal.
    connect(this, &QAbstractItemModel::rowsInserted, this, &ItemGridModel::linesChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ItemGridModel::linesChanged);
    connect(this, &QAbstractItemModel::rowsMoved, this, &ItemGridModel::linesChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &ItemGridModel::linesChanged);
    connect(this, &QAbstractItemModel::dataChanged, this, &ItemGridModel::linesChanged);
}

int ItemGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int ItemGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ItemGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const ItemLine &line = m_lines.at(index.row());
    // Quantity, price and sum are right-aligned; name, unit and rate are left-aligned.
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() == Quantity || index.column() == Price || index.column() == Sum;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    // Display and edit give the same text, so an editor opens on what the cell shows, such as the
    // grouped price.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Name:
        return line.name;
    case Unit:
        return line.unit;
    case Quantity:
        return line.quantity.toText();
    case Price:
        return line.price.toGroupedText();
    // Both computed cells run the calculation for this line alone with the current rules, so a
    // rules change shows at once after the reset.
    case Rate:
        return ItemCalculation::compute(line, m_rules).appliedRate.text();
    case Sum:
        return ItemCalculation::compute(line, m_rules).sum.toGroupedText();
    default:
        break;
    }
    return {};
}

QVariant ItemGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1 in the vertical header.
    if (orientation == Qt::Vertical)
        return section + 1;
    // The captions follow the Column enum's order, so a new column needs its caption here at the
    // same position.
    static const char16_t *const captions[] = {u"Наименование", u"Ед.", u"Количество", u"Цена", u"НДС", u"Сумма"};
    if (section < 0 || section >= ColumnCount)
        return {};
    return QString::fromUtf16(captions[section]);
}

Qt::ItemFlags ItemGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The sum is worked out; a firm without VAT has no rate to choose.
    if (index.column() != Sum && !(index.column() == Rate && m_rules.firmWithoutVat))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ItemGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the edit role is accepted; any other role, or a row past the end, changes nothing.
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_lines.size())
        return false;
    ItemLine &line = m_lines[index.row()];
    // Input is trimmed before parsing; the unit takes any text, including an empty one.
    const QString text = value.toString().trimmed();
    // The row is named from 1 in refusals: row index 0 gives "Строка 1".
    const QString where = QStringLiteral("Строка %1").arg(index.row() + 1);
    switch (index.column()) {
    case Name:
        if (text.isEmpty()) {
            emit inputRefused(QStringLiteral("%1: наименование не может быть пустым.").arg(where));
            return false;
        }
        line.name = text;
        break;
    case Unit:
        line.unit = text;
        break;
    case Quantity: {
        const std::optional<::Quantity> quantity = ::Quantity::parse(text);
        // A quantity that parses to zero thousandths, such as "0", is refused just like unreadable
        // text.
        if (!quantity || quantity->thousandths() == 0) {
            emit inputRefused(QStringLiteral("%1: количество «%2» не распознано: нужно число больше нуля, не "
                                             "более трёх знаков после запятой, например 2,5.")
                                  .arg(where, text));
            return false;
        }
        line.quantity = *quantity;
        break;
    }
    case Price: {
        const std::optional<Money> price = Money::parse(text);
        if (!price) {
            emit inputRefused(QStringLiteral("%1: цена «%2» не распознана: нужно число с не более чем двумя "
                                             "знаками после запятой, например 1 234,50.")
                                  .arg(where, text));
            return false;
        }
        line.price = *price;
        break;
    }
    case Rate: {
        const std::optional<VatRate> rate = VatRate::parse(text);
        // The rate must parse. When the rules offer rates, it must also be one of them; when the
        // offered list is empty, any parsed rate is accepted.
        if (!rate || (!m_rules.offered.isEmpty() && !m_rules.offered.contains(*rate))) {
            emit inputRefused(QStringLiteral("%1: ставка НДС «%2» не подходит: на дату договора допустимы %3.")
                                  .arg(where, text, offeredText()));
            return false;
        }
        line.rate = *rate;
        break;
    }
    default:
        return false;
    }
    // The whole row is reported as changed, because the computed rate and sum depend on the cell
    // just edited.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return true;
}

void ItemGridModel::setLines(const QVector<ItemLine> &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

void ItemGridModel::setRules(const ItemRules &rules)
{
    // Equal rules return early, avoiding a reset that would close open editors and emit
    // linesChanged for nothing.
    if (rules.mode == m_rules.mode && rules.firmWithoutVat == m_rules.firmWithoutVat
        && rules.defaultRate == m_rules.defaultRate && rules.offered == m_rules.offered)
        return;
    beginResetModel();
    m_rules = rules;
    endResetModel();
}

QStringList ItemGridModel::offeredRates() const
{
    QStringList texts;
    for (VatRate rate : m_rules.offered)
        texts.append(rate.text());
    return texts;
}

QString ItemGridModel::offeredText() const
{
    return offeredRates().join(QStringLiteral(", "));
}

int ItemGridModel::appendLine()
{
    return insertLine(int(m_lines.size()));
}

int ItemGridModel::insertLine(int row)
{
    // The row is clamped into 0..size, so a negative row inserts at the top and a too large one
    // appends.
    row = std::clamp(row, 0, int(m_lines.size()));
    beginInsertRows({}, row, row);
    // The new line is one piece named "Новая позиция"; price and rate keep ItemLine's defaults.
    ItemLine line;
    line.name = QStringLiteral("Новая позиция");
    line.unit = QStringLiteral("шт");
    line.quantity = ::Quantity::whole(1);
    m_lines.insert(row, line);
    endInsertRows();
    return row;
}

void ItemGridModel::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
}

int ItemGridModel::moveLine(int row, int step)
{
    const int target = row + step;
    // An impossible move or a zero step returns the row unchanged and notifies nothing.
    if (row < 0 || row >= m_lines.size() || target < 0 || target >= m_lines.size() || step == 0)
        return row;
    // Qt's destination is the row before which the moved one lands.
    beginMoveRows({}, row, row, {}, step > 0 ? target + 1 : target);
    m_lines.move(row, target);
    endMoveRows();
    return target;
}

Expected<int> ItemGridModel::paste(const QString &text, int row)
{
    // The whole text is parsed before anything is inserted, so a bad line leaves the model
    // untouched.
    const Expected<QVector<ItemLine>> lines = ItemText::parseTable(text);
    if (!lines)
        return lines.failure();
    if (lines->isEmpty())
        return Failure{QStringLiteral("В буфере обмена нет строк спецификации: нужны строки с полями "
                                      "наименование, единица, количество, цена и ставка НДС, разделёнными "
                                      "табуляцией.")};
    // A negative row, or one past the end, appends.
    const int at = row < 0 || row > m_lines.size() ? int(m_lines.size()) : row;
    // Pasting 3 lines at row 2 announces rows 2 to 4.
    beginInsertRows({}, at, at + int(lines->size()) - 1);
    for (qsizetype i = 0; i < lines->size(); ++i)
        m_lines.insert(at + i, lines->at(i));
    endInsertRows();
    return int(lines->size());
}

QVector<ComputedItem> ItemGridModel::computed() const
{
    // The totals are recomputed from all lines on each call; nothing is cached.
    return ItemCalculation::compute(m_lines, m_rules);
}

ItemTotals ItemGridModel::totals() const
{
    return ItemCalculation::totals(computed());
}
