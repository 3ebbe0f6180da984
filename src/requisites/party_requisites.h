#pragma once

#include "requisites/party_record.h"

#include <QString>

// Firms and clients keep the tax number and the registration reason code in
// one column, "INN/KPP". Split at the first slash; a code without any slash
// has KPP "0" (the digit, not the empty text), except a sole trader's
// twelve-digit ИНН, which has no КПП (empty); one ending in "/" an empty
// KPP; an empty code gives an empty INN and KPP.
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

    // Up to eleven lines, each ended by CR LF (the last one too); a line
    // whose source is empty is left out.
    QString requisitesBlock() const;
};
