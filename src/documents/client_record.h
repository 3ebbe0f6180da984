#pragma once

#include "documents/party_requisites.h"

#include <QList>
#include <QString>

#include <optional>

class AdoConnection;
class AdoQuery;

// One row of Клиенты, every column the client card shows. The one reader of
// a client: the card, the client register and generation all go through
// readClientRecord().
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

    // The requisites as a document prints them, INN and KPP split by
    // InnKpp::split.
    PartyRequisites requisites() const;
};

// The text columns of Клиенты and where a ClientRecord keeps them, in the
// order the statements name them.
struct ClientColumn
{
    QString ClientRecord::*field;
    const char16_t *column;
};
const QList<ClientColumn> &clientColumns();

// The current row of a query that selected every column of Клиенты.
ClientRecord clientFromRow(const AdoQuery &query);
// A client by ID, active or not; nothing when the row is gone.
std::optional<ClientRecord> readClientRecord(AdoConnection &connection, int id);
