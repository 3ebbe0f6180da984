#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// An amount of money kept exactly, in kopecks. Never a binary double: the
// sums of an item list must add up as printed.
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromKopecks(qint64 kopecks) { return Money(kopecks); }
    // A stored or typed amount that came as a double (the journal's old
    // column): rounded to the nearest kopeck, half away from zero.
    static Money fromDouble(double amount);

    constexpr qint64 kopecks() const { return m_kopecks; }
    constexpr qint64 rubles() const { return m_kopecks / 100; }
    constexpr int kopecksPart() const { return int((m_kopecks < 0 ? -m_kopecks : m_kopecks) % 100); }
    constexpr bool isZero() const { return m_kopecks == 0; }
    // For the database's old double column and the speller only.
    double toDouble() const { return double(m_kopecks) / 100.0; }

    // "48 500,50": grouped by threes with a blank, a comma, two decimals.
    QString toGroupedText() const;
    // "48500.50": what a file or the command line stores.
    QString toPlainText() const;

    // Reads what a person types: blanks (also non-breaking) between digit
    // groups, a comma or a full stop before at most two decimals, an
    // optional minus. Nothing for anything else.
    static std::optional<Money> parse(const QString &text);

    friend constexpr Money operator+(Money a, Money b) { return Money(a.m_kopecks + b.m_kopecks); }
    friend constexpr Money operator-(Money a, Money b) { return Money(a.m_kopecks - b.m_kopecks); }
    Money &operator+=(Money other)
    {
        m_kopecks += other.m_kopecks;
        return *this;
    }
    friend constexpr bool operator==(Money a, Money b) { return a.m_kopecks == b.m_kopecks; }
    friend constexpr bool operator!=(Money a, Money b) { return a.m_kopecks != b.m_kopecks; }
    friend constexpr bool operator<(Money a, Money b) { return a.m_kopecks < b.m_kopecks; }

    // The largest amount the program works with: what the speller can
    // still spell (999 999 999 999,99).
    static constexpr qint64 MaxKopecks = 99999999999999LL;

private:
    constexpr explicit Money(qint64 kopecks) : m_kopecks(kopecks) {}
    qint64 m_kopecks = 0;
};

// numerator / denominator rounded to the nearest whole number, half away
// from zero (denominator > 0).
qint64 divideRounded(qint64 numerator, qint64 denominator);
