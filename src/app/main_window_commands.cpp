// The journal window's commands, menus, bars and status panels.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QAction *makeCommand(QObject *owner, const QString &objectName, const QString &caption,
                     const QString &hint, const QKeySequence &shortcut = {},
                     QStyle::StandardPixmap glyph = QStyle::SP_CustomBase)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(objectName);
    // Toolbar buttons show the caption as it is: left to itself, the
    // button would drop the "..." of "Фильтр...".
    action->setIconText(caption);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (glyph != QStyle::SP_CustomBase)
        action->setIcon(QApplication::style()->standardIcon(glyph));
    // Commands whose windows are not part of this build stay visible but
    // disabled; each subsystem enables what it serves.
    action->setEnabled(false);
    return action;
}

} // namespace

void TMainForm::createCommands()
{
    NewContractBtn = makeCommand(this, QStringLiteral("NewContractBtn"), QStringLiteral("Новый..."),
                                 QStringLiteral("Создание нового контракта"), QKeySequence(Qt::CTRL | Qt::Key_N),
                                 QStyle::SP_FileIcon);
    NewContractMBtn = makeCommand(this, QStringLiteral("NewContractMBtn"), QStringLiteral("Новый Контракт..."),
                                  QStringLiteral("Создание нового контракта"), {}, QStyle::SP_FileIcon);
    ContractEditBtn = makeCommand(this, QStringLiteral("ContractEditBtn"), QStringLiteral("Редактировать"),
                                  QStringLiteral("Редактировать"), QKeySequence(Qt::Key_F2));
    OpenContractBtn = makeCommand(this, QStringLiteral("OpenContractBtn"), QStringLiteral("Просмотр"),
                                  QStringLiteral("Просмотр контракта"), QKeySequence(Qt::Key_Return),
                                  QStyle::SP_FileDialogContentsView);
    // The keypad's Enter is Enter too.
    OpenContractBtn->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    PrintContractBtn = makeCommand(this, QStringLiteral("PrintContractBtn"), QStringLiteral("Печать"),
                                   QStringLiteral("Печать контракта"), QKeySequence(Qt::CTRL | Qt::Key_P),
                                   QStyle::SP_DialogSaveButton);
    DeleteContractBtn = makeCommand(this, QStringLiteral("DeleteContractBtn"), QStringLiteral("Удалить"),
                                    QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                    QStyle::SP_TrashIcon);
    PropertiesBtn = makeCommand(this, QStringLiteral("PropertiesBtn"), QStringLiteral("Свойства"),
                                QStringLiteral("Свойства"), QKeySequence(Qt::Key_F4),
                                QStyle::SP_FileDialogInfoView);
    ExitBtn = makeCommand(this, QStringLiteral("ExitBtn"), QStringLiteral("Выход"), QStringLiteral("Выход"));
    FirmManagerBtn = makeCommand(this, QStringLiteral("FirmManagerBtn"), QStringLiteral("Фирмы"),
                                 QStringLiteral("Фирмы"));
    ClientManagerBtn = makeCommand(this, QStringLiteral("ClientManagerBtn"), QStringLiteral("База Клиентов"),
                                   QStringLiteral("База клиентов"), {}, QStyle::SP_DirHomeIcon);
    SampleManagerBtn = makeCommand(this, QStringLiteral("SampleManagerBtn"), QStringLiteral("Шаблоны документов"),
                                   QStringLiteral("Шаблоны документов"), {}, QStyle::SP_FileDialogDetailedView);
    UserManagerBtn = makeCommand(this, QStringLiteral("UserManagerBtn"), QStringLiteral("Пользователи"),
                                 QStringLiteral("Пользователи"));
    DBPathBtn = makeCommand(this, QStringLiteral("DBPathBtn"), QStringLiteral("Расположение базы данных"),
                            QStringLiteral("Расположение базы данных"));
    CompressDBBtn = makeCommand(this, QStringLiteral("CompressDBBtn"),
                                QStringLiteral("Сжать и восстановить базу данных..."),
                                QStringLiteral("Сжать и восстановить базу данных"));
    StandardVariablesBtn = makeCommand(this, QStringLiteral("StandardVariablesBtn"),
                                       QStringLiteral("Стандартные переменные"),
                                       QStringLiteral("Стандартные переменные"));
    FilterBtn = makeCommand(this, QStringLiteral("FilterBtn"), QStringLiteral("Фильтр..."), QStringLiteral("Фильтр"),
                            {}, QStyle::SP_FileDialogListView);
    DeleteFilterBtn = makeCommand(this, QStringLiteral("DeleteFilterBtn"), QStringLiteral("Отменить фильтр"),
                                  QStringLiteral("Отменить фильтр"), {}, QStyle::SP_DialogResetButton);
    RefreshBtn = makeCommand(this, QStringLiteral("RefreshBtn"), QStringLiteral("Обновить"),
                             QStringLiteral("Обновить журнал"), QKeySequence(Qt::Key_F5), QStyle::SP_BrowserReload);
    HelpBtn = makeCommand(this, QStringLiteral("HelpBtn"), QStringLiteral("Инструкция"), QStringLiteral("Инструкция"),
                          QKeySequence(Qt::Key_F1), QStyle::SP_DialogHelpButton);
    LicenseBtn = makeCommand(this, QStringLiteral("LicenseBtn"), QStringLiteral("Лицензионное соглашение"),
                             QStringLiteral("Лицензионное соглашение"));
    SupportBtn = makeCommand(this, QStringLiteral("SupportBtn"), QStringLiteral("Техническая поддержка"),
                             QStringLiteral("Техническая поддержка"));
    WebPageBtn = makeCommand(this, QStringLiteral("WebPageBtn"), QStringLiteral("Сайт программы"),
                             QStringLiteral("Сайт программы"));
    AboutBtn = makeCommand(this, QStringLiteral("AboutBtn"), QStringLiteral("О программе"),
                           QStringLiteral("О программе"));
    ShowALL = makeCommand(this, QStringLiteral("ShowALL"), QStringLiteral("Показать все"),
                          QStringLiteral("Отменить выборочное отображение"));

    ExitBtn->setEnabled(true);
    connect(ExitBtn, &QAction::triggered, this, &QWidget::close);

    // Shortcuts work wherever the focus is in this window, so every command
    // also belongs to the window itself.
    addActions({NewContractBtn, ContractEditBtn, OpenContractBtn, PrintContractBtn, DeleteContractBtn,
                PropertiesBtn, RefreshBtn, HelpBtn});
}

