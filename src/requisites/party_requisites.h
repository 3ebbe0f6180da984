#pragma once

#include "requisites/party_record.h"

#include <QString>

// Firms and clients keep the tax number and the registration reason code in
// one column, "INN/KPP". Split at the first slash; a code without any slash
// has no KPP (empty: a document prints nothing for it, never "0"), nor has
// one ending in "/"; an empty code gives an empty INN and KPP.
struct InnKpp
{
    QString inn;
    QString kpp;

    static InnKpp split(const QString &code);
    // The column's text: INN "/" KPP, the INN alone when the KPP is empty.
    QString joined() const;
};

// One side of a contract as a document names it: the issuing firm (the
// supplier) or the client, its INN/KPP split by InnKpp::split.
struct PartyRequisites : PartyRecord
{
    QString inn;
    QString kpp;

    // A sole trader: a twelve-digit ИНН, a fifteen-digit ОГРНИП or a name
    // that starts with "ИП" (Signatory::isSoleTrader).
    bool isSoleTrader() const;

    // Up to twelve lines divided by CR LF (none after the last); a line
    // whose source is empty is left out. A sole trader's registration
    // number is "ОГРНИП".
    QString requisitesBlock() const;
};
