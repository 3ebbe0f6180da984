#include "requisites/party_requisites.h"

#include "requisites/signatory.h"

#include <QStringList>

InnKpp InnKpp::split(const QString &code)
{
    const qsizetype slash = code.indexOf(u'/');
    // No slash, no КПП: neither an organisation that left it out nor a sole
    // trader (who has none) gets one made up.
    if (slash < 0)
        return {code, QString()};
    // The KPP column was 255 characters wide; keep that bound.
    return {code.left(slash), code.mid(slash + 1, 255)};
}

QString InnKpp::joined() const
{
    return kpp.isEmpty() ? inn : inn + u'/' + kpp;
}

bool PartyRequisites::isSoleTrader() const
{
    return Signatory::isSoleTrader({{}, {}, fullName, inn, ogrn});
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
        {isSoleTrader() ? u"ОГРНИП " : u"ОГРН ", ogrn},
        {u"ИНН ", inn},
        {u"КПП ", kpp},
        {u"Адрес: ", legalAddress},
        {u"Тел.: ", phone},
        {u"Факс: ", fax},
        {u"E-mail: ", email},
        {u"р/с ", account},
        {u"", bank},
        {u"к/с ", corAccount},
        {u"БИК ", bik},
    };
    QStringList block;
    for (const Line &line : lines) {
        if (!line.value.isEmpty())
            block.append(QString::fromUtf16(line.prefix) + line.value);
    }
    return block.join(QStringLiteral("\r\n"));
}
