#pragma once

#include "common/expected.h"
#include "contracts/contract_book.h"
#include "contracts/contract_draft.h"

class AdoConnection;
class TransactionGuard;

// Saves a composed contract all or nothing: the row of Контракты, the
// values of Значения and the lines of its item list (Позиции) in one
// write transaction. The names are looked up
// inside it, so a firm, client or template removed, renamed or (firm,
// client) switched off since the wizard listed it is refused with a
// sentence naming it, and nothing is written. Database failures throw
// DatabaseError, also with nothing written.
class ContractWriter
{
public:
    static constexpr int MinNumber = ContractNumber::Min;
    static constexpr int MaxNumber = ContractNumber::Max;

    explicit ContractWriter(AdoConnection &connection) : m_connection(connection) {}

    // A new contract (draft.id 0) by the author, or the contract draft.id
    // (its author stays; the number, date and amount marked kept are left
    // as stored). A draft without a number takes the template's largest
    // plus one inside the same transaction, so two saves at the same moment
    // never share a number. The write lock is waited for up to three times
    // the connection's busy timeout before the save fails. A number another
    // contract of the template already has is saved all the same and
    // reported in numberTaken.
    // Editing, with the contract as the wizard opened it: a contract another
    // user changed since is refused naming what changed (EditConflict),
    // one deleted since says so (ErrorKind::NotFound); nothing is written.
    Expected<SavedContract> save(const ContractDraft &draft, int authorId,
                                 const std::optional<StoredContract> &opened = std::nullopt);

    // The checks that need no database, in the order the wizard makes them.
    static Outcome check(const ContractDraft &draft);

private:
    Expected<SavedContract> saveWith(const ContractDraft &draft, int authorId, int firmId, int clientId,
                                     int templateId, const QVector<ComputedItem> &items,
                                     TransactionGuard &transaction);

    AdoConnection &m_connection;
};
