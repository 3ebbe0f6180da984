#pragma once

#include "requisites/party_requisites.h"

#include <QList>
#include <QString>

#include <optional>

class AdoConnection;
class AdoQuery;

// One row of Фирмы as the firm card shows it. The one reader of a firm: the
// card, the firm register and generation (the supplier's side) all go
// through readFirmRecord().
struct FirmRecord : PartyRecord
{
    int id = 0;
    QString name;                 // Firm: the short name the lists show
    bool withoutVat = false;      // WithoutNDS: exempt from VAT
    std::optional<int> ownVatRate; // СтавкаНДС: a simplified-tax payer's rate; empty: the general one
    QString accountantSignature;  // BuhMark: the accountant's name for signature
    QString city;                 // City
};

// A text column of Фирмы and where a FirmRecord keeps it.
struct FirmColumn
{
    QString FirmRecord::*field;
    QString column;
};
// Every text column of Фирмы: the requisites in the cards' order, then the
// firm's own (Firm, BuhMark, City).
const QList<FirmColumn> &firmTextColumns();

// Binds every column of Фирмы the card writes to the parameter of its name.
void bindFirm(AdoQuery &query, const FirmRecord &firm);
// A firm by ID, active or not; nothing when the row is gone.
std::optional<FirmRecord> readFirmRecord(AdoConnection &connection, int id);
