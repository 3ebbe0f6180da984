#pragma once

#include <QString>

// The pocket calculator behind the amount's drop-down: digits, a decimal
// comma, the four operations worked left to right as they are pressed,
// "=" and clearing. No widgets; the drop-down only forwards keys to it.
class Calculator
{
public:
    enum class Operation { None, Add, Subtract, Multiply, Divide };

    // Starts over showing the value (the amount already in the field).
    void reset(double value = 0.0);

    void digit(int digit);
    void comma();
    // Drops the last typed character of the number being entered.
    void backspace();
    void operation(Operation op);
    void equals();
    void clear() { reset(0.0); }

    // What the display shows: the number being entered as typed, or the
    // last result with a decimal comma; "Ошибка" after a division by zero.
    QString display() const;
    double value() const { return m_value; }
    bool failed() const { return m_failed; }

private:
    void finishEntry();

    double m_value = 0.0;       // the shown value (result or the entry read)
    double m_accumulator = 0.0; // the left operand of the pending operation
    Operation m_pending = Operation::None;
    QString m_entry;            // the digits being typed; empty: none
    bool m_failed = false;
};
