#include "items/vat_rate.h"

QString VatRate::text() const
{
    if (isNone())
        return QStringLiteral("Без НДС");
    return QStringLiteral("%1 %").arg(m_percent);
}

std::optional<VatRate> VatRate::fromStoredCode(int code)
{
    if (code == kNone)
        return none();
    if (code >= 0 && code < 100)
        return ofPercent(code);
    return std::nullopt;
}

std::optional<VatRate> VatRate::parse(const QString &typed)
{
    QString text = typed.trimmed().toLower();
    text.remove(u' ');
    text.remove(QChar(0x00A0));
    text.remove(QChar(0x202F));
    if (text == QStringLiteral("безндс") || text == QStringLiteral("-") || text == QStringLiteral("—")
        || text == QStringLiteral("ндснеоблагается"))
        return none();
    if (text.endsWith(u'%'))
        text.chop(1);
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    for (QChar c : std::as_const(text)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return ofPercent(text.toInt());
}
