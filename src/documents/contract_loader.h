#pragma once

#include "common/expected.h"
#include "documents/contract_data.h"

class AdoConnection;

// Reads one contract with its firm, client and template variables. Every
// value that identifies a row is bound as a parameter. Each read reports
// by value: a failure of the database, and a contract date that is
// missing or cannot be read (StoredDate), is a Database failure naming the
// contract.
class ContractLoader
{
public:
    explicit ContractLoader(AdoConnection &connection) : m_connection(connection) {}

    // A NotFound failure when the contract, or its template, no longer
    // exists; the sentence says which.
    Expected<ContractHeader> readContract(int contractId) const;
    // A firm or client row that is gone reads as all-empty requisites; the
    // document then simply has blanks there. Inactive rows are read as well.
    Expected<PartyRequisites> readFirm(int firmId, QString *city = nullptr) const;
    Expected<PartyRequisites> readClient(int clientId) const;
    // The template's variables in the order they were created, each with
    // the contract's saved value.
    Expected<QVector<TemplateVariable>> readVariables(int templateId, int contractId) const;

    // The item list's lines as saved, in their order.
    Expected<QVector<ComputedItem>> readItems(int contractId) const;

    // All of the above in one go.
    Expected<ContractData> load(int contractId) const;

private:
    AdoConnection &m_connection;
};
