#include "requisites/forms/requisites_editor.h"

#include "requisites/forms/card_look.h"
#include "requisites/requisites_checks.h"
#include "requisites/signatory.h"

#include "banks/bank_comparison.h"

#include "registers/typed_length.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

RequisitesEditor::RequisitesEditor(std::function<void(const QString &)> tellCut, QWidget *parent)
    : QWidget(parent)
    , m_tellCut(std::move(tellCut))
{
    setObjectName(QStringLiteral("RequisitesEditor"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildLeftColumn(), 1);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);
    layout->addWidget(buildRightColumn(), 1);

    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const PartyColumn &column : partyColumns()) {
        // The bank's name has no check of its own; the БИК directory may
        // still mark it.
        if (column.check == RequisiteCheck::None && column.field != &PartyRecord::bank)
            continue;
        QLineEdit *checked = m_fields.value(&column);
        QAction *markAction = checked->addAction(warning, QLineEdit::TrailingPosition);
        markAction->setVisible(false);
        m_marks.insert(checked, markAction);
        connect(checked, &QLineEdit::textChanged, this, &RequisitesEditor::updateChecks);
    }

    connect(field(&PartyRecord::bik), &QLineEdit::textEdited, this, &RequisitesEditor::fillFromBankDirectory);

    connect(m_phoneFax, &QToolButton::clicked, this, [this] {
        QLineEdit *phone = field(&PartyRecord::phone);
        QLineEdit *fax = field(&PartyRecord::fax);
        if (!phone->text().isEmpty())
            fax->setText(phone->text());
        else if (!fax->text().isEmpty())
            phone->setText(fax->text());
    });
    connect(m_actualAddress, &QToolButton::clicked, this, [this] {
        field(&PartyRecord::actualAddress)->setText(field(&PartyRecord::legalAddress)->text());
    });
    connect(m_postalAddress, &QToolButton::clicked, this, [this] {
        const QString actual = field(&PartyRecord::actualAddress)->text();
        field(&PartyRecord::postalAddress)
            ->setText(actual.isEmpty() ? field(&PartyRecord::legalAddress)->text() : actual);
    });
}

QWidget *RequisitesEditor::buildLeftColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_head = new QVBoxLayout;
    m_head->setSpacing(2);
    layout->addLayout(m_head);
    m_actualAddress = CardLook::equalButton(QStringLiteral("EqualBtn2"), column);
    m_postalAddress = CardLook::equalButton(QStringLiteral("EqualBtn3"), column);
    addRow(layout, &PartyRecord::fullName, QStringLiteral("Полное наименование организации:"), CardLook::kName);
    addRow(layout, &PartyRecord::legalAddress, QStringLiteral("Юридический адрес:"), CardLook::kAddress);
    addRow(layout, &PartyRecord::actualAddress, QStringLiteral("Фактический адрес: "), CardLook::kAddress,
           m_actualAddress);
    addRow(layout, &PartyRecord::postalAddress, QStringLiteral("Почтовый адрес: "), CardLook::kAddress,
           m_postalAddress);
    addRow(layout, &PartyRecord::director, QStringLiteral("В лице:"), CardLook::kSignatory);
    addRow(layout, &PartyRecord::basis, QStringLiteral("на основании:"), CardLook::kSignatory);
    addRow(layout, &PartyRecord::signature, QStringLiteral("ФИО руководителя для подписи:"), CardLook::kSignatory);
    layout->addLayout(signatoryDocumentsRow());
    layout->addStretch(1);
    return column;
}

QWidget *RequisitesEditor::buildRightColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    addRow(layout, &PartyRecord::innKpp, QStringLiteral("ИНН/КПП:"), CardLook::kCode);
    auto *codes = new QHBoxLayout;
    codes->addLayout(captionedField(&PartyRecord::ogrn, QStringLiteral("ОГРН:"), CardLook::kCode), 1);
    codes->addLayout(captionedField(&PartyRecord::okato, QStringLiteral("ОКАТО:"), CardLook::kCode), 1);
    codes->addLayout(captionedField(&PartyRecord::okpo, QStringLiteral("ОКПО:"), CardLook::kCode), 1);
    layout->addLayout(codes);
    layout->addLayout(registrationRow());
    m_phoneFax = CardLook::equalButton(QStringLiteral("EqualBtn1"), column);
    addRow(layout, &PartyRecord::phone, QStringLiteral("Телефон:"), CardLook::kAddress);
    addRow(layout, &PartyRecord::fax, QStringLiteral("Факс:"), CardLook::kAddress, m_phoneFax);
    addRow(layout, &PartyRecord::email, QStringLiteral("E-mail:"), CardLook::kAddress);
    addRow(layout, &PartyRecord::account, QStringLiteral("Р/с:"), CardLook::kBank);
    addRow(layout, &PartyRecord::bank, QStringLiteral("Банк:"), CardLook::kBank);
    addRow(layout, &PartyRecord::corAccount, QStringLiteral("К/с:"), CardLook::kBank);
    addRow(layout, &PartyRecord::bik, QStringLiteral("БИК:"), CardLook::kBank);
    layout->addStretch(1);
    return column;
}

