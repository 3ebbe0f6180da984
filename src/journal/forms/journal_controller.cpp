#include "journal/forms/journal_controller.h"

#include "journal/filter_criteria.h"
#include "journal/forms/filter_form.h"
#include "journal/forms/journal_grid.h"
#include "journal/forms/journal_grid_model.h"
#include "journal/forms/journal_icons.h"
#include "journal/forms/journal_staged_loader.h"
#include "journal/forms/kept_document_actions.h"
#include "journal/forms/properties_form.h"
#include "journal/journal_choices.h"
#include "production/kept_documents.h"

#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kAll = u"(Все)"_s;

} // namespace

JournalController::JournalController(const JournalWidgets &widgets, AdoConnection &connection,
                                     const Seams &seams, QWidget *window)
    : QObject(window)
    , m_widgets(widgets)
    , m_connection(connection)
    , m_seams(seams)
    , m_window(window)
    , m_store(connection)
    , m_model(new JournalGridModel(this))
    , m_grid(new JournalGrid(widgets.grid, m_model, widgets.popup, this))
    , m_loader(new JournalStagedLoader(*m_grid, *m_model, connection, this))
    , m_filterForm(new TFilterForm(connection, window))
    , m_propertiesForm(new TPropertiesForm(window))
    , m_keptDocuments(std::make_unique<KeptDocumentActions>(connection, seams, window))
{
    Q_ASSERT(m_widgets.firm && m_widgets.docType);
    connect(m_propertiesForm, &TPropertiesForm::openDocumentRequested, this,
            [this](int documentId) { m_keptDocuments->open(documentId); });
    connect(m_propertiesForm, &TPropertiesForm::saveDocumentRequested, this,
            [this](int documentId) { m_keptDocuments->saveAs(documentId); });
    connect(m_grid, &JournalGrid::editRequested, this, &JournalController::editRequested);
    connect(m_loader, &JournalStagedLoader::firstScreenShown, this, &JournalController::firstScreenShown);
    connect(m_loader, &JournalStagedLoader::loaded, this, &JournalController::showLoaded);
    connect(m_widgets.firm, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_selectorsQuiet)
            FirmChange();
    });
    connect(m_widgets.docType, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_selectorsQuiet)
            DocTypeChange();
    });
}

JournalController::~JournalController() = default;

JournalModel *JournalController::model() const
{
    return m_model;
}

bool JournalController::firstRun() const
{
    return m_loader->sizesColumnsAfresh();
}

int JournalController::stretchedColumn() const
{
    return m_grid->stretchedColumn();
}

JournalStatement JournalController::selectedStatement(bool filtered) const
{
    JournalStatement statement = filtered && !m_filterData.isEmpty() ? m_filterData : JournalSql::base();
    if (m_widgets.firm->currentIndex() > 0)
        JournalSql::addFirm(statement, m_widgets.firm->currentText());
    if (m_widgets.docType->currentIndex() > 0)
        JournalSql::addDocType(statement, m_widgets.docType->currentText());
    return statement;
}

void JournalController::LoadJournal(bool filtered)
{
    m_loader->load(selectedStatement(filtered), filtered, JournalStagedLoader::TopOfJournal);
}

void JournalController::showJournal()
{
    m_shown = true;
    m_loader->sizeColumnsAfresh();
    // The last row current and in the middle of the grid.
    m_loader->load(selectedStatement(false), false, JournalStagedLoader::BottomOfJournal);
}

void JournalController::showLoaded(bool filtered)
{
    m_loadedFiltered = filtered;
    if (m_widgets.filterIcon)
        m_widgets.filterIcon->setPixmap(filtered ? JournalIcons::filtered() : JournalIcons::unfiltered());
    showCounts();
}

void JournalController::showCounts()
{
    if (m_widgets.filterPanel) {
        m_widgets.filterPanel->setText(m_loadedFiltered
                                           ? u"Отобрано документов: "_s + QString::number(m_model->rowCount())
                                           : u"Фильтр не задан"_s);
    }
    if (m_widgets.totalPanel)
        m_widgets.totalPanel->setText(u"Всего активных документов: "_s + QString::number(m_store.totalCount()));
}

int JournalController::currentContractId() const
{
    return m_grid->currentContractId();
}

QList<int> JournalController::selectedContractIds() const
{
    // Ctrl+A during a load in stages takes the rows still to come too.
    m_loader->finishPendingLoad();
    return m_grid->selectedContractIds();
}

bool JournalController::selectContract(int contractId)
{
    m_loader->finishPendingLoad();
    const int row = m_model->rowOfContract(contractId);
    if (row < 0)
        return false;
    m_grid->centreRow(row);
    return true;
}

bool JournalController::showContract(int contractId)
{
    if (selectContract(contractId))
        return true;
    const std::optional<ContractPlace> place = m_store.place(contractId);
    if (!place)
        return false;
    // Each selector that hides the contract is switched to the contract's
    // own entry; one load at the end.
    const auto reveal = [](QComboBox *selector, const QString &name) {
        if (selector->currentIndex() <= 0 || selector->currentText() == name)
            return false;
        const int entry = name.isEmpty() ? -1 : selector->findText(name, Qt::MatchExactly);
        selector->setCurrentIndex(std::max(entry, 0));
        return true;
    };
    bool switched = false;
    {
        m_selectorsQuiet = true;
        const auto loud = qScopeGuard([this] { m_selectorsQuiet = false; });
        switched = reveal(m_widgets.firm, place->firm);
        switched = reveal(m_widgets.docType, place->templateTitle) || switched;
    }
    if (!switched)
        return false;
    LoadJournal(false);
    return selectContract(contractId);
}

