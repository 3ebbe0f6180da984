#pragma once

#include "documents/contract_data.h"

#include <optional>

class AdoConnection;

// Reads one contract with its firm, client and template variables. Every
// value that identifies a row is bound as a parameter. Database failures,
// and a contract date that is missing or cannot be read (StoredDate), throw
// DatabaseError naming the contract.
class ContractLoader
{
public:
    explicit ContractLoader(AdoConnection &connection) : m_connection(connection) {}

    // Nothing when the contract (or its template) no longer exists.
    std::optional<ContractHeader> readContract(int contractId) const;
    // Whether the row of Контракты is there at all (its template may not be).
    bool contractExists(int contractId) const;
    // A firm or client row that is gone reads as all-empty requisites; the
    // document then simply has blanks there. Inactive rows are read as well.
    PartyRequisites readFirm(int firmId, QString *city = nullptr) const;
    PartyRequisites readClient(int clientId) const;
    // The template's variables in the order they were created, each with
    // the contract's saved value.
    QVector<TemplateVariable> readVariables(int templateId, int contractId) const;

    // All of the above in one go.
    std::optional<ContractData> load(int contractId) const;

private:
    AdoConnection &m_connection;
};
