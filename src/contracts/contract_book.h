#pragma once

#include "contracts/contract_draft.h"
#include "documents/contract_data.h"

#include <QStringList>

#include <optional>

class AdoConnection;

// What the contract wizard reads: the client list, a stored contract by the
// names of its parties, the template's variables and the number a new
// contract of a template is proposed. Every name and ID is bound as a
// parameter; database failures throw DatabaseError.
class ContractBook
{
public:
    explicit ContractBook(AdoConnection &connection) : m_connection(connection) {}

    // The short names of the active clients, alphabetically.
    QStringList activeClients() const;

    // The contract with its firm, client and template by name. A name whose
    // row is gone reads as empty (nothing can be selected by it). Nothing
    // when the contract itself is gone.
    std::optional<ContractDraft> read(int contractId) const;

    // The template's ID by its title, compared as the database compares
    // names; nothing when there is no such template.
    std::optional<int> templateId(const QString &title) const;

    // Numbers run per template: the largest number used with the template
    // plus one, 1 for its first contract.
    int proposedNumber(int templateId) const;

    // The template's variables in the order they were made; with a
    // contract ID, each with that contract's saved value (empty when none).
    QVector<TemplateVariable> variables(int templateId, int contractId = 0) const;

private:
    AdoConnection &m_connection;
};

// The lines of a variable's allowed values, as its drop-down offers them.
QStringList allowedValues(const QString &valuesList);
