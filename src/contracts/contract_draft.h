#pragma once

#include "items/item_line.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <limits>
#include <optional>

// Document numbers run as far as the journal keeps them: a whole number of
// 32 bits, as the old database's long integer held it.
namespace ContractNumber {
constexpr int Min = 1;
constexpr int Max = std::numeric_limits<int>::max();
} // namespace ContractNumber

// The value typed for one of the template's own variables.
struct VariableValue
{
    int variableId = 0;
    QString value;
};

// A contract as it is being composed: the parties and the template by name
// (names become IDs only when saving), the number, date and amount, and the
// values of the template's variables.
struct ContractDraft
{
    int id = 0;                 // the contract being edited; 0 for a new one
    QString firm;               // Фирмы.Firm, among the active firms
    QString client;             // Клиенты.Организация, among the active clients
    QString templateTitle;      // Шаблоны.Шаблон
    std::optional<int> number;  // none: the template's next number, taken when saving
    // A new contract's number is the one the wizard proposed, not one the
    // user gave: taken by another contract by the time of saving, the
    // template's next number is taken instead.
    bool numberProposed = false;
    QDateTime date;
    double amount = 0.0;
    // Whether values are saved at all: a template without variables saves none.
    bool saveValues = false;
    QVector<VariableValue> values;
    // Editing: the stored number, date or amount the user left alone is not
    // written again, whatever the controls made of it (a control cannot
    // show every stored value as it is stored). Ignored for a new contract.
    bool keepNumber = false;
    bool keepDate = false;
    bool keepAmount = false;
    // The item list: none leaves the stored lines as they are, an
    // empty list removes them. Their sums are worked out when saving, by
    // the template's price mode and the firm's "Без НДС" mark.
    std::optional<QVector<ItemLine>> items;
    // "Сумма договора = итого": the amount saved is the item list's
    // total (ignored without lines).
    bool amountFollowsItems = false;
};

// What a save produced.
struct SavedContract
{
    int id = 0;
    int number = 0;            // the number written; 0 when the stored one was kept
    // The proposed number another contract took meanwhile; 0 when the
    // number written is the one asked for.
    int proposedNumberTaken = 0;
    bool numberTaken = false;  // another contract of the template has the same number
    ItemTotals totals;         // of the lines saved (zero when they were left alone)
};
