#include "contracts/forms/number_up_down.h"

#include "contracts/contract_draft.h"

#include <QKeyEvent>
#include <QLineEdit>

NumberUpDown::NumberUpDown(QWidget *parent)
    : QSpinBox(parent)
{
    setObjectName(QStringLiteral("NumPos"));
    setRange(ContractNumber::Min, ContractNumber::Max);
    setValue(1);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    lineEdit()->setObjectName(QStringLiteral("Number"));
    // Keys may reach the field directly (it holds the focus) or through the
    // spin box, which hands them on without the field's own filters.
    lineEdit()->installEventFilter(this);
}

bool NumberUpDown::refuses(const QKeyEvent &key)
{
    if (key.key() == Qt::Key_Backspace)
        return true;
    // Shortcuts (copy, select all) and keys that type nothing are not
    // characters; Enter, Esc and Tab belong to the dialog.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    if (text.isEmpty())
        return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return true;
    }
    return false;
}

void NumberUpDown::keyPressEvent(QKeyEvent *event)
{
    if (refuses(*event)) {
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

bool NumberUpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress
        && refuses(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QSpinBox::eventFilter(watched, event);
}
