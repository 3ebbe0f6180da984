#include "registers/register_frame.h"

#include "registers/register_list.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace RegisterFrame {

void prepareWindow(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    dialog->setSizeGripEnabled(true);
}

QPushButton *button(const QString &caption, const QString &objectName, QWidget *parent, bool bold)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    if (bold) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    return button;
}

QListWidget *list(QDialog *dialog, const QString &objectName)
{
    auto *list = new QListWidget(dialog);
    list->setObjectName(objectName);
    RegisterList::applyRegisterLook(list);
    return list;
}

QStatusBar *statusBar(QDialog *dialog, const QString &objectName)
{
    auto *bar = new QStatusBar(dialog);
    if (!objectName.isEmpty())
        bar->setObjectName(objectName);
    bar->setSizeGripEnabled(false);
    return bar;
}

QLabel *statusPanel(QStatusBar *bar)
{
    auto *panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel"));
    bar->addWidget(panel, 1);
    return panel;
}

QVBoxLayout *commandColumn(std::initializer_list<QPushButton *> commands, QPushButton *close)
{
    auto *column = new QVBoxLayout;
    for (QPushButton *command : commands)
        column->addWidget(command);
    column->addStretch(1);
    column->addWidget(close);
    return column;
}

QVBoxLayout *layOut(QDialog *dialog, QLabel *caption, QListWidget *list, QVBoxLayout *column, QStatusBar *statusBar,
                    CaptionPlace place)
{
    auto *body = new QHBoxLayout;
    if (place == CaptionPlace::OverList) {
        auto *listSide = new QVBoxLayout;
        listSide->addWidget(caption);
        listSide->addWidget(list, 1);
        body->addLayout(listSide, 1);
    } else {
        body->addWidget(list, 1);
    }
    body->addLayout(column);
    auto *layout = new QVBoxLayout(dialog);
    // No bottom margin: the status bar sits on the window's edge.
    layout->setContentsMargins(9, 9, 9, 0);
    if (place == CaptionPlace::OverWindow)
        layout->addWidget(caption);
    layout->addLayout(body, 1);
    layout->addWidget(statusBar);
    return layout;
}

QString selectedText(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

QString countText(const QString &label, const QListWidget *list)
{
    return label + QString::number(list->count());
}

} // namespace RegisterFrame
