#pragma once

#include "app/app_context.h"
#include "app/current_user.h"
#include "data/ado_connection.h"
#include "info/help_links.h"

#include <QMainWindow>

#include <map>

class AdministrationCommands;
class ContractCommands;
class BatchCommands;
class DocumentCommands;
class JournalController;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTableView;
class RegisterCommands;
class TInWord;

// The journal window: the frame of the program. It owns the database
// connection, the menus, the toolbars, the selectors, the journal grid and
// the status bar, and hands each area's commands to an object of its own
// (contracts, documents, registers, administration), wiring its actions to
// them; the journal's own commands go to the journal controller.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // The window's commands: one action each, shared by the menus, the
    // toolbars, the grid's popup and the window's own shortcuts.
    enum class Command {
        NewContract,
        NewContractOnToolBar,
        EditContract,
        ViewContract,
        PrintContract,
        DeleteContract,
        ContractProperties,
        Exit,
        Firms,
        Clients,
        Templates,
        Users,
        DatabaseLocation,
        CompactDatabase,
        BankDirectory,
        StandardVariables,
        Filter,
        CancelFilter,
        Refresh,
        ShowAll,
        Manual,
        License,
        Support,
        WebPage,
        About,
        ExportContracts,
        PrintSelected,
    };

    explicit TMainForm(const AppContext &context, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Finds and opens the database. False when the file is missing (the
    // error box has been shown and the program must end); database errors
    // propagate to the general error handler.
    bool FormCreate();
    // Whether FormCreate will first make the user's database (an installed
    // program's first start), asking the user which one.
    bool firstStartPending() const;

    // Login: keep the user, drop what a restricted status may not use,
    // name the user in the last status panel.
    void applyUser(const CurrentUser &user);
    const CurrentUser &currentUser() const { return m_user; }

    // The program's one connection. No query object is shared: each
    // operation of a window or a store makes its own on this connection.
    AdoConnection &connection() { return m_connection; }
    // The full path of the open database file.
    QString databasePath() const { return m_databasePath; }
    QString programDir() const { return m_context.programDir; }
    QString settingsFolder() const { return m_context.settingsFolder(); }
    // The per-run documents folder, ending in "/"; removed at close.
    QString documentsFolder() const { return m_documentsFolder; }
    void setDocumentsFolder(const QString &folder);
    // The spelling component, created with the database; null before.
    TInWord *spelling() const { return m_spelling; }

    QAction *command(Command which) const;
    QTableView *grid() const { return m_grid; }
    QComboBox *firmSelector() const { return m_firmSelector; }
    QComboBox *templateSelector() const { return m_templateSelector; }

    // The journal (see src/journal): selectors' name lists, editRequested
    // (double click), the filter and the rest.
    JournalController *journal() const { return m_journal; }
    void LoadJournal(bool filtered);
    void UpdateFirms();
    void UpdateDocTypes();
    int currentContractId() const;

    // Each area's commands with its windows.
    ContractCommands *contracts() const { return m_contracts; }
    DocumentCommands *documents() const { return m_documents; }
    BatchCommands *batches() const { return m_batches; }
    RegisterCommands *registers() const { return m_registers; }
    AdministrationCommands *administration() const { return m_administration; }

    // The connection now works on another file (the location window):
    // the selectors, the filter and the journal are read from it afresh.
    void databaseSwitched(const QString &path);

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // What FormCreate does once the database is open.
    bool finishFormCreate();
    // The frame (main_window_frame.cpp).
    void createCommands();
    void createMenus();
    void createToolBars();
    void createCentralArea();
    void createStatusBar();
    // The wiring (main_window.cpp).
    void connectFrameCommands();
    void connectJournal();
    void connectDocumentCommands();
    void connectRegisterCommands();
    void connectAdministrationCommands();
    void connectContractCommands();
    void enable(std::initializer_list<Command> commands);
    void removeCommand(QAction *action);
    void FormShow();
    void FormClose();

    AdoConnection m_connection;
    AppContext m_context;
    HelpLinks m_links;
    CurrentUser m_user;
    QString m_databasePath;
    QString m_documentsFolder;
    TInWord *m_spelling = nullptr;

    std::map<Command, QAction *> m_commands;
    QMenu *m_adminMenu = nullptr;    // "Управление", gone for a restricted status
    QMenu *m_databaseMenu = nullptr; // "База данных" in it
    QMenu *m_gridMenu = nullptr;     // the grid's popup
    QTableView *m_grid = nullptr;
    QComboBox *m_firmSelector = nullptr;
    QComboBox *m_templateSelector = nullptr;
    QLabel *m_totalPanel = nullptr;      // status panel 1: the contracts shown
    QLabel *m_filterIcon = nullptr;      // status panel 3: the filter's glyph
    QLabel *m_filterPanel = nullptr;     // status panel 3: the filter's text
    QLabel *m_userPanel = nullptr;       // status panel 5: who is logged in
    QLabel *m_spellingTarget = nullptr;  // hidden; receives what the spelling component spells

    JournalController *m_journal = nullptr;
    ContractCommands *m_contracts = nullptr;
    DocumentCommands *m_documents = nullptr;
    BatchCommands *m_batches = nullptr;
    RegisterCommands *m_registers = nullptr;
    AdministrationCommands *m_administration = nullptr;
};
