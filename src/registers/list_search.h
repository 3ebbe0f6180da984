#pragma once

#include <QObject>
#include <QStringList>

class QAbstractButton;
class QLineEdit;
class QListWidget;

// Finding an entry of a register list by part of its text, compared in
// lower case, or by part of one of its keys (a client's ИНН): an entry may
// carry keys that are searched but not shown.
namespace ListSearchRules {

// The first entry containing the text; -1 for no match or an empty text.
// keys: each entry's keys, by the entries' positions (may be shorter).
int firstMatch(const QStringList &entries, const QString &text, const QList<QStringList> &keys = {});
// The first entry after `current` (from the top when current is -1)
// containing the text; -1 when there is none: the search does not wrap.
int nextMatch(const QStringList &entries, int current, const QString &text, const QList<QStringList> &keys = {});

} // namespace ListSearchRules

// The search field and the "далее" button of a register window working on
// its list: typing selects the first match, "далее" the next one, a
// failed search leaves the selection where it was, Ctrl+Backspace empties
// the field.
class ListSearch : public QObject
{
    Q_OBJECT

public:
    // The item data role holding an entry's keys (a QStringList).
    static constexpr int KeysRole = Qt::UserRole + 16;

    ListSearch(QLineEdit *field, QAbstractButton *next, QListWidget *list, QObject *parent = nullptr);

    void searchChanged();
    void nextClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList entries() const;
    QList<QStringList> keys() const;
    void select(int row);

    QLineEdit *m_field;
    QListWidget *m_list;
};
