#include "templates/forms/form_parts.h"

#include "registers/register_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace FormParts {

QPushButton *button(const QString &caption, const QString &objectName, QWidget *parent, bool bold)
{
    return RegisterFrame::button(caption, objectName, parent, bold);
}

QLayout *caption(const QString &boldWord, const QString &rest, bool required, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(3);
    if (required) {
        auto *star = new QLabel(QStringLiteral("*"), parent);
        QPalette red = star->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        star->setPalette(red);
        row->addWidget(star);
    }
    auto *word = new QLabel(boldWord, parent);
    QFont bold = word->font();
    bold.setBold(true);
    word->setFont(bold);
    row->addWidget(word);
    row->addWidget(new QLabel(rest, parent));
    row->addStretch(1);
    return row;
}

} // namespace FormParts
