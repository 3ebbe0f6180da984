#pragma once

#include "ui/modal_runner.h"
#include "ui/seams.h"
#include "contracts/contract_book.h"
#include "contracts/contract_draft.h"
#include "contracts/contract_parameters.h"

#include <QDialog>
#include <QStringList>

class AdoConnection;
class ItemsPage;
class ListSearch;
class MoneyEdit;
class NumberUpDown;
class QComboBox;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

// What the journal window hands the wizard at every opening: its firm and
// template names (without "(Все)") and the firm its selector shows (empty
// for "(Все)").
struct WizardLists
{
    QStringList firms;
    QString journalFirm;
    QStringList templates;
};

// The contract wizard: firm, client, template, the template's variables and
// the number, date and amount, page by page; saves a new contract or the
// edited one, and for the report button asks for its document. Made once
// and refilled completely at every opening.
class TDocumentForm : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { New, Edit };

    TDocumentForm(AdoConnection &connection, const Seams &seams, QWidget *parent = nullptr);

    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
    // New contracts are saved as this user's.
    void setAuthorId(int authorId) { m_authorId = authorId; }

    // Fill for a new contract / for editing the contract, then show modally
    // until it closes whichever way. Editing a contract that is gone says
    // so and shows nothing. Database errors propagate (nothing is shown).
    void openNew(const WizardLists &lists);
    void openEdit(int contractId, const WizardLists &lists);

    // The filling alone.
    void prepareNew(const WizardLists &lists);
    bool prepareEdit(int contractId, const WizardLists &lists);

    // Fills the variable grid for the selected template, with the
    // contract's saved values when ReadValues; in new mode, while on
    // screen, proposes the template's next number.
    void LoadData(bool ReadValues);
    // Checks and saves; for ReportBtn then asks for the document. A refused
    // save says why and leaves everything as entered.
    void OKBtnClick(QPushButton *sender);

    Mode mode() const { return m_mode; }
    // The contract: the edited one, or the new one once saved (0 before).
    int ID() const { return m_id; }
    // The contract as the controls now describe it.
    ContractDraft draft() const;

    QTabWidget *Pages = nullptr;
    QComboBox *Firm = nullptr;
    QLineEdit *ClientSearch = nullptr;
    QPushButton *NextSearch = nullptr;
    QListWidget *ClientListBox = nullptr;
    QLineEdit *DocTypeSearch = nullptr;
    QPushButton *NextDocTypeSearch = nullptr;
    QListWidget *DocTypeListBox = nullptr;
    QTableWidget *InfoGrid = nullptr;
    QFrame *NO_VAR = nullptr;
    NumberUpDown *NumPos = nullptr;
    QLineEdit *Number = nullptr;
    QDateEdit *DocDate = nullptr;
    MoneyEdit *DocSumm = nullptr;
    // The "Спецификация" page: the lines, their totals and whether the
    // amount is their total.
    ItemsPage *Items = nullptr;
    // Under the parameters: the number is another contract's of the
    // template; stored values the controls cannot show.
    QLabel *NumberTaken = nullptr;
    QLabel *StoredValuesNote = nullptr;
    QPushButton *ReportBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

signals:
    // The report button saved the contract: produce its document for viewing.
    void reportRequested(int contractId);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The pages, the buttons and the keys that turn the pages
    // (document_form_pages.cpp).
    QTabWidget *makePages();
    QWidget *makeFirmPage();
    QWidget *makeClientPage();
    QWidget *makeTemplatePage();
    QWidget *makeDataPage();
    QWidget *makeParametersPage();
    QWidget *makeItemsPage();
    // The item rules of the chosen template and firm; the amount set to
    // the total while it follows it.
    void updateItemRules();
    void followTotal();
    QHBoxLayout *makeButtons();
    void addPageKeys();
    void turnPage(int step);

    void setMode(Mode mode);
    void fillLists(const WizardLists &lists);
    void clearVariables();
    void showParameters(int number, const QDateTime &date, double amount);
    void templateChosen();
    void trackParameterChanges();
    void forgetParameterChanges();
    void updateStoredValuesNote();
    void updateNumberTaken();
    // The number the contract will have: the stored one while an edited
    // contract's number is left alone (none when it has none).
    std::optional<qint64> numberToSave() const;
    void runModal();
    void refuse(const QString &message);

    ContractBook m_book;
    AdoConnection &m_connection;
    Seams m_seams;
    ModalRunner m_runModal;
    ListSearch *m_clientSearch = nullptr;
    ListSearch *m_templateSearch = nullptr;
    Mode m_mode = Mode::New;
    int m_id = 0;
    int m_authorId = 0;
    QTime m_time; // the time of day the date picker does not show
    QString m_loadedTemplate; // whose variables the grid holds
    int m_templateId = 0;     // its ID; 0 for none
    // The edited contract as stored, and which of its number, date and
    // amount the controls show as stored and the user has changed since.
    ContractParameters m_parameters;
};
