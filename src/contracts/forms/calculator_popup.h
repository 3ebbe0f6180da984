#pragma once

#include "contracts/forms/calculator.h"

#include <QFrame>

class QLabel;
class QPushButton;

// The calculator that drops down from the amount field: a display and the
// keys. "OK" (or Enter) works out what is pending and hands the result
// over; Esc or a click elsewhere closes it and changes nothing.
class CalculatorPopup : public QFrame
{
    Q_OBJECT

public:
    explicit CalculatorPopup(QWidget *parent = nullptr);

    // Shows it below the anchor, starting from the value.
    void popUp(QWidget *anchor, double value);
    // The key with this caption ("7", ",", "+", "=", "OK"...); null if none.
    QPushButton *key(const QString &caption) const;
    QString displayText() const;

signals:
    void resultChosen(double value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void press(const QString &caption);
    void showDisplay();

    Calculator m_calculator;
    QLabel *m_display;
    QList<QPushButton *> m_keys;
};
