// The contract wizard's pages, its buttons and the keys that turn the pages.
#include "contracts/forms/document_form.h"
#include "contracts/forms/items_page.h"

#include "contracts/forms/money_edit.h"
#include "contracts/forms/number_up_down.h"
#include "contracts/forms/variable_grid.h"

#include "registers/list_search.h"
#include "registers/register_list.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A page of a caption, a search field with its "Найти далее" beside it,
// and the list the field searches.
struct SearchPage
{
    QWidget *page = nullptr;
    QLineEdit *field = nullptr;
    QPushButton *next = nullptr;
    QListWidget *list = nullptr;
};

SearchPage makeSearchPage(const QString &caption, const QString &fieldName, const QString &nextName,
                          const QString &listName)
{
    SearchPage built;
    built.page = new QWidget;
    auto *label = new QLabel(caption, built.page);
    built.field = new QLineEdit(built.page);
    built.field->setObjectName(fieldName);
    built.next = new QPushButton(QStringLiteral("Найти далее"), built.page);
    built.next->setObjectName(nextName);
    built.next->setFlat(true);
    built.next->setAutoDefault(false);
    built.next->setCursor(Qt::PointingHandCursor);
    built.list = new QListWidget(built.page);
    built.list->setObjectName(listName);
    RegisterList::applyCardLook(built.list, 18);
    label->setBuddy(built.field);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(built.field, 1);
    searchRow->addWidget(built.next);
    auto *layout = new QVBoxLayout(built.page);
    layout->addWidget(label);
    layout->addLayout(searchRow);
    layout->addWidget(built.list, 1);
    return built;
}

// The first control of a page the Tab key reaches.
void focusFirstControl(QWidget *page)
{
    for (QWidget *next = page->nextInFocusChain(); next && next != page && page->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(page) && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

QTabWidget *TDocumentForm::makePages()
{
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("Pages"));
    // The five steps are read at a glance: every tab in sight, none behind
    // scroll arrows.
    pages->setUsesScrollButtons(false);
    pages->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 5px; }"));
    pages->addTab(makeFirmPage(), QStringLiteral("Фирма >"));
    pages->addTab(makeClientPage(), QStringLiteral("Клиент >"));
    pages->addTab(makeTemplatePage(), QStringLiteral("Шаблон >"));
    pages->addTab(makeDataPage(), QStringLiteral("Данные >"));
    pages->addTab(makeParametersPage(), QStringLiteral("Параметры >"));
    pages->addTab(makeItemsPage(), QStringLiteral("Спецификация"));
    return pages;
}

QWidget *TDocumentForm::makeItemsPage()
{
    Items = new ItemsPage(m_seams);
    Items->setObjectName(QStringLiteral("Items"));
    connect(Items, &ItemsPage::totalChanged, this, &TDocumentForm::followTotal);
    return Items;
}

QWidget *TDocumentForm::makeFirmPage()
{
    auto *page = new QWidget;
    Firm = new QComboBox(page);
    Firm->setObjectName(QStringLiteral("Firm"));
    Firm->setEditable(false);
    auto *label = new QLabel(QStringLiteral("Реквизиты:"), page);
    label->setBuddy(Firm);
    // A firm chosen, the way on is through the page tabs.
    connect(Firm, &QComboBox::activated, this, [this] { Pages->tabBar()->setFocus(); });
    connect(Firm, &QComboBox::currentIndexChanged, this, [this] { updateItemRules(); });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addWidget(Firm);
    layout->addStretch(1);
    return page;
}

QWidget *TDocumentForm::makeClientPage()
{
    const SearchPage built = makeSearchPage(QStringLiteral("Выберите Клиента:"), QStringLiteral("ClientSearch"),
                                            QStringLiteral("NextSearch"), QStringLiteral("ClientListBox"));
    ClientSearch = built.field;
    NextSearch = built.next;
    ClientListBox = built.list;
    m_clientSearch = new ListSearch(ClientSearch, NextSearch, ClientListBox, this);
    return built.page;
}

QWidget *TDocumentForm::makeTemplatePage()
{
    const SearchPage built =
        makeSearchPage(QStringLiteral("Укажите шаблон документа:"), QStringLiteral("DocTypeSearch"),
                       QStringLiteral("NextDocTypeSearch"), QStringLiteral("DocTypeListBox"));
    DocTypeSearch = built.field;
    NextDocTypeSearch = built.next;
    DocTypeListBox = built.list;
    m_templateSearch = new ListSearch(DocTypeSearch, NextDocTypeSearch, DocTypeListBox, this);
    // Whichever way a template becomes the selected one, its variables are
    // loaded; the saved values come back only when editing. The keys and
    // the search move the current row; a click may select the row that is
    // already current (the list makes its first row current when the keys
    // reach it), which moves nothing but the selection.
    connect(DocTypeListBox, &QListWidget::currentRowChanged, this, &TDocumentForm::templateChosen);
    connect(DocTypeListBox, &QListWidget::itemSelectionChanged, this, &TDocumentForm::templateChosen);
    connect(DocTypeListBox, &QListWidget::clicked, this, &TDocumentForm::templateChosen);
    return built.page;
}

