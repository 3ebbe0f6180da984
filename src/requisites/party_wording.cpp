/*
 * Supplies the words of a contract that must agree with a party: the gender of an organisation's
 * legal form, whether a sole trader signs himself, the signatory's gender,
 * "именуемый/именуемая/именуемое" and the "в лице …, действующего на основании …" clause.
 * legalFormGender finds the first legal form in the name outside its quotes, using formOf and its
 * two tables. signsHimself decides which path signatoryGender, named and authority take for a sole
 * trader, and actingNominative turns a gender into the matching participle. The inflector may be
 * null; signsHimself then cannot match a genitive name and falls back to the other tests.
 */
#include "requisites/party_wording.h"

#include "requisites/name_inflector.h"
#include "requisites/party_record.h"
#include "requisites/signatory.h"

#include <QRegularExpression>

#include <optional>

using namespace Qt::StringLiterals;

namespace PartyWording {

namespace {

using Gender = PersonName::Gender;

// One table row: a legal-form word or abbreviation and the gender of the noun it stands for.
struct FormRow
{
    const char16_t *form; // a word in lower case with "е" for "ё", or capitals
    FormGender gender;
};

// The nouns legal forms are named by.
const FormRow kFormWords[] = {
    {u"общество", FormGender::Neuter},        {u"предприятие", FormGender::Neuter},
    {u"учреждение", FormGender::Neuter},      {u"товарищество", FormGender::Neuter},
    {u"партнерство", FormGender::Neuter},     {u"хозяйство", FormGender::Neuter},
    {u"объединение", FormGender::Neuter},     {u"агентство", FormGender::Neuter},
    {u"управление", FormGender::Neuter},      {u"министерство", FormGender::Neuter},
    {u"бюро", FormGender::Neuter},            {u"движение", FormGender::Neuter},
    {u"компания", FormGender::Feminine},      {u"ассоциация", FormGender::Feminine},
    {u"организация", FormGender::Feminine},   {u"корпорация", FormGender::Feminine},
    {u"коллегия", FormGender::Feminine},      {u"палата", FormGender::Feminine},
    {u"администрация", FormGender::Feminine}, {u"служба", FormGender::Feminine},
    {u"инспекция", FormGender::Feminine},     {u"артель", FormGender::Feminine},
    {u"федерация", FormGender::Feminine},     {u"община", FormGender::Feminine},
    {u"больница", FormGender::Feminine},      {u"поликлиника", FormGender::Feminine},
    {u"школа", FormGender::Feminine},         {u"гимназия", FormGender::Feminine},
    {u"академия", FormGender::Feminine},      {u"фонд", FormGender::Masculine},
    {u"кооператив", FormGender::Masculine},   {u"союз", FormGender::Masculine},
    {u"комитет", FormGender::Masculine},      {u"департамент", FormGender::Masculine},
    {u"концерн", FormGender::Masculine},      {u"консорциум", FormGender::Masculine},
    {u"институт", FormGender::Masculine},     {u"университет", FormGender::Masculine},
    {u"колледж", FormGender::Masculine},      {u"техникум", FormGender::Masculine},
    {u"лицей", FormGender::Masculine},        {u"центр", FormGender::Masculine},
};

// The legal forms written in capitals. Any other in capitals with a "У"
// in it names an institution ("ГБУ", "МБОУ", "ФГБОУ", "ГАУЗ"): neuter.
const FormRow kFormAbbreviations[] = {
    // общество
    {u"ООО", FormGender::Neuter}, {u"ОАО", FormGender::Neuter}, {u"ЗАО", FormGender::Neuter},
    {u"ПАО", FormGender::Neuter}, {u"АО", FormGender::Neuter}, {u"НАО", FormGender::Neuter},
    {u"ОДО", FormGender::Neuter}, {u"АОЗТ", FormGender::Neuter}, {u"АООТ", FormGender::Neuter},
    {u"ПО", FormGender::Neuter},
    // товарищество, партнёрство, хозяйство, движение
    {u"ТОО", FormGender::Neuter}, {u"ТСЖ", FormGender::Neuter}, {u"ТСН", FormGender::Neuter},
    {u"СНТ", FormGender::Neuter}, {u"ДНТ", FormGender::Neuter}, {u"ОНТ", FormGender::Neuter},
    {u"НП", FormGender::Neuter}, {u"ДНП", FormGender::Neuter}, {u"СНП", FormGender::Neuter},
    {u"КФХ", FormGender::Neuter}, {u"ОД", FormGender::Neuter},
    // предприятие
    {u"МУП", FormGender::Neuter}, {u"ГУП", FormGender::Neuter}, {u"ФГУП", FormGender::Neuter},
    {u"МП", FormGender::Neuter}, {u"ГП", FormGender::Neuter}, {u"ГКП", FormGender::Neuter},
    {u"МКП", FormGender::Neuter}, {u"ФКП", FormGender::Neuter},
    // организация, корпорация
    {u"АНО", FormGender::Feminine}, {u"НКО", FormGender::Feminine}, {u"НО", FormGender::Feminine},
    {u"ОО", FormGender::Feminine}, {u"МОО", FormGender::Feminine}, {u"РОО", FormGender::Feminine},
    {u"СРО", FormGender::Feminine}, {u"ГК", FormGender::Feminine},
    // кооператив, фонд
    {u"ПК", FormGender::Masculine}, {u"ЖК", FormGender::Masculine}, {u"ЖСК", FormGender::Masculine},
    {u"ГСК", FormGender::Masculine}, {u"ПЖСК", FormGender::Masculine}, {u"СПК", FormGender::Masculine},
    {u"КПК", FormGender::Masculine}, {u"СКПК", FormGender::Masculine}, {u"ПСК", FormGender::Masculine},
    {u"БФ", FormGender::Masculine}, {u"НФ", FormGender::Masculine}, {u"ОФ", FormGender::Masculine},
};

// Tries the abbreviation table only for an all-capitals word, then the word table in lower case,
// then the institution rule; the first hit wins, so "ООО" keeps its own row before the "У" rule is
// tried.
std::optional<FormGender> formOf(const QString &word)
{
    // A single capital letter is never taken as an abbreviation, so a lone "О" is only looked up
    // in the word table, where it matches nothing.
    const bool capitals = word.size() >= 2 && word == word.toUpper();
    if (capitals) {
        for (const FormRow &row : kFormAbbreviations) {
            if (word == QStringView(row.form))
                return row.gender;
        }
    }
    // Both tables hold "е", so "Партнёрство" becomes "партнерство" and matches; "ОБЩЕСТВО" in
    // capitals also reaches this lookup after missing the abbreviation table.
    QString key = word.toLower();
    key.replace(u'ё', u'е');
    for (const FormRow &row : kFormWords) {
        if (key == QStringView(row.form))
            return row.gender;
    }
    // Reached only after both tables miss: "ГБОУ" (4 letters, has "У") gives neuter, while a
    // seven-letter capital word never does.
    if (capitals && word.size() <= 6 && word.contains(u'У'))
        return FormGender::Neuter;
    return std::nullopt;
}

// The text without a leading word group ("в лице", "на основании") that a
// template writes itself.
QString withoutLead(const QString &text, const QString &lead)
{
    // The result is always simplified, whether or not the lead is found. The lead must be followed
    // by a space, case ignored: "В  лице Иванова" gives "Иванова", but "в лице" alone is kept.
    const QString simplified = text.simplified();
    if (simplified.startsWith(lead + u' ', Qt::CaseInsensitive))
        return simplified.mid(lead.size() + 1);
    return simplified;
}

bool byAttorney(const PartyRecord &party)
{
    // Also true when the basis, its "на основании" dropped, starts with "доверенност", so "на
    // основании доверенности №5" counts as acting by attorney.
    return Signatory::actsByAttorney(Signatory::Sources::of(party))
           || withoutLead(party.basis, u"на основании"_s).startsWith(u"доверенност"_s, Qt::CaseInsensitive);
}

// The sole trader's own name: after "ИП" in the full name, or the full
// name itself.
QString soleTraderOwnName(const PartyRecord &party)
{
    // An empty result from Signatory::soleTraderName falls back to the whole full name,
    // simplified.
    const QString name = Signatory::soleTraderName(party.fullName);
    return name.isEmpty() ? party.fullName.simplified() : name;
}

// "действующий", "действующая", "действующее" as the subject is.
QString actingNominative(const QString &masculine, const QString &feminine, const QString &neuter,
                         FormGender gender)
{
    // Neuter leaves the switch and gets the neuter form after it, as any value not listed would.
    switch (gender) {
    case FormGender::Feminine:
        return feminine;
    case FormGender::Masculine:
        return masculine;
    case FormGender::Neuter:
        break;
    }
    return neuter;
}

// Unknown is treated like Male, so an unknown person gets the masculine form.
FormGender ofPerson(Gender gender)
{
    return gender == Gender::Female ? FormGender::Feminine : FormGender::Masculine;
}

} // namespace

FormGender legalFormGender(const QString &name)
{
    // Matches a quoted part in «», "", “” or „ closed by “ or ”, so a form word inside a brand
    // name, as in ООО «Фонд развития», is not counted.
    static const QRegularExpression quoted(u"«[^»]*»|\"[^\"]*\"|“[^”]*”|„[^“”]*[“”]"_s);
    static const QRegularExpression words(u"\\p{L}+"_s);
    // The name is copied before the in-place replace; each quote becomes a space so the words on
    // either side do not join into one.
    const QString outside = QString(name).replace(quoted, u" "_s);
    // Words are tried in reading order and the first recognised one wins: "Автономная
    // некоммерческая организация" passes two adjectives and stops at "организация", giving
    // feminine.
    for (auto it = words.globalMatch(outside); it.hasNext();) {
        if (const std::optional<FormGender> form = formOf(it.next().captured()))
            return *form;
    }
    return FormGender::Neuter;
}

bool signsHimself(const PartyRecord &party, const NameInflector *inflector)
{
    // Only a sole trader can sign himself, and never while someone acts for him by attorney.
    if (!Signatory::isSoleTrader(Signatory::Sources::of(party)) || byAttorney(party))
        return false;
    // An empty "В лице" is read as the sole trader acting in person.
    const QString director = withoutLead(party.director, u"в лице"_s);
    const QString lowered = director.toLower();
    // "ип " needs its space, so a surname that merely begins with those letters is not taken for
    // the abbreviation.
    if (director.isEmpty() || lowered.startsWith(u"индивидуальн"_s) || lowered.startsWith(u"ип "_s))
        return true;
    // "В лице" or the name for signature names the sole trader himself.
    const PersonName own = PersonName::parse(soleTraderOwnName(party));
    // With no name of his own there is nothing to compare the signature or "В лице" with.
    if (own.isEmpty())
        return false;
    // Compared in signature form and case-insensitively, so "Петрова А.С." on the card matches the
    // trader "Петрова Анна Сергеевна": both give "А.С. Петрова".
    const QString signature = PersonName::parse(party.signature).signature();
    if (!signature.isEmpty() && signature.compare(own.signature(), Qt::CaseInsensitive) == 0)
        return true;
    // Without an inflector the genitive cannot be built, so a "В лице" naming him only in the
    // genitive is not recognised.
    if (!inflector)
        return false;
    // The genitive of his own name must end the lowered "В лице" text, so a title written before
    // the name does not prevent a match.
    const QString genitive = inflector->inflect(own, NameInflector::Case::Genitive).text();
    return lowered.endsWith(genitive.toLower());
}

PersonName::Gender signatoryGender(const PartyRecord &party, const NameInflector *inflector)
{
    // A gender set on the card overrides every guess; the fallbacks follow in a fixed order and
    // each is used only when the one before gives Unknown.
    if (const Gender set = Signatory::genderOfSetting(party.signatoryGender); set != Gender::Unknown)
        return set;
    // The trader's own name is used only when he signs himself; otherwise the representative's
    // gender is not his.
    if (signsHimself(party, inflector)) {
        if (const Gender own = Signatory::genderOfName(soleTraderOwnName(party), inflector); own != Gender::Unknown)
            return own;
    }
    if (const Gender heading = Signatory::genderOfHeading(party.director); heading != Gender::Unknown)
        return heading;
    // The last resort; it may still give Unknown.
    return Signatory::genderOfName(party.signature, inflector);
}

QString named(const PartyRecord &party, const NameInflector *inflector)
{
    // An organisation is named by its legal form; a sole trader's gender replaces it below.
    FormGender gender = legalFormGender(party.fullName);
    // A trader who signs himself may have a gender set on the card, so signatoryGender is asked;
    // otherwise his own name decides, never the representative's.
    if (Signatory::isSoleTrader(Signatory::Sources::of(party))) {
        // The sole trader is named, not whoever acts for him.
        gender = ofPerson(signsHimself(party, inflector) ? signatoryGender(party, inflector)
                                              : Signatory::genderOfName(soleTraderOwnName(party), inflector));
    }
    return actingNominative(u"именуемый"_s, u"именуемая"_s, u"именуемое"_s, gender);
}

QString authority(const PartyRecord &party, const NameInflector *inflector)
{
    const QString director = withoutLead(party.director, u"в лице"_s);
    const QString basis = withoutLead(party.basis, u"на основании"_s);
    // The leading space lets onBasis be appended directly to a participle or a name.
    const QString onBasis = basis.isEmpty() ? QString() : u" на основании "_s + basis;
    const bool soleTrader = Signatory::isSoleTrader(Signatory::Sources::of(party));
    // The party acts itself; without a basis there is nothing to write, so the clause is empty.
    if (signsHimself(party, inflector) || director.isEmpty()) {
        if (basis.isEmpty())
            return {};
        // The party itself acts: the participle agrees with it.
        const FormGender subject = soleTrader ? ofPerson(signatoryGender(party, inflector))
                                              : legalFormGender(party.fullName);
        // A sole trader agrees by the person's gender, an organisation by its legal form: "ООО …"
        // gives "действующее на основании Устава".
        return actingNominative(u"действующий"_s, u"действующая"_s, u"действующее"_s, subject) + onBasis;
    }
    // "в лице" is written back after withoutLead removed it, so "В лице директора Иванова" on the
    // card gives "в лице директора Иванова", never doubled.
    QString clause = u"в лице "_s + director;
    if (!basis.isEmpty()) {
        // The genitive participle agrees with the representative; Unknown gives the masculine
        // "действующего".
        const bool woman = signatoryGender(party, inflector) == Gender::Female;
        clause += (woman ? u", действующей"_s : u", действующего"_s) + onBasis;
    }
    // With no basis the clause is only "в лице …".
    return clause;
}

} // namespace PartyWording
