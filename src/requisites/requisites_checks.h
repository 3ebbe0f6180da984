#pragma once

#include "common/expected.h"
#include "requisites/party_record.h"

#include <QList>
#include <QString>

// Checks of the Russian requisites by their form and control digits. Each
// returns the reason in Russian when the value is wrong; none of them is a
// reason to refuse saving, the card only marks the field. An empty value is
// the caller's business (it is not checked).
namespace RequisitesChecks {

// ИНН: 10 digits with one control digit (organisations) or 12 with two
// (persons).
Outcome checkInn(const QString &inn);
// КПП: 4 digits, 2 digits or capital Latin letters, 3 digits.
Outcome checkKpp(const QString &kpp);
// ОГРН (13 digits) or ОГРНИП (15 digits) with its control digit.
Outcome checkOgrn(const QString &ogrn);
// БИК: 9 digits.
Outcome checkBik(const QString &bik);
// Settlement account: 20 digits whose control key agrees with the БИК's
// last three digits (when the БИК itself is well-formed).
Outcome checkSettlementAccount(const QString &account, const QString &bik);
// Correspondent account: 20 digits whose control key agrees with "0" and
// the БИК's 5th and 6th digits (when the БИК is well-formed).
Outcome checkCorrespondentAccount(const QString &account, const QString &bik);

// A date written as dd.MM.yyyy ("12.03.2024").
Outcome checkDate(const QString &date);

// The values checked together, named as the requisites extractor names
// them.
struct Values
{
    QString inn;
    QString kpp;
    QString ogrn;
    QString bik;
    QString bankAccount;
    QString corAccount;
};

struct Result
{
    QString name;   // INN, KPP, OGRN, BIK, BankAccount, CorAccount
    QString problem; // empty when the value is right
};

// One result for every non-empty value, in the order above.
QList<Result> checkAll(const Values &values);

// What is wrong with the requisite that check looks at, empty when it is
// right or empty. ИНН/КПП gives the reasons of both halves, one a line; its
// KPP is checked only when the text has a slash, and an organisation's
// (ten-digit) ИНН without one says "КПП не указан". The accounts are
// checked against the party's БИК.
QString problemIn(const PartyRecord &party, RequisiteCheck check);
// The same for one column (a date is checked by its own value).
QString problemIn(const PartyRecord &party, const PartyColumn &column);

} // namespace RequisitesChecks
