#pragma once

#include <QString>

class QLayout;
class QPushButton;
class QWidget;

// The pieces the template windows are built of.
namespace FormParts {

QPushButton *button(const QString &caption, const QString &objectName, QWidget *parent, bool bold = false);
// A field caption: an optional red "*", the bold word, then the rest.
QLayout *caption(const QString &boldWord, const QString &rest, bool required, QWidget *parent);

} // namespace FormParts
