#include "requisites/forms/signatory_assist.h"

#include "requisites/forms/requisites_editor.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

SignatoryAssist::SignatoryAssist(RequisitesEditor *editor, const QString &rulesPath)
    : QObject(editor)
    , m_editor(editor)
    , m_button(new QPushButton(QStringLiteral("Предложить"), editor))
{
    Expected<NameInflector> loaded =
        NameInflector::load(rulesPath.isEmpty() ? NameInflector::defaultRulesPath() : rulesPath);
    if (loaded)
        m_inflector = std::move(*loaded);

    m_button->setObjectName(QStringLiteral("ProposeSignatoryBtn"));
    m_button->setFlat(true);
    m_button->setAutoDefault(false);
    m_button->setFocusPolicy(Qt::ClickFocus);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: blue; border: none; padding: 0 2px; }"));
    m_button->setToolTip(
        QStringLiteral("Просклонять должность и ФИО («Генеральный директор Иванов Иван Иванович»),\n"
                       "предложить основание и ФИО для подписи; заполненные поля не меняются"));
    editor->addToCaption(&PartyRecord::director, m_button);
    connect(m_button, &QPushButton::clicked, this, &SignatoryAssist::propose);
}

Signatory::Sources SignatoryAssist::cardSources() const
{
    return Signatory::Sources::of(m_editor->party());
}

void SignatoryAssist::fillEmpty(const Signatory::Sources &sources)
{
    const Signatory::Proposal proposal = Signatory::propose(sources, m_inflector ? &*m_inflector : nullptr);
    const std::pair<QString PartyRecord::*, QString> proposed[] = {
        {&PartyRecord::director, proposal.director},
        {&PartyRecord::basis, proposal.basis},
        {&PartyRecord::signature, proposal.signature},
    };
    for (const auto &[member, value] : proposed) {
        QLineEdit *field = m_editor->field(member);
        if (field->text().trimmed().isEmpty() && !value.isEmpty())
            field->setText(value);
    }
}

bool SignatoryAssist::isProposedBasis(const QString &basis)
{
    static const QRegularExpression ours(QStringLiteral(
        "^(Устава|Доверенности( № \\S+)?( от \\d\\d\\.\\d\\d\\.\\d{4})?"
        "|листа записи ЕГРИП от \\d\\d\\.\\d\\d\\.\\d{4}( \\(ОГРНИП \\d{15}\\))?|ОГРНИП \\d{15}"
        "|Свидетельства о государственной регистрации физического лица в качестве индивидуального "
        "предпринимателя( серии \\S+)?( № \\S+)?( от \\d\\d\\.\\d\\d\\.\\d{4})?(, ОГРНИП \\d{15})?)$"));
    return ours.match(basis.simplified()).hasMatch();
}

void SignatoryAssist::propose()
{
    Signatory::Sources sources = cardSources();
    QLineEdit *heading = m_editor->field(&PartyRecord::director);
    const QString typed = heading->text().trimmed();
    const QString signatureName = m_editor->field(&PartyRecord::signature)->text();
    const bool signsHimself = Signatory::isSoleTrader(sources) && !Signatory::actsByAttorney(sources);
    if (signsHimself && typed.startsWith(QStringLiteral("индивидуального предпринимателя"), Qt::CaseInsensitive)) {
        // A sole trader who signs himself acts in no one's person: the
        // heading proposed for him before goes.
        heading->clear();
    } else if (!typed.isEmpty() && !Signatory::isGenitive(typed)) {
        // A position alone takes its name from the name for signature.
        const Signatory::Heading split = Signatory::split(typed);
        sources.position = split.position;
        sources.name = split.name.isEmpty() ? signatureName : split.name;
        const Signatory::Proposal proposal = Signatory::propose(sources, m_inflector ? &*m_inflector : nullptr);
        // The user asked for this very text to be declined.
        if (!proposal.director.isEmpty())
            heading->setText(proposal.director);
    } else if (typed.isEmpty()) {
        sources.name = signatureName;
    }
    // A basis proposed before (or the one an older card got, "Устава",
    // "Свидетельства …") follows what the card now says: a power of
    // attorney, the ЕГРИП record sheet. One the user wrote stays.
    // A power of attorney written into the basis alone, without its number
    // and date in their fields, is kept as well.
    QLineEdit *basis = m_editor->field(&PartyRecord::basis);
    const bool attorneyOnlyHere = basis->text().trimmed().startsWith(QStringLiteral("Доверенност"))
                                  && !Signatory::actsByAttorney(sources);
    if (isProposedBasis(basis->text()) && !attorneyOnlyHere) {
        const QString proposed = Signatory::propose(sources, m_inflector ? &*m_inflector : nullptr).basis;
        if (!proposed.isEmpty())
            basis->setText(proposed);
    }
    fillEmpty(sources);
}
