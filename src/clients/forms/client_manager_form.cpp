#include "clients/forms/client_manager_form.h"

#include "clients/forms/client_edit_form.h"

#include "registers/list_search.h"
#include "registers/register_frame.h"

#include "common/russian_order.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What an entry of the list carries besides its text.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kActiveRole = Qt::UserRole + 2;

bool isActive(const QListWidgetItem *item)
{
    // An entry without the flag is an active client's.
    const QVariant active = item->data(kActiveRole);
    return !active.isValid() || active.toBool();
}

} // namespace

TClientManagerForm::TClientManagerForm(AdoConnection &connection, const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_store(connection)
    , m_seams(seams)
    , m_editForm(new TClientEditForm(connection, seams, this))
{
    setObjectName(QStringLiteral("TClientManagerForm"));
    setWindowTitle(QStringLiteral("Клиенты"));
    RegisterFrame::prepareWindow(this);

    using RegisterFrame::button;
    auto *Label1 = new QLabel(QStringLiteral("В системе существуют следующие клиенты:"), this);
    auto *Label2 = new QLabel(QStringLiteral("Найти"), this);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    ClientSearch = new QLineEdit(this);
    ClientSearch->setObjectName(QStringLiteral("ClientSearch"));
    Label2->setBuddy(ClientSearch);
    NextSearch = button(QStringLiteral("далее"), QStringLiteral("NextSearch"), this);
    NextSearch->setFlat(true);
    NextSearch->setCursor(Qt::PointingHandCursor);
    NextSearch->setStyleSheet(QStringLiteral("QPushButton { color: #4E4E4E; border: none; padding: 0 2px; }"));

    ClientListBox = RegisterFrame::list(this, QStringLiteral("ClientListBox"));
    connect(ClientListBox, &QListWidget::itemDoubleClicked, this, &TClientManagerForm::EditBtnClick);
    m_search = new ListSearch(ClientSearch, NextSearch, ClientListBox, this);

    NewBtn = button(QStringLiteral("Создать"), QStringLiteral("NewBtn"), this, true);
    EditBtn = button(QStringLiteral("Редактировать"), QStringLiteral("EditBtn"), this);
    DeleteBtn = button(QStringLiteral("Удалить"), QStringLiteral("DeleteBtn"), this);
    CloseBtn = button(QStringLiteral("Закрыть"), QStringLiteral("CloseBtn"), this);
    connect(NewBtn, &QPushButton::clicked, this, &TClientManagerForm::NewBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TClientManagerForm::EditBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TClientManagerForm::DeleteBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    ShowDeleted = new QCheckBox(QStringLiteral("Показать удалённые"), this);
    ShowDeleted->setObjectName(QStringLiteral("ShowDeleted"));
    RestoreBtn = button(QStringLiteral("Восстановить"), QStringLiteral("RestoreBtn"), this);
    RestoreBtn->setToolTip(QStringLiteral("Вернуть удалённого клиента в список"));
    RestoreBtn->setVisible(false);
    connect(ShowDeleted, &QCheckBox::toggled, this, [this](bool shown) {
        RestoreBtn->setVisible(shown);
        fillList();
        UpdateCount();
    });
    connect(RestoreBtn, &QPushButton::clicked, this, &TClientManagerForm::RestoreBtnClick);
    connect(ClientListBox, &QListWidget::currentItemChanged, this, &TClientManagerForm::updateRestore);
    connect(ClientListBox, &QListWidget::itemSelectionChanged, this, &TClientManagerForm::updateRestore);
    // The new client's entry, with its ИНН for the search.
    connect(m_editForm, &TClientEditForm::clientCreated, this, [this] { fillList(m_editForm->recordId()); });

    StatusBar = RegisterFrame::statusBar(this);
    StatusPanel = RegisterFrame::statusPanel(StatusBar);

    // The search sits at the top of the command column.
    auto *search = new QHBoxLayout;
    search->addWidget(Label2);
    search->addWidget(NextSearch);
    search->addStretch(1);
    QVBoxLayout *buttons = RegisterFrame::commandColumn({NewBtn, EditBtn, DeleteBtn, RestoreBtn}, CloseBtn);
    buttons->insertWidget(buttons->indexOf(RestoreBtn), ShowDeleted);
    buttons->insertLayout(0, search);
    buttons->insertWidget(1, ClientSearch);
    buttons->insertSpacing(2, 8);
    RegisterFrame::layOut(this, Label1, ClientListBox, buttons, StatusBar, RegisterFrame::CaptionPlace::OverList);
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
    fillList();
    UpdateCount();
    ClientListBox->setFocus();
}

void TClientManagerForm::UpdateCount()
{
    if (!ShowDeleted->isChecked()) {
        StatusPanel->setText(RegisterFrame::countText(QStringLiteral("Всего клиентов:  "), ClientListBox));
        return;
    }
    int deactivated = 0;
    for (int row = 0; row < ClientListBox->count(); ++row)
        deactivated += isActive(ClientListBox->item(row)) ? 0 : 1;
    StatusPanel->setText(QStringLiteral("Всего клиентов:  %1, удалённых: %2")
                             .arg(ClientListBox->count() - deactivated)
                             .arg(deactivated));
}

QString TClientManagerForm::deactivatedText(const QString &name)
{
    return name + QStringLiteral(" (удалён)");
}

void TClientManagerForm::fillList(int selectId)
{
    QList<ClientStore::ListEntry> entries = m_store.listEntries(ShowDeleted->isChecked());
    const auto textOf = [](const ClientStore::ListEntry &entry) {
        return entry.active ? entry.name : deactivatedText(entry.name);
    };
    std::stable_sort(entries.begin(), entries.end(), [&](const auto &a, const auto &b) {
        return RussianOrder::compare(textOf(a), textOf(b)) < 0;
    });
    ClientListBox->clear();
    for (const ClientStore::ListEntry &entry : std::as_const(entries)) {
        auto *item = new QListWidgetItem(textOf(entry), ClientListBox);
        item->setData(kIdRole, entry.id);
        item->setData(kActiveRole, entry.active);
        item->setData(ListSearch::KeysRole, QStringList{entry.inn});
        if (selectId != 0 && entry.id == selectId)
            ClientListBox->setCurrentItem(item);
    }
    updateRestore();
}

QListWidgetItem *TClientManagerForm::selectedActive() const
{
    QListWidgetItem *item = ClientListBox->currentItem();
    return item && item->isSelected() && isActive(item) ? item : nullptr;
}

void TClientManagerForm::updateRestore()
{
    const QListWidgetItem *item = ClientListBox->currentItem();
    RestoreBtn->setEnabled(item && item->isSelected() && !isActive(item));
}

void TClientManagerForm::RestoreBtnClick()
{
    const QListWidgetItem *item = ClientListBox->currentItem();
    if (!item || !item->isSelected() || isActive(item))
        return;
    const int id = item->data(kIdRole).toInt();
    const Outcome restored = m_store.restore(id);
    if (!restored) {
        m_seams.messages->information(this, QStringLiteral("Сообщение"), restored.error());
        return;
    }
    fillList(id);
    UpdateCount();
}

void TClientManagerForm::NewBtnClick()
{
    m_editForm->prepareNew();
    m_runModal(*m_editForm);
    UpdateCount();
}

void TClientManagerForm::EditBtnClick()
{
    // A deactivated client is restored first, never edited as it is.
    const QListWidgetItem *item = selectedActive();
    if (!item)
        return;
    if (m_editForm->prepareEdit(item->text()))
        m_runModal(*m_editForm);
    loadList();
}

void TClientManagerForm::DeleteBtnClick()
{
    if (!DeleteBtn->isEnabled())
        return;
    QListWidgetItem *item = selectedActive();
    if (!item)
        return;
    if (!m_seams.messages->askYesNo(this, QStringLiteral("Подтверждение удаления"),
                                    QStringLiteral("Вы действительно хотите удалить Клиента?")))
        return;
    // Every active namesake goes (the database compares names without
    // regard to letter case), so the list is read again rather than one
    // entry removed.
    const int row = ClientListBox->row(item);
    m_store.deactivate(item->text());
    fillList();
    if (ClientListBox->count() > 0)
        ClientListBox->setCurrentRow(qMin(row, ClientListBox->count() - 1), QItemSelectionModel::NoUpdate);
    UpdateCount();
}