bool JournalController::refillSelector(QComboBox *selector, QStringList &names,
                                       const std::function<int(QStringList &)> &read)
{
    const QString before = selector->currentText();
    const QSignalBlocker quiet(selector);
    selector->setUpdatesEnabled(false);
    const auto resume = qScopeGuard([selector] { selector->setUpdatesEnabled(true); });
    selector->clear();
    names.clear();
    selector->addItem(kAll);
    const int chosen = read(names);
    selector->addItems(names);
    selector->setCurrentIndex(chosen + 1);
    return selector->currentText() != before;
}

void JournalController::UpdateFirms()
{
    const bool changed = refillSelector(m_widgets.firm, m_firmList, [this](QStringList &names) {
        FirmChoices firms = JournalChoices::firms(m_connection);
        names = std::move(firms.names);
        return firms.defaultFirm;
    });
    // Choosing from the program is a change like the user's.
    if (changed)
        FirmChange();
}

void JournalController::UpdateDocTypes()
{
    const bool changed = refillSelector(m_widgets.docType, m_docTypeList, [this](QStringList &names) {
        names = JournalChoices::templates(m_connection);
        return -1;
    });
    if (changed)
        DocTypeChange();
}

void JournalController::FirmChange()
{
    // Before the window was ever shown there is nothing to reload: showing
    // it loads the journal anyway.
    if (m_shown)
        LoadJournal(false);
}

void JournalController::DocTypeChange()
{
    if (m_shown)
        LoadJournal(false);
}

void JournalController::RefreshBtnClick()
{
    LoadJournal(m_filterForm->applied() != 0);
}

void JournalController::ShowALLClick()
{
    {
        // One load at the end rather than one per selector.
        m_selectorsQuiet = true;
        const auto loud = qScopeGuard([this] { m_selectorsQuiet = false; });
        m_widgets.firm->setCurrentIndex(0);
        m_widgets.docType->setCurrentIndex(0);
    }
    m_filterForm->setApplied(0);
    LoadJournal(false);
}

void JournalController::FilterBtnClick()
{
    m_filterForm->refreshLists();
    m_runModal(*m_filterForm);
    if (m_filterForm->applied() == 0)
        return;
    m_filterData = JournalFilter::statement(m_filterForm->criteria());
    LoadJournal(true);
}

void JournalController::DeleteFilterBtnClick()
{
    m_filterForm->setApplied(0);
    m_filterForm->ResetValues();
    LoadJournal(false);
}

void JournalController::PropertiesBtnClick()
{
    const int id = currentContractId();
    if (id == 0)
        return;
    m_propertiesForm->showProperties(m_store.properties(id));
    // A database that cannot list them shows none; the properties stand.
    const Expected<QVector<KeptDocument>> kept = KeptDocumentStore(m_connection).list(id);
    m_propertiesForm->showKeptDocuments(kept ? *kept : QVector<KeptDocument>());
    m_runModal(*m_propertiesForm);
}

void JournalController::DeleteContractBtnClick()
{
    // The rows are all read before one goes.
    m_loader->finishPendingLoad();
    const int id = currentContractId();
    if (id == 0)
        return;
    int row = m_widgets.grid->currentIndex().row();
    if (m_model->contractId(row) != id)
        row = m_model->rowOfContract(id);
    if (!m_seams.messages
        || !m_seams.messages->askYesNo(m_window, u"Подтверждение удаления"_s, deletionQuestion(row)))
        return;
    // Documents kept of it go too only when the user says so: they are the
    // record of what was sent.
    const Expected<int> kept = KeptDocumentStore(m_connection).count(id);
    const bool dropKept = kept && *kept > 0
                          && m_seams.messages->askYesNo(
                              m_window, u"Подтверждение удаления"_s,
                              u"Удалить и сохранённые документы этого договора (%1)?"_s.arg(*kept));
    m_store.deleteContract(id);
    if (dropKept) {
        if (const Expected<int> removed = KeptDocumentStore(m_connection).removeForContract(id); !removed)
            m_seams.messages->error(m_window, u"Ошибка"_s, removed.error());
    }
    // Only the row goes; the counts follow at once.
    if (row >= 0)
        m_model->removeRows(row, 1);
    if (m_model->rowCount() == 0)
        RefreshBtnClick();
    else
        showCounts();
}

QString JournalController::deletionQuestion(int row) const
{
    // The contract as the row shows it; what the row leaves empty is left out.
    QString question = u"Удалить договор"_s;
    if (row < 0 || row >= m_model->rowCount())
        return question + u'?';
    const QString number = m_model->text(row, JournalModel::NumberColumn);
    const QString date = m_model->text(row, JournalModel::DateColumn);
    const QString client = m_model->text(row, JournalModel::ClientColumn);
    if (!number.isEmpty())
        question += u" № "_s + number;
    if (!date.isEmpty())
        question += u" от "_s + date;
    if (!client.isEmpty())
        question += u" ("_s + client + u')';
    return question + u'?';
}
