#pragma once

#include <QString>

#include <initializer_list>

class QDialog;
class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;
class QVBoxLayout;
class QWidget;

// The frame the register windows share: a caption, the list, a column of
// commands beside it and a status bar at the foot. Each window makes its
// widgets in its own order (that order is the tab order) and then lays
// them out here.
namespace RegisterFrame {

// Resizable, with a maximize button and a size grip.
void prepareWindow(QDialog *dialog);
// A command button: never the default button (Enter belongs to the list);
// the first command of a column is bold.
QPushButton *button(const QString &caption, const QString &objectName, QWidget *parent, bool bold = false);
// The list with the look all registers share.
QListWidget *list(QDialog *dialog, const QString &objectName);
// A status bar without a grip (the window has its own); an empty name
// leaves it unnamed.
QStatusBar *statusBar(QDialog *dialog, const QString &objectName = QString());
// The one panel stretched across the status bar.
QLabel *statusPanel(QStatusBar *bar);

// The commands stacked at the top of the column, Close at its foot.
QVBoxLayout *commandColumn(std::initializer_list<QPushButton *> commands, QPushButton *close);

enum class CaptionPlace {
    OverWindow, // across the whole window, above the list and the commands
    OverList,   // above the list only, level with the top of the commands
};

// Lays the window out and returns its outer layout (caption, list and
// commands, status bar) for a window that adds a row of its own.
QVBoxLayout *layOut(QDialog *dialog, QLabel *caption, QListWidget *list, QVBoxLayout *column, QStatusBar *statusBar,
                    CaptionPlace place = CaptionPlace::OverWindow);

// The current item's text when it is selected; empty otherwise.
QString selectedText(const QListWidget *list);
// "<label><count of items>" for the status bar.
QString countText(const QString &label, const QListWidget *list);

} // namespace RegisterFrame
