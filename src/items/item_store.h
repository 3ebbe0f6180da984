#pragma once

#include "items/item_line.h"

#include <QStringList>
#include <QVector>

class AdoConnection;

// The lines of a contract's item list in Позиции: each with its line
// number, and the sum and VAT as they were shown when it was saved.
// Database failures throw DatabaseError.
class ItemStore
{
public:
    explicit ItemStore(AdoConnection &connection) : m_connection(connection) {}

    // The contract's lines in their order, with the stored sums.
    QVector<ComputedItem> read(int contractId) const;

    // Replaces the contract's lines by these, numbered from 1 in their
    // order. The caller holds the transaction (the contract is saved with
    // its lines, all or nothing).
    void replace(int contractId, const QVector<ComputedItem> &items);

    // Removes the contract's lines.
    void remove(int contractId);

    // The names of earlier lines, each once, in alphabetical order: what
    // the wizard completes a new line's name from.
    QStringList knownNames(int limit = 5000) const;

    // How a template's prices are given (Шаблоны.ЦеныСНДС; including VAT
    // when unknown) and how the firm pays VAT (Фирмы.WithoutNDS, its own
    // rate Фирмы.СтавкаНДС).
    PriceMode priceMode(int templateId) const;
    void setPriceMode(int templateId, PriceMode mode);
    TaxRegime firmTaxRegime(int firmId) const;

private:
    AdoConnection &m_connection;
};
