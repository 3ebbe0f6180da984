#pragma once

#include "contracts/contract_draft.h"
#include "documents/contract_data.h"

#include <QMap>
#include <QStringList>

#include <optional>

class AdoConnection;

// A contract as stored: what the wizard opens it with, and its number, date
// and amount as they are written, for saying what a control cannot show.
struct StoredContract : ContractDraft
{
    QString numberText;                // as written; empty when none
    QString dateText;                  // as written; empty when none
    std::optional<double> storedAmount; // none when what is written is no number (NULL reads as 0)
    QString amountText;                 // that text
    // The values saved for the contract, by variable ID: what a save
    // compares with, so another user's change in between is not lost.
    QMap<int, QString> savedValues;
    // The item list's lines as saved, with their sums.
    QVector<ComputedItem> storedItems;
};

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
    // row is gone reads as empty (nothing can be selected by it). A number
    // that is no 32-bit whole number, or a date that cannot be read, is
    // none, its text kept. Nothing when the contract itself is gone.
    std::optional<StoredContract> read(int contractId) const;

    // The template's ID by its title, compared as the database compares
    // names; nothing when there is no such template.
    std::optional<int> templateId(const QString &title) const;

    // Numbers run per template: the largest number used with the template
    // plus one, 1 for its first contract; never past the largest number.
    int proposedNumber(int templateId) const;

    // Whether a contract of the template other than the given one has the
    // number.
    bool numberTaken(int templateId, qint64 number, int exceptContractId = 0) const;

    // The template's variables in the order they were made; with a
    // contract ID, each with that contract's saved value (empty when none).
    QVector<TemplateVariable> variables(int templateId, int contractId = 0) const;

    // What a new line's name is completed from: the names of earlier lines.
    QStringList knownItemNames() const;
    // How the item list of a contract of these would be worked out: the
    // template's price mode, the firm's "Без НДС" mark (by their names; an
    // unknown one counts as the default).
    ItemRules itemRules(const QString &templateTitle, const QString &firm, const QDate &date) const;

private:
    AdoConnection &m_connection;
};

// The lines of a variable's allowed values, as its drop-down offers them.
QStringList allowedValues(const QString &valuesList);
