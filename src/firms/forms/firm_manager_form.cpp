#include "firms/forms/firm_manager_form.h"

#include "firms/firm_messages.h"
#include "firms/forms/personal_data_form.h"

#include "registers/register_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFirmManagerForm::TFirmManagerForm(AdoConnection &connection, const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_store(connection)
    , m_seams(seams)
    , m_editForm(new TPersonalDataForm(connection, seams, this))
    , m_runModal([](QDialog &dialog) { dialog.exec(); })
{
    setObjectName(QStringLiteral("TFirmManagerForm"));
    setWindowTitle(QStringLiteral("Фирмы"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    connect(m_editForm, &TPersonalDataForm::firmsChanged, this, &TFirmManagerForm::firmsChanged);

    auto *Label1 = new QLabel(QStringLiteral("В системе существуют следующие организации:"), this);
    FirmList = new QListWidget(this);
    FirmList->setObjectName(QStringLiteral("FirmList"));
    RegisterList::applyRegisterLook(FirmList);
    connect(FirmList, &QListWidget::itemDoubleClicked, this, &TFirmManagerForm::EditBtnClick);

    const auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    NewBtn = button(QStringLiteral("Создать"), QStringLiteral("NewBtn"));
    QFont bold = NewBtn->font();
    bold.setBold(true);
    NewBtn->setFont(bold);
    EditBtn = button(QStringLiteral("Редактировать"), QStringLiteral("EditBtn"));
    DefaultBtn = button(QStringLiteral("Вкл. по умолчанию"), QStringLiteral("DefaultBtn"));
    NoDefaultBtn = button(QStringLiteral("Откл. умолчание"), QStringLiteral("NoDefaultBtn"));
    DeleteBtn = button(QStringLiteral("Удалить"), QStringLiteral("DeleteBtn"));
    CloseBtn = button(QStringLiteral("Закрыть"), QStringLiteral("CloseBtn"));
    connect(NewBtn, &QPushButton::clicked, this, &TFirmManagerForm::NewBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TFirmManagerForm::EditBtnClick);
    connect(DefaultBtn, &QPushButton::clicked, this, &TFirmManagerForm::DefaultBtnClick);
    connect(NoDefaultBtn, &QPushButton::clicked, this, &TFirmManagerForm::NoDefaultBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TFirmManagerForm::DeleteBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBar);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusBar->addWidget(StatusPanel, 1);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {NewBtn, EditBtn, DefaultBtn, NoDefaultBtn, DeleteBtn})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    auto *body = new QHBoxLayout;
    body->addWidget(FirmList, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 0);
    layout->addWidget(Label1);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar);
    resize(480, 380);
}

void TFirmManagerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadList();
}

void TFirmManagerForm::loadList()
{
    FirmList->clear();
    FirmList->addItems(m_store.activeNames());
    UpdateCount();
    FirmList->setFocus();
}

void TFirmManagerForm::UpdateCount()
{
    StatusPanel->setText(QStringLiteral("Всего организаций:  ") + QString::number(FirmList->count()));
}

QString TFirmManagerForm::selectedName() const
{
    const QListWidgetItem *item = FirmList->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TFirmManagerForm::NewBtnClick()
{
    m_editForm->prepareNew();
    m_runModal(*m_editForm);
    loadList();
}

void TFirmManagerForm::EditBtnClick()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const int id = m_store.activeId(name);
    if (id == 0) {
        loadList();
        return;
    }
    m_editForm->prepareEdit(id);
    m_runModal(*m_editForm);
    loadList();
}

void TFirmManagerForm::DeleteBtnClick()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    if (!m_seams.messages->askYesNo(this, QStringLiteral("Удаление"),
                                    QStringLiteral("Вы действительно хотите удалить организацию?")))
        return;
    m_store.deactivate(name);
    delete FirmList->currentItem();
    UpdateCount();
    emit firmsChanged();
}

void TFirmManagerForm::DefaultBtnClick()
{
    const QString name = selectedName();
    m_store.setDefault(name);
    if (name.isEmpty())
        return;
    m_seams.messages->information(this, windowTitle(), FirmMessages::madeDefault(name));
    FirmList->setFocus();
}

void TFirmManagerForm::NoDefaultBtnClick()
{
    m_store.clearDefault();
}
