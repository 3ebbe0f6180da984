#pragma once

#include <QString>

class AdoQuery;

// What the properties window shows of a contract.
struct ContractProperties
{
    int id = 0;
    QString created;   // Создан in the system's date and time format; empty when unknown
    QString author;    // the author's ФИО; empty when the user was removed
};

// The journal's reading and deleting of single contracts, on the journal
// window's query. Every failure throws DatabaseError.
class ContractStore
{
public:
    explicit ContractStore(AdoQuery &query) : m_query(query) {}

    ContractProperties properties(int contractId);
    // Removes the contract and its variable values together, or neither.
    void deleteContract(int contractId);
    // Every contract, whatever the selectors and the filter show.
    int totalCount();

    // Создан as the properties window writes it.
    static QString createdText(const QString &stored);

private:
    AdoQuery &m_query;
};
