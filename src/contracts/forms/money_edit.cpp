#include "contracts/forms/money_edit.h"

#include "contracts/forms/calculator_popup.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

MoneyEdit::MoneyEdit(QWidget *parent)
    : QWidget(parent)
    , m_field(new QDoubleSpinBox(this))
    , m_button(new QToolButton(this))
    , m_calculator(new CalculatorPopup(this))
{
    m_field->setObjectName(QStringLiteral("DocSummField"));
    // Amounts have the decimal comma whatever the system's locale is.
    m_field->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    m_field->setDecimals(2);
    m_field->setRange(0.0, MaxAmount);
    m_field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_field->setGroupSeparatorShown(false);
    m_field->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    m_field->setValue(0.0);

    m_button->setObjectName(QStringLiteral("DocSummCalculator"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setToolTip(QStringLiteral("Калькулятор"));
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, &MoneyEdit::showCalculator);
    connect(m_calculator, &CalculatorPopup::resultChosen, this, [this](double result) {
        setValue(result);
        m_field->setFocus();
        m_field->selectAll();
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_field);
}

double MoneyEdit::value() const
{
    // What is typed counts even before the field is left.
    m_field->interpretText();
    return m_field->value();
}

void MoneyEdit::setValue(double value)
{
    m_field->setValue(value);
}

QString MoneyEdit::text() const
{
    return m_field->text();
}

void MoneyEdit::showCalculator()
{
    m_calculator->popUp(this, value());
}
