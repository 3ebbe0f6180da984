// The journal window's frame: its commands' look, the menus, the toolbars,
// the grid and the status bar.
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

using Command = TMainForm::Command;

// How a command looks: its object name, caption, hint, shortcut and glyph.
struct CommandLook
{
    Command command;
    const char16_t *objectName;
    const char16_t *caption;
    const char16_t *hint;
    QKeySequence shortcut;
    QStyle::StandardPixmap glyph = QStyle::SP_CustomBase;
};

QAction *makeCommand(QObject *owner, const CommandLook &look)
{
    const QString caption = QString::fromUtf16(look.caption);
    const QString hint = QString::fromUtf16(look.hint);
    auto *action = new QAction(caption, owner);
    action->setObjectName(QString::fromUtf16(look.objectName));
    // Toolbar buttons show the caption as it is: left to itself, the
    // button would drop the "..." of "Фильтр...".
    action->setIconText(caption);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    if (!look.shortcut.isEmpty())
        action->setShortcut(look.shortcut);
    if (look.glyph != QStyle::SP_CustomBase)
        action->setIcon(QApplication::style()->standardIcon(look.glyph));
    // A command is disabled until the part that carries it out is wired.
    action->setEnabled(false);
    return action;
}

} // namespace

void TMainForm::createCommands()
{
    const CommandLook looks[] = {
        {Command::NewContract, u"NewContractBtn", u"Новый...", u"Создание нового контракта",
         QKeySequence(Qt::CTRL | Qt::Key_N), QStyle::SP_FileIcon},
        {Command::NewContractOnToolBar, u"NewContractMBtn", u"Новый Контракт...", u"Создание нового контракта", {},
         QStyle::SP_FileIcon},
        {Command::EditContract, u"ContractEditBtn", u"Редактировать", u"Редактировать", QKeySequence(Qt::Key_F2)},
        {Command::ViewContract, u"OpenContractBtn", u"Просмотр", u"Просмотр контракта", QKeySequence(Qt::Key_Return),
         QStyle::SP_FileDialogContentsView},
        {Command::PrintContract, u"PrintContractBtn", u"Печать", u"Печать контракта",
         QKeySequence(Qt::CTRL | Qt::Key_P), QStyle::SP_DialogSaveButton},
        {Command::ExportContracts, u"ExportContractsBtn", u"Экспорт...",
         u"Сохранить документы выбранных контрактов в папку", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {Command::PrintSelected, u"PrintSelectedBtn", u"Печать выбранных",
         u"Напечатать документы выбранных контрактов", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {Command::DeleteContract, u"DeleteContractBtn", u"Удалить", u"Удалить",
         QKeySequence(Qt::CTRL | Qt::Key_Delete), QStyle::SP_TrashIcon},
        {Command::ContractProperties, u"PropertiesBtn", u"Свойства", u"Свойства", QKeySequence(Qt::Key_F4),
         QStyle::SP_FileDialogInfoView},
        {Command::Exit, u"ExitBtn", u"Выход", u"Выход", {}},
        {Command::Firms, u"FirmManagerBtn", u"Фирмы", u"Фирмы", {}},
        {Command::Clients, u"ClientManagerBtn", u"База Клиентов", u"База клиентов", {}, QStyle::SP_DirHomeIcon},
        {Command::Templates, u"SampleManagerBtn", u"Шаблоны документов", u"Шаблоны документов", {},
         QStyle::SP_FileDialogDetailedView},
        {Command::Users, u"UserManagerBtn", u"Пользователи", u"Пользователи", {}},
        {Command::DatabaseLocation, u"DBPathBtn", u"Расположение базы данных", u"Расположение базы данных", {}},
        {Command::CompactDatabase, u"CompressDBBtn", u"Сжать и восстановить базу данных...",
         u"Сжать и восстановить базу данных", {}},
        {Command::BankDirectory, u"BankDirectoryBtn", u"Справочник банков...",
         u"Загрузить справочник БИК Банка России", {}},
        {Command::StandardVariables, u"StandardVariablesBtn", u"Стандартные переменные", u"Стандартные переменные",
         {}},
        {Command::Filter, u"FilterBtn", u"Фильтр...", u"Фильтр", {}, QStyle::SP_FileDialogListView},
        {Command::CancelFilter, u"DeleteFilterBtn", u"Отменить фильтр", u"Отменить фильтр", {},
         QStyle::SP_DialogResetButton},
        {Command::Refresh, u"RefreshBtn", u"Обновить", u"Обновить журнал", QKeySequence(Qt::Key_F5),
         QStyle::SP_BrowserReload},
        {Command::Manual, u"HelpBtn", u"Инструкция", u"Инструкция", QKeySequence(Qt::Key_F1),
         QStyle::SP_DialogHelpButton},
        {Command::License, u"LicenseBtn", u"Лицензионное соглашение", u"Лицензионное соглашение", {}},
        {Command::Support, u"SupportBtn", u"Техническая поддержка", u"Техническая поддержка", {}},
        {Command::WebPage, u"WebPageBtn", u"Сайт программы", u"Сайт программы", {}},
        {Command::About, u"AboutBtn", u"О программе", u"О программе", {}},
        {Command::ShowAll, u"ShowALL", u"Показать все", u"Отменить выборочное отображение", {}},
    };
    for (const CommandLook &look : looks)
        m_commands[look.command] = makeCommand(this, look);
    // The keypad's Enter is Enter too.
    command(Command::ViewContract)->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});

    // Shortcuts work wherever the focus is in this window, so these
    // commands also belong to the window itself.
    for (Command shortcutCommand : {Command::NewContract, Command::EditContract, Command::ViewContract,
                                    Command::PrintContract, Command::ExportContracts, Command::PrintSelected,
                                    Command::DeleteContract, Command::ContractProperties,
                                    Command::Refresh, Command::Manual})
        addAction(command(shortcutCommand));
}

