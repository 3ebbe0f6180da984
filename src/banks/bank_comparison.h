#pragma once

#include "banks/bank_entry.h"

#include <QString>

#include <optional>

// What the БИК directory says about a card's bank details. Nothing is said
// without an imported directory, nor about a БИК that is not nine digits
// (its own check tells that).
namespace BankComparison {

// The card's bank details as typed.
struct Typed
{
    QString bik;
    QString bank;
    QString corAccount;
};

// The reason each field is marked; empty when the directory agrees or
// has nothing to say.
struct Findings
{
    QString bank;
    QString corAccount;
    QString bik; // the bank is closed, or the БИК is not in the directory
};

// entry: the directory's participant of typed.bik, nothing when it has
// none; directoryPresent: whether a directory was imported at all.
Findings compare(const Typed &typed, const std::optional<BankEntry> &entry, bool directoryPresent);

// The typed name names the directory's bank: one contains the other once
// letter case, quotes, punctuation and extra blanks are set aside.
bool sameBank(const QString &typedName, const BankEntry &entry);

// What typing the БИК puts into the empty fields: the bank's name and its
// correspondent account; a filled field keeps what it has (empty here).
Typed filling(const Typed &typed, const BankEntry &entry);

inline QString corAccountDiffers() { return QStringLiteral("к/с не совпадает со справочником БИК"); }

} // namespace BankComparison
