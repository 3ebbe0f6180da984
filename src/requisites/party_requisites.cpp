#include "requisites/party_requisites.h"

#include <algorithm>

InnKpp InnKpp::split(const QString &code)
{
    // A party without any code has neither number; "0" is only for a code
    // that was given without its KPP.
    if (code.isEmpty())
        return {};
    const qsizetype slash = code.indexOf(u'/');
    // A sole trader (twelve digits) has no КПП at all: nothing, not "0",
    // goes into a document for it.
    const bool soleTrader = code.size() == 12
                            && std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (slash < 0)
        return {code, soleTrader ? QString() : QStringLiteral("0")};
    // The KPP column was 255 characters wide; keep that bound.
    return {code.left(slash), code.mid(slash + 1, 255)};
}

QString InnKpp::joined() const
{
    return kpp.isEmpty() ? inn : inn + u'/' + kpp;
}

QString PartyRequisites::requisitesBlock() const
{
    struct Line
    {
        const char16_t *prefix;
        const QString &value;
    };
    const Line lines[] = {
        {u"", fullName},
        {u"ОГРН ", ogrn},
        {u"ИНН ", inn},
        {u"КПП ", kpp},
        {u"Адрес: ", legalAddress},
        {u"Тел.: ", phone},
        {u"Факс.: ", fax},
        {u"р/с ", account},
        {u"", bank},
        {u"к/с ", corAccount},
        {u"БИК ", bik},
    };
    QString block;
    for (const Line &line : lines) {
        if (line.value.isEmpty())
            continue;
        block += QString::fromUtf16(line.prefix) + line.value + QStringLiteral("\r\n");
    }
    return block;
}
