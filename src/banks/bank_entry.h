#pragma once

#include <QDate>
#include <QList>
#include <QString>

// One participant of the БИК directory, as the cards need it.
struct BankEntry
{
    QString bik;            // 9 digits
    QString name;           // ParticipantInfo/@NameP
    QString settlementType; // @Tnp: "г", "пгт", "с"…
    QString settlement;     // @Nnp
    QString corAccount;     // the CRSA account; empty for a participant without one
    bool closed = false;    // excluded from the directory

    // The settlement as an address names it: "г. Москва", "пгт Ильский".
    QString place() const;
    // What the card's "Банк" takes: the name and the settlement,
    // "ПАО СБЕРБАНК, г. Москва".
    QString cardName() const;

    bool operator==(const BankEntry &other) const
    {
        return bik == other.bik && name == other.name && settlementType == other.settlementType
            && settlement == other.settlement && corAccount == other.corAccount && closed == other.closed;
    }
};

// A whole directory as one file gives it.
struct BankDirectory
{
    QDate date; // the message's EDDate; invalid when the file gives none
    QList<BankEntry> entries;
};
