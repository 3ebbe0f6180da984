#include "app/main_window.h"

#include "data/database_url.h"

#include "app/administration_commands.h"
#include "app/contract_commands.h"
#include "app/delete_folder.h"
#include "app/batch_commands.h"
#include "app/document_commands.h"
#include "app/first_start.h"
#include "app/register_commands.h"
#include "common/app_settings.h"
#include "common/database_locator.h"
#include "documents/documents_folder.h"
#include "info/about_form.h"
#include "journal/forms/filter_form.h"
#include "journal/forms/journal_controller.h"
#include "spelling/tinword.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

TMainForm::TMainForm(const AppContext &context, QWidget *parent)
    : QMainWindow(parent)
    , m_connection(QStringLiteral("ADOConnection1"))
    , m_context(context)
    , m_links(context.seams, context.programDir)
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Сепрана"));
    resize(946, 674);

    createCommands();
    createMenus();
    createToolBars();
    createCentralArea();
    createStatusBar();
    connectFrameCommands();
    connectJournal();
    connectDocumentCommands();
    connectRegisterCommands();
    connectAdministrationCommands();
    connectContractCommands();

    setDocumentsFolder(DocumentsFolder::path() + u'/');
}

TMainForm::~TMainForm() = default;

bool TMainForm::FormCreate()
{
    const AppSettings settings(m_context.settingsFolder());
    // A server named in config.ini comes before any file (a server's URL
    // written as the DataBasePath is taken as well).
    QString url = settings.dataBaseUrl();
    if (url.isEmpty() && DatabaseUrl::isServer(settings.dataBasePath()))
        url = settings.dataBasePath().trimmed();
    if (!url.isEmpty()) {
        m_connection.open(url);
        m_databasePath = url;
        return finishFormCreate();
    }
    const QString stored = settings.dataBasePath();
    const QString path = DatabaseLocator::resolve(stored, m_context.appDataDir, m_context.databaseFallbackFolder());
    // An installed program's first start: the user's own database is made
    // (a failure has been told).
    if (firstStartPending() && !FirstStart::offerDatabase(m_context.seams, nullptr, path, m_context.programDir))
        return false;
    if (!QFileInfo(path).isFile()) {
        // A location someone chose and that is gone is named, with where it
        // was chosen, rather than the default file nobody asked for.
        const QString text = stored.isEmpty()
            ? QStringLiteral("Не найден файл базы данных \"QV.DBQ\".\nПрограмма будет закрыта.")
            : QStringLiteral("Не найден файл базы данных \"%1\", указанный в файле настроек \"%2\" "
                             "(раздел [Common], ключ DataBasePath).\nПрограмма будет закрыта.")
                  .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(settings.iniPath()));
        m_context.seams.messages->error(nullptr, QStringLiteral("Ошибка"), text);
        return false;
    }
    m_connection.open(path);
    m_databasePath = path;
    return finishFormCreate();
}

bool TMainForm::finishFormCreate()
{
    // The spelling component lives as long as this window and writes what it
    // spells into the hidden label.
    if (!m_spelling) {
        m_spelling = new TInWord(this);
        m_spelling->setTarget(m_spellingTarget);
        m_documents->setSpelling(m_spelling);
    }

    // Journal: the controller takes over the grid and the selectors here.
    UpdateFirms();
    UpdateDocTypes();
    return true;
}

bool TMainForm::firstStartPending() const
{
    if (!m_context.installed || !AppSettings(m_context.settingsFolder()).dataBasePath().isEmpty())
        return false;
    return !QFileInfo::exists(DatabaseLocator::perUserPath(m_context.appDataDir));
}

void TMainForm::setDocumentsFolder(const QString &folder)
{
    m_documentsFolder = folder;
    m_documents->setDocumentsFolder(folder);
    m_batches->setDocumentsFolder(folder);
    m_registers->setDocumentsFolder(folder);
}

void TMainForm::enable(std::initializer_list<Command> commands)
{
    for (Command which : commands)
        command(which)->setEnabled(true);
}

