#pragma once

#include "common/expected.h"
#include "documents/firm_record.h"

#include <QString>
#include <QStringList>

#include <optional>

class AdoConnection;

// The rows of Фирмы. Firms are never removed, only deactivated; names are
// stored without blanks at their ends, may not be blank, are unique among
// active firms without regard to letter case, and always bound as
// parameters. Refusals come back as failures carrying FirmMessages;
// database errors are thrown.
class FirmStore
{
public:
    explicit FirmStore(AdoConnection &connection);

    // Active firm names in name order, as the list shows them.
    QStringList activeNames() const;
    // The active firm of that name; 0 when there is none.
    int activeId(const QString &name) const;
    // Any firm, active or not; a missing row reads as an empty record.
    FirmRecord load(int id) const;
    // Any firm, active or not; nothing when the row is gone.
    std::optional<FirmRecord> byId(int id) const;

    // A new active firm, not the default; an empty full name takes the
    // short one. Returns the new ID.
    Expected<int> create(FirmRecord firm);
    // With the firm as the card opened it, a firm another user changed or
    // deleted since is refused naming what changed (EditConflict), and
    // nothing is written.
    Outcome update(int id, FirmRecord firm, const std::optional<FirmRecord> &opened = std::nullopt);
    // Every firm of the name, whatever its state.
    void deactivate(const QString &name);
    // Clears the mark of every firm, then (with a name) sets it on every
    // firm of that name.
    void setDefault(const QString &name);
    void clearDefault();

private:
    Outcome check(FirmRecord &firm, int exceptId) const;
    Outcome unchangedSince(int id, const FirmRecord &opened) const;

    AdoConnection &m_connection;
};
