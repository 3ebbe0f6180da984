#pragma once

#include <QSpinBox>

class QKeyEvent;
class QLineEdit;

// The document number: a field coupled to an up-down control from 1 to the
// largest number the journal keeps. Only the digits 0 to 9 can be typed; any other character,
// Backspace included, is dropped, while the arrows, the up-down buttons
// and selecting and typing over still change it.
class NumberUpDown : public QSpinBox
{
    Q_OBJECT

public:
    explicit NumberUpDown(QWidget *parent = nullptr);

    // The field itself (named "Number").
    QLineEdit *field() const { return lineEdit(); }

    // Whether a key press is a typed character the field refuses.
    static bool refuses(const QKeyEvent &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
