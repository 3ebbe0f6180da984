#include "firms/forms/personal_data_form.h"

#include "items/vat_rate_table.h"

#include "firms/firm_messages.h"

#include "registers/typed_length.h"
#include "requisites/forms/card_look.h"
#include "requisites/forms/requisites_editor.h"
#include "requisites/forms/signatory_assist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kMessageCaption = QStringLiteral("Сообщение");

} // namespace

TPersonalDataForm::TPersonalDataForm(AdoConnection &connection, const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_store(connection)
    , m_seams(seams)
    , m_requisites(new RequisitesEditor(
          [this](const QString &notice) { m_seams.messages->information(this, kMessageCaption, notice); }, this))
{
    setObjectName(QStringLiteral("TPersonalDataForm"));
    m_requisites->useBankDirectory(connection);
    setWindowTitle(QStringLiteral("Новая фирма"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    buildOwnFields();
    buildButtons();
    // "Предложить" over "В лице:": the heading declined, the basis and the
    // signature proposed.
    new SignatoryAssist(m_requisites);
    const QList<QWidget *> requisites = m_requisites->tabOrder();
    // The accountant follows the head, the city follows ИНН/КПП.
    CardLook::setTabOrder(QList<QWidget *>{m_name} + requisites.mid(0, 7) + QList<QWidget *>{m_accountant}
                          + requisites.mid(7, 4) + QList<QWidget *>{m_city} + requisites.mid(11)
                          + QList<QWidget *>{SaveBtn, CancelBtn});
    setFixedSize(849, 520);
}

QLineEdit *TPersonalDataForm::ownField(const QString &column, int typedLength, const QColor &background)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(column);
    // The bound is on typing: a longer stored text is kept whole.
    CardFields::limitTyping(edit, typedLength, [this](const QString &notice) {
        m_seams.messages->information(this, kMessageCaption, notice);
    });
    CardLook::paint(edit, background);
    return edit;
}

void TPersonalDataForm::buildOwnFields()
{
    // The short name with "Без НДС" beside it, above the full name.
    QVBoxLayout *head = m_requisites->head();
    head->addLayout(CardLook::captionLine(
        CardLook::caption(QStringLiteral("Наименование организации:"), this, true)));
    auto *nameLine = new QHBoxLayout;
    m_name = ownField(QStringLiteral("Firm"), 50, CardLook::kName);
    nameLine->addWidget(m_name, 1);
    WithoutNDS = new QCheckBox(QStringLiteral("Без НДС"), this);
    WithoutNDS->setObjectName(QStringLiteral("WithoutNDS"));
    QFont bold = WithoutNDS->font();
    bold.setBold(true);
    WithoutNDS->setFont(bold);
    WithoutNDS->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    nameLine->addWidget(WithoutNDS);
    // A VAT payer's rate: the general one in force on each contract's
    // date, or a simplified-tax payer's own.
    OwnVatRate = new QComboBox(this);
    OwnVatRate->setObjectName(QStringLiteral("VatRate"));
    OwnVatRate->setToolTip(QStringLiteral("Ставка НДС фирмы: общая (на дату договора) или ставка УСН"));
    OwnVatRate->addItem(QStringLiteral("НДС по общей ставке"));
    for (int percent : VatRateTable::shipped().simplifiedPercents())
        OwnVatRate->addItem(QStringLiteral("УСН, НДС %1").arg(VatRate::ofPercent(percent).text()), percent);
    OwnVatRate->setFocusPolicy(Qt::ClickFocus); // skipped by Tab, as "Без НДС"
    connect(WithoutNDS, &QCheckBox::toggled, OwnVatRate, [this](bool exempt) { OwnVatRate->setEnabled(!exempt); });
    nameLine->addWidget(OwnVatRate);
    head->addLayout(nameLine);

    m_accountant = ownField(QStringLiteral("BuhMark"), 50, CardLook::kSignatory);
    m_requisites->addBeside(
        &PartyRecord::signature,
        CardLook::captioned(CardLook::captionLine(CardLook::caption(QStringLiteral("ФИО бухгалтера для подписи:"), this)),
                            m_accountant),
        1, 1);
    m_city = ownField(QStringLiteral("City"), 50, CardLook::kCode);
    m_requisites->addBeside(
        &PartyRecord::innKpp,
        CardLook::captioned(CardLook::captionLine(CardLook::caption(QStringLiteral("Город:"), this)), m_city), 2, 1);
}

void TPersonalDataForm::buildButtons()
{
    SaveBtn = new QPushButton(QStringLiteral("Сохранить"), this);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    QFont bold = SaveBtn->font();
    bold.setBold(true);
    SaveBtn->setFont(bold);
    SaveBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(SaveBtn, &QPushButton::clicked, this, &TPersonalDataForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_requisites, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
}

QLineEdit *TPersonalDataForm::field(const QString &column) const
{
    for (QLineEdit *own : {m_name, m_accountant, m_city}) {
        if (own->objectName() == column)
            return own;
    }
    for (const PartyColumn &requisite : partyColumns()) {
        if (requisite.column(PartyTable::Firms) == column)
            return m_requisites->field(requisite.field);
    }
    return nullptr;
}

void TPersonalDataForm::prepareNew()
{
    m_new = true;
    ID = 0;
    m_opened.reset();
    INN.clear();
    KPP.clear();
    setWindowTitle(QStringLiteral("Новая фирма"));
    for (QLineEdit *own : {m_name, m_accountant, m_city})
        own->clear();
    m_requisites->clear();
    WithoutNDS->setChecked(false);
    OwnVatRate->setCurrentIndex(0);
}

void TPersonalDataForm::prepareEdit(int id)
{
    m_new = false;
    ID = id;
    setWindowTitle(QStringLiteral("Редактирование фирмы"));
    LoadData();
}

void TPersonalDataForm::LoadData()
{
    m_opened = m_store.byId(ID);
    const FirmRecord firm = m_opened.value_or(FirmRecord{});
    m_name->setText(firm.name);
    m_accountant->setText(firm.accountantSignature);
    m_city->setText(firm.city);
    m_requisites->setParty(firm);
    WithoutNDS->setChecked(firm.withoutVat);
    const int rateIndex = firm.ownVatRate ? OwnVatRate->findData(*firm.ownVatRate) : 0;
    OwnVatRate->setCurrentIndex(std::max(rateIndex, 0));
    const InnKpp codes = InnKpp::split(firm.innKpp);
    INN = codes.inn;
    KPP = codes.kpp;
}

FirmRecord TPersonalDataForm::record() const
{
    FirmRecord firm;
    static_cast<PartyRecord &>(firm) = m_requisites->party();
    firm.name = m_name->text();
    firm.accountantSignature = m_accountant->text();
    firm.city = m_city->text();
    firm.withoutVat = WithoutNDS->isChecked();
    if (OwnVatRate->currentData().isValid())
        firm.ownVatRate = OwnVatRate->currentData().toInt();
    return firm;
}

void TPersonalDataForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (m_new)
            m_name->setFocus();
        else
            SaveBtn->setFocus();
    });
}

void TPersonalDataForm::SaveBtnClick()
{
    FirmRecord firm = record();
    Outcome saved;
    if (m_new) {
        const Expected<int> id = m_store.create(firm);
        if (id)
            ID = *id;
        else
            saved = id.failure();
    } else {
        saved = m_store.update(ID, firm, m_opened);
    }
    if (!saved) {
        if (saved.kind() == ErrorKind::Incomplete || saved.kind() == ErrorKind::Changed
            || saved.kind() == ErrorKind::NotFound)
            m_seams.messages->warning(this, kMessageCaption, saved.error());
        else
            m_seams.messages->information(this, kMessageCaption, saved.error());
        return;
    }
    QLineEdit *fullName = m_requisites->field(&PartyRecord::fullName);
    if (fullName->text().isEmpty())
        fullName->setText(firm.name.trimmed());
    emit firmsChanged();
    accept();
}

QString TPersonalDataForm::problemOf(const QString &column) const
{
    return m_requisites->problemOf(field(column));
}
