#include "clients/forms/group_manager_form.h"

#include "clients/client_messages.h"
#include "clients/forms/sorted_list.h"

#include "info/help_links.h"
#include "registers/register_list.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QPushButton *makeButton(const QString &caption, const QString &objectName, QWidget *parent, bool bold = false)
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

} // namespace

TGroupManagerForm::TGroupManagerForm(AdoConnection &connection, const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_store(connection)
    , m_seams(seams)
    , m_programFolder(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("TGroupManagerForm"));
    setWindowTitle(QStringLiteral("Категории клиентов"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto *Label1 = new QLabel(QStringLiteral("В системе существуют следующие категории клиентов:"), this);
    GroupListBox = new QListWidget(this);
    GroupListBox->setObjectName(QStringLiteral("GroupListBox"));
    RegisterList::applyRegisterLook(GroupListBox);
    connect(GroupListBox, &QListWidget::itemDoubleClicked, this, &TGroupManagerForm::EditBtnClick);

    NewBtn = makeButton(QStringLiteral("Создать"), QStringLiteral("NewBtn"), this, true);
    EditBtn = makeButton(QStringLiteral("Переименовать"), QStringLiteral("EditBtn"), this);
    DeleteBtn = makeButton(QStringLiteral("Удалить"), QStringLiteral("DeleteBtn"), this);
    CloseBtn = makeButton(QStringLiteral("Закрыть"), QStringLiteral("CloseBtn"), this);
    connect(NewBtn, &QPushButton::clicked, this, &TGroupManagerForm::NewBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TGroupManagerForm::EditBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TGroupManagerForm::DeleteBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBar);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusBar->addWidget(StatusPanel, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(NewBtn);
    buttons->addWidget(EditBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    auto *body = new QHBoxLayout;
    body->addWidget(GroupListBox, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 0);
    layout->addWidget(Label1);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar);
    resize(460, 360);

    // F1 anywhere in the window, whichever control has the focus.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    installEventFilter(this);
    UpdateCount();
}

bool TGroupManagerForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        HelpLinks(m_seams, m_programFolder).openManual();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TGroupManagerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadList();
}

void TGroupManagerForm::loadList()
{
    SortedList::fill(GroupListBox, m_store.names());
    UpdateCount();
    GroupListBox->setFocus();
}

void TGroupManagerForm::UpdateCount()
{
    StatusPanel->setText(QStringLiteral("Всего групп: ") + QString::number(GroupListBox->count()));
}

QString TGroupManagerForm::selectedName() const
{
    const QListWidgetItem *item = GroupListBox->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TGroupManagerForm::NewBtnClick()
{
    const QString name = m_seams.input->askText(this, QStringLiteral("Новая группа"), QStringLiteral("Наименование:"),
                                                QString());
    if (name.isEmpty())
        return;
    const Expected<int> created = m_store.create(name);
    if (!created) {
        m_seams.messages->warning(this, ClientMessages::errorCaption(), created.error());
        return;
    }
    SortedList::insert(GroupListBox, name);
    UpdateCount();
}

void TGroupManagerForm::EditBtnClick()
{
    const QListWidgetItem *item = GroupListBox->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString oldName = item->text();
    const QString newName = m_seams.input->askText(this, QStringLiteral("Переименование"),
                                                   QStringLiteral("Новое наименование:"), oldName);
    if (newName.isEmpty() || newName == oldName)
        return;
    const Outcome renamed = m_store.rename(oldName, newName);
    if (!renamed) {
        m_seams.messages->warning(this, ClientMessages::errorCaption(), renamed.error());
        return;
    }
    delete GroupListBox->currentItem();
    SortedList::insert(GroupListBox, newName);
    UpdateCount();
}

void TGroupManagerForm::DeleteBtnClick()
{
    QListWidgetItem *item = GroupListBox->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!m_seams.messages->askYesNo(this, QStringLiteral("Удаление группы"),
                                    QStringLiteral("Вы действительно хотите удалить группу?")))
        return;
    m_store.remove(item->text());
    delete item;
    UpdateCount();
}
