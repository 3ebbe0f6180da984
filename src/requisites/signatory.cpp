#include "requisites/signatory.h"

#include "requisites/name_inflector.h"
#include "requisites/party_record.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Signatory {

namespace {

struct PositionRow
{
    const char16_t *nominative; // lower case, single blanks
    const char16_t *genitive;
};

const PositionRow kPositions[] = {
    {u"генеральный директор", u"Генерального директора"},
    {u"исполнительный директор", u"Исполнительного директора"},
    {u"коммерческий директор", u"Коммерческого директора"},
    {u"управляющий директор", u"Управляющего директора"},
    {u"директор", u"Директора"},
    {u"управляющий", u"Управляющего"},
    {u"конкурсный управляющий", u"Конкурсного управляющего"},
    {u"президент", u"Президента"},
    {u"председатель правления", u"Председателя правления"},
    {u"председатель", u"Председателя"},
    {u"руководитель", u"Руководителя"},
    {u"ректор", u"Ректора"},
    {u"заведующий", u"Заведующего"},
    {u"главный врач", u"Главного врача"},
    {u"индивидуальный предприниматель", u"индивидуального предпринимателя"},
    {u"глава крестьянского (фермерского) хозяйства", u"главы крестьянского (фермерского) хозяйства"},
    {u"исполняющий обязанности генерального директора", u"исполняющего обязанности генерального директора"},
    {u"временно исполняющий обязанности генерального директора",
     u"временно исполняющего обязанности генерального директора"},
};

// Short forms seen in requisites.
const PositionRow kShortForms[] = {
    {u"ген. дир.", u"Генеральный директор"},  {u"ген.дир.", u"Генеральный директор"},
    {u"ген. дир", u"Генеральный директор"},   {u"ген.дир", u"Генеральный директор"},
    {u"ген. директор", u"Генеральный директор"}, {u"ген.директор", u"Генеральный директор"},
    {u"генеральный дир.", u"Генеральный директор"}, {u"ип", u"Индивидуальный предприниматель"},
};

QString normalized(const QString &text)
{
    return text.simplified().toLower();
}

bool isConsonant(QChar c)
{
    return QStringLiteral("бвгджзклмнпрстфхцчшщ").contains(c.toLower());
}

// A word's ending replaced, keeping the case of what stays.
QString replaceEnding(const QString &word, qsizetype drop, const QString &ending)
{
    const QString stem = word.left(word.size() - drop);
    const bool capitals = word.size() > 1 && word == word.toUpper() && word != word.toLower();
    return stem + (capitals ? ending.toUpper() : ending);
}

QString adjectiveGenitive(const QString &word)
{
    const QString lowered = word.toLower();
    if (lowered.endsWith(u"ая"))
        return replaceEnding(word, 2, u"ой"_s);
    // Hard stems (and г, к, х) take -ого, the rest -его.
    if (lowered.endsWith(u"ый") || lowered.endsWith(u"ой") || lowered.endsWith(u"кий") || lowered.endsWith(u"гий")
        || lowered.endsWith(u"хий"))
        return replaceEnding(word, 2, u"ого"_s);
    return replaceEnding(word, 2, u"его"_s);
}

QString nounGenitive(const QString &word)
{
    const QString lowered = word.toLower();
    if (lowered.isEmpty())
        return word;
    const QChar last = lowered.back();
    if (last == u'ь' || last == u'й')
        return replaceEnding(word, 1, u"я"_s);
    if (last == u'а') {
        const QChar before = lowered.size() > 1 ? lowered.at(lowered.size() - 2) : QChar();
        return replaceEnding(word, 1, QStringLiteral("гкхжшщч").contains(before) ? u"и"_s : u"ы"_s);
    }
    if (last == u'я')
        return replaceEnding(word, 1, u"и"_s);
    if (isConsonant(last))
        return replaceEnding(word, 0, u"а"_s);
    return word;
}

bool isAdjective(const QString &word)
{
    const QString lowered = word.toLower();
    return lowered.size() > 3
           && (lowered.endsWith(u"ый") || lowered.endsWith(u"ий") || lowered.endsWith(u"ой")
               || lowered.endsWith(u"ая"));
}

bool isDigits(const QString &text, qsizetype length)
{
    if (text.size() != length)
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString fullPosition(const QString &position)
{
    const QString key = normalized(position);
    for (const PositionRow &row : kShortForms) {
        if (key == QString::fromUtf16(row.nominative))
            return QString::fromUtf16(row.genitive);
    }
    return position.simplified();
}

QString positionGenitive(const QString &position)
{
    const QString full = fullPosition(position);
    const QString key = normalized(full);
    if (key.isEmpty())
        return {};
    for (const PositionRow &row : kPositions) {
        if (key == QString::fromUtf16(row.nominative))
            return QString::fromUtf16(row.genitive);
    }
    // Adjectives in front of the first noun agree with it; what follows the
    // noun ("по развитию", "отдела продаж") already has its own case.
    QStringList words = full.split(u' ');
    for (QString &word : words) {
        if (isAdjective(word)) {
            word = adjectiveGenitive(word);
            continue;
        }
        word = nounGenitive(word);
        break;
    }
    return words.join(u' ');
}

Heading split(const QString &text)
{
    const QString simplified = QString(text).replace(u':', u' ').simplified();
    const QStringList words = simplified.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};

    // The name at the end: surname, given name and patronymic, or a surname
    // with initials on either side.
    qsizetype nameWords = 0;
    if (words.size() >= 3 && PersonName::looksLikePatronymic(words.constLast()))
        nameWords = 3;
    else if (words.size() >= 2 && PersonName::looksLikeInitials(words.constLast()))
        nameWords = words.size() >= 3 && PersonName::looksLikeInitials(words.at(words.size() - 2)) ? 3 : 2;
    else if (words.size() >= 2 && PersonName::looksLikeInitials(words.at(words.size() - 2)))
        nameWords = 2;
    if (nameWords > 0 && nameWords <= words.size()) {
        return {words.mid(0, words.size() - nameWords).join(u' '),
                words.mid(words.size() - nameWords).join(u' ')};
    }

    // Else a position from the table in front, the longest that fits.
    const QString lowered = simplified.toLower();
    qsizetype longest = 0;
    for (const PositionRow &row : kPositions) {
        const QString position = QString::fromUtf16(row.nominative);
        if (position.size() > longest && lowered.startsWith(position)
            && (lowered.size() == position.size() || lowered.at(position.size()) == u' ')) {
            longest = position.size();
        }
    }
    for (const PositionRow &row : kShortForms) {
        const QString position = QString::fromUtf16(row.nominative);
        if (position.size() > longest && lowered.startsWith(position)
            && (lowered.size() == position.size() || lowered.at(position.size()) == u' ')) {
            longest = position.size();
        }
    }
    return {simplified.left(longest).trimmed(), simplified.mid(longest).trimmed()};
}

bool isGenitive(const QString &heading)
{
    const QString lowered = normalized(heading);
    for (const PositionRow &row : kPositions) {
        const QString genitive = QString::fromUtf16(row.genitive).toLower();
        if (lowered.startsWith(genitive))
            return true;
    }
    const QStringList words = lowered.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return false;
    // An adjective in front already agrees ("Старшего менеджера"), or the
    // patronymic at the end is declined ("… Ивановича", "… Ивановны").
    const QString &first = words.constFirst();
    if (first.size() > 4 && (first.endsWith(u"ого") || first.endsWith(u"его")))
        return true;
    const QString &last = words.constLast();
    return last.size() > 5
           && (last.endsWith(u"вича") || last.endsWith(u"ьича") || last.endsWith(u"вны") || last.endsWith(u"чны"));
}

QString soleTraderName(const QString &firmName)
{
    const QString trimmed = firmName.simplified();
    for (const QString &form : {u"индивидуальный предприниматель "_s, u"ип "_s}) {
        if (trimmed.toLower().startsWith(form))
            return trimmed.mid(form.size()).trimmed();
    }
    return {};
}

Sources Sources::of(const PartyRecord &party)
{
    Sources sources;
    sources.firmName = party.fullName;
    sources.inn = party.innKpp;
    sources.ogrn = party.ogrn;
    sources.egripDate = party.egripDate;
    sources.certificateSeries = party.certificateSeries;
    sources.certificateNumber = party.certificateNumber;
    sources.certificateDate = party.certificateDate;
    sources.attorneyNumber = party.attorneyNumber;
    sources.attorneyDate = party.attorneyDate;
    sources.gender = party.signatoryGender;
    return sources;
}

bool isSoleTrader(const Sources &sources)
{
    const QString inn = sources.inn.section(u'/', 0, 0).trimmed();
    return isDigits(inn, 12) || isDigits(sources.ogrn.trimmed(), 15) || !soleTraderName(sources.firmName).isEmpty();
}

bool actsByAttorney(const Sources &sources)
{
    return !sources.attorneyNumber.trimmed().isEmpty() || !sources.attorneyDate.trimmed().isEmpty();
}

namespace {

// A document's number as typed, without a sign of its own in front.
QString bareNumber(const QString &number)
{
    QString bare = number.simplified();
    while (bare.startsWith(u'№') || bare.startsWith(u'N'))
        bare = bare.mid(1).trimmed();
    return bare;
}

// " серии 77 № 123 от 15.05.2012": whichever of the three is given.
QString documentDetails(const QString &series, const QString &number, const QString &date)
{
    QString details;
    if (!series.trimmed().isEmpty())
        details += u" серии "_s + series.simplified();
    if (!bareNumber(number).isEmpty())
        details += u" № "_s + bareNumber(number);
    if (!date.trimmed().isEmpty())
        details += u" от "_s + date.trimmed();
    return details;
}

} // namespace

QString attorneyBasis(const QString &number, const QString &date)
{
    const QString details = documentDetails({}, number, date);
    return details.isEmpty() ? QString() : u"Доверенности"_s + details;
}

QString soleTraderBasis(const Sources &sources)
{
    const QString ogrnip = isDigits(sources.ogrn.trimmed(), 15) ? sources.ogrn.trimmed() : QString();
    // A certificate was issued only to those registered before 2017: it is
    // named only when the user entered one.
    const QString certificate =
        documentDetails(sources.certificateSeries, sources.certificateNumber, sources.certificateDate);
    if (!certificate.isEmpty()) {
        return u"Свидетельства о государственной регистрации физического лица в качестве "
               u"индивидуального предпринимателя"_s
               + certificate + (ogrnip.isEmpty() ? QString() : u", ОГРНИП "_s + ogrnip);
    }
    const QString sheetDate = sources.egripDate.trimmed();
    if (!sheetDate.isEmpty())
        return u"листа записи ЕГРИП от "_s + sheetDate + (ogrnip.isEmpty() ? QString() : u" (ОГРНИП "_s + ogrnip + u')');
    return ogrnip.isEmpty() ? QString() : u"ОГРНИП "_s + ogrnip;
}

Proposal propose(const Sources &sources, const NameInflector *inflector)
{
    const bool byAttorney = actsByAttorney(sources);
    // A sole trader signs himself unless someone acts for him by power of
    // attorney: then there is no one "в лице" of whom he acts.
    const bool signsHimself = isSoleTrader(sources) && !byAttorney;
    const QString position = fullPosition(sources.position);
    QString name = sources.name.simplified();
    if (signsHimself && name.isEmpty())
        name = soleTraderName(sources.firmName);

    Proposal proposal;
    const PersonName person = PersonName::parse(name);
    if (person.isEmpty() && sources.firmName.trimmed().isEmpty() && !byAttorney)
        return proposal;

    if (!person.isEmpty()) {
        proposal.signature = person.signature();
        if (inflector && !signsHimself) {
            PersonName::Gender gender = genderOfSetting(sources.gender);
            if (gender == PersonName::Gender::Unknown)
                gender = genderOfName(name, inflector);
            const QString declined = inflector->inflect(person, NameInflector::Case::Genitive, gender).text();
            const QString heading = positionGenitive(position);
            proposal.director = heading.isEmpty() ? declined : heading + u' ' + declined;
        }
    }
    if (byAttorney)
        proposal.basis = attorneyBasis(sources.attorneyNumber, sources.attorneyDate);
    else if (signsHimself)
        proposal.basis = soleTraderBasis(sources);
    else
        proposal.basis = u"Устава"_s;
    return proposal;
}

PersonName::Gender genderOfSetting(const QString &setting)
{
    const QString key = setting.trimmed().toLower();
    if (key == u"м")
        return PersonName::Gender::Male;
    if (key == u"ж")
        return PersonName::Gender::Female;
    return PersonName::Gender::Unknown;
}

QString settingOf(PersonName::Gender gender)
{
    switch (gender) {
    case PersonName::Gender::Male:
        return u"м"_s;
    case PersonName::Gender::Female:
        return u"ж"_s;
    case PersonName::Gender::Unknown:
        break;
    }
    return {};
}

PersonName::Gender genderOfHeading(const QString &heading)
{
    const QStringList words = heading.toLower().split(QRegularExpression(u"[^\\p{L}]+"_s), Qt::SkipEmptyParts);
    for (auto word = words.crbegin(); word != words.crend(); ++word) {
        if (*word == u"оглы" || *word == u"улы" || *word == u"уулу")
            return PersonName::Gender::Male;
        if (*word == u"кызы")
            return PersonName::Gender::Female;
        if (word->size() <= 4)
            continue;
        for (const char16_t *ending : {u"вич", u"ьич", u"вича", u"ьича"}) {
            if (word->endsWith(QStringView(ending)))
                return PersonName::Gender::Male;
        }
        for (const char16_t *ending : {u"вна", u"чна", u"вны", u"чны"}) {
            if (word->endsWith(QStringView(ending)))
                return PersonName::Gender::Female;
        }
    }
    return PersonName::Gender::Unknown;
}

PersonName::Gender genderOfName(const QString &name, const NameInflector *inflector)
{
    const PersonName::Gender byPatronymic = genderOfHeading(name);
    if (byPatronymic != PersonName::Gender::Unknown)
        return byPatronymic;
    const PersonName person = PersonName::parse(name);
    if (inflector) {
        const PersonName::Gender known = inflector->genderOf(person);
        if (known != PersonName::Gender::Unknown)
            return known;
    }
    return person.gender();
}

} // namespace Signatory
