#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A quantity with up to three decimals, kept exactly in thousandths.
class Quantity
{
public:
    constexpr Quantity() = default;
    static constexpr Quantity fromThousandths(qint64 thousandths) { return Quantity(thousandths); }
    static constexpr Quantity whole(qint64 units) { return Quantity(units * 1000); }

    constexpr qint64 thousandths() const { return m_thousandths; }

    // "2", "2,5", "0,125": no trailing zeros, a comma before the decimals,
    // whole units grouped by threes.
    QString toText() const;
    // "2.5": for files and the command line.
    QString toPlainText() const;

    // Blanks between groups, a comma or a full stop, at most three
    // decimals, not negative. Nothing for anything else.
    static std::optional<Quantity> parse(const QString &text);

    friend constexpr bool operator==(Quantity a, Quantity b) { return a.m_thousandths == b.m_thousandths; }
    friend constexpr bool operator!=(Quantity a, Quantity b) { return a.m_thousandths != b.m_thousandths; }

    // A billion units: more than any item list holds, and small enough
    // that quantity times price never overflows.
    static constexpr qint64 MaxThousandths = 1000000000000LL;

private:
    constexpr explicit Quantity(qint64 thousandths) : m_thousandths(thousandths) {}
    qint64 m_thousandths = 0;
};
