#include "registers/list_search.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace ListSearchRules {

namespace {

int matchFrom(const QStringList &entries, int start, const QString &text)
{
    if (text.isEmpty())
        return -1;
    const QString wanted = text.toLower();
    for (int row = std::max(start, 0); row < entries.size(); ++row) {
        if (entries.at(row).toLower().contains(wanted))
            return row;
    }
    return -1;
}

} // namespace

int firstMatch(const QStringList &entries, const QString &text)
{
    return matchFrom(entries, 0, text);
}

int nextMatch(const QStringList &entries, int current, const QString &text)
{
    return matchFrom(entries, current < 0 ? 0 : current + 1, text);
}

} // namespace ListSearchRules

ListSearch::ListSearch(QLineEdit *field, QAbstractButton *next, QListWidget *list, QObject *parent)
    : QObject(parent)
    , m_field(field)
    , m_list(list)
{
    connect(field, &QLineEdit::textChanged, this, &ListSearch::searchChanged);
    connect(next, &QAbstractButton::clicked, this, &ListSearch::nextClicked);
    field->installEventFilter(this);
}

void ListSearch::searchChanged()
{
    select(ListSearchRules::firstMatch(entries(), m_field->text()));
}

void ListSearch::nextClicked()
{
    select(ListSearchRules::nextMatch(entries(), m_list->currentRow(), m_field->text()));
}

bool ListSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Backspace types the character 127 on the classic system;
        // either way the field is emptied and nothing is typed.
        const bool ctrlBackspace = key->key() == Qt::Key_Backspace && (key->modifiers() & Qt::ControlModifier);
        if (ctrlBackspace || key->text() == QString(QChar(127))) {
            m_field->clear();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QStringList ListSearch::entries() const
{
    QStringList texts;
    for (int row = 0; row < m_list->count(); ++row)
        texts.append(m_list->item(row)->text());
    return texts;
}

void ListSearch::select(int row)
{
    if (row < 0)
        return;
    m_list->setCurrentRow(row);
    m_list->scrollToItem(m_list->item(row));
}
