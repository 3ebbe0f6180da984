#include "banks/bank_comparison.h"

namespace BankComparison {

namespace {

bool isBik(const QString &text)
{
    if (text.size() != 9)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Letters and digits only, upper case, ё as е, one blank between words.
QString comparable(const QString &text)
{
    QString out;
    bool blank = false;
    for (QChar c : text.toUpper()) {
        if (c == u'Ё')
            c = u'Е';
        if (c.isLetterOrNumber()) {
            if (blank && !out.isEmpty())
                out += u' ';
            out += c;
            blank = false;
        } else {
            blank = true;
        }
    }
    return out;
}

} // namespace

bool sameBank(const QString &typedName, const BankEntry &entry)
{
    const QString typed = comparable(typedName);
    const QString known = comparable(entry.name);
    if (typed.isEmpty() || known.isEmpty())
        return typed == known;
    return typed.contains(known) || known.contains(typed);
}

Findings compare(const Typed &typed, const std::optional<BankEntry> &entry, bool directoryPresent)
{
    Findings findings;
    if (!directoryPresent || !isBik(typed.bik))
        return findings;
    if (!entry) {
        findings.bik = QStringLiteral("БИК %1 нет в справочнике банков.").arg(typed.bik);
        return findings;
    }
    if (entry->closed)
        findings.bik = QStringLiteral("Банк с БИК %1 закрыт: он исключён из справочника БИК.").arg(typed.bik);
    if (!typed.bank.trimmed().isEmpty() && !sameBank(typed.bank, *entry))
        findings.bank = QStringLiteral("Банк не совпадает со справочником БИК (в справочнике: %1).").arg(entry->name);
    const QString account = typed.corAccount.trimmed();
    if (!account.isEmpty() && account != entry->corAccount) {
        findings.corAccount = entry->corAccount.isEmpty()
            ? corAccountDiffers() + QStringLiteral(" (в справочнике у этого банка нет к/с).")
            : corAccountDiffers() + QStringLiteral(" (в справочнике: %1).").arg(entry->corAccount);
    }
    return findings;
}

Typed filling(const Typed &typed, const BankEntry &entry)
{
    Typed fill;
    if (typed.bank.trimmed().isEmpty())
        fill.bank = entry.cardName();
    if (typed.corAccount.trimmed().isEmpty())
        fill.corAccount = entry.corAccount;
    return fill;
}

} // namespace BankComparison
