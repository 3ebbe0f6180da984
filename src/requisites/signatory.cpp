#include "requisites/signatory.h"

#include "requisites/name_inflector.h"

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

// The sole trader's name from "ИП Липатов Иван Петрович".
QString soleTraderName(const QString &firmName)
{
    const QString trimmed = firmName.simplified();
    for (const QString &form : {u"индивидуальный предприниматель "_s, u"ип "_s}) {
        if (trimmed.toLower().startsWith(form))
            return trimmed.mid(form.size()).trimmed();
    }
    return {};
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

bool isSoleTrader(const Sources &sources)
{
    const QString inn = sources.inn.section(u'/', 0, 0).trimmed();
    return isDigits(inn, 12) || isDigits(sources.ogrn.trimmed(), 15) || !soleTraderName(sources.firmName).isEmpty();
}

Proposal propose(const Sources &sources, const NameInflector *inflector)
{
    const bool soleTrader = isSoleTrader(sources);
    QString position = fullPosition(sources.position);
    QString name = sources.name.simplified();
    if (soleTrader && name.isEmpty())
        name = soleTraderName(sources.firmName);
    if (soleTrader && position.isEmpty())
        position = u"Индивидуальный предприниматель"_s;

    Proposal proposal;
    const PersonName person = PersonName::parse(name);
    if (person.isEmpty() && sources.firmName.trimmed().isEmpty())
        return proposal;

    if (!person.isEmpty()) {
        proposal.signature = person.signature();
        if (inflector) {
            const QString declined = inflector->inflect(person, NameInflector::Case::Genitive).text();
            const QString heading = positionGenitive(position);
            proposal.director = heading.isEmpty() ? declined : heading + u' ' + declined;
        }
    }
    if (soleTrader) {
        proposal.basis = u"Свидетельства о государственной регистрации физического лица в качестве "
                         u"индивидуального предпринимателя"_s;
        const QString ogrnip = sources.ogrn.trimmed();
        if (isDigits(ogrnip, 15))
            proposal.basis += u", ОГРНИП "_s + ogrnip;
    } else {
        proposal.basis = u"Устава"_s;
    }
    return proposal;
}

} // namespace Signatory
