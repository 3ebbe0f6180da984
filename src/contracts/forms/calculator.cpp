/*
 * Runs the arithmetic behind the calculator keys. Typed characters build m_entry, and its
 * Russian-locale reading becomes m_value. An operation folds that value into m_accumulator through
 * finishEntry and becomes the pending one; equals folds the last one. A division by zero or a
 * non-finite result sets m_failed, after which operations and equals do nothing until a digit or
 * comma starts over.
 */
#include "contracts/forms/calculator.h"

#include <QLocale>

#include <cmath>

namespace {

// Amounts are written with the decimal comma, whatever the system says.
const QLocale &russian()
{
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

// Digits a double keeps, so 0,1 + 0,2 shows 0,3.
constexpr int kShownDigits = 15;
// Typing stops at what a double can hold exactly.
constexpr int kMaxEntryDigits = 15;

} // namespace

void Calculator::reset(double value)
{
    m_value = value;
    m_accumulator = 0.0;
    m_pending = Operation::None;
    m_entry.clear();
    m_failed = false;
}

void Calculator::digit(int digit)
{
    if (m_failed)
        reset();
    if (digit < 0 || digit > 9)
        return;
    // The comma is not counted, so "12,5" uses three of the fifteen digits.
    int digits = 0;
    for (const QChar c : std::as_const(m_entry))
        digits += c.isDigit() ? 1 : 0;
    if (digits >= kMaxEntryDigits)
        return;
    // A lone "0" is replaced, so 0 then 5 gives "5", while "0," is extended.
    if (m_entry == QStringLiteral("0"))
        m_entry.clear();
    m_entry += QChar(u'0' + digit);
    m_value = russian().toDouble(m_entry);
}

void Calculator::comma()
{
    if (m_failed)
        reset();
    if (m_entry.contains(u','))
        return;
    m_entry += m_entry.isEmpty() ? QStringLiteral("0,") : QStringLiteral(",");
}

void Calculator::backspace()
{
    if (m_failed || m_entry.isEmpty())
        return;
    m_entry.chop(1);
    m_value = m_entry.isEmpty() ? 0.0 : russian().toDouble(m_entry);
}

void Calculator::finishEntry()
{
    // With nothing pending, the value just becomes the left operand, so 5 then + leaves 5 there.
    if (m_pending == Operation::None) {
        m_accumulator = m_value;
        return;
    }
    const double right = m_value;
    switch (m_pending) {
    case Operation::Add: m_accumulator += right; break;
    case Operation::Subtract: m_accumulator -= right; break;
    case Operation::Multiply: m_accumulator *= right; break;
    case Operation::Divide:
        // Fails before touching the accumulator.
        if (right == 0.0) {
            m_failed = true;
            return;
        }
        m_accumulator /= right;
        break;
    case Operation::None: break;
    }
    if (!std::isfinite(m_accumulator))
        m_failed = true;
    m_value = m_accumulator;
}

void Calculator::operation(Operation op)
{
    if (m_failed)
        return;
    // Pressing operations one after another only changes the pending one.
    if (!m_entry.isEmpty() || m_pending == Operation::None)
        finishEntry();
    if (m_failed)
        return;
    // The next digit starts a new number; until then the display shows the result.
    m_entry.clear();
    m_pending = op;
}

void Calculator::equals()
{
    if (m_failed)
        return;
    if (m_pending != Operation::None)
        finishEntry();
    m_pending = Operation::None;
    m_entry.clear();
}

QString Calculator::display() const
{
    if (m_failed)
        return QStringLiteral("Ошибка");
    if (!m_entry.isEmpty())
        return m_entry;
    // Fifteen significant digits drop binary noise, and group separators are removed, so 12345,5
    // shows unspaced.
    QString shown = russian().toString(m_value, 'g', kShownDigits);
    shown.remove(russian().groupSeparator());
    return shown;
}
