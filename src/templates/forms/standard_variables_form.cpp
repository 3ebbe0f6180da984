#include "templates/forms/standard_variables_form.h"

#include "templates/forms/placeholder_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct Row
{
    const char16_t *description;
    const char16_t *placeholder;
};

struct Page
{
    const char16_t *caption;
    std::initializer_list<Row> rows;
};

const Page kPages[] = {
    {u"Поставщик",
     {{u"Наименование организации", u"$ПОСТАВЩИК$"},
      {u"ФИО руководителя", u"$ПОСТАВЩИК_РУКОВОДИТЕЛЬ$"},
      {u"Основание руководителя", u"$ПОСТАВЩИК_ОСНОВАНИЕ$"},
      {u"Фамилия И.О. для подписи", u"$ПОСТАВЩИК_ПОДПИСЬ$"},
      {u"Юридический адрес", u"$ПОСТАВЩИК_ЮРИД_АДРЕС$"},
      {u"Фактический адрес", u"$ПОСТАВЩИК_ФАКТ_АДРЕС$"},
      {u"Почтовый адрес", u"$ПОСТАВЩИК_ПОЧТ_АДРЕС$"},
      {u"Блок реквизитов", u"$ПОСТАВЩИК_РЕКВИЗИТЫ$"}}},
    {u"Клиент",
     {{u"Наименование организации", u"$КЛИЕНТ$"},
      {u"ФИО руководителя", u"$КЛИЕНТ_РУКОВОДИТЕЛЬ$"},
      {u"Основание руководителя", u"$КЛИЕНТ_ОСНОВАНИЕ$"},
      {u"Фамилия И.О. для подписи", u"$КЛИЕНТ_ПОДПИСЬ$"},
      {u"Юридический адрес", u"$КЛИЕНТ_ЮРИД_АДРЕС$"},
      {u"Фактический адрес", u"$КЛИЕНТ_ФАКТ_АДРЕС$"},
      {u"Почтовый адрес", u"$КЛИЕНТ_ПОЧТ_АДРЕС$"},
      {u"Блок реквизитов", u"$КЛИЕНТ_РЕКВИЗИТЫ$"}}},
    {u"Коды поставщика",
     {{u"ИНН", u"$ПОСТАВЩИК_ИНН$"},
      {u"КПП", u"$ПОСТАВЩИК_КПП$"},
      {u"ОГРН", u"$ПОСТАВЩИК_ОГРН$"},
      {u"ОКАТО", u"$ПОСТАВЩИК_ОКАТО$"},
      {u"ОКПО", u"$ПОСТАВЩИК_ОКПО$"},
      {u"Телефон", u"$ПОСТАВЩИК_ТЕЛ$"},
      {u"Факс", u"$ПОСТАВЩИК_ФАКС$"},
      {u"E-mail", u"$ПОСТАВЩИК_EMAIL$"},
      {u"Расчетный счет", u"$ПОСТАВЩИК_РС$"},
      {u"Банк", u"$ПОСТАВЩИК_БАНК$"},
      {u"Корреспондентский счет", u"$ПОСТАВЩИК_КС$"},
      {u"БИК", u"$ПОСТАВЩИК_БИК$"}}},
    {u"Коды клиента",
     {{u"ИНН", u"$КЛИЕНТ_ИНН$"},
      {u"КПП", u"$КЛИЕНТ_КПП$"},
      {u"ОГРН", u"$КЛИЕНТ_ОГРН$"},
      {u"ОКАТО", u"$КЛИЕНТ_ОКАТО$"},
      {u"ОКПО", u"$КЛИЕНТ_ОКПО$"},
      {u"Телефон", u"$КЛИЕНТ_ТЕЛ$"},
      {u"Факс", u"$КЛИЕНТ_ФАКС$"},
      {u"E-mail", u"$КЛИЕНТ_EMAIL$"},
      {u"Расчетный счет", u"$КЛИЕНТ_РС$"},
      {u"Банк", u"$КЛИЕНТ_БАНК$"},
      {u"Корреспондентский счет", u"$КЛИЕНТ_КС$"},
      {u"БИК", u"$КЛИЕНТ_БИК$"}}},
    {u"Общие",
     {{u"Номер контракта", u"$НОМЕР$"},
      {u"Город", u"$ГОРОД$"},
      {u"Дата", u"$ДАТА$"},
      {u"Дата прописью", u"$ДАТА_ПРОПИСЬЮ$"},
      {u"Сумма контракта", u"$СУММА$"},
      {u"Сумма контракта прописью", u"$СУММА_ПРОПИСЬЮ$"}}},
};

} // namespace

TStandardVariablesForm::TStandardVariablesForm(const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_seams(seams)
{
    setObjectName(QStringLiteral("TStandardVariablesForm"));
    setWindowTitle(QStringLiteral("Стандартные переменные"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label3 = new QLabel(
        QStringLiteral("Ниже представлен список стандартных переменных для использования в бланках документов."), this);
    Label4 = new QLabel(QStringLiteral("Чтобы скопировать переменную в буфер обмена, кликните мышью по "
                                       "соответствующей переменной."),
                        this);
    for (QLabel *label : {Label3, Label4})
        label->setWordWrap(true);

    AdvPageControl1 = new QTabWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    AdvPageControl1->tabBar()->setUsesScrollButtons(false);
    AdvPageControl1->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));
    for (const Page &page : kPages) {
        auto *sheet = new QWidget(AdvPageControl1);
        auto *grid = new QGridLayout(sheet);
        int row = 0;
        for (const Row &entry : page.rows) {
            auto *description = new QLabel(QString::fromUtf16(entry.description), sheet);
            QFont bold = description->font();
            bold.setBold(true);
            description->setFont(bold);
            auto *placeholder = new PlaceholderLabel(QString::fromUtf16(entry.placeholder), sheet);
            connect(placeholder, &PlaceholderLabel::clicked, this, &TStandardVariablesForm::copyToClipboard);
            grid->addWidget(description, row, 0);
            grid->addWidget(placeholder, row, 1);
            ++row;
        }
        grid->setRowStretch(row, 1);
        grid->setColumnStretch(1, 1);
        AdvPageControl1->addTab(sheet, QString::fromUtf16(page.caption));
    }
    AdvPageControl1->setCurrentIndex(0);

    CancelBtn = new QPushButton(QStringLiteral("Закрыть"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addWidget(Label4);
    layout->addWidget(AdvPageControl1, 1);
    layout->addLayout(buttons);
    resize(520, 460);
}

PlaceholderLabel *TStandardVariablesForm::placeholderLabel(const QString &placeholder) const
{
    const QList<PlaceholderLabel *> labels = placeholderLabels();
    for (PlaceholderLabel *label : labels) {
        if (label->text() == placeholder)
            return label;
    }
    return nullptr;
}

QList<PlaceholderLabel *> TStandardVariablesForm::placeholderLabels() const
{
    return AdvPageControl1->findChildren<PlaceholderLabel *>();
}

void TStandardVariablesForm::copyToClipboard(const QString &placeholder)
{
    if (m_seams.clipboard)
        m_seams.clipboard->setText(placeholder);
}