void TMainForm::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    bar->setAccessibleName(QStringLiteral("Главное меню"));

    ContractSub = bar->addMenu(QStringLiteral("Контракт"));
    ContractSub->setObjectName(QStringLiteral("ContractSub"));
    ContractSub->addActions({NewContractBtn, ContractEditBtn});
    ContractSub->addSeparator();
    ContractSub->addActions({OpenContractBtn, PrintContractBtn});
    ContractSub->addSeparator();
    ContractSub->addActions({DeleteContractBtn, PropertiesBtn});
    ContractSub->addSeparator();
    ContractSub->addAction(ExitBtn);

    EditorsSub = bar->addMenu(QStringLiteral("Редакторы"));
    EditorsSub->setObjectName(QStringLiteral("EditorsSub"));
    EditorsSub->addActions({FirmManagerBtn, ClientManagerBtn, SampleManagerBtn});

    AdminSub = bar->addMenu(QStringLiteral("Управление"));
    AdminSub->setObjectName(QStringLiteral("AdminSub"));
    AdminSub->addAction(UserManagerBtn);
    DataBaseSub = AdminSub->addMenu(QStringLiteral("База данных"));
    DataBaseSub->setObjectName(QStringLiteral("DataBaseSub"));
    DataBaseSub->addActions({DBPathBtn, CompressDBBtn});

    ServiceSub = bar->addMenu(QStringLiteral("Сервис"));
    ServiceSub->setObjectName(QStringLiteral("ServiceSub"));
    ServiceSub->addAction(StandardVariablesBtn);
    ServiceSub->addSeparator();
    ServiceSub->addActions({FilterBtn, DeleteFilterBtn});
    ServiceSub->addSeparator();
    ServiceSub->addAction(RefreshBtn);

    HelpSub = bar->addMenu(QStringLiteral("Справка"));
    HelpSub->setObjectName(QStringLiteral("HelpSub"));
    HelpSub->addAction(HelpBtn);
    HelpSub->addSeparator();
    HelpSub->addActions({LicenseBtn, SupportBtn});
    HelpSub->addSeparator();
    HelpSub->addAction(WebPageBtn);
    HelpSub->addSeparator();
    HelpSub->addAction(AboutBtn);

    // The firm selector sits at the right end of the menu bar.
    auto *firmBox = new QWidget(bar);
    auto *firmLayout = new QHBoxLayout(firmBox);
    firmLayout->setContentsMargins(4, 0, 4, 0);
    auto *firmCaption = new QLabel(QStringLiteral("Фирма"), firmBox);
    Firm = new QComboBox(firmBox);
    Firm->setObjectName(QStringLiteral("Firm"));
    Firm->setEditable(false);
    Firm->setFixedWidth(220);
    firmCaption->setBuddy(Firm);
    firmLayout->addWidget(firmCaption);
    firmLayout->addWidget(Firm);
    bar->setCornerWidget(firmBox, Qt::TopRightCorner);

    GridPopup = new QMenu(this);
    GridPopup->setObjectName(QStringLiteral("GridPopup"));
    GridPopup->addActions({ContractEditBtn, OpenContractBtn, PrintContractBtn});
    GridPopup->addSeparator();
    GridPopup->addAction(PropertiesBtn);
}

