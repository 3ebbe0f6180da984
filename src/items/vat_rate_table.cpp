#include "items/vat_rate_table.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

bool VatRatePeriod::inForceOn(const QDate &date) const
{
    return date.isValid() && date >= from && (!to.isValid() || date <= to);
}

namespace {

Failure badLine(int number, const QString &why)
{
    return Failure{QStringLiteral("Таблица ставок НДС, строка %1: %2").arg(number).arg(why), ErrorKind::General};
}

} // namespace

Expected<VatRateTable> VatRateTable::fromText(const QString &text)
{
    VatRateTable table;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(breaks);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const int number = int(i) + 1;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u';');
        if (fields.size() != 4)
            return badLine(number, QStringLiteral("нужно 4 поля через «;», а не %1.").arg(fields.size()));
        VatRatePeriod period;
        period.from = QDate::fromString(fields.at(0).trimmed(), Qt::ISODate);
        if (!period.from.isValid())
            return badLine(number, QStringLiteral("дата «%1» не понята (нужна ГГГГ-ММ-ДД).").arg(fields.at(0)));
        if (!fields.at(1).trimmed().isEmpty()) {
            period.to = QDate::fromString(fields.at(1).trimmed(), Qt::ISODate);
            if (!period.to.isValid() || period.to < period.from)
                return badLine(number, QStringLiteral("дата окончания «%1» не понята или раньше начала.")
                                           .arg(fields.at(1)));
        }
        const std::optional<VatRate> rate = VatRate::parse(fields.at(2));
        if (!rate || rate->isNone())
            return badLine(number, QStringLiteral("ставка «%1» не понята.").arg(fields.at(2)));
        period.percent = rate->percent();
        const QString kind = fields.at(3).trimmed().toLower();
        if (kind == QStringLiteral("общая"))
            period.kind = VatRatePeriod::Kind::General;
        else if (kind == QStringLiteral("усн"))
            period.kind = VatRatePeriod::Kind::Simplified;
        else if (kind.isEmpty())
            period.kind = VatRatePeriod::Kind::Special;
        else
            return badLine(number, QStringLiteral("вид «%1» не понят (общая, УСН или пусто).").arg(fields.at(3)));
        for (const VatRatePeriod &other : std::as_const(table.m_periods)) {
            if (other.kind != VatRatePeriod::Kind::General || period.kind != VatRatePeriod::Kind::General)
                continue;
            const bool apart = (other.to.isValid() && other.to < period.from)
                               || (period.to.isValid() && period.to < other.from);
            if (!apart)
                return badLine(number, QStringLiteral("две общие ставки на одни даты (%1 % и %2 %).")
                                           .arg(other.percent)
                                           .arg(period.percent));
        }
        table.m_periods.append(period);
    }
    if (table.m_periods.isEmpty())
        return Failure{QStringLiteral("Таблица ставок НДС пуста."), ErrorKind::General};
    return table;
}

const VatRateTable &VatRateTable::shipped()
{
    static const VatRateTable table = [] {
        QFile file(QStringLiteral(":/vat_rates.txt"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The VAT rate table is not among the program's resources");
        const Expected<VatRateTable> read = fromText(QString::fromUtf8(file.readAll()));
        if (!read)
            qFatal("%s", qPrintable(read.error()));
        return *read;
    }();
    return table;
}

std::optional<VatRate> VatRateTable::generalOn(const QDate &date) const
{
    for (const VatRatePeriod &period : m_periods) {
        if (period.kind == VatRatePeriod::Kind::General && period.inForceOn(date))
            return VatRate::ofPercent(period.percent);
    }
    return std::nullopt;
}

QList<VatRate> VatRateTable::offeredOn(const QDate &date) const
{
    QList<int> others;
    for (const VatRatePeriod &period : m_periods) {
        if (period.kind != VatRatePeriod::Kind::General && period.inForceOn(date) && !others.contains(period.percent))
            others.append(period.percent);
    }
    std::sort(others.begin(), others.end(), std::greater<int>());
    QList<VatRate> rates;
    const std::optional<VatRate> general = generalOn(date);
    if (general) {
        rates.append(*general);
        others.removeAll(general->percent());
    }
    for (int percent : std::as_const(others))
        rates.append(VatRate::ofPercent(percent));
    rates.append(VatRate::none());
    return rates;
}

QList<VatRate> VatRateTable::simplifiedOn(const QDate &date) const
{
    QList<VatRate> rates;
    for (const VatRatePeriod &period : m_periods) {
        if (period.kind == VatRatePeriod::Kind::Simplified && period.inForceOn(date))
            rates.append(VatRate::ofPercent(period.percent));
    }
    std::sort(rates.begin(), rates.end(), [](VatRate a, VatRate b) { return a.percent() < b.percent(); });
    return rates;
}

QList<int> VatRateTable::simplifiedPercents() const
{
    QList<int> percents;
    for (const VatRatePeriod &period : m_periods) {
        if (period.kind == VatRatePeriod::Kind::Simplified && !percents.contains(period.percent))
            percents.append(period.percent);
    }
    std::sort(percents.begin(), percents.end());
    return percents;
}

bool VatRateTable::inForce(VatRate rate, const QDate &date) const
{
    return offeredOn(date).contains(rate);
}

QString VatRateTable::offeredText(const QDate &date) const
{
    QStringList texts;
    for (VatRate rate : offeredOn(date))
        texts.append(rate.text());
    return texts.join(QStringLiteral(", "));
}
