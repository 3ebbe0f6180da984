/*
 * Builds the drop-down calculator: a display label over a grid of push buttons, each routed by its
 * caption into press(), which drives the Calculator and refreshes the label. keyPressEvent turns
 * typed keys into the same captions, so clicks and keys share one path. popUp resets the
 * calculator to the given amount and places the frame under the anchor's right edge, flipping
 * above it when the screen bottom leaves no room. OK works out the pending operation and emits
 * resultChosen unless the calculator failed.
 */
#include "contracts/forms/calculator_popup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// The keys row by row, as on a desk calculator.
const char16_t *const kKeys[5][4] = {
    {u"C", u"←", u"÷", u"×"},
    {u"7", u"8", u"9", u"−"},
    {u"4", u"5", u"6", u"+"},
    {u"1", u"2", u"3", u"="},
    {u"0", u",", u"OK", nullptr},
};

} // namespace

CalculatorPopup::CalculatorPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("Calculator"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("CalculatorDisplay"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameShape(QFrame::StyledPanel);
    m_display->setMinimumHeight(24);
    layout->addWidget(m_display, 0, 0, 1, 4);
    // Row 0 holds the display, so key row r goes to grid row r + 1.
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column) {
            const char16_t *caption = kKeys[row][column];
            // The empty slot after OK is skipped, leaving room for OK to span two columns.
            if (!caption)
                continue;
            auto *button = new QPushButton(QString::fromUtf16(caption), this);
            // With no focus on the buttons, the keyboard focus stays on the frame, so typed keys
            // keep reaching keyPressEvent after a click.
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoDefault(false);
            button->setFixedSize(QSize(36, 26));
            const bool wide = QString::fromUtf16(caption) == QStringLiteral("OK");
            if (wide)
                button->setFixedSize(QSize(36 * 2 + 2, 26));
            layout->addWidget(button, row + 1, column, 1, wide ? 2 : 1);
            // The lambda passes the button's caption, so press() needs nothing but the text.
            connect(button, &QPushButton::clicked, this, [this, button] { press(button->text()); });
            m_keys.append(button);
        }
    }
    showDisplay();
}

void CalculatorPopup::popUp(QWidget *anchor, double value)
{
    m_calculator.reset(value);
    showDisplay();
    adjustSize();
    // adjustSize first, so width() and height() are final; the frame's right edge then lines up
    // with the anchor's right edge, just below it.
    QPoint place = anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height()));
    if (const QScreen *screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // Too low for the screen, it opens above the anchor instead.
        if (place.y() + height() > room.bottom())
            place.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
        // Clamps x so the whole frame stays within the available screen width.
        place.setX(qBound(room.left(), place.x(), room.right() - width()));
    }
    move(place);
    show();
    // Taking focus lets keyPressEvent receive typed digits at once.
    setFocus();
}

QPushButton *CalculatorPopup::key(const QString &caption) const
{
    for (QPushButton *button : m_keys) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

QString CalculatorPopup::displayText() const
{
    return m_display->text();
}

void CalculatorPopup::press(const QString &caption)
{
    // Any single digit caption, from a button or a forwarded key, goes straight to digit().
    if (caption.size() == 1 && caption.at(0).isDigit()) {
        m_calculator.digit(caption.at(0).digitValue());
    } else if (caption == QStringLiteral(",")) {
        m_calculator.comma();
    } else if (caption == QStringLiteral("C")) {
        m_calculator.clear();
    } else if (caption == QStringLiteral("←")) {
        m_calculator.backspace();
    } else if (caption == QStringLiteral("+")) {
        m_calculator.operation(Calculator::Operation::Add);
    } else if (caption == QStringLiteral("−")) {
        m_calculator.operation(Calculator::Operation::Subtract);
    } else if (caption == QStringLiteral("×")) {
        m_calculator.operation(Calculator::Operation::Multiply);
    } else if (caption == QStringLiteral("÷")) {
        m_calculator.operation(Calculator::Operation::Divide);
    } else if (caption == QStringLiteral("=")) {
        m_calculator.equals();
    } else if (caption == QStringLiteral("OK")) {
        // OK first completes the pending operation, so 12 × 3 then OK yields 36.
        m_calculator.equals();
        // On failure the popup stays open showing "Ошибка", and nothing is emitted.
        if (m_calculator.failed()) {
            showDisplay();
            return;
        }
        // Hidden before the emit, so a receiver already sees the popup closed.
        hide();
        emit resultChosen(m_calculator.value());
        return;
    }
    showDisplay();
}

void CalculatorPopup::showDisplay()
{
    m_display->setText(m_calculator.display());
}

void CalculatorPopup::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Enter, Esc, Backspace and Delete are matched by key code, since their text is not a caption.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: press(QStringLiteral("OK")); return;
    case Qt::Key_Escape: hide(); return;
    case Qt::Key_Backspace: press(QStringLiteral("←")); return;
    case Qt::Key_Delete: press(QStringLiteral("C")); return;
    default: break;
    }
    if (text.size() == 1) {
        const QChar c = text.at(0);
        if (c >= u'0' && c <= u'9') {
            press(text);
            return;
        }
        // Typed ASCII signs map to the key captions, which use the minus, times and division
        // signs; both comma and period enter the decimal comma.
        static const QList<QPair<QChar, QString>> signs{
            {u',', QStringLiteral(",")}, {u'.', QStringLiteral(",")}, {u'+', QStringLiteral("+")},
            {u'-', QStringLiteral("−")}, {u'*', QStringLiteral("×")}, {u'/', QStringLiteral("÷")},
            {u'=', QStringLiteral("=")}};
        for (const auto &sign : signs) {
            if (sign.first == c) {
                press(sign.second);
                return;
            }
        }
    }
    // Any other key goes to QFrame's own handling.
    QFrame::keyPressEvent(event);
}