QVBoxLayout *RequisitesEditor::captionedField(QString PartyRecord::*member, const QString &caption,
                                              const QColor &background, QToolButton *equal)
{
    const PartyColumn &column = partyColumn(member);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromUtf16(column.name));
    CardFields::limitTyping(edit, column.typedLength, m_tellCut);
    CardLook::paint(edit, background);
    m_fields.insert(&column, edit);
    QHBoxLayout *line = CardLook::captionLine(CardLook::caption(caption, this));
    if (equal)
        line->addWidget(equal);
    m_captionLines.insert(&column, line);
    return CardLook::captioned(line, edit);
}

QVBoxLayout *RequisitesEditor::genderField()
{
    const PartyColumn &column = partyColumn(&PartyRecord::signatoryGender);
    m_gender = new QComboBox(this);
    m_gender->setObjectName(QString::fromUtf16(column.name));
    m_gender->addItem(QStringLiteral("по ФИО"), QString());
    m_gender->addItem(QStringLiteral("мужской"), QStringLiteral("м"));
    m_gender->addItem(QStringLiteral("женский"), QStringLiteral("ж"));
    m_gender->setToolTip(QStringLiteral("Пол подписанта, когда его не видно по ФИО (нет отчества): от него зависят\n"
                                        "«действующего»/«действующей» и у ИП «именуемый»/«именуемая»"));
    CardLook::paint(m_gender, CardLook::kSignatory);
    return CardLook::captioned(CardLook::captionLine(CardLook::caption(QStringLiteral("Пол подписанта:"), this)),
                               m_gender);
}

QHBoxLayout *RequisitesEditor::signatoryDocumentsRow()
{
    auto *row = new QHBoxLayout;
    row->addLayout(captionedField(&PartyRecord::attorneyNumber, QStringLiteral("Доверенность №:"),
                                  CardLook::kSignatory), 3);
    row->addLayout(captionedField(&PartyRecord::attorneyDate, QStringLiteral("от:"), CardLook::kSignatory), 2);
    row->addLayout(genderField(), 2);
    return row;
}

QHBoxLayout *RequisitesEditor::registrationRow()
{
    auto *row = new QHBoxLayout;
    row->addLayout(captionedField(&PartyRecord::egripDate, QStringLiteral("Лист ЕГРИП от:"), CardLook::kCode), 3);
    row->addLayout(captionedField(&PartyRecord::certificateSeries, QStringLiteral("Свид-во ИП: серия"), CardLook::kCode),
                   2);
    row->addLayout(captionedField(&PartyRecord::certificateNumber, QStringLiteral("№"), CardLook::kCode), 3);
    row->addLayout(captionedField(&PartyRecord::certificateDate, QStringLiteral("от:"), CardLook::kCode), 3);
    field(&PartyRecord::egripDate)->setToolTip(QStringLiteral("Дата листа записи ЕГРИП (ДД.ММ.ГГГГ)"));
    field(&PartyRecord::certificateSeries)
        ->setToolTip(QStringLiteral("Свидетельство о регистрации ИП: выдавалось до 2017 года"));
    return row;
}

void RequisitesEditor::addRow(QVBoxLayout *column, QString PartyRecord::*member, const QString &caption,
                              const QColor &background, QToolButton *equal)
{
    auto *row = new QHBoxLayout;
    row->addLayout(captionedField(member, caption, background, equal), 1);
    m_rows.insert(&partyColumn(member), row);
    column->addLayout(row);
}

QLineEdit *RequisitesEditor::field(const QString &name) const
{
    for (QLineEdit *edit : m_fields) {
        if (edit->objectName() == name)
            return edit;
    }
    return nullptr;
}

void RequisitesEditor::addToCaption(QString PartyRecord::*member, QWidget *widget)
{
    m_captionLines.value(&partyColumn(member))->addWidget(widget);
}

