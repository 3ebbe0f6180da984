#pragma once

#include "app/app_context.h"
#include "app/current_user.h"
#include "data/ado_connection.h"
#include "info/help_links.h"

#include <QMainWindow>

#include <memory>

class QAction;
class JournalController;
class TInWord;
class DocumentGenerator;
class QComboBox;
class QLabel;
class QMenu;
class QTableView;
class QToolBar;
class TClientManagerForm;
class TInfoManagerForm;
class TStandardVariablesForm;
class TFirmManagerForm;
class TUserManagerForm;
class TDataBasePathForm;
class TDocumentForm;

// The journal window: owns the database connection, carries every command
// of the program and the journal grid.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(const AppContext &context, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Finds and opens the database. False when the file is missing (the
    // error box has been shown and the program must end); database errors
    // propagate to the general error handler.
    bool FormCreate();

    // Login: keep the user, drop what a restricted status may not use,
    // name the user in the last status panel.
    void applyUser(const CurrentUser &user);
    const CurrentUser &currentUser() const { return m_user; }

    // The journal (see src/journal).
    void LoadJournal(bool filtered);
    void UpdateFirms();
    void UpdateDocTypes();
    int currentContractId() const;

    // Produces the contract's document: shown (printDoc false) or printed.
    void OpenContract(int id, bool printDoc);
    // The generator of the last OpenContract (null before the first).
    const DocumentGenerator *generator() const { return m_generator.get(); }
    // Selectors' name lists, editRequested (double click) and the rest.
    JournalController *journal() const { return m_journal; }
    // The template register and the standard variables (see main_window_templates.cpp).
    TInfoManagerForm *templatesForm() const { return m_templates; }
    TStandardVariablesForm *standardVariablesForm() const { return m_standardVariables; }
    // The client register (see main_window_clients.cpp).
    TClientManagerForm *clientsForm() const { return m_clients; }
    // Firms, users and the database location (see main_window_admin.cpp).
    TFirmManagerForm *firmsForm() const { return m_firms; }
    TUserManagerForm *usersForm() const { return m_users; }
    TDataBasePathForm *dataBasePathForm() const { return m_dataBasePath; }
    // The contract wizard (see main_window_contracts.cpp).
    TDocumentForm *documentForm() const { return m_documentForm; }
    void NewContractBtnClick();
    void ContractEditBtnClick();
    // The connection now works on another file (the location window):
    // the selectors, the filter and the journal are read from it afresh.
    void databaseSwitched(const QString &path);
    // Says how many template variables of the open database stand under a
    // code that generation cannot fill, and in which templates; quiet when
    // every code is sound.
    void warnOfBrokenVariableCodes();
    // Compacts the open database in place and reconnects, then says how
    // much smaller the file became; a failure is shown and leaves the file
    // as it was.
    void CompressDBBtnClick();

    // The program's one connection. No query object is shared: each
    // operation of a window or a store makes its own on this connection.
    AdoConnection ADOConnection1;

    TInWord *InWord = nullptr; // the spelling component, created with the database

    QString MDB;        // full path of the open database file
    QString FolderPath; // per-run documents folder, removed at close

    // Commands: one action each, shared by menus, toolbar and popup.
    QAction *NewContractBtn = nullptr;
    QAction *NewContractMBtn = nullptr;
    QAction *ContractEditBtn = nullptr;
    QAction *OpenContractBtn = nullptr;
    QAction *PrintContractBtn = nullptr;
    QAction *DeleteContractBtn = nullptr;
    QAction *PropertiesBtn = nullptr;
    QAction *ExitBtn = nullptr;
    QAction *FirmManagerBtn = nullptr;
    QAction *ClientManagerBtn = nullptr;
    QAction *SampleManagerBtn = nullptr;
    QAction *UserManagerBtn = nullptr;
    QAction *DBPathBtn = nullptr;
    QAction *CompressDBBtn = nullptr;
    QAction *StandardVariablesBtn = nullptr;
    QAction *FilterBtn = nullptr;
    QAction *DeleteFilterBtn = nullptr;
    QAction *RefreshBtn = nullptr;
    QAction *HelpBtn = nullptr;
    QAction *LicenseBtn = nullptr;
    QAction *SupportBtn = nullptr;
    QAction *WebPageBtn = nullptr;
    QAction *AboutBtn = nullptr;
    QAction *ShowALL = nullptr;

    QMenu *ContractSub = nullptr;
    QMenu *EditorsSub = nullptr;
    QMenu *AdminSub = nullptr;
    QMenu *DataBaseSub = nullptr;
    QMenu *ServiceSub = nullptr;
    QMenu *HelpSub = nullptr;
    QMenu *GridPopup = nullptr;
    QToolBar *MainToolBar = nullptr;
    QToolBar *SelectionBar = nullptr;

    QTableView *Grid = nullptr;
    QComboBox *Firm = nullptr;
    QComboBox *DocType = nullptr;
    QLabel *StatusTotal = nullptr;      // panel 1
    QLabel *StatusFilterIcon = nullptr; // panel 3, icon
    QLabel *StatusFilter = nullptr;     // panel 3, text
    QLabel *StatusUser = nullptr;       // panel 5
    QLabel *TextRes = nullptr;          // hidden; the spelling component's target

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createCommands();
    void createMenus();
    void createToolBars();
    void createCentralArea();
    void createStatusBar();
    void connectHelpCommands();
    void connectDocumentCommands();
    void connectJournal();
    void connectTemplateCommands();
    void connectClientCommands();
    void connectAdminCommands();
    void connectContractCommands();
    void editContract(int contractId);
    void removeCommand(QAction *action);
    void FormShow();
    void FormClose();

    AppContext m_context;
    HelpLinks m_links;
    std::unique_ptr<DocumentGenerator> m_generator;
    CurrentUser m_user;
    JournalController *m_journal = nullptr;
    TInfoManagerForm *m_templates = nullptr;
    TStandardVariablesForm *m_standardVariables = nullptr;
    TClientManagerForm *m_clients = nullptr;
    TFirmManagerForm *m_firms = nullptr;
    TUserManagerForm *m_users = nullptr;
    TDataBasePathForm *m_dataBasePath = nullptr;
    TDocumentForm *m_documentForm = nullptr;
};
