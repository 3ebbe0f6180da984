#pragma once

#include <QWidget>

class CalculatorPopup;
class QDoubleSpinBox;
class QToolButton;

// The amount: a field with two decimals and the decimal comma ("0,00" to
// start with) and a button that drops the calculator down; the
// calculator's result goes into the field.
class MoneyEdit : public QWidget
{
    Q_OBJECT

public:
    static constexpr double MaxAmount = 999999999999.99;

    explicit MoneyEdit(QWidget *parent = nullptr);

    double value() const;
    // Rounded to whole kopecks.
    void setValue(double value);
    QString text() const;

    QDoubleSpinBox *field() const { return m_field; }
    QToolButton *dropDownButton() const { return m_button; }
    CalculatorPopup *calculator() const { return m_calculator; }

    void showCalculator();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDoubleSpinBox *m_field;
    QToolButton *m_button;
    CalculatorPopup *m_calculator;
};