void TMainForm::createToolBars()
{
    MainToolBar = addToolBar(QStringLiteral("Панель инструментов"));
    MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    MainToolBar->setMovable(false);
    MainToolBar->setFloatable(false);
    MainToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    MainToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    MainToolBar->addActions({NewContractMBtn, OpenContractBtn, PrintContractBtn});
    MainToolBar->addSeparator();
    MainToolBar->addAction(ClientManagerBtn);
    MainToolBar->addSeparator();
    MainToolBar->addAction(SampleManagerBtn);
    MainToolBar->addSeparator();
    MainToolBar->addAction(RefreshBtn);
    MainToolBar->addAction(DeleteFilterBtn);
    if (QWidget *button = MainToolBar->widgetForAction(DeleteFilterBtn)) {
        // This one shows its glyph only, its caption as the hint.
        if (auto *tool = qobject_cast<QToolButton *>(button))
            tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    auto *spacer = new QWidget(MainToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    MainToolBar->addWidget(spacer);
    MainToolBar->addAction(FilterBtn);

    SelectionBar = new QToolBar(QStringLiteral("Выборки"), this);
    SelectionBar->setObjectName(QStringLiteral("SelectionBar"));
    SelectionBar->setMovable(false);
    SelectionBar->setFloatable(false);
    SelectionBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::BottomToolBarArea, SelectionBar);
    auto *leftSpacer = new QWidget(SelectionBar);
    leftSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *rightSpacer = new QWidget(SelectionBar);
    rightSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *docCaption = new QLabel(QStringLiteral("Документы "), SelectionBar);
    DocType = new QComboBox(SelectionBar);
    DocType->setObjectName(QStringLiteral("DocType"));
    DocType->setEditable(false);
    DocType->setFixedWidth(350);
    docCaption->setBuddy(DocType);
    SelectionBar->addWidget(leftSpacer);
    SelectionBar->addWidget(docCaption);
    SelectionBar->addWidget(DocType);
    SelectionBar->addWidget(rightSpacer);
    SelectionBar->addAction(ShowALL);
}

void TMainForm::createCentralArea()
{
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    setCentralWidget(Grid);

    TextRes = new QLabel(this);
    TextRes->setObjectName(QStringLiteral("TextRes"));
    TextRes->hide();
}

void TMainForm::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);

    auto panel = [bar](int width) {
        auto *label = new QLabel(bar);
        label->setFrameShape(QFrame::StyledPanel);
        // At least the classic widths; wider when a text needs it.
        if (width > 0)
            label->setMinimumWidth(width);
        return label;
    };
    StatusTotal = panel(170);
    StatusTotal->setObjectName(QStringLiteral("StatusTotal"));
    QLabel *second = panel(110);

    auto *third = new QFrame(bar);
    third->setFrameShape(QFrame::StyledPanel);
    third->setMinimumWidth(160);
    auto *thirdLayout = new QHBoxLayout(third);
    thirdLayout->setContentsMargins(2, 0, 2, 0);
    thirdLayout->setSpacing(3);
    StatusFilterIcon = new QLabel(third);
    StatusFilterIcon->setObjectName(QStringLiteral("StatusFilterIcon"));
    StatusFilter = new QLabel(third);
    StatusFilter->setObjectName(QStringLiteral("StatusFilter"));
    thirdLayout->addWidget(StatusFilterIcon);
    thirdLayout->addWidget(StatusFilter, 1);

    QLabel *fourth = panel(110);
    StatusUser = panel(0);
    StatusUser->setObjectName(QStringLiteral("StatusUser"));

    bar->addWidget(StatusTotal);
    bar->addWidget(second);
    bar->addWidget(third);
    bar->addWidget(fourth);
    bar->addWidget(StatusUser, 1);
}