QAction *TMainForm::command(Command which) const
{
    return m_commands.at(which);
}

void TMainForm::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    bar->setAccessibleName(QStringLiteral("Главное меню"));

    QMenu *contractMenu = bar->addMenu(QStringLiteral("Контракт"));
    contractMenu->setObjectName(QStringLiteral("ContractSub"));
    contractMenu->addActions({command(Command::NewContract), command(Command::EditContract)});
    contractMenu->addSeparator();
    contractMenu->addActions({command(Command::ViewContract), command(Command::PrintContract),
                              command(Command::ExportContracts), command(Command::PrintSelected)});
    contractMenu->addSeparator();
    contractMenu->addActions({command(Command::DeleteContract), command(Command::ContractProperties)});
    contractMenu->addSeparator();
    contractMenu->addAction(command(Command::Exit));

    QMenu *editorsMenu = bar->addMenu(QStringLiteral("Редакторы"));
    editorsMenu->setObjectName(QStringLiteral("EditorsSub"));
    editorsMenu->addActions({command(Command::Firms), command(Command::Clients), command(Command::Templates)});

    m_adminMenu = bar->addMenu(QStringLiteral("Управление"));
    m_adminMenu->setObjectName(QStringLiteral("AdminSub"));
    m_adminMenu->addAction(command(Command::Users));
    m_databaseMenu = m_adminMenu->addMenu(QStringLiteral("База данных"));
    m_databaseMenu->setObjectName(QStringLiteral("DataBaseSub"));
    m_databaseMenu->addActions({command(Command::DatabaseLocation), command(Command::CompactDatabase)});
    m_databaseMenu->addSeparator();
    m_databaseMenu->addAction(command(Command::BankDirectory));

    QMenu *serviceMenu = bar->addMenu(QStringLiteral("Сервис"));
    serviceMenu->setObjectName(QStringLiteral("ServiceSub"));
    serviceMenu->addAction(command(Command::StandardVariables));
    serviceMenu->addSeparator();
    serviceMenu->addActions({command(Command::Filter), command(Command::CancelFilter)});
    serviceMenu->addSeparator();
    serviceMenu->addAction(command(Command::Refresh));

    QMenu *helpMenu = bar->addMenu(QStringLiteral("Справка"));
    helpMenu->setObjectName(QStringLiteral("HelpSub"));
    helpMenu->addAction(command(Command::Manual));
    helpMenu->addSeparator();
    helpMenu->addActions({command(Command::License), command(Command::Support)});
    helpMenu->addSeparator();
    helpMenu->addAction(command(Command::WebPage));
    helpMenu->addSeparator();
    helpMenu->addAction(command(Command::About));

    // The firm selector sits at the right end of the menu bar.
    auto *firmBox = new QWidget(bar);
    auto *firmLayout = new QHBoxLayout(firmBox);
    firmLayout->setContentsMargins(4, 0, 4, 0);
    auto *firmCaption = new QLabel(QStringLiteral("Фирма"), firmBox);
    m_firmSelector = new QComboBox(firmBox);
    m_firmSelector->setObjectName(QStringLiteral("Firm"));
    m_firmSelector->setEditable(false);
    m_firmSelector->setFixedWidth(220);
    firmCaption->setBuddy(m_firmSelector);
    firmLayout->addWidget(firmCaption);
    firmLayout->addWidget(m_firmSelector);
    bar->setCornerWidget(firmBox, Qt::TopRightCorner);

    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("GridPopup"));
    m_gridMenu->addActions(
        {command(Command::EditContract), command(Command::ViewContract), command(Command::PrintContract),
         command(Command::ExportContracts), command(Command::PrintSelected)});
    m_gridMenu->addSeparator();
    m_gridMenu->addAction(command(Command::ContractProperties));
}

