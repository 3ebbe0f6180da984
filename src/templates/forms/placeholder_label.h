#pragma once

#include <QLabel>

// A placeholder on the standard variables window: a hand cursor and the
// hint "Скопировать в буфер"; under the mouse it turns blue and
// underlined; a click reports its text.
class PlaceholderLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PlaceholderLabel(const QString &placeholder, QWidget *parent = nullptr);

    static QColor hoverColor() { return QColor(0, 128, 192); }

signals:
    void clicked(const QString &placeholder);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);
};
