/*
 * ListSearchRules does the matching on plain lists of texts and keys. ListSearch rebuilds those
 * lists from the QListWidget on every change of the field's text and every "далее" click, passes
 * them to the rules and selects the row found. It also filters the field's key presses to empty it
 * on Ctrl+Backspace.
 */
#include "registers/list_search.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace ListSearchRules {

namespace {

bool keyMatches(const QList<QStringList> &keys, int row, const QString &wanted)
{
    // Rows beyond the keys have none, which lets the keys list be shorter than the entries.
    if (row >= keys.size())
        return false;
    for (const QString &key : keys.at(row)) {
        if (key.toLower().contains(wanted))
            return true;
    }
    return false;
}

int matchFrom(const QStringList &entries, int start, const QString &text, const QList<QStringList> &keys)
{
    // An empty text matches nothing, so clearing the field leaves the selection alone.
    if (text.isEmpty())
        return -1;
    const QString wanted = text.toLower();
    // A key is typed without blanks round it ("7707083893 " finds it too).
    const QString wantedKey = wanted.trimmed();
    // A negative start is read as 0.
    for (int row = std::max(start, 0); row < entries.size(); ++row) {
        // The entry is searched with the text as typed, keys with it trimmed: "7707083893 " finds
        // the key, but only entries that contain the trailing blank; a text of blanks only matches
        // no key.
        if (entries.at(row).toLower().contains(wanted)
            || (!wantedKey.isEmpty() && keyMatches(keys, row, wantedKey)))
            return row;
    }
    return -1;
}

} // namespace

int firstMatch(const QStringList &entries, const QString &text, const QList<QStringList> &keys)
{
    return matchFrom(entries, 0, text, keys);
}

int nextMatch(const QStringList &entries, int current, const QString &text, const QList<QStringList> &keys)
{
    // From the row after the current one; after the last row the start is past the end and -1
    // comes back, with no wrap.
    return matchFrom(entries, current < 0 ? 0 : current + 1, text, keys);
}

} // namespace ListSearchRules

ListSearch::ListSearch(QLineEdit *field, QAbstractButton *next, QListWidget *list, QObject *parent)
    : QObject(parent)
    , m_field(field)
    , m_list(list)
{
    connect(field, &QLineEdit::textChanged, this, &ListSearch::searchChanged);
    connect(next, &QAbstractButton::clicked, this, &ListSearch::nextClicked);
    // The filter sees the field's key presses before the field does.
    field->installEventFilter(this);
}

void ListSearch::searchChanged()
{
    select(ListSearchRules::firstMatch(entries(), m_field->text(), keys()));
}

void ListSearch::nextClicked()
{
    // currentRow is -1 when nothing is selected, so the search starts at the top.
    select(ListSearchRules::nextMatch(entries(), m_list->currentRow(), m_field->text(), keys()));
}

bool ListSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Backspace types the character 127 on the classic system;
        // either way the field is emptied and nothing is typed.
        const bool ctrlBackspace = key->key() == Qt::Key_Backspace && (key->modifiers() & Qt::ControlModifier);
        // The character 127 is caught even without the Control flag; returning true swallows the
        // key press so nothing is typed.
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

QList<QStringList> ListSearch::keys() const
{
    QList<QStringList> all;
    // A row without keys data gives an empty list, keeping the positions aligned with entries.
    for (int row = 0; row < m_list->count(); ++row)
        all.append(m_list->item(row)->data(KeysRole).toStringList());
    return all;
}

void ListSearch::select(int row)
{
    // -1 leaves the current selection as it was.
    if (row < 0)
        return;
    m_list->setCurrentRow(row);
    m_list->scrollToItem(m_list->item(row));
}
