#pragma once

#include "banks/bank_entry.h"

#include <QString>

#include <functional>
#include <optional>

class AdoConnection;

// The last imported БИК directory, the table Банки. A database made before
// the directory existed has no such table: it reads as no directory, and
// the first import makes the table.
class BankStore
{
public:
    explicit BankStore(AdoConnection &connection);

    // Has a directory been imported?
    bool hasDirectory() const;
    // The participant of that БИК; nothing when there is no directory or
    // no such БИК.
    std::optional<BankEntry> find(const QString &bik) const;
    int count() const;

    // What an import changed against the directory it replaced.
    struct Counts
    {
        int read = 0;    // entries in the new directory
        int added = 0;   // БИК the previous one did not have
        int changed = 0; // БИК whose name, settlement or account differ
        int closed = 0;  // participants closed now and not before (a new one already closed counts too)
        int dropped = 0; // БИК the new directory no longer lists
    };
    // Called after each entry written with how many are done and the
    // total; false stops the import, which then changes nothing.
    using Progress = std::function<bool(int done, int total)>;

    // Replaces the directory in one transaction: either all of the new
    // one is stored, or (a database error thrown, or stopped by progress)
    // the old one stays. Nothing when stopped.
    std::optional<Counts> replaceAll(const QList<BankEntry> &entries, const Progress &progress = {});

private:
    AdoConnection &m_connection;
};
