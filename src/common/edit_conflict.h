#pragma once

#include "common/expected.h"

#include <QStringList>

// Several people edit one database: a card saved over a row that someone
// else changed since the card loaded it would silently undo their change.
// A store compares the row as the card loaded it with the row as stored
// now, inside the saving write transaction, and refuses the save naming
// what differs; the card shows that and keeps what was typed.
//
//     ChangedFields changes;
//     changes.compare(u"Телефон"_s, opened.phone, stored->phone);
//     if (!changes.isEmpty())
//         return changes.failure(u"клиента «" + opened.organization + u"»");
class ChangedFields
{
public:
    template <typename T>
    void compare(const QString &caption, const T &opened, const T &stored)
    {
        if (!(opened == stored) && !m_captions.contains(caption))
            m_captions.append(caption);
    }
    void add(const QString &caption)
    {
        if (!m_captions.contains(caption))
            m_captions.append(caption);
    }

    bool isEmpty() const { return m_captions.isEmpty(); }
    QStringList captions() const { return m_captions; }

    // The refusal; `what` names the record as the object of a sentence
    // ("клиента «Альфа»", "фирму «Бета»").
    Failure failure(const QString &what) const;

private:
    QStringList m_captions;
};

namespace EditConflict {

// The record changed: the fields named by their captions on the card.
QString changed(const QString &what, const QStringList &fields);
// The record went while the card was open.
QString deleted(const QString &what);
Failure deletedFailure(const QString &what);

} // namespace EditConflict
