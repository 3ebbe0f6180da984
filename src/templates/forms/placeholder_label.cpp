#include "templates/forms/placeholder_label.h"

#include <QApplication>
#include <QMouseEvent>

PlaceholderLabel::PlaceholderLabel(const QString &placeholder, QWidget *parent)
    : QLabel(placeholder, parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Скопировать в буфер"));
    setHovered(false);
}

void PlaceholderLabel::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QLabel::enterEvent(event);
}

void PlaceholderLabel::leaveEvent(QEvent *event)
{
    setHovered(false);
    QLabel::leaveEvent(event);
}

void PlaceholderLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(text());
    QLabel::mouseReleaseEvent(event);
}

void PlaceholderLabel::setHovered(bool hovered)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText,
                     hovered ? hoverColor() : QApplication::palette().color(QPalette::WindowText));
    setPalette(colours);
    QFont look = font();
    look.setUnderline(hovered);
    setFont(look);
}
