#pragma once

#include <QString>

#include <optional>

class AdoConnection;

// What the properties window shows of a contract.
struct ContractProperties
{
    int id = 0;
    QString created;   // Создан in the system's date and time format; empty when unknown
    QString author;    // the author's ФИО; empty when the user was removed
};

// Where a contract stands in the journal's selectors.
struct ContractPlace
{
    QString firm;       // Фирмы.Firm; empty when the firm is gone or switched off
    QString templateTitle; // Шаблоны.Шаблон; empty when the template is gone
};

// The journal's reading and deleting of single contracts; each operation
// runs its own queries on the connection. Every failure throws
// DatabaseError.
class ContractStore
{
public:
    explicit ContractStore(AdoConnection &connection) : m_connection(connection) {}

    ContractProperties properties(int contractId);
    // Nothing when the contract is gone.
    std::optional<ContractPlace> place(int contractId);
    // Removes the contract with its variable values and the lines of its
    // item list together, or nothing.
    void deleteContract(int contractId);
    // Every contract, whatever the selectors and the filter show.
    int totalCount();

    // Создан as the properties window writes it.
    static QString createdText(const QString &stored);

private:
    AdoConnection &m_connection;
};
