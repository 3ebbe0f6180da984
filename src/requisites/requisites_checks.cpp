/*
 * Checks Russian requisites by length, allowed characters and control digits, each check giving an
 * Outcome that holds a Russian reason on failure. checkAll runs a fixed set of checks over Values
 * and reports only the non-empty ones; problemIn picks the check a party column names and reads
 * the value from the PartyRecord. The two account checks depend on the БИК: a malformed БИК leaves
 * their control key unchecked, since the key's prefix is taken from it.
 */
#include "requisites/requisites_checks.h"

#include "requisites/party_requisites.h"

#include <QDate>

#include <array>

namespace RequisitesChecks {

namespace {

// Only ASCII digits pass, and an empty text never does.
bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

int digit(const QString &text, qsizetype at)
{
    // The caller has already checked that the character is a digit, so the result is 0 to 9.
    return text.at(at).unicode() - u'0';
}

// Σ digit × weight, mod 11, mod 10: the ИНН's control digit.
int innControl(const QString &digits, const int *weights, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += digit(digits, i) * weights[i];
    // A remainder of 10 becomes 0: a weighted sum of 131 leaves 10 mod 11, so the control digit
    // must be 0.
    return sum % 11 % 10;
}

// The first `count` digits taken as a number, mod `divisor`, mod 10 (the
// number may be wider than 64 bits would allow for other uses, so it is
// reduced digit by digit).
int remainderControl(const QString &digits, int count, int divisor)
{
    int remainder = 0;
    for (int i = 0; i < count; ++i)
        remainder = (remainder * 10 + digit(digits, i)) % divisor;
    return remainder % 10;
}

// The Bank of Russia key: the 23 digits weighted 7, 1, 3, … must sum to a
// multiple of ten.
bool accountKeyHolds(const QString &prefix, const QString &account)
{
    // The weights repeat 7, 1, 3 across the 23 digits: the three-digit prefix, then the
    // twenty-digit account.
    static const std::array<int, 3> weights = {7, 1, 3};
    const QString digits = prefix + account;
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += digit(digits, i) * weights[i % 3];
    return sum % 10 == 0;
}

Outcome checkAccount(const QString &account, const QString &bik, const QString &prefix, const QString &what)
{
    // The length is checked first; with a malformed БИК the key is not judged, and the БИК's own
    // check reports it.
    if (account.size() != 20 || !allDigits(account))
        return Failure{QStringLiteral("%1 должен состоять из 20 цифр.").arg(what)};
    if (!checkBik(bik))
        return {};
    if (!accountKeyHolds(prefix, account))
        return Failure{QStringLiteral("%1 не сходится с БИК %2: неверный контрольный ключ.").arg(what, bik)};
    return {};
}

} // namespace

Outcome checkInn(const QString &inn)
{
    // allDigits also rejects the empty text, so an empty ИНН gets the length message.
    if (!allDigits(inn) || (inn.size() != 10 && inn.size() != 12))
        return Failure{QStringLiteral("ИНН должен состоять из 10 цифр (организация) или 12 цифр (физическое лицо).")};
    if (inn.size() == 10) {
        // Nine weights over the first nine digits; the tenth digit is the control.
        static const int weights[] = {2, 4, 10, 3, 5, 9, 4, 6, 8};
        if (innControl(inn, weights, 9) != digit(inn, 9))
            return Failure{QStringLiteral("Неверное контрольное число ИНН.")};
        return {};
    }
    // Two controls: the first ten digits give the eleventh, then the first eleven, that control
    // included, give the twelfth.
    static const int first[] = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    static const int second[] = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    if (innControl(inn, first, 10) != digit(inn, 10) || innControl(inn, second, 11) != digit(inn, 11))
        return Failure{QStringLiteral("Неверное контрольное число ИНН.")};
    return {};
}

Outcome checkKpp(const QString &kpp)
{
    // The loop stops at the first bad character; only the fifth and sixth may be Latin capitals
    // A–Z, so "7707AB001" passes.
    bool ok = kpp.size() == 9;
    for (qsizetype i = 0; ok && i < kpp.size(); ++i) {
        const QChar c = kpp.at(i);
        const bool isDigit = c >= u'0' && c <= u'9';
        const bool isCapital = c >= u'A' && c <= u'Z';
        ok = (i == 4 || i == 5) ? (isDigit || isCapital) : isDigit;
    }
    if (!ok) {
        return Failure{QStringLiteral("КПП должен состоять из 9 знаков: 4 цифры, 2 цифры или заглавные "
                                      "латинские буквы, 3 цифры.")};
    }
    return {};
}

Outcome checkOgrn(const QString &ogrn)
{
    if (!allDigits(ogrn) || (ogrn.size() != 13 && ogrn.size() != 15))
        return Failure{QStringLiteral("ОГРН должен состоять из 13 цифр, ОГРНИП — из 15 цифр.")};
    if (ogrn.size() == 13) {
        // ОГРН: the first twelve digits mod 11; ОГРНИП below: the first fourteen mod 13. Both then
        // mod 10, so a remainder of 10 must be written as 0.
        if (remainderControl(ogrn, 12, 11) != digit(ogrn, 12))
            return Failure{QStringLiteral("Неверное контрольное число ОГРН.")};
        return {};
    }
    if (remainderControl(ogrn, 14, 13) != digit(ogrn, 14))
        return Failure{QStringLiteral("Неверное контрольное число ОГРНИП.")};
    return {};
}

Outcome checkBik(const QString &bik)
{
    if (bik.size() != 9 || !allDigits(bik))
        return Failure{QStringLiteral("БИК должен состоять из 9 цифр.")};
    return {};
}

Outcome checkSettlementAccount(const QString &account, const QString &bik)
{
    // The key prefix is the БИК's last three digits.
    return checkAccount(account, bik, bik.right(3), QStringLiteral("Расчётный счёт"));
}

Outcome checkCorrespondentAccount(const QString &account, const QString &bik)
{
    // The key prefix is "0" and the БИК's fifth and sixth digits (indices 4 and 5).
    return checkAccount(account, bik, u'0' + bik.mid(4, 2), QStringLiteral("Корреспондентский счёт"));
}

Outcome checkDate(const QString &date)
{
    // Surrounding spaces are trimmed; a well-formed but impossible date such as "31.02.2024" is
    // not valid and fails.
    if (QDate::fromString(date.trimmed(), QStringLiteral("dd.MM.yyyy")).isValid())
        return {};
    return Failure{QStringLiteral("Дата пишется как ДД.ММ.ГГГГ, например 12.03.2024.")};
}

QList<Result> checkAll(const Values &values)
{
    QList<Result> results;
    // An empty value adds no result at all, not even a passing one.
    const auto add = [&results](const QString &name, const QString &value, const Outcome &outcome) {
        if (!value.isEmpty())
            results.append(Result{name, outcome.error()});
    };
    add(QStringLiteral("INN"), values.inn, checkInn(values.inn));
    add(QStringLiteral("KPP"), values.kpp, checkKpp(values.kpp));
    add(QStringLiteral("OGRN"), values.ogrn, checkOgrn(values.ogrn));
    add(QStringLiteral("BIK"), values.bik, checkBik(values.bik));
    // Both accounts are checked against the same БИК, so a malformed БИК leaves their keys
    // unchecked here.
    add(QStringLiteral("BankAccount"), values.bankAccount,
        checkSettlementAccount(values.bankAccount, values.bik));
    add(QStringLiteral("CorAccount"), values.corAccount,
        checkCorrespondentAccount(values.corAccount, values.bik));
    return results;
}

QString problemIn(const PartyRecord &party, RequisiteCheck check)
{
    // An empty value is never a problem, whatever its check says.
    const auto reason = [](const QString &value, const Outcome &outcome) {
        return value.isEmpty() ? QString() : outcome.error();
    };
    switch (check) {
    case RequisiteCheck::None:
        return {};
    case RequisiteCheck::InnKpp: {
        // A ten-digit ИНН with no slash gives an empty КПП, which adds "КПП не указан." below.
        const InnKpp codes = InnKpp::split(party.innKpp);
        QStringList problems{reason(codes.inn, checkInn(codes.inn))};
        // The КПП is checked only when a slash is typed; "1234567890/" gives an empty КПП, which
        // is not checked but still counts as missing.
        if (party.innKpp.contains(u'/'))
            problems.append(reason(codes.kpp, checkKpp(codes.kpp)));
        // A sole trader (twelve digits) has no КПП; an organisation has one.
        const QString inn = codes.inn.trimmed();
        if (codes.kpp.trimmed().isEmpty() && inn.size() == 10 && allDigits(inn))
            problems.append(QStringLiteral("КПП не указан."));
        // The empty reasons are removed so the joined text has no blank lines.
        problems.removeAll(QString());
        return problems.join(u'\n');
    }
    case RequisiteCheck::Ogrn:
        return reason(party.ogrn, checkOgrn(party.ogrn));
    case RequisiteCheck::Bik:
        return reason(party.bik, checkBik(party.bik));
    case RequisiteCheck::SettlementAccount:
        return reason(party.account, checkSettlementAccount(party.account, party.bik));
    case RequisiteCheck::CorrespondentAccount:
        return reason(party.corAccount, checkCorrespondentAccount(party.corAccount, party.bik));
    // A date needs its column's field, which only the other overload has.
    case RequisiteCheck::Date:
        break;
    }
    return {};
}

QString problemIn(const PartyRecord &party, const PartyColumn &column)
{
    if (column.check != RequisiteCheck::Date)
        return problemIn(party, column.check);
    // The column names the PartyRecord field holding its date.
    const QString &date = party.*column.field;
    // An empty or blank date is not a problem.
    return date.trimmed().isEmpty() ? QString() : checkDate(date).error();
}

} // namespace RequisitesChecks
