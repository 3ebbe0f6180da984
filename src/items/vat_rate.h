#pragma once

#include <QString>

#include <optional>

// A VAT rate as a line of an item list or a firm takes it: a percent, or
// no tax at all. "Без НДС" is not the same as 0 %: the document then says
// there is no tax. Which rates the law allows on a date is the rate
// table's business (items/vat_rate_table.h), not this type's.
class VatRate
{
public:
    // No VAT.
    VatRate() = default;
    static VatRate ofPercent(int percent) { return VatRate(percent); }
    static VatRate none() { return VatRate(kNone); }

    bool isNone() const { return m_percent == kNone; }
    // The rate in percent; 0 for no VAT.
    int percent() const { return isNone() ? 0 : m_percent; }

    // "22 %", "0 %", "Без НДС": what the wizard offers and the document
    // prints.
    QString text() const;

    // What the database stores: the percent, -1 for "Без НДС".
    int storedCode() const { return m_percent; }
    static std::optional<VatRate> fromStoredCode(int code);

    // What a person or a file writes: "22", "22%", "22 %", "0", "Без НДС"
    // (any letter case), "без ндс", "-". Any whole percent from 0 to 99
    // reads; whether it is in force is asked of the rate table. Nothing
    // for anything else.
    static std::optional<VatRate> parse(const QString &text);

    friend bool operator==(VatRate a, VatRate b) { return a.m_percent == b.m_percent; }
    friend bool operator!=(VatRate a, VatRate b) { return a.m_percent != b.m_percent; }

private:
    static constexpr int kNone = -1;
    explicit VatRate(int percent) : m_percent(percent) {}
    int m_percent = kNone;
};
