#pragma once

#include "common/expected.h"
#include "documents/party_requisites.h"

#include <QString>
#include <QStringList>

#include <optional>

class AdoConnection;

// One row of Клиенты as the card shows it.
struct ClientRecord
{
    int id = 0;
    int groupId = 0;
    QString organization;  // Организация: the short name the lists show
    QString fullName;      // ПолноеНаим
    QString phone;         // КлтТел
    QString fax;           // КлтФакс
    QString email;         // EMAIL
    QString contacts;      // Контакты: notes with no place in the card
    QString innKpp;        // ИННКПП: INN "/" KPP
    QString ogrn;
    QString okato;
    QString okpo;
    QString address;       // Адрес
    QString faktAddress;   // ФактАдрес
    QString postAddress;   // ПочтАдрес
    QString bankAccount;   // РС
    QString bankName;      // Банк
    QString corAccount;    // КС
    QString bik;           // БИК
    QString director;      // ВЛице
    QString basis;         // НаОсновании
    QString dirMark;       // Подпись

    // The requisites as a document prints them, INN and KPP split by the
    // same rule generation uses.
    PartyRequisites requisites() const;
};

// The rows of Клиенты. Clients are never deleted, only deactivated; lists
// and lookups by name see the active ones. Names are unique among active
// clients when a client is created (renaming is not checked, as before).
// Every name is bound as a parameter. Refusals come back as failures with
// a ClientMessages sentence; database errors are thrown.
class ClientStore
{
public:
    explicit ClientStore(AdoConnection &connection);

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
    // Rewrites the client record.id, the notes included.
    Outcome update(ClientRecord record, const QString &groupName);
    // Deactivates every active client of that name; returns how many.
    int deactivate(const QString &name);

private:
    Expected<int> groupIdOf(const ClientRecord &record, const QString &groupName) const;

    AdoConnection &m_connection;
};