void TMainForm::connectFrameCommands()
{
    // "Выход" and the help menu are the frame's own.
    enable({Command::Exit, Command::Manual, Command::License, Command::Support, Command::WebPage, Command::About});
    connect(command(Command::Exit), &QAction::triggered, this, &QWidget::close);
    // Each lets the menu close and repaint before the shell takes over.
    connect(command(Command::Manual), &QAction::triggered, this, [this] {
        QCoreApplication::processEvents();
        m_links.openManual();
    });
    connect(command(Command::License), &QAction::triggered, this, [this] {
        QCoreApplication::processEvents();
        m_links.openLicense();
    });
    connect(command(Command::Support), &QAction::triggered, this, [this] {
        QCoreApplication::processEvents();
        m_links.writeToSupport(operatingSystemUserName());
    });
    connect(command(Command::WebPage), &QAction::triggered, this, [this] {
        QCoreApplication::processEvents();
        m_links.openWebPage();
    });
    connect(command(Command::About), &QAction::triggered, this, [this] {
        // A new window each time; it frees itself when closed.
        auto *about = new TAboutForm(this, m_context.seams);
        about->exec();
    });
}

void TMainForm::connectJournal()
{
    // The grid, the selectors and the filter panel belong to the journal;
    // it connects the selectors and the grid's mouse and keys itself.
    m_journal = new JournalController(JournalWidgets{m_grid, m_firmSelector, m_templateSelector, m_totalPanel,
                                                     m_filterPanel, m_filterIcon, m_gridMenu},
                                      m_connection, m_context.seams, this);
    enable({Command::Refresh, Command::ShowAll, Command::Filter, Command::CancelFilter, Command::ContractProperties,
            Command::DeleteContract});
    connect(command(Command::Refresh), &QAction::triggered, m_journal, &JournalController::RefreshBtnClick);
    connect(command(Command::ShowAll), &QAction::triggered, m_journal, &JournalController::ShowALLClick);
    connect(command(Command::Filter), &QAction::triggered, m_journal, &JournalController::FilterBtnClick);
    connect(command(Command::CancelFilter), &QAction::triggered, m_journal, &JournalController::DeleteFilterBtnClick);
    connect(command(Command::ContractProperties), &QAction::triggered, m_journal,
            &JournalController::PropertiesBtnClick);
    connect(command(Command::DeleteContract), &QAction::triggered, m_journal,
            &JournalController::DeleteContractBtnClick);
}

void TMainForm::connectDocumentCommands()
{
    m_documents = new DocumentCommands(m_connection, m_context, *m_journal, this);
    m_batches = new BatchCommands(m_connection, m_context, *m_journal, this);
    if (!m_documents->available())
        return;
    enable({Command::ViewContract, Command::PrintContract});
    connect(command(Command::ViewContract), &QAction::triggered, m_documents, &DocumentCommands::viewCurrent);
    connect(command(Command::PrintContract), &QAction::triggered, m_documents, &DocumentCommands::printCurrent);

    enable({Command::ExportContracts, Command::PrintSelected});
    connect(command(Command::ExportContracts), &QAction::triggered, m_batches, &BatchCommands::exportSelected);
    connect(command(Command::PrintSelected), &QAction::triggered, m_batches, &BatchCommands::printSelected);
    // One batch at a time.
    connect(m_batches, &BatchCommands::runningChanged, this, [this](bool running) {
        command(Command::ExportContracts)->setEnabled(!running);
        command(Command::PrintSelected)->setEnabled(!running);
    });
}

void TMainForm::connectRegisterCommands()
{
    m_registers = new RegisterCommands(m_connection, m_context, this);
    // The journal's selectors follow every change of the firms and templates.
    connect(m_registers, &RegisterCommands::firmsChanged, this, &TMainForm::UpdateFirms);
    connect(m_registers, &RegisterCommands::templatesChanged, this, &TMainForm::UpdateDocTypes);
    enable({Command::Firms, Command::Clients, Command::Templates, Command::StandardVariables});
    connect(command(Command::Firms), &QAction::triggered, m_registers, &RegisterCommands::showFirms);
    connect(command(Command::Clients), &QAction::triggered, m_registers, &RegisterCommands::showClients);
    connect(command(Command::Templates), &QAction::triggered, m_registers, &RegisterCommands::showTemplates);
    connect(command(Command::StandardVariables), &QAction::triggered, m_registers,
            &RegisterCommands::showStandardVariables);
}