QWidget *TDocumentForm::makeDataPage()
{
    auto *page = new QWidget;
    auto *label = new QLabel(QStringLiteral("Присвойте значения переменным:"), page);
    InfoGrid = new QTableWidget(page);
    InfoGrid->setObjectName(QStringLiteral("InfoGrid"));
    VariableGrid::setUp(InfoGrid);

    // The panel lies over the grid, hiding it while the template has no
    // variables of its own.
    NO_VAR = new QFrame(page);
    NO_VAR->setObjectName(QStringLiteral("NO_VAR"));
    NO_VAR->setFrameShape(QFrame::StyledPanel);
    NO_VAR->setAutoFillBackground(true);
    auto *none = new QLabel(QStringLiteral("Не предусмотрено"), NO_VAR);
    QFont bold = none->font();
    bold.setBold(true);
    none->setFont(bold);
    auto *extra = new QLabel(QStringLiteral("дополнительных переменных для указанного шаблона"), NO_VAR);
    for (QLabel *text : {none, extra})
        text->setAlignment(Qt::AlignCenter);
    auto *panel = new QVBoxLayout(NO_VAR);
    panel->addStretch(1);
    panel->addWidget(none);
    panel->addWidget(extra);
    panel->addStretch(1);
    NO_VAR->hide();

    auto *stack = new QGridLayout;
    stack->addWidget(InfoGrid, 0, 0);
    stack->addWidget(NO_VAR, 0, 0);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addLayout(stack, 1);
    return page;
}

QWidget *TDocumentForm::makeParametersPage()
{
    auto *page = new QWidget;
    NumPos = new NumberUpDown(page);
    Number = NumPos->field();
    DocDate = new QDateEdit(page);
    DocDate->setObjectName(QStringLiteral("DocDate"));
    DocDate->setCalendarPopup(true);
    // Russian month names whatever the system is set to.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    DocDate->setLocale(russian);
    DocDate->setDisplayFormat(russian.dateFormat(QLocale::LongFormat));
    DocSumm = new MoneyEdit(page);
    DocSumm->setObjectName(QStringLiteral("DocSumm"));

    NumberTaken = new QLabel(page);
    NumberTaken->setObjectName(QStringLiteral("NumberTaken"));
    StoredValuesNote = new QLabel(page);
    StoredValuesNote->setObjectName(QStringLiteral("StoredValuesNote"));
    for (QLabel *note : {NumberTaken, StoredValuesNote}) {
        note->setWordWrap(true);
        note->hide();
    }

    auto *layout = new QFormLayout(page);
    layout->addRow(QStringLiteral("№ документа:"), NumPos);
    layout->addRow(QString(), NumberTaken);
    layout->addRow(QStringLiteral("Дата документа:"), DocDate);
    layout->addRow(QStringLiteral("Сумма документа:"), DocSumm);
    layout->addRow(StoredValuesNote);
    return page;
}

QHBoxLayout *TDocumentForm::makeButtons()
{
    ReportBtn = new QPushButton(this);
    ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
    QFont bold = ReportBtn->font();
    bold.setBold(true);
    ReportBtn->setFont(bold);
    ReportBtn->setDefault(true);
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(ReportBtn, &QPushButton::clicked, this, [this] { OKBtnClick(ReportBtn); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(OKBtn); });
    // Esc is the dialog's own reject.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {ReportBtn, OKBtn, CancelBtn}) {
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }
    return buttons;
}

void TDocumentForm::addPageKeys()
{
    // The pages in turn, as in any window with tabs, wherever the focus is.
    const auto turnOn = [this](std::initializer_list<QKeySequence> keys, int step) {
        for (const QKeySequence &key : keys) {
            auto *shortcut = new QShortcut(key, this);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, step] { turnPage(step); });
        }
    };
    turnOn({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    turnOn({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
            QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
           -1);
}

void TDocumentForm::turnPage(int step)
{
    const int pages = Pages->count();
    QWidget *focused = QApplication::focusWidget();
    const bool onThePage = focused && Pages->currentWidget()->isAncestorOf(focused);
    Pages->setCurrentIndex((Pages->currentIndex() + step + pages) % pages);
    // The focus goes along with the page it was on; on the buttons or the
    // tabs it stays.
    if (onThePage)
        focusFirstControl(Pages->currentWidget());
}
