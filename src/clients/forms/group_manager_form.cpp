#include "clients/forms/group_manager_form.h"

#include "clients/client_messages.h"
#include "clients/forms/sorted_list.h"

#include "common/program_files.h"
#include "info/help_links.h"
#include "registers/register_frame.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

TGroupManagerForm::TGroupManagerForm(AdoConnection &connection, const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_store(connection)
    , m_seams(seams)
    , m_programFolder(ProgramFiles::folder(ProgramFiles::executableFolder()))
{
    setObjectName(QStringLiteral("TGroupManagerForm"));
    setWindowTitle(QStringLiteral("Категории клиентов"));
    RegisterFrame::prepareWindow(this);

    auto *Label1 = new QLabel(QStringLiteral("В системе существуют следующие категории клиентов:"), this);
    GroupListBox = RegisterFrame::list(this, QStringLiteral("GroupListBox"));
    connect(GroupListBox, &QListWidget::itemDoubleClicked, this, &TGroupManagerForm::EditBtnClick);

    using RegisterFrame::button;
    NewBtn = button(QStringLiteral("Создать"), QStringLiteral("NewBtn"), this, true);
    EditBtn = button(QStringLiteral("Переименовать"), QStringLiteral("EditBtn"), this);
    DeleteBtn = button(QStringLiteral("Удалить"), QStringLiteral("DeleteBtn"), this);
    CloseBtn = button(QStringLiteral("Закрыть"), QStringLiteral("CloseBtn"), this);
    connect(NewBtn, &QPushButton::clicked, this, &TGroupManagerForm::NewBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TGroupManagerForm::EditBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TGroupManagerForm::DeleteBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    StatusBar = RegisterFrame::statusBar(this);
    StatusPanel = RegisterFrame::statusPanel(StatusBar);

    QVBoxLayout *buttons = RegisterFrame::commandColumn({NewBtn, EditBtn, DeleteBtn}, CloseBtn);
    RegisterFrame::layOut(this, Label1, GroupListBox, buttons, StatusBar);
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
    StatusPanel->setText(RegisterFrame::countText(QStringLiteral("Всего групп: "), GroupListBox));
}

QString TGroupManagerForm::selectedName() const
{
    return RegisterFrame::selectedText(GroupListBox);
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
    SortedList::insert(GroupListBox, CategoryStore::cleanName(name));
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
    SortedList::insert(GroupListBox, CategoryStore::cleanName(newName));
    UpdateCount();
}

void TGroupManagerForm::DeleteBtnClick()
{
    QListWidgetItem *item = GroupListBox->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!m_seams.messages->askYesNo(this, QStringLiteral("Удаление группы"), m_store.removalQuestion(item->text())))
        return;
    m_store.remove(item->text());
    delete item;
    UpdateCount();
}