void TMainForm::connectAdministrationCommands()
{
    m_administration = new AdministrationCommands(m_connection, m_context, this);
    connect(m_administration, &AdministrationCommands::databaseSwitched, this, &TMainForm::databaseSwitched);
    enable({Command::Users, Command::DatabaseLocation, Command::CompactDatabase, Command::BankDirectory});
    connect(command(Command::Users), &QAction::triggered, m_administration, &AdministrationCommands::showUsers);
    connect(command(Command::DatabaseLocation), &QAction::triggered, m_administration,
            &AdministrationCommands::showDatabaseLocation);
    connect(command(Command::CompactDatabase), &QAction::triggered, m_administration,
            [this] { m_administration->CompressDBBtnClick(m_databasePath); });
    connect(command(Command::BankDirectory), &QAction::triggered, m_administration,
            &AdministrationCommands::importBankDirectory);
}

void TMainForm::connectContractCommands()
{
    m_contracts = new ContractCommands(m_connection, m_context.seams, *m_journal, *m_firmSelector, this);
    // "Сформировать" and "Просмотр" show the saved contract's document.
    connect(m_contracts, &ContractCommands::reportRequested, m_documents,
            [this](int contractId) { m_documents->OpenContract(contractId, false); });
    enable({Command::NewContract, Command::NewContractOnToolBar, Command::EditContract});
    connect(command(Command::NewContract), &QAction::triggered, m_contracts, &ContractCommands::NewContractBtnClick);
    connect(command(Command::NewContractOnToolBar), &QAction::triggered, m_contracts,
            &ContractCommands::NewContractBtnClick);
    connect(command(Command::EditContract), &QAction::triggered, m_contracts,
            &ContractCommands::ContractEditBtnClick);
}

void TMainForm::databaseSwitched(const QString &path)
{
    m_databasePath = path;
    // Nothing read from the previous file may stay on screen: every row,
    // name and filter list came from there, and an ID of it names another
    // contract, or none, here. The filter, the selectors and the journal are
    // read again from this file, as at start.
    TFilterForm *filter = m_journal->filterForm();
    filter->setApplied(0);
    filter->ResetValues();
    UpdateFirms();
    UpdateDocTypes();
    m_journal->showJournal();
    m_registers->warnOfBrokenVariableCodes();
}

void TMainForm::applyUser(const CurrentUser &user)
{
    m_user = user;
    m_contracts->setAuthorId(user.id);
    m_registers->setUser(user);
    m_administration->setCurrentUserId(user.id);
    m_batches->setUserName(user.fullName);
    m_documents->setUserName(user.fullName);
    if (user.isRestricted()) {
        for (Command which : {Command::DeleteContract, Command::Firms, Command::Templates, Command::Users,
                              Command::DatabaseLocation, Command::CompactDatabase, Command::BankDirectory,
                              Command::StandardVariables})
            removeCommand(command(which));
        removeCommand(m_adminMenu->menuAction());
        removeCommand(m_databaseMenu->menuAction());
    }
    m_userPanel->setText(user.fullName);
}

void TMainForm::removeCommand(QAction *action)
{
    // Gone from every menu and bar, shortcut included, for the whole run.
    const QList<QObject *> holders = action->associatedObjects();
    for (QObject *holder : holders) {
        if (auto *widget = qobject_cast<QWidget *>(holder))
            widget->removeAction(action);
    }
    action->setShortcut(QKeySequence());
    action->setEnabled(false);
    action->setVisible(false);
}

void TMainForm::LoadJournal(bool filtered)
{
    m_journal->LoadJournal(filtered);
}

void TMainForm::UpdateFirms()
{
    m_journal->UpdateFirms();
}

void TMainForm::UpdateDocTypes()
{
    m_journal->UpdateDocTypes();
}

int TMainForm::currentContractId() const
{
    return m_journal->currentContractId();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::FormShow()
{
    m_journal->showJournal();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
    emit closed();
}

void TMainForm::FormClose()
{
    // A batch under way finishes its document first: its working copies
    // are in the folder that goes now.
    if (m_batches)
        m_batches->stop();
    DeleteFolder(m_documentsFolder);
}
