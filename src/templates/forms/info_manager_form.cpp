#include "templates/forms/info_manager_form.h"

#include "templates/forms/info_pos_edit_form.h"
#include "templates/forms/form_parts.h"

#include "common/russian_order.h"
#include "common/seprana_error.h"
#include "registers/list_search.h"
#include "registers/register_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

TInfoManagerForm::TInfoManagerForm(AdoConnection &connection, const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_store(connection)
    , m_seams(seams)
    , m_editForm(new TInfoPosEditForm(connection, seams, this))
{
    setObjectName(QStringLiteral("TInfoManagerForm"));
    setWindowTitle(QStringLiteral("Шаблоны документов"));
    RegisterFrame::prepareWindow(this);
    connect(m_editForm, &TInfoPosEditForm::templatesChanged, this, &TInfoManagerForm::templatesChanged);

    auto *listCaption = new QLabel(QStringLiteral("В системе существуют следующие шаблоны документов:"), this);
    auto *searchCaption = new QLabel(QStringLiteral("Найти"), this);
    QFont bold = searchCaption->font();
    bold.setBold(true);
    searchCaption->setFont(bold);
    TitleSearch = new QLineEdit(this);
    TitleSearch->setObjectName(QStringLiteral("TitleSearch"));
    searchCaption->setBuddy(TitleSearch);
    NextSearch = FormParts::button(QStringLiteral("далее"), QStringLiteral("NextSearch"), this);
    NextSearch->setFlat(true);

    ListBox = RegisterFrame::list(this, QStringLiteral("ListBox"));
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TInfoManagerForm::EditBtnClick);
    m_search = new ListSearch(TitleSearch, NextSearch, ListBox, this);

    NewBtn = FormParts::button(QStringLiteral("Создать"), QStringLiteral("NewBtn"), this, true);
    EditBtn = FormParts::button(QStringLiteral("Редактировать"), QStringLiteral("EditBtn"), this);
    DeleteBtn = FormParts::button(QStringLiteral("Удалить"), QStringLiteral("DeleteBtn"), this);
    CloseBtn = FormParts::button(QStringLiteral("Закрыть"), QStringLiteral("CloseBtn"), this);
    connect(NewBtn, &QPushButton::clicked, this, &TInfoManagerForm::NewBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TInfoManagerForm::EditBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TInfoManagerForm::DeleteBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    StatusBar = RegisterFrame::statusBar(this, QStringLiteral("StatusBar"));
    StatusPanel = RegisterFrame::statusPanel(StatusBar);

    // The search row runs under the caption, across the window.
    auto *search = new QHBoxLayout;
    search->addWidget(searchCaption);
    search->addWidget(TitleSearch, 1);
    search->addWidget(NextSearch);
    QVBoxLayout *layout = RegisterFrame::layOut(
        this, listCaption, ListBox, RegisterFrame::commandColumn({NewBtn, EditBtn, DeleteBtn}, CloseBtn), StatusBar);
    layout->insertLayout(1, search);
    resize(520, 420);
    showCount();
}

void TInfoManagerForm::setModalRunner(ModalRunner runner)
{
    m_runModal = runner;
    m_editForm->setModalRunner(std::move(runner));
}

void TInfoManagerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadList();
}

void TInfoManagerForm::loadList()
{
    const int keep = selectedTemplate();
    QList<TemplateRecord> records = m_store.all();
    RussianOrder::sortBy(records, [](const TemplateRecord &record) { return record.title; });
    ListBox->clear();
    for (const TemplateRecord &record : std::as_const(records)) {
        auto *item = new QListWidgetItem(record.title, ListBox);
        item->setData(Qt::UserRole, record.id);
        if (record.id == keep)
            ListBox->setCurrentItem(item);
    }
    showCount();
    ListBox->setFocus();
}

void TInfoManagerForm::showCount()
{
    StatusPanel->setText(RegisterFrame::countText(QStringLiteral("Всего шаблонов:  "), ListBox));
}

int TInfoManagerForm::selectedTemplate() const
{
    const QListWidgetItem *item = ListBox->currentItem();
    if (!item || !item->isSelected())
        return 0;
    return item->data(Qt::UserRole).toInt();
}

void TInfoManagerForm::NewBtnClick()
{
    m_editForm->prepareNew();
    m_runModal(*m_editForm);
    // The new template (saved by the card or early, for a variable) is the
    // one to find in the list.
    loadList();
    if (const int id = m_editForm->templateId()) {
        for (int row = 0; row < ListBox->count(); ++row) {
            if (ListBox->item(row)->data(Qt::UserRole).toInt() == id)
                ListBox->setCurrentRow(row);
        }
    }
}

void TInfoManagerForm::EditBtnClick()
{
    const int id = selectedTemplate();
    if (id == 0)
        return;
    const std::optional<TemplateRecord> record = m_store.byId(id);
    if (!record) {
        loadList();
        return;
    }
    m_editForm->prepareEdit(*record);
    m_runModal(*m_editForm);
    loadList();
}

void TInfoManagerForm::DeleteBtnClick()
{
    const int id = selectedTemplate();
    if (id == 0)
        return;
    if (!m_seams.messages->askYesNo(this, QStringLiteral("Удаление"),
                                    m_store.removalQuestion(id, ListBox->currentItem()->text())))
        return;
    m_store.remove(id);
    delete ListBox->currentItem();
    showCount();
    emit templatesChanged();
}
