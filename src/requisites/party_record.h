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
    // A sole trader's registration: the date of the ЕГРИП record sheet
    // (dd.MM.yyyy), and the certificate of one registered before 2017.
    QString egripDate;
    QString certificateSeries;
    QString certificateNumber;
    QString certificateDate;
    // A signatory acting by power of attorney: its number and date.
    QString attorneyNumber;
    QString attorneyDate;
    // The signatory's gender where the name does not tell it: "м", "ж",
    // empty for "by the name" (requisites/signatory.h).
    QString signatoryGender;

    // The requisites as a document prints them (requisites/party_requisites.h).
    PartyRequisites requisites() const;
};

// What a requisite is checked against as it is typed.
enum class RequisiteCheck { None, InnKpp, Ogrn, Bik, SettlementAccount, CorrespondentAccount, Date };

// How a card takes a requisite: typed into a line, or chosen (the
// signatory's gender: by the name, male, female).
enum class RequisiteInput { Line, Gender };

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
    RequisiteInput input = RequisiteInput::Line;

    QString column(PartyTable table) const;
};

// Every requisite: those of the cards' left column from the top, then the
// right column's, then the signatory's documents and the sole trader's
// registration (added later; the cards place them in their own rows).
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
