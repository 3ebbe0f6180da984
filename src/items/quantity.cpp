#include "items/quantity.h"

#include "items/decimal_text.h"

QString Quantity::toText() const
{
    return DecimalText::format(m_thousandths, 3, QStringLiteral(" "), u',', true);
}

QString Quantity::toPlainText() const
{
    return DecimalText::format(m_thousandths, 3, QString(), u'.', true);
}

std::optional<Quantity> Quantity::parse(const QString &text)
{
    const std::optional<qint64> thousandths = DecimalText::parse(text, 3, false, MaxThousandths);
    if (!thousandths)
        return std::nullopt;
    return Quantity(*thousandths);
}