void TMainForm::createToolBars()
{
    QToolBar *mainBar = addToolBar(QStringLiteral("Панель инструментов"));
    mainBar->setObjectName(QStringLiteral("MainToolBar"));
    mainBar->setMovable(false);
    mainBar->setFloatable(false);
    mainBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mainBar->setContextMenuPolicy(Qt::PreventContextMenu);
    mainBar->addActions(
        {command(Command::NewContractOnToolBar), command(Command::ViewContract), command(Command::PrintContract)});
    mainBar->addSeparator();
    mainBar->addAction(command(Command::Clients));
    mainBar->addSeparator();
    mainBar->addAction(command(Command::Templates));
    mainBar->addSeparator();
    mainBar->addAction(command(Command::Refresh));
    mainBar->addAction(command(Command::CancelFilter));
    if (QWidget *button = mainBar->widgetForAction(command(Command::CancelFilter))) {
        // This one shows its glyph only, its caption as the hint.
        if (auto *tool = qobject_cast<QToolButton *>(button))
            tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    auto *spacer = new QWidget(mainBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    mainBar->addWidget(spacer);
    mainBar->addAction(command(Command::Filter));

    auto *selectionBar = new QToolBar(QStringLiteral("Выборки"), this);
    selectionBar->setObjectName(QStringLiteral("SelectionBar"));
    selectionBar->setMovable(false);
    selectionBar->setFloatable(false);
    selectionBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::BottomToolBarArea, selectionBar);
    auto *leftSpacer = new QWidget(selectionBar);
    leftSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *rightSpacer = new QWidget(selectionBar);
    rightSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *docCaption = new QLabel(QStringLiteral("Документы "), selectionBar);
    m_templateSelector = new QComboBox(selectionBar);
    m_templateSelector->setObjectName(QStringLiteral("DocType"));
    m_templateSelector->setEditable(false);
    m_templateSelector->setFixedWidth(350);
    docCaption->setBuddy(m_templateSelector);
    selectionBar->addWidget(leftSpacer);
    selectionBar->addWidget(docCaption);
    selectionBar->addWidget(m_templateSelector);
    selectionBar->addWidget(rightSpacer);
    selectionBar->addAction(command(Command::ShowAll));
}

void TMainForm::createCentralArea()
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    setCentralWidget(m_grid);

    m_spellingTarget = new QLabel(this);
    m_spellingTarget->setObjectName(QStringLiteral("TextRes"));
    m_spellingTarget->hide();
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
    m_totalPanel = panel(170);
    m_totalPanel->setObjectName(QStringLiteral("StatusTotal"));
    QLabel *second = panel(110);

    auto *third = new QFrame(bar);
    third->setFrameShape(QFrame::StyledPanel);
    third->setMinimumWidth(160);
    auto *thirdLayout = new QHBoxLayout(third);
    thirdLayout->setContentsMargins(2, 0, 2, 0);
    thirdLayout->setSpacing(3);
    m_filterIcon = new QLabel(third);
    m_filterIcon->setObjectName(QStringLiteral("StatusFilterIcon"));
    m_filterPanel = new QLabel(third);
    m_filterPanel->setObjectName(QStringLiteral("StatusFilter"));
    thirdLayout->addWidget(m_filterIcon);
    thirdLayout->addWidget(m_filterPanel, 1);

    QLabel *fourth = panel(110);
    m_userPanel = panel(0);
    m_userPanel->setObjectName(QStringLiteral("StatusUser"));

    bar->addWidget(m_totalPanel);
    bar->addWidget(second);
    bar->addWidget(third);
    bar->addWidget(fourth);
    bar->addWidget(m_userPanel, 1);
}
