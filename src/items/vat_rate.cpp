#include "items/vat_rate.h"

namespace VatRates {

int percent(VatRate rate)
{
    switch (rate) {
    case VatRate::Vat20:
        return 20;
    case VatRate::Vat10:
        return 10;
    case VatRate::Vat0:
    case VatRate::NoVat:
        break;
    }
    return 0;
}

QString text(VatRate rate)
{
    switch (rate) {
    case VatRate::Vat20:
        return QStringLiteral("20 %");
    case VatRate::Vat10:
        return QStringLiteral("10 %");
    case VatRate::Vat0:
        return QStringLiteral("0 %");
    case VatRate::NoVat:
        break;
    }
    return QStringLiteral("Без НДС");
}

QList<VatRate> all()
{
    return {VatRate::Vat20, VatRate::Vat10, VatRate::Vat0, VatRate::NoVat};
}

QStringList texts()
{
    QStringList list;
    for (VatRate rate : all())
        list.append(text(rate));
    return list;
}

int storedCode(VatRate rate)
{
    return rate == VatRate::NoVat ? -1 : percent(rate);
}

std::optional<VatRate> fromStoredCode(int code)
{
    switch (code) {
    case 20:
        return VatRate::Vat20;
    case 10:
        return VatRate::Vat10;
    case 0:
        return VatRate::Vat0;
    case -1:
        return VatRate::NoVat;
    default:
        break;
    }
    return std::nullopt;
}

std::optional<VatRate> parse(const QString &typed)
{
    QString text = typed.trimmed().toLower();
    text.remove(u' ');
    text.remove(QChar(0x00A0));
    if (text == QStringLiteral("безндс") || text == QStringLiteral("-") || text == QStringLiteral("—"))
        return VatRate::NoVat;
    if (text.endsWith(u'%'))
        text.chop(1);
    if (text == QStringLiteral("20"))
        return VatRate::Vat20;
    if (text == QStringLiteral("10"))
        return VatRate::Vat10;
    if (text == QStringLiteral("0"))
        return VatRate::Vat0;
    return std::nullopt;
}

} // namespace VatRates
