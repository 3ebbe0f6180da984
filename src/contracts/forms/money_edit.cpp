#include "contracts/forms/money_edit.h"

#include "contracts/forms/calculator_popup.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>

namespace {

// To whole kopecks, halves away from zero, as the amount is written in
// decimals: 350,255 is 350,26 although the double holds 350,25499….
double toKopecks(double value)
{
    const double kopecks = QString::number(value * 100.0, 'g', 15).toDouble();
    return std::round(kopecks) / 100.0;
}

} // namespace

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
    // Alt+Down and F4 drop the calculator down, as on any drop-down field.
    m_field->installEventFilter(this);
}

bool MoneyEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier)
            || (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)) {
            showCalculator();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

double MoneyEdit::value() const
{
    // What is typed counts even before the field is left.
    m_field->interpretText();
    return m_field->value();
}

void MoneyEdit::setValue(double value)
{
    m_field->setValue(toKopecks(value));
}

QString MoneyEdit::text() const
{
    return m_field->text();
}

void MoneyEdit::showCalculator()
{
    m_calculator->popUp(this, value());
}
