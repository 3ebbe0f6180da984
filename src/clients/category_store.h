#pragma once

#include "common/expected.h"

#include <QStringList>

#include <optional>

class AdoConnection;

// The client categories (Группы). Names are stored without blanks at their
// ends, may not be blank, and are unique without regard to letter case, as
// the database compares them. Categories are deleted for good: clients keep the ID they had.
// Every name is bound as a parameter.
class CategoryStore
{
public:
    explicit CategoryStore(AdoConnection &connection);

    // The name as it is stored: without blanks at its ends.
    static QString cleanName(const QString &typed);

    QStringList names() const;
    // A category whose name equals this one, letter case aside.
    bool exists(const QString &name) const;
    std::optional<int> idOf(const QString &name) const;
    // Empty when there is no category with that ID.
    QString nameOf(int id) const;

    // Returns the new ID; a duplicate (or empty) name is refused.
    Expected<int> create(const QString &name);
    // Refused when another category (or this one in other letter case)
    // already has the new name.
    Outcome rename(const QString &oldName, const QString &newName);
    void remove(const QString &name);

    // How many clients (active or deleted) are in the category of that
    // name; 0 when there is no such category.
    int clientsUsing(const QString &name) const;
    // The question before deleting it: with clients in it, how many and
    // what becomes of them.
    QString removalQuestion(const QString &name) const;

private:
    AdoConnection &m_connection;
};
