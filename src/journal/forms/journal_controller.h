#pragma once

#include "ui/modal_runner.h"
#include "ui/seams.h"
#include "journal/contract_store.h"
#include "journal/journal_statement.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class AdoConnection;
class JournalGrid;
class JournalGridModel;
class JournalModel;
class JournalStagedLoader;
class KeptDocumentActions;
class QComboBox;
class QDialog;
class QLabel;
class QMenu;
class QTableView;
class TFilterForm;
class TPropertiesForm;

// The journal window's widgets the journal works on.
struct JournalWidgets
{
    QTableView *grid = nullptr;
    QComboBox *firm = nullptr;
    QComboBox *docType = nullptr;
    QLabel *totalPanel = nullptr;    // status bar panel 1
    QLabel *filterPanel = nullptr;   // status bar panel 3, text
    QLabel *filterIcon = nullptr;    // status bar panel 3, icon
    QMenu *popup = nullptr;          // the grid's popup menu
};

// The contract journal's commands behind the journal window: the firm and
// template selectors, refreshing, the filter, the properties window and
// deletion. The grid's set-up is JournalGrid's, the loading in stages
// JournalStagedLoader's; the window keeps its widgets and commands and
// forwards here.
class JournalController : public QObject
{
    Q_OBJECT

public:
    // Every load, list and deletion runs its own queries on the connection.
    JournalController(const JournalWidgets &widgets, AdoConnection &connection, const Seams &seams,
                      QWidget *window);
    ~JournalController() override;

    // Rebuilds the grid from the filtered query (true) or the base query.
    void LoadJournal(bool filtered);
    void UpdateFirms();
    void UpdateDocTypes();
    // The journal window was shown: size the columns afresh, load the
    // journal unfiltered, last row current and in the middle of the grid.
    void showJournal();

    // The ID of the current row's contract; 0 when there is none.
    int currentContractId() const;
    // The selected contracts in the grid's order (the current one alone
    // when nothing is selected); every row read first.
    QList<int> selectedContractIds() const;
    // Makes the contract's row current and scrolls it to the middle; false
    // when the journal does not show it.
    bool selectContract(int contractId);
    // The same for a contract just saved: when the selectors hide it, they
    // are switched to its firm and template (to "(Все)" where it is not
    // listed) and the journal is read again. False when even then it does
    // not show (it is gone, or a party of it is).
    bool showContract(int contractId);

    // The names in the selectors without "(Все)".
    QStringList FirmList() const { return m_firmList; }
    QStringList DocTypeList() const { return m_docTypeList; }

    JournalModel *model() const;
    TFilterForm *filterForm() const { return m_filterForm; }
    TPropertiesForm *propertiesForm() const { return m_propertiesForm; }
    KeptDocumentActions &keptDocuments() const { return *m_keptDocuments; }
    // The filtered journal query last built by the filter (FilterData).
    JournalStatement filterData() const { return m_filterData; }
    // True until a load after the window was shown has sized every column.
    bool firstRun() const;
    int stretchedColumn() const;

    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

public slots:
    void FirmChange();
    void DocTypeChange();
    void RefreshBtnClick();
    void ShowALLClick();
    void FilterBtnClick();
    void DeleteFilterBtnClick();
    void PropertiesBtnClick();
    void DeleteContractBtnClick();

signals:
    // Double click on a row: edit that contract.
    void editRequested(int contractId);
    // A load of more rows than the grid shows at once has put the screen
    // the user sees first on screen and goes on reading the rest.
    void firstScreenShown();

private:
    // The statement of the filtered (or base) query narrowed by the
    // selectors, without its order.
    JournalStatement selectedStatement(bool filtered) const;
    // The filter state and the counts of a completed load.
    void showLoaded(bool filtered);
    // Empties the selector and its list of names quietly, leaves "(Все)",
    // then reads the names (a reading that fails leaves "(Все)" alone) and
    // makes the one at the position read returns current (-1: "(Все)").
    // True when the selector's text changed.
    bool refillSelector(QComboBox *selector, QStringList &names,
                        const std::function<int(QStringList &)> &read);
    // Status bar counts for the rows the grid now holds.
    void showCounts();
    // "Удалить договор № 2 от 26.11.2026 (Невский берег)?"
    QString deletionQuestion(int row) const;

    JournalWidgets m_widgets;
    AdoConnection &m_connection;
    Seams m_seams;
    QWidget *m_window;
    ContractStore m_store;
    JournalGridModel *m_model;
    JournalGrid *m_grid;
    JournalStagedLoader *m_loader;
    TFilterForm *m_filterForm;
    TPropertiesForm *m_propertiesForm;
    std::unique_ptr<KeptDocumentActions> m_keptDocuments;
    JournalStatement m_filterData;
    QStringList m_firmList;
    QStringList m_docTypeList;
    ModalRunner m_runModal;
    bool m_loadedFiltered = false; // the rows on show come from the filtered query
    bool m_shown = false;          // no load is worth doing before the first showing
    bool m_selectorsQuiet = false; // the program is refilling or resetting the selectors
};
