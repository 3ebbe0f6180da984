#include "clients/forms/client_edit_form.h"

#include "clients/category_store.h"
#include "clients/client_messages.h"
#include "clients/forms/group_manager_form.h"
#include "clients/forms/sorted_list.h"

#include "info/mail_link.h"
#include "registers/typed_length.h"
#include "requisites/forms/card_look.h"
#include "requisites/forms/requisites_editor.h"
#include "requisites/forms/signatory_assist.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

TClientEditForm::TClientEditForm(AdoConnection &connection, const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_store(connection)
    , m_seams(seams)
    , m_groupManager(new TGroupManagerForm(connection, seams, this))
    , m_requisites(new RequisitesEditor([this](const QString &notice) { tellCut(notice); }, this))
    , m_signatory(new SignatoryAssist(m_requisites))
{
    setObjectName(QStringLiteral("TClientEditForm"));
    m_requisites->useBankDirectory(connection);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildHead();

    FillCardBtn = new QToolButton(this);
    FillCardBtn->setObjectName(QStringLiteral("FillCardBtn"));
    FillCardBtn->setFixedSize(41, 41);
    FillCardBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    FillCardBtn->setIconSize(QSize(32, 32));
    FillCardBtn->setToolTip(QStringLiteral("Заполнить данными из буфера обмена"));
    connect(FillCardBtn, &QToolButton::clicked, this, &TClientEditForm::FillCardBtnClick);
    UndoFillBtn = new QPushButton(QStringLiteral("Отменить"), this);
    UndoFillBtn->setObjectName(QStringLiteral("UndoFillBtn"));
    UndoFillBtn->setToolTip(QStringLiteral("Вернуть поля, какими они были до заполнения из буфера обмена"));
    UndoFillBtn->setAutoDefault(false);
    UndoFillBtn->setFocusPolicy(Qt::ClickFocus);
    UndoFillBtn->setVisible(false);
    connect(UndoFillBtn, &QPushButton::clicked, this, &TClientEditForm::UndoFillBtnClick);
    m_requisites->addToCaption(&PartyRecord::innKpp, UndoFillBtn);
    m_requisites->addToCaption(&PartyRecord::innKpp, FillCardBtn);

    SendBtn = new QPushButton(QStringLiteral("Сообщение"), this);
    SendBtn->setObjectName(QStringLiteral("SendBtn"));
    SendBtn->setAutoDefault(false);
    SendBtn->setFocusPolicy(Qt::ClickFocus);
    connect(SendBtn, &QPushButton::clicked, this, &TClientEditForm::SendBtnClick);
    m_requisites->addToCaption(&PartyRecord::email, SendBtn);

    buildButtons();
    CardLook::setTabOrder(QList<QWidget *>{ClientOrganization, ClientGroup, GroupManagerBtn}
                          + m_requisites->tabOrder().mid(0, 10) + QList<QWidget *>{FillCardBtn}
                          + m_requisites->tabOrder().mid(10) + QList<QWidget *>{OKBtn, CancelBtn});
    setFixedSize(850, 520);
    ClientOrganization->installEventFilter(this);
}

void TClientEditForm::buildHead()
{
    QVBoxLayout *head = m_requisites->head();
    head->addLayout(CardLook::captionLine(CardLook::caption(QStringLiteral("Клиент:"), this, true)));
    ClientOrganization = new QLineEdit(this);
    ClientOrganization->setObjectName(QStringLiteral("ClientOrganization"));
    CardFields::limitTyping(ClientOrganization, 50, [this](const QString &notice) { tellCut(notice); });
    CardLook::paint(ClientOrganization, CardLook::kName);
    head->addWidget(ClientOrganization);

    auto *groupLine = new QHBoxLayout;
    groupLine->addWidget(CardLook::caption(QStringLiteral("Категория:"), this, true));
    GroupManagerBtn = new QPushButton(QStringLiteral("Правка"), this);
    GroupManagerBtn->setObjectName(QStringLiteral("GroupManagerBtn"));
    GroupManagerBtn->setFlat(true);
    GroupManagerBtn->setAutoDefault(false);
    GroupManagerBtn->setCursor(Qt::PointingHandCursor);
    GroupManagerBtn->setStyleSheet(QStringLiteral("QPushButton { color: blue; border: none; padding: 0 2px; }"));
    connect(GroupManagerBtn, &QPushButton::clicked, this, &TClientEditForm::GroupManagerBtnClick);
    groupLine->addWidget(GroupManagerBtn);
    groupLine->addStretch(1);
    head->addLayout(groupLine);
    ClientGroup = new QComboBox(this);
    ClientGroup->setObjectName(QStringLiteral("ClientGroup"));
    ClientGroup->setEditable(false);
    CardLook::paint(ClientGroup, CardLook::kName);
    head->addWidget(ClientGroup);
}

void TClientEditForm::buildButtons()
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    OKBtn = new QPushButton(QStringLiteral("Создать"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    QFont bold = OKBtn->font();
    bold.setBold(true);
    OKBtn->setFont(bold);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &TClientEditForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->addWidget(m_requisites, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
}

bool TClientEditForm::eventFilter(QObject *watched, QEvent *event)
{
    // A typed apostrophe is kept out of the short name; a pasted one is
    // stored like any other letter.
    if (watched == ClientOrganization && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->text() == u"'") {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TClientEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_editMode)
        OKBtn->setFocus();
    else
        ClientOrganization->setFocus();
}

void TClientEditForm::tellCut(const QString &notice)
{
    m_seams.messages->information(this, ClientMessages::caption(), notice);
}

void TClientEditForm::fillGroups()
{
    ClientGroup->clear();
    ClientGroup->addItems(SortedList::sorted(CategoryStore(m_store.connection()).names()));
    ClientGroup->setCurrentIndex(-1);
}

void TClientEditForm::forgetFill()
{
    m_beforeFill.reset();
    UndoFillBtn->setVisible(false);
}

void TClientEditForm::clearFields()
{
    forgetFill();
    ClientOrganization->clear();
    m_requisites->clear();
    ClientContacts.clear();
    ClientGroup->clear();
}

void TClientEditForm::setFields(const ClientRecord &record)
{
    ClientOrganization->setText(record.organization);
    ClientContacts = record.contacts;
    m_requisites->setParty(record);
}

ClientRecord TClientEditForm::record() const
{
    ClientRecord record;
    static_cast<PartyRecord &>(record) = m_requisites->party();
    record.id = m_recordId;
    record.organization = ClientOrganization->text();
    record.contacts = ClientContacts;
    return record;
}

void TClientEditForm::prepareNew()
{
    setWindowTitle(QStringLiteral("Создание Клиента"));
    OKBtn->setText(QStringLiteral("Создать"));
    m_editMode = false;
    m_recordId = 0;
    m_opened.reset();
    clearFields();
    fillGroups();
    if (ClientGroup->count() == 1)
        ClientGroup->setCurrentIndex(0);
}

bool TClientEditForm::prepareEdit(const QString &name)
{
    const std::optional<ClientRecord> found = m_store.byName(name);
    if (!found)
        return false;
    setWindowTitle(QStringLiteral("Редактирование Клиента"));
    OKBtn->setText(QStringLiteral("Сохранить"));
    m_editMode = true;
    m_recordId = found->id;
    m_opened = found;
    clearFields();
    fillGroups();
    setFields(*found);
    // A category deleted since leaves the choice empty.
    const QString group = CategoryStore(m_store.connection()).nameOf(found->groupId);
    ClientGroup->setCurrentIndex(group.isEmpty() ? -1 : ClientGroup->findText(group, Qt::MatchExactly));
    return true;
}

bool TClientEditForm::LoadData()
{
    const std::optional<ClientRecord> found = m_store.byId(ID);
    forgetFill();
    m_recordId = ID;
    m_opened = found;
    setFields(found.value_or(ClientRecord{}));
    const PartyRequisites party = found.value_or(ClientRecord{}).requisites();
    INN = party.inn;
    KPP = party.kpp;
    return found.has_value();
}

void TClientEditForm::OKBtnClick()
{
    const QString name = ClientStore::cleanName(ClientOrganization->text());
    if (name.isEmpty() || ClientGroup->currentIndex() < 0) {
        m_seams.messages->warning(this, ClientMessages::caption(), ClientMessages::incomplete());
        return;
    }
    QLineEdit *fullName = m_requisites->field(&PartyRecord::fullName);
    if (fullName->text().isEmpty())
        fullName->setText(name);
    if (!confirmSameInn(name))
        return;
    const QString group = ClientGroup->currentText();
    Outcome saved;
    if (m_editMode) {
        saved = m_store.update(record(), group, m_opened);
    } else {
        const Expected<int> created = m_store.create(record(), group);
        if (created) {
            m_recordId = *created;
            emit clientCreated(name);
        } else {
            saved = created.failure();
        }
    }
    if (!saved) {
        if (saved.kind() == ErrorKind::Duplicate)
            m_seams.messages->information(this, ClientMessages::caption(), saved.error());
        else
            m_seams.messages->warning(this, ClientMessages::caption(), saved.error());
        return;
    }
    accept();
}

bool TClientEditForm::confirmSameInn(const QString &name)
{
    // A new client under a taken name is refused anyway; no question first.
    if (!m_editMode && m_store.activeNameTaken(name))
        return true;
    const ClientRecord typed = record();
    const QList<ClientStore::ListEntry> same = m_store.sameInn(typed);
    if (same.isEmpty())
        return true;
    QStringList names;
    for (const ClientStore::ListEntry &other : same)
        names.append(other.name);
    return m_seams.messages->askYesNo(this, ClientMessages::caption(),
                                      ClientMessages::sameInn(typed.innKpp.trimmed(), names));
}

void TClientEditForm::GroupManagerBtnClick()
{
    m_runModal(*m_groupManager);
    fillGroups();
    if (ClientGroup->count() == 1)
        ClientGroup->setCurrentIndex(0);
}

QUrl TClientEditForm::mailLink(const QString &email, const QString &userFullName)
{
    return MailLink::build(email, QStringLiteral("Сообщение"),
                           QStringLiteral("Здравствуйте!\r\r\r\r\r\rС уважением,\r") + userFullName);
}

void TClientEditForm::SendBtnClick()
{
    const QString email = m_requisites->field(&PartyRecord::email)->text();
    if (email.isEmpty())
        return;
    const QUrl link = mailLink(email, m_userFullName);
    if (!link.isValid()) {
        m_seams.messages->warning(this, ClientMessages::caption(), MailLink::notAnAddress(email));
        return;
    }
    m_seams.shell->open(link);
}

void TClientEditForm::FillCardBtnClick()
{
    if (m_extractor.extractFrom(m_seams.clipboard->text())) {
        m_seams.clipboard->setText(m_extractor.text());
        m_seams.messages->information(this, QStringLiteral("Сообщение"), RequisitesExtractor::demonstrationMessage());
        m_seams.messages->information(this, QStringLiteral("Содержимое буфера обмена"), m_extractor.text());
    }
    // Only what the text names is filled, and nothing is blanked; the card
    // as it was can be had back with "Отменить".
    m_beforeFill = std::pair{ClientOrganization->text(), m_requisites->party()};
    if (!m_extractor.Firm.isEmpty())
        ClientOrganization->setText(m_extractor.Firm);
    PartyRecord party = m_requisites->party();
    InnKpp codes = InnKpp::split(party.innKpp);
    if (!m_extractor.INN.isEmpty())
        codes = InnKpp{m_extractor.INN, m_extractor.KPP};
    else if (!m_extractor.KPP.isEmpty())
        codes.kpp = m_extractor.KPP;
    const QList<std::pair<QString PartyRecord::*, QString>> extracted = {
        // The full name spells the legal form out, as the firm's does.
        {&PartyRecord::fullName, RequisitesExtractor::fullLegalName(m_extractor.Firm)},
        {&PartyRecord::phone, m_extractor.Phone},
        {&PartyRecord::fax, m_extractor.Fax},
        {&PartyRecord::email, m_extractor.EMail},
        {&PartyRecord::innKpp, m_extractor.INN.isEmpty() && m_extractor.KPP.isEmpty() ? QString() : codes.joined()},
        {&PartyRecord::ogrn, m_extractor.OGRN},
        {&PartyRecord::okato, m_extractor.OKATO},
        {&PartyRecord::okpo, m_extractor.OKPO},
        {&PartyRecord::legalAddress, m_extractor.Address},
        {&PartyRecord::actualAddress, m_extractor.FaktAddress},
        {&PartyRecord::postalAddress, m_extractor.PostAddress},
        {&PartyRecord::account, m_extractor.BankAccount},
        {&PartyRecord::bank, m_extractor.Bank},
        {&PartyRecord::corAccount, m_extractor.CorAccount},
        {&PartyRecord::bik, m_extractor.BIK},
    };
    for (const auto &[member, value] : extracted) {
        if (!value.isEmpty())
            party.*member = value;
    }
    m_requisites->setParty(party);
    // The signatory as a contract names them, each only into an empty
    // field: the director's name is proposed as "И.И. Иванов" for the
    // signature, and declined with the position for "В лице".
    Signatory::Sources sources = Signatory::Sources::of(party);
    sources.position = m_extractor.BossPosition;
    sources.name = m_extractor.Boss;
    m_signatory->fillEmpty(sources);
    UndoFillBtn->setVisible(true);
}

void TClientEditForm::UndoFillBtnClick()
{
    if (!m_beforeFill)
        return;
    ClientOrganization->setText(m_beforeFill->first);
    m_requisites->setParty(m_beforeFill->second);
    forgetFill();
}
