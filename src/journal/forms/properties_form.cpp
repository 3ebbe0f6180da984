#include "journal/forms/properties_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLineEdit *readOnlyEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TPropertiesForm::TPropertiesForm(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Свойства контракта"_s);
    setObjectName(u"PropertiesForm"_s);

    Label4 = new QLabel(u"ID:"_s, this);
    ID = readOnlyEdit(this);
    QPalette grey = ID->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    ID->setPalette(grey);
    Label1 = new QLabel(u"Создан:"_s, this);
    DateTimeEdit = readOnlyEdit(this);
    Label2 = new QLabel(u"Автор:"_s, this);
    UserName = readOnlyEdit(this);
    CancelBtn = new QPushButton(u"Закрыть"_s, this);

    auto *fields = new QGridLayout;
    fields->addWidget(Label4, 0, 0);
    fields->addWidget(ID, 1, 0);
    fields->addWidget(Label1, 2, 0);
    fields->addWidget(DateTimeEdit, 3, 0);
    fields->addWidget(Label2, 4, 0);
    fields->addWidget(UserName, 5, 0);

    KeptLabel = new QLabel(u"Сохранённые документы:"_s, this);
    KeptList = new QTreeWidget(this);
    KeptList->setObjectName(u"KeptList"_s);
    KeptList->setRootIsDecorated(false);
    KeptList->setHeaderLabels({u"Формат"_s, u"Создан"_s, u"Пользователь"_s, u"Размер"_s});
    KeptList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    OpenDocumentBtn = new QPushButton(u"Открыть"_s, this);
    OpenDocumentBtn->setObjectName(u"OpenDocumentBtn"_s);
    OpenDocumentBtn->setToolTip(u"Открыть сохранённый документ таким, каким он был сформирован"_s);
    SaveDocumentBtn = new QPushButton(u"Сохранить как..."_s, this);
    SaveDocumentBtn->setObjectName(u"SaveDocumentBtn"_s);
    SaveDocumentBtn->setToolTip(u"Сохранить сохранённый документ в файл"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OpenDocumentBtn);
    buttons->addWidget(SaveDocumentBtn);
    buttons->addStretch(1);
    buttons->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(KeptLabel);
    layout->addWidget(KeptList, 1);
    layout->addStretch(1);
    layout->addLayout(buttons);
    showKeptDocuments({});

    connect(OpenDocumentBtn, &QPushButton::clicked, this, [this] {
        if (const int id = currentDocumentId())
            emit openDocumentRequested(id);
    });
    connect(SaveDocumentBtn, &QPushButton::clicked, this, [this] {
        if (const int id = currentDocumentId())
            emit saveDocumentRequested(id);
    });
    connect(KeptList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (const int id = currentDocumentId())
            emit openDocumentRequested(id);
    });

    connect(CancelBtn, &QPushButton::clicked, this, &TPropertiesForm::CancelBtnClick);
}

void TPropertiesForm::showProperties(const ContractProperties &properties)
{
    ID->setText(QString::number(properties.id));
    DateTimeEdit->setText(properties.created);
    UserName->setText(properties.author);
}

void TPropertiesForm::showKeptDocuments(const QVector<KeptDocument> &documents)
{
    KeptList->clear();
    const QLocale locale;
    for (const KeptDocument &document : documents) {
        auto *item = new QTreeWidgetItem(KeptList, {document.format.toUpper(),
                                                    locale.toString(document.time, QLocale::ShortFormat),
                                                    document.user, locale.formattedDataSize(document.size)});
        item->setData(0, Qt::UserRole, document.id);
    }
    if (KeptList->topLevelItemCount() > 0)
        KeptList->setCurrentItem(KeptList->topLevelItem(KeptList->topLevelItemCount() - 1));
    // Without kept documents the window is as it always was.
    const bool any = !documents.isEmpty();
    KeptLabel->setVisible(any);
    KeptList->setVisible(any);
    OpenDocumentBtn->setVisible(any);
    SaveDocumentBtn->setVisible(any);
    setFixedSize(any ? QSize(520, 400) : QSize(297, 233));
}

int TPropertiesForm::currentDocumentId() const
{
    const QTreeWidgetItem *item = KeptList->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void TPropertiesForm::CancelBtnClick()
{
    reject();
}

void TPropertiesForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CancelBtn->setFocus();
}
