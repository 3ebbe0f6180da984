#pragma once

#include <QStyledItemDelegate>

// How the register windows draw their lists: the whole row in the
// selection colour (selected) or the list's own colour, the text after one
// blank on a single line, vertically centred, from the leading edge and
// clipped to the row, the focus frame on the focused row. No icons, marks
// or alternating colours; every row has the same height.
class RegisterListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RegisterListDelegate(int rowHeight, QObject *parent = nullptr);

    int rowHeight() const { return m_rowHeight; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The text as drawn: one blank before the entry.
    static QString displayedText(const QString &entry) { return u' ' + entry; }

private:
    int m_rowHeight;
};
