#pragma once

#include "common/expected.h"
#include "documents/party_requisites.h"

#include <QString>
#include <QStringList>

class AdoConnection;

// One row of Фирмы as the firm card shows it; the members are named after
// the columns.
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

// The rows of Фирмы. Firms are never removed, only deactivated; names are
// unique among active firms without regard to letter case, and always bound
// as parameters. Refusals come back as failures carrying FirmMessages;
// database errors are thrown.
class FirmStore
{
public:
    explicit FirmStore(AdoConnection &connection);

    // Active firm names in name order, as the list shows them.
    QStringList activeNames() const;
    // The active firm of that name; 0 when there is none.
    int activeId(const QString &name) const;
    // Any firm, active or not; a missing row reads as an empty record.
    FirmRecord load(int id) const;

    // A new active firm, not the default; an empty full name takes the
    // short one. Returns the new ID.
    Expected<int> create(FirmRecord firm);
    Outcome update(int id, FirmRecord firm);
    // Every firm of the name, whatever its state.
    void deactivate(const QString &name);
    // Clears the mark of every firm, then (with a name) sets it on every
    // firm of that name.
    void setDefault(const QString &name);
    void clearDefault();

private:
    Outcome check(FirmRecord &firm, int exceptId) const;

    AdoConnection &m_connection;
};
