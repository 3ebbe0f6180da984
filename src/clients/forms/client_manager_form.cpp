#include "clients/forms/client_manager_form.h"

#include "clients/forms/client_edit_form.h"
#include "clients/forms/sorted_list.h"

#include "registers/list_search.h"
#include "registers/register_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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

TClientManagerForm::TClientManagerForm(AdoConnection &connection, const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_store(connection)
    , m_seams(seams)
    , m_editForm(new TClientEditForm(connection, seams, this))
    , m_runModal([](QDialog &dialog) { dialog.exec(); })
{
    setObjectName(QStringLiteral("TClientManagerForm"));
    setWindowTitle(QStringLiteral("Клиенты"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto *Label1 = new QLabel(QStringLiteral("В системе существуют следующие клиенты:"), this);
    auto *Label2 = new QLabel(QStringLiteral("Найти"), this);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    ClientSearch = new QLineEdit(this);
    ClientSearch->setObjectName(QStringLiteral("ClientSearch"));
    Label2->setBuddy(ClientSearch);
    NextSearch = makeButton(QStringLiteral("далее"), QStringLiteral("NextSearch"), this);
    NextSearch->setFlat(true);
    NextSearch->setCursor(Qt::PointingHandCursor);
    NextSearch->setStyleSheet(QStringLiteral("QPushButton { color: #4E4E4E; border: none; padding: 0 2px; }"));

    ClientListBox = new QListWidget(this);
    ClientListBox->setObjectName(QStringLiteral("ClientListBox"));
    RegisterList::applyRegisterLook(ClientListBox);
    connect(ClientListBox, &QListWidget::itemDoubleClicked, this, &TClientManagerForm::EditBtnClick);
    m_search = new ListSearch(ClientSearch, NextSearch, ClientListBox, this);

    NewBtn = makeButton(QStringLiteral("Создать"), QStringLiteral("NewBtn"), this, true);
    EditBtn = makeButton(QStringLiteral("Редактировать"), QStringLiteral("EditBtn"), this);
    DeleteBtn = makeButton(QStringLiteral("Удалить"), QStringLiteral("DeleteBtn"), this);
    CloseBtn = makeButton(QStringLiteral("Закрыть"), QStringLiteral("CloseBtn"), this);
    connect(NewBtn, &QPushButton::clicked, this, &TClientManagerForm::NewBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TClientManagerForm::EditBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TClientManagerForm::DeleteBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_editForm, &TClientEditForm::clientCreated, this,
            [this](const QString &name) { SortedList::insert(ClientListBox, name); });

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBar);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusBar->addWidget(StatusPanel, 1);

    auto *search = new QHBoxLayout;
    search->addWidget(Label2);
    search->addWidget(NextSearch);
    search->addStretch(1);
    auto *buttons = new QVBoxLayout;
    buttons->addLayout(search);
    buttons->addWidget(ClientSearch);
    buttons->addSpacing(8);
    buttons->addWidget(NewBtn);
    buttons->addWidget(EditBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    auto *list = new QVBoxLayout;
    list->addWidget(Label1);
    list->addWidget(ClientListBox, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(list, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 0);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar);
    resize(560, 420);
    UpdateCount();
}

void TClientManagerForm::setModalRunner(ModalRunner runner)
{
    m_runModal = runner;
    m_editForm->setModalRunner(std::move(runner));
}

void TClientManagerForm::setDeleteAllowed(bool allowed)
{
    DeleteBtn->setVisible(allowed);
    DeleteBtn->setEnabled(allowed);
}

void TClientManagerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadList();
}

void TClientManagerForm::loadList()
{
    ClientSearch->clear();
    SortedList::fill(ClientListBox, m_store.activeNames());
    UpdateCount();
    ClientListBox->setFocus();
}

void TClientManagerForm::UpdateCount()
{
    StatusPanel->setText(QStringLiteral("Всего клиентов:  ") + QString::number(ClientListBox->count()));
}

QString TClientManagerForm::selectedName() const
{
    const QListWidgetItem *item = ClientListBox->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TClientManagerForm::NewBtnClick()
{
    m_editForm->prepareNew();
    m_runModal(*m_editForm);
    UpdateCount();
}

void TClientManagerForm::EditBtnClick()
{
    const QListWidgetItem *item = ClientListBox->currentItem();
    if (!item || !item->isSelected())
        return;
    if (m_editForm->prepareEdit(item->text()))
        m_runModal(*m_editForm);
    loadList();
}

void TClientManagerForm::DeleteBtnClick()
{
    if (!DeleteBtn->isEnabled())
        return;
    QListWidgetItem *item = ClientListBox->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!m_seams.messages->askYesNo(this, QStringLiteral("Подтверждение удаления"),
                                    QStringLiteral("Вы действительно хотите удалить Клиента?")))
        return;
    // Every active namesake goes (the database compares names without
    // regard to letter case), so the list is read again rather than one
    // entry removed.
    const int row = ClientListBox->row(item);
    m_store.deactivate(item->text());
    SortedList::fill(ClientListBox, m_store.activeNames());
    if (ClientListBox->count() > 0)
        ClientListBox->setCurrentRow(qMin(row, ClientListBox->count() - 1), QItemSelectionModel::NoUpdate);
    UpdateCount();
}
