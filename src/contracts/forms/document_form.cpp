#include "contracts/forms/document_form.h"
#include "contracts/forms/items_page.h"

#include "contracts/contract_messages.h"
#include "contracts/contract_writer.h"
#include "contracts/forms/money_edit.h"
#include "contracts/forms/number_up_down.h"
#include "contracts/forms/variable_grid.h"

#include "common/russian_order.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString caption() { return QStringLiteral("Сообщение"); }

void fillList(QListWidget *list, const QStringList &names)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(RussianOrder::sorted(names));
    list->setCurrentRow(-1);
}

// Selects the entry of that exact name; none when it is not listed.
void selectByName(QListWidget *list, const QString &name)
{
    const QSignalBlocker quiet(list);
    const QList<QListWidgetItem *> found =
        name.isEmpty() ? QList<QListWidgetItem *>() : list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) {
        list->setCurrentRow(-1);
        list->clearSelection();
        return;
    }
    list->setCurrentItem(found.first());
    list->scrollToItem(found.first());
}

QString selectedName(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace

TDocumentForm::TDocumentForm(AdoConnection &connection, const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_book(connection)
    , m_connection(connection)
    , m_seams(seams)
{
    setObjectName(QStringLiteral("TDocumentForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);

    Pages = makePages();
    QHBoxLayout *buttons = makeButtons();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);
    addPageKeys();
    trackParameterChanges();

    setFixedSize(434, 451);
    setMode(Mode::New);
}

void TDocumentForm::trackParameterChanges()
{
    // A change counts from the user only: the wizard's own filling is
    // forgotten right after it (forgetParameterChanges).
    const auto numberChanged = [this] {
        m_parameters.numberChanged();
        updateStoredValuesNote();
        updateNumberTaken();
    };
    connect(NumPos, &QSpinBox::valueChanged, this, numberChanged);
    connect(Number, &QLineEdit::textEdited, this, numberChanged);
    connect(DocDate, &QDateEdit::dateChanged, this, [this] {
        m_parameters.dateChanged();
        updateStoredValuesNote();
        // The rates in force are the contract date's.
        updateItemRules();
    });
    const auto amountChanged = [this] {
        m_parameters.amountChanged();
        updateStoredValuesNote();
    };
    connect(DocSumm->field(), &QDoubleSpinBox::valueChanged, this, amountChanged);
    if (auto *amountLine = DocSumm->field()->findChild<QLineEdit *>())
        connect(amountLine, &QLineEdit::textEdited, this, amountChanged);
}

void TDocumentForm::forgetParameterChanges()
{
    m_parameters.forgetChanges();
    updateStoredValuesNote();
    updateNumberTaken();
}

void TDocumentForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool isNew = mode == Mode::New;
    setWindowTitle(isNew ? QStringLiteral("Новый контракт") : QStringLiteral("Редактирование контракта"));
    ReportBtn->setText(isNew ? QStringLiteral("Сформировать") : QStringLiteral("Просмотр"));
    OKBtn->setText(isNew ? QStringLiteral("Создать") : QStringLiteral("Сохранить"));
    // The two save alike; only one of them goes on to the document.
    ReportBtn->setToolTip(isNew ? QStringLiteral("Сохранить контракт и сформировать документ")
                                : QStringLiteral("Сохранить изменения и показать документ"));
    OKBtn->setToolTip(isNew ? QStringLiteral("Сохранить контракт без документа")
                            : QStringLiteral("Сохранить изменения без документа"));
}

void TDocumentForm::fillLists(const WizardLists &lists)
{
    {
        const QSignalBlocker quiet(Firm);
        Firm->clear();
        Firm->addItems(lists.firms);
        Firm->setCurrentIndex(-1);
    }
    // Emptying a search field selects nothing.
    DocTypeSearch->clear();
    fillList(DocTypeListBox, lists.templates);
    ClientSearch->clear();
    fillList(ClientListBox, m_book.activeClients());
}

void TDocumentForm::clearVariables()
{
    InfoGrid->clearContents();
    InfoGrid->setRowCount(0);
    NO_VAR->hide();
}

void TDocumentForm::showParameters(int number, const QDateTime &date, double amount)
{
    NumPos->setValue(number);
    const QDateTime shown = date.isValid() ? date : QDateTime::currentDateTime();
    DocDate->setDate(shown.date());
    m_time = shown.time();
    DocSumm->setValue(amount);
    Pages->setCurrentIndex(0);
}

void TDocumentForm::prepareNew(const WizardLists &lists)
{
    setMode(Mode::New);
    m_id = 0;
    m_parameters.startNew();
    m_loadedTemplate.clear();
    m_templateId = 0;
    fillLists(lists);
    // The firm the journal shows; the first one when it shows them all.
    const int journalFirm = lists.journalFirm.isEmpty() ? -1 : Firm->findText(lists.journalFirm);
    {
        const QSignalBlocker quiet(Firm);
        Firm->setCurrentIndex(journalFirm >= 0 ? journalFirm : (Firm->count() > 0 ? 0 : -1));
    }
    clearVariables();
    Items->setKnownNames(m_book.knownItemNames());
    Items->load({}, true);
    updateItemRules();
    showParameters(1, QDateTime::currentDateTime(), 0.0);
    followTotal();
    forgetParameterChanges();
}

bool TDocumentForm::prepareEdit(int contractId, const WizardLists &lists)
{
    const std::optional<StoredContract> stored = m_book.read(contractId);
    if (!stored) {
        refuse(ContractMessages::contractMissing(contractId));
        return false;
    }
    setMode(Mode::Edit);
    m_id = contractId;
    m_parameters.startEdit(*stored);
    m_loadedTemplate.clear();
    m_templateId = 0;
    fillLists(lists);
    // A firm or client switched off since is not listed and stays unselected.
    {
        const QSignalBlocker quiet(Firm);
        Firm->setCurrentIndex(stored->firm.isEmpty() ? -1 : Firm->findText(stored->firm));
    }
    selectByName(ClientListBox, stored->client);
    selectByName(DocTypeListBox, stored->templateTitle);
    clearVariables();
    LoadData(true);
    // The stored lines; the amount follows their total when it was saved so.
    QVector<ItemLine> lines;
    for (const ComputedItem &item : stored->storedItems)
        lines.append(item.line);
    Items->setKnownNames(m_book.knownItemNames());
    {
        const QSignalBlocker quiet(Items);
        Items->load(lines, Money::fromDouble(stored->amount) == ItemCalculation::totals(stored->storedItems).total);
    }
    updateItemRules();
    showParameters(stored->number.value_or(ContractWriter::MinNumber), stored->date, stored->amount);
    followTotal();
    // What a control cannot show as stored is said, and kept while the
    // user leaves it alone.
    m_parameters.showsStored(stored->number && NumPos->value() == *stored->number,
                             stored->date.isValid() && DocDate->date() == stored->date.date(),
                             stored->storedAmount && DocSumm->value() == *stored->storedAmount);
    forgetParameterChanges();
    return true;
}

void TDocumentForm::openNew(const WizardLists &lists)
{
    prepareNew(lists);
    runModal();
}

void TDocumentForm::openEdit(int contractId, const WizardLists &lists)
{
    if (prepareEdit(contractId, lists))
        runModal();
}

void TDocumentForm::runModal()
{
    m_runModal(*this);
}

void TDocumentForm::LoadData(bool ReadValues)
{
    const QString title = selectedName(DocTypeListBox);
    if (title.isEmpty())
        return;
    const std::optional<int> templateId = m_book.templateId(title);
    if (!templateId) {
        clearVariables();
        m_loadedTemplate.clear();
        m_templateId = 0;
        updateNumberTaken();
        refuse(ContractMessages::templateGone(title));
        return;
    }
    m_loadedTemplate = title;
    m_templateId = *templateId;
    // A number is proposed to a new contract only: an edited one keeps its own.
    if (m_mode == Mode::New && isVisible()) {
        NumPos->setValue(m_book.proposedNumber(*templateId));
        // The proposal is the wizard's, not the user's.
        m_parameters.forgetChanges();
    }
    updateNumberTaken();

    const QVector<TemplateVariable> variables = m_book.variables(*templateId, ReadValues ? m_id : 0);
    if (variables.isEmpty()) {
        clearVariables();
        NO_VAR->show();
        NO_VAR->raise();
        return;
    }
    VariableGrid::fill(InfoGrid, variables);
    NO_VAR->hide();
}

void TDocumentForm::templateChosen()
{
    // Once per template chosen: a second click on the one loaded keeps
    // what was typed.
    const QString title = selectedName(DocTypeListBox);
    if (!title.isEmpty() && title != m_loadedTemplate)
        LoadData(m_mode == Mode::Edit);
    updateItemRules();
}

void TDocumentForm::updateItemRules()
{
    if (!Items)
        return;
    const QString firm = Firm->currentIndex() >= 0 ? Firm->currentText() : QString();
    Items->model()->setRules(m_book.itemRules(selectedName(DocTypeListBox), firm, DocDate->date()));
}

void TDocumentForm::followTotal()
{
    const bool follows = Items->amountFollows();
    DocSumm->setEnabled(!follows);
    if (follows) {
        const double total = Items->model()->totals().total.toDouble();
        if (DocSumm->value() != total)
            DocSumm->setValue(total);
    }
}

void TDocumentForm::updateStoredValuesNote()
{
    const QStringList said = m_parameters.notes();
    StoredValuesNote->setText(said.join(u'\n'));
    StoredValuesNote->setVisible(!said.isEmpty());
}

std::optional<qint64> TDocumentForm::numberToSave() const
{
    return m_parameters.numberToSave(NumPos->value());
}

void TDocumentForm::updateNumberTaken()
{
    const std::optional<qint64> number = numberToSave();
    const bool taken = m_templateId > 0 && number
                       && m_book.numberTaken(m_templateId, *number, m_mode == Mode::Edit ? m_id : 0);
    NumberTaken->setText(taken ? ContractMessages::numberTaken(*number, m_loadedTemplate) : QString());
    NumberTaken->setVisible(taken);
}

ContractDraft TDocumentForm::draft() const
{
    ContractDraft draft;
    draft.id = m_mode == Mode::Edit ? m_id : 0;
    draft.firm = Firm->currentIndex() >= 0 ? Firm->currentText() : QString();
    draft.client = selectedName(ClientListBox);
    draft.templateTitle = selectedName(DocTypeListBox);
    // What is typed counts even before the field is left.
    NumPos->interpretText();
    draft.number = NumPos->value();
    draft.numberProposed = m_mode == Mode::New && !m_parameters.numberChangedByUser();
    draft.date = QDateTime(DocDate->date(), m_time);
    draft.amount = DocSumm->value();
    // What the user left alone is written as it is stored, whatever the
    // control made of it.
    draft.keepNumber = m_parameters.keepNumber();
    draft.keepDate = m_parameters.keepDate();
    draft.keepAmount = m_parameters.keepAmount();
    // Values belong to a template with variables; the panel says it has none.
    draft.saveValues = NO_VAR->isHidden();
    if (draft.saveValues)
        draft.values = VariableGrid::values(InfoGrid);
    // The page's lines replace the stored ones; the amount is their exact
    // total while it follows it.
    draft.items = Items->model()->lines();
    draft.amountFollowsItems = Items->amountFollows();
    if (draft.amountFollowsItems)
        draft.keepAmount = false;
    return draft;
}

void TDocumentForm::refuse(const QString &message)
{
    if (m_seams.messages)
        m_seams.messages->warning(this, caption(), message);
}

void TDocumentForm::OKBtnClick(QPushButton *sender)
{
    // A value still being typed counts: leaving the cell hands it to the grid.
    InfoGrid->setCurrentIndex(QModelIndex());
    const ContractDraft composed = draft();
    if (const Outcome checked = ContractWriter::check(composed); !checked) {
        refuse(checked.error());
        return;
    }
    // An edited contract is compared with what was opened: another user's
    // change in between is not overwritten.
    const std::optional<StoredContract> opened =
        m_mode == Mode::Edit ? std::optional<StoredContract>(m_parameters.stored()) : std::nullopt;
    const Expected<SavedContract> saved = ContractWriter(m_connection).save(composed, m_authorId, opened);
    if (!saved) {
        refuse(saved.error());
        return;
    }
    m_id = saved->id;
    // A number already used with the template is saved all the same; it is
    // said when it is the user's doing now (a new contract, another number
    // or template), not at every save of a contract that always had it.
    const bool chosenNow = m_mode == Mode::New || m_parameters.numberChangedByUser()
                           || composed.templateTitle != m_parameters.stored().templateTitle;
    const std::optional<qint64> number = composed.keepNumber ? numberToSave() : std::optional<qint64>(saved->number);
    if (!composed.keepNumber)
        NumPos->setValue(saved->number);
    if (saved->numberTaken && chosenNow && number)
        refuse(ContractMessages::numberTakenSaved(*number, composed.templateTitle));
    else if (saved->proposedNumberTaken != 0 && m_seams.messages)
        m_seams.messages->information(
            this, caption(),
            ContractMessages::proposedNumberTaken(saved->proposedNumberTaken, saved->number, composed.templateTitle));

    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    hide();
    // Closed even when producing the document fails: the contract is saved.
    const auto close = qScopeGuard([this] { done(QDialog::Accepted); });
    if (sender == ReportBtn)
        emit reportRequested(m_id);
}

void TDocumentForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each opening starts on the report button, so Enter produces the
    // document at once. Coming back from a message box keeps the focus
    // where the user left it.
    ReportBtn->setFocus();
}
