#pragma once

#include "documents/party_requisites.h"

#include <QString>

#include <optional>

class AdoConnection;

// One row of Фирмы as the firm card shows it; the members are named after
// the columns. The one reader of a firm: the card, the firm register and
// generation (the supplier's side) all go through readFirmRecord().
struct FirmRecord
{
    int id = 0;
    QString Firm;
    bool WithoutNDS = false;
    QString FirmFullName;
    QString Address;
    QString FaktAddress;
    QString PostAddress;
    QString ClientDirector;
    QString ClientBasis;
    QString DirMark;
    QString BuhMark;
    QString INNKPP;
    QString City;
    QString OGRN;
    QString OKATO;
    QString OKPO;
    QString Phone;
    QString Fax;
    QString EMAIL;
    QString BankAccount;
    QString BankName;
    QString CorAccount;
    QString BIK;

    // INNKPP split at the first "/".
    QString inn() const { return InnKpp::split(INNKPP).inn; }
    QString kpp() const { return InnKpp::split(INNKPP).kpp; }
    // The supplier's side of a document.
    PartyRequisites requisites() const;
};

// The text columns of Фирмы and their members, in the card's order.
struct FirmColumn
{
    QString FirmRecord::*field;
    const char16_t *column;
};
extern const FirmColumn kFirmTextColumns[21];

// A firm by ID, active or not; nothing when the row is gone.
std::optional<FirmRecord> readFirmRecord(AdoConnection &connection, int id);