void RequisitesEditor::addBeside(QString PartyRecord::*member, QLayout *box, int fieldStretch, int boxStretch)
{
    QHBoxLayout *row = m_rows.value(&partyColumn(member));
    row->setStretch(0, fieldStretch);
    row->addLayout(box, boxStretch);
}

QList<QWidget *> RequisitesEditor::tabOrder() const
{
    // As the fields stand: the left column from the top, then the right.
    using P = PartyRecord;
    static QString P::*const visual[] = {
        &P::fullName,       &P::legalAddress,      &P::actualAddress,     &P::postalAddress,   &P::director,
        &P::basis,          &P::signature,         &P::attorneyNumber,    &P::attorneyDate,    &P::signatoryGender,
        &P::innKpp,         &P::ogrn,              &P::okato,             &P::okpo,            &P::egripDate,
        &P::certificateSeries, &P::certificateNumber, &P::certificateDate, &P::phone,         &P::fax,
        &P::email,          &P::account,           &P::bank,              &P::corAccount,      &P::bik,
    };
    QList<QWidget *> order;
    for (QString P::*member : visual) {
        if (partyColumn(member).input == RequisiteInput::Gender)
            order.append(m_gender);
        else
            order.append(m_fields.value(&partyColumn(member)));
    }
    return order;
}

PartyRecord RequisitesEditor::party() const
{
    PartyRecord party;
    for (const PartyColumn &column : partyColumns()) {
        if (column.input == RequisiteInput::Gender) {
            // What was stored comes back as it was unless another gender is
            // chosen ("Ж", or a text an older program wrote).
            const QString chosen = m_gender->currentData().toString();
            const bool unchanged = Signatory::settingOf(Signatory::genderOfSetting(m_storedGender)) == chosen;
            party.*column.field = unchanged ? m_storedGender : chosen;
        } else
            party.*column.field = m_fields.value(&column)->text();
    }
    return party;
}

void RequisitesEditor::setParty(const PartyRecord &party)
{
    for (const PartyColumn &column : partyColumns()) {
        if (column.input == RequisiteInput::Gender) {
            // Anything but "м" and "ж" is "by the name".
            m_storedGender = party.*column.field;
            m_gender->setCurrentIndex(
                std::max(0, m_gender->findData(Signatory::settingOf(Signatory::genderOfSetting(party.*column.field)))));
        } else {
            m_fields.value(&column)->setText(party.*column.field);
        }
    }
}

void RequisitesEditor::clear()
{
    setParty(PartyRecord{});
}

void RequisitesEditor::useBankDirectory(AdoConnection &connection)
{
    m_banks.emplace(connection);
    updateChecks();
}

void RequisitesEditor::fillFromBankDirectory()
{
    if (!m_banks)
        return;
    const PartyRecord typed = party();
    const std::optional<BankEntry> entry = m_banks->find(typed.bik.trimmed());
    if (!entry)
        return;
    const BankComparison::Typed fill = BankComparison::filling({typed.bik, typed.bank, typed.corAccount}, *entry);
    if (!fill.bank.isEmpty())
        field(&PartyRecord::bank)->setText(fill.bank);
    if (!fill.corAccount.isEmpty())
        field(&PartyRecord::corAccount)->setText(fill.corAccount);
}

void RequisitesEditor::updateChecks()
{
    const PartyRecord typed = party();
    BankComparison::Findings directory;
    if (m_banks && m_banks->hasDirectory()) {
        const QString bik = typed.bik.trimmed();
        directory = BankComparison::compare({bik, typed.bank, typed.corAccount}, m_banks->find(bik), true);
    }
    const auto said = [&directory](QString PartyRecord::*member) {
        if (member == &PartyRecord::bank)
            return directory.bank;
        if (member == &PartyRecord::corAccount)
            return directory.corAccount;
        return member == &PartyRecord::bik ? directory.bik : QString();
    };
    for (const PartyColumn &column : partyColumns()) {
        QLineEdit *checked = m_fields.value(&column);
        QAction *markAction = m_marks.value(checked);
        if (!markAction)
            continue;
        QStringList problems;
        if (column.check != RequisiteCheck::None)
            problems.append(RequisitesChecks::problemIn(typed, column));
        problems.append(said(column.field));
        problems.removeAll(QString());
        const QString problem = problems.join(u'\n');
        markAction->setVisible(!problem.isEmpty());
        markAction->setToolTip(problem);
        checked->setToolTip(problem);
    }
}

QString RequisitesEditor::problemOf(const QLineEdit *field) const
{
    const QAction *markAction = m_marks.value(field);
    return markAction && markAction->isVisible() ? markAction->toolTip() : QString();
}
