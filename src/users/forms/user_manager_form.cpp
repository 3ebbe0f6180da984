#include "users/forms/user_manager_form.h"

#include "users/forms/user_edit_form.h"

#include "registers/register_list.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

TUserManagerForm::TUserManagerForm(AdoConnection &connection, const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_store(connection)
    , m_seams(seams)
    , m_editForm(new TUserEditForm(connection, seams, this))
    , m_runModal([](QDialog &dialog) { dialog.exec(); })
{
    setObjectName(QStringLiteral("TUserManagerForm"));
    setWindowTitle(QStringLiteral("Управление пользователями"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto *Label1 = new QLabel(QStringLiteral("В системе существуют следующие пользователи:"), this);
    UserListBox = new QListWidget(this);
    UserListBox->setObjectName(QStringLiteral("UserListBox"));
    RegisterList::applyRegisterLook(UserListBox);
    connect(UserListBox, &QListWidget::itemDoubleClicked, this, &TUserManagerForm::EditUserBtnClick);

    const auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    NewUserBtn = button(QStringLiteral("Создать"), QStringLiteral("NewUserBtn"));
    QFont bold = NewUserBtn->font();
    bold.setBold(true);
    NewUserBtn->setFont(bold);
    EditUserBtn = button(QStringLiteral("Редактировать"), QStringLiteral("EditUserBtn"));
    DeleteUserBtn = button(QStringLiteral("Удалить"), QStringLiteral("DeleteUserBtn"));
    Button1 = button(QStringLiteral("Закрыть"), QStringLiteral("Button1"));
    connect(NewUserBtn, &QPushButton::clicked, this, &TUserManagerForm::NewUserBtnClick);
    connect(EditUserBtn, &QPushButton::clicked, this, &TUserManagerForm::EditUserBtnClick);
    connect(DeleteUserBtn, &QPushButton::clicked, this, &TUserManagerForm::DeleteUserBtnClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(NewUserBtn);
    buttons->addWidget(EditUserBtn);
    buttons->addWidget(DeleteUserBtn);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    auto *body = new QHBoxLayout;
    body->addWidget(UserListBox, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 0);
    layout->addWidget(Label1);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar);
    resize(460, 360);
}

void TUserManagerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadList();
}

void TUserManagerForm::loadList()
{
    QStringList names = m_store.fullNames();
    QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    UserListBox->clear();
    UserListBox->addItems(names);
    StatusBarUpdate();
    UserListBox->setFocus();
}

void TUserManagerForm::StatusBarUpdate()
{
    StatusBar->showMessage(QStringLiteral("Всего пользователей: ") + QString::number(UserListBox->count()));
}

QString TUserManagerForm::selectedName() const
{
    const QListWidgetItem *item = UserListBox->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TUserManagerForm::NewUserBtnClick()
{
    m_editForm->prepareNew();
    m_runModal(*m_editForm);
    loadList();
}

void TUserManagerForm::EditUserBtnClick()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const std::optional<UserRecord> user = m_store.byFullName(name);
    if (!user) {
        loadList();
        return;
    }
    m_editForm->prepareEdit(*user);
    m_runModal(*m_editForm);
    loadList();
}

void TUserManagerForm::DeleteUserBtnClick()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    if (!m_seams.messages->askYesNo(this, QStringLiteral("Подтверждение удаления"),
                                    QStringLiteral("Вы действительно хотите удалить пользователя?")))
        return;
    if (const Outcome removed = m_store.removeByFullName(name, m_currentUserId); !removed) {
        m_seams.messages->warning(this, QStringLiteral("Сообщение"), removed.error());
        return;
    }
    loadList();
}
