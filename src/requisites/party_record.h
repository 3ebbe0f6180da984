#pragma once

#include <QList>
#include <QString>

class AdoQuery;
class ChangedFields;
struct PartyRequisites;

// The requisites a firm and a client both keep, each member one text
// column of Фирмы and of Клиенты. Every value is the column's text, empty
// for NULL.
struct PartyRecord
{
    QString fullName;
    QString legalAddress;
    QString actualAddress;
    QString postalAddress;
    QString director;      // the signatory as named in the heading
    QString basis;         // the document the signatory acts on
    QString signature;     // the head's name for signature
    QString innKpp;        // INN "/" KPP
    QString ogrn;
    QString okato;
    QString okpo;
    QString phone;
    QString fax;
    QString email;
    QString account;       // settlement account
    QString bank;
    QString corAccount;    // correspondent account
    QString bik;

    // The requisites as a document prints them (requisites/party_requisites.h).
    PartyRequisites requisites() const;
};

// What a requisite is checked against as it is typed.
enum class RequisiteCheck { None, InnKpp, Ogrn, Bik, SettlementAccount, CorrespondentAccount };

// The two tables that keep a party's requisites.
enum class PartyTable { Firms, Clients };

// One requisite: where a PartyRecord keeps it, its name on the cards, its
// column in each table, how much a card lets one type into it and its
// check.
struct PartyColumn
{
    QString PartyRecord::*field;
    const char16_t *name;
    const char16_t *firmColumn;
    const char16_t *clientColumn;
    int typedLength;
    RequisiteCheck check;

    QString column(PartyTable table) const;
};

// Every requisite, in the order the cards show them: the left column from
// the top, then the right.
const QList<PartyColumn> &partyColumns();
// The requisite of that member.
const PartyColumn &partyColumn(QString PartyRecord::*field);

// The requisites in the current row of a query that selected every column
// of the table.
PartyRecord partyFromRow(const AdoQuery &query, PartyTable table);
// Binds every requisite to the parameter named after its column.
void bindParty(AdoQuery &query, const PartyRecord &party, PartyTable table);

// The requisite's caption on the cards, without the colon: what a message
// about it names.
QString partyCaption(QString PartyRecord::*field);
// Adds the caption of every requisite that differs between the two.
void compareParties(ChangedFields &changes, const PartyRecord &opened, const PartyRecord &stored);
