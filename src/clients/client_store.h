#pragma once

#include "common/expected.h"
#include "documents/client_record.h"

#include <QString>
#include <QStringList>

#include <optional>

class AdoConnection;

// The rows of Клиенты. Clients are never deleted, only deactivated; lists
// and lookups by name see the active ones. Short names are stored without
// blanks at their ends and may not be blank. Names are unique among active
// clients when a client is created (renaming is not checked, as before).
// Every name is bound as a parameter. Refusals come back as failures with
// a ClientMessages sentence; database errors are thrown.
class ClientStore
{
public:
    explicit ClientStore(AdoConnection &connection);

    // The short name as it is stored: without blanks at its ends (two
    // names differing only there would look alike in the lists).
    static QString cleanName(const QString &typed);

    AdoConnection &connection() const { return m_connection; }

    // The short names of the active clients, in no particular order.
    QStringList activeNames() const;
    // The first active client of that name.
    std::optional<ClientRecord> byName(const QString &name) const;
    // Any client, active or not (what the card's LoadData reads).
    std::optional<ClientRecord> byId(int id) const;
    bool activeNameTaken(const QString &name) const;

    // Stores a new client under the category of that name; an empty full
    // name becomes the short name. Returns the new ID.
    Expected<int> create(ClientRecord record, const QString &groupName);
    // Rewrites the client record.id, the notes included. With the client
    // as the card opened it, a client another user changed or deleted since
    // is refused naming what changed (EditConflict), and nothing is written.
    Outcome update(ClientRecord record, const QString &groupName,
                   const std::optional<ClientRecord> &opened = std::nullopt);
    // Deactivates every active client of that name; returns how many.
    int deactivate(const QString &name);

    // One entry of the register's list.
    struct ListEntry
    {
        int id = 0;
        QString name;
        QString inn; // the ИНН part of ИННКПП, searched but not shown
        bool active = true;
    };
    // The active clients, and the deactivated ones too when asked.
    QList<ListEntry> listEntries(bool withDeactivated) const;

    // The other active clients (not record.id) with the record's ИНН and,
    // when both give one, its КПП: branches share an ИНН but not a КПП,
    // a duplicate shares both. Empty for a record without an ИНН.
    QList<ListEntry> sameInn(const ClientRecord &record) const;

    // Makes a deactivated client active again; refused when an active
    // client has its name now.
    Outcome restore(int id);

private:
    Expected<int> groupIdOf(const ClientRecord &record, const QString &groupName) const;
    Outcome unchangedSince(const ClientRecord &opened) const;

    AdoConnection &m_connection;
};
