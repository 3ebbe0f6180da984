/*
 * Reads a typed person's name into words tagged as surname, given name or patronymic, some of them
 * initials, and rebuilds the text, the signature form and a guessed gender from those words. parse
 * tries fixed shapes in order: initials before the surname, initials after it, given name and
 * patronymic first, then surname-first as the default. initialsOf is shared by looksLikeInitials
 * and parse, and each initial is stored as its letter with a dot. part, text, signature and gender
 * only read the word list that parse builds.
 */
#include "requisites/person_name.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

using Role = PersonName::Role;

// "И.И." or "ИИ" into its letters; empty when the word is no initials.
QStringList initialsOf(const QString &word)
{
    // Three shapes count as initials: every letter dotted ("И.И."), the last one undotted ("И.И",
    // and also a lone "И"), or exactly two glued capitals ("ИИ"); three glued capitals such as
    // "ООО" do not.
    static const QRegularExpression dotted(QStringLiteral("^(\\p{Lu}\\.)+$"));
    static const QRegularExpression dottedLast(QStringLiteral("^(\\p{Lu}\\.)*\\p{Lu}$"));
    static const QRegularExpression glued(QStringLiteral("^\\p{Lu}{2}$"));
    if (!dotted.match(word).hasMatch() && !dottedLast.match(word).hasMatch() && !glued.match(word).hasMatch())
        return {};
    QStringList letters;
    // Dots are dropped and each letter gets its own dot, so "ИИ" gives "И." and "И.".
    for (const QChar c : word) {
        if (c.isLetter())
            letters.append(QString(c) + u'.');
    }
    return letters;
}

bool endsWithAny(const QString &lowered, std::initializer_list<const char16_t *> endings)
{
    for (const char16_t *ending : endings) {
        if (lowered.endsWith(QString::fromUtf16(ending)))
            return true;
    }
    return false;
}

} // namespace

bool PersonName::looksLikePatronymic(const QString &word)
{
    const QString lowered = word.toLower();
    // Turkic patronymic words count only as whole words.
    if (lowered == u"оглы" || lowered == u"кызы" || lowered == u"улы" || lowered == u"уулу")
        return true;
    // Words of four letters or fewer never count, whatever their ending.
    return lowered.size() > 4 && endsWithAny(lowered, {u"вич", u"вна", u"чна", u"ьич"});
}

bool PersonName::looksLikeInitials(const QString &word)
{
    return !initialsOf(word).isEmpty();
}

PersonName PersonName::parse(const QString &text)
{
    const QStringList tokens = text.simplified().split(u' ', Qt::SkipEmptyParts);
    PersonName name;
    if (tokens.isEmpty())
        return name;

    // Initials stand for the given name and the patronymic, before or after
    // the surname.
    int initialsSeen = 0;
    // Only the first two letters are kept, as given name and then patronymic; the counter keeps
    // running, so "А.Б.В. Иванов" drops "В.".
    const auto addInitials = [&name, &initialsSeen](const QString &token) {
        for (const QString &letter : initialsOf(token)) {
            if (initialsSeen < 2)
                name.words.append({initialsSeen == 0 ? Role::First : Role::Middle, letter, true});
            ++initialsSeen;
        }
    };
    // Initials first: at most three words, the first initials and the last not, as in "И.И.
    // Иванов" or "И. И. Иванов". A middle word that is not initials adds nothing.
    if (tokens.size() <= 3 && looksLikeInitials(tokens.constFirst()) && tokens.size() >= 2
        && !looksLikeInitials(tokens.constLast())) {
        for (qsizetype i = 0; i + 1 < tokens.size(); ++i)
            addInitials(tokens.at(i));
        name.words.append({Role::Last, tokens.constLast()});
        return name;
    }
    // The surname and then initials: "Иванов И.И.", "Иванов ИИ"; every later word is read as
    // initials.
    if (tokens.size() >= 2 && looksLikeInitials(tokens.at(1))) {
        name.words.append({Role::Last, tokens.constFirst()});
        for (qsizetype i = 1; i < tokens.size(); ++i)
            addInitials(tokens.at(i));
        return name;
    }

    // "Иван Иванович Иванов": the patronymic second.
    if (tokens.size() == 3 && looksLikePatronymic(tokens.at(1)) && !looksLikePatronymic(tokens.at(2))) {
        // A third word that looks like a patronymic sends the name to the default order instead.
        name.words = {{Role::First, tokens.at(0)}, {Role::Middle, tokens.at(1)}, {Role::Last, tokens.at(2)}};
        return name;
    }
    // "Иван Иванович": no surname.
    if (tokens.size() == 2 && looksLikePatronymic(tokens.at(1))) {
        name.words = {{Role::First, tokens.at(0)}, {Role::Middle, tokens.at(1)}};
        return name;
    }
    // The default surname-first order: "Иванов Иван Иванович" gives surname, given name and
    // patronymic; a single word is taken as a surname.
    name.words.append({Role::Last, tokens.at(0)});
    if (tokens.size() > 1)
        name.words.append({Role::First, tokens.at(1)});
    // Everything after the given name is the patronymic ("Мамед оглы").
    for (qsizetype i = 2; i < tokens.size(); ++i)
        name.words.append({Role::Middle, tokens.at(i)});
    return name;
}

QString PersonName::part(Role role) const
{
    for (const Word &word : words) {
        if (word.role == role)
            return word.text;
    }
    return {};
}

QString PersonName::text() const
{
    QString joined;
    bool previousInitial = false;
    for (const Word &word : words) {
        // A space goes between words except between two initials: surname, "И.", "И." gives
        // "Иванов И.И.".
        if (!joined.isEmpty() && !(previousInitial && word.initial))
            joined += u' ';
        joined += word.text;
        previousInitial = word.initial;
    }
    return joined;
}

QString PersonName::signature() const
{
    QString initials;
    // The first word of each role gives one capital letter and a dot; a stored initial "И." gives
    // "И." again.
    for (const Role role : {Role::First, Role::Middle}) {
        for (const Word &word : words) {
            // An initial of a hyphenated given name is its first letter.
            if (word.role == role && !word.text.isEmpty()) {
                initials += word.text.at(0).toUpper() + QStringLiteral(".");
                break;
            }
        }
    }
    const QString last = part(Role::Last);
    if (initials.isEmpty())
        return last;
    // Without initials the surname alone is returned; without a surname, the initials alone.
    return last.isEmpty() ? initials : initials + u' ' + last;
}

PersonName::Gender PersonName::gender() const
{
    // The patronymic decides first; initials carry no ending and are skipped.
    for (const Word &word : words) {
        if (word.role != Role::Middle || word.initial)
            continue;
        const QString lowered = word.text.toLower();
        if (lowered == u"оглы" || lowered == u"улы" || lowered == u"уулу" || lowered.endsWith(u"ич"))
            return Gender::Male;
        if (lowered == u"кызы" || lowered.endsWith(u"на"))
            return Gender::Female;
    }
    const QString last = part(Role::Last).toLower();
    // A hyphenated surname tells by its last part.
    const QString lastPart = last.section(u'-', -1);
    if (endsWithAny(lastPart, {u"ова", u"ева", u"ёва", u"ина", u"ына", u"ая", u"яя"}))
        return Gender::Female;
    if (endsWithAny(lastPart, {u"ов", u"ев", u"ёв", u"ин", u"ын", u"ий", u"ый", u"ой"}))
        return Gender::Male;
    // Only the first full given name is judged, and it always decides: a name in "а" or "я" not on
    // the list is a woman's, anything else a man's.
    for (const Word &word : words) {
        if (word.role != Role::First || word.initial)
            continue;
        const QString first = word.text.toLower();
        // Most given names in а or я are women's; the common men's ones
        // are listed.
        static const QStringList men = {u"илья"_s, u"никита"_s, u"кузьма"_s, u"фома"_s, u"лука"_s,
                                        u"савва"_s, u"данила"_s, u"гаврила"_s, u"иона"_s, u"шота"_s};
        if ((first.endsWith(u'а') || first.endsWith(u'я')) && !men.contains(first))
            return Gender::Female;
        return Gender::Male;
    }
    // Unknown only when no patronymic, surname ending or full given name tells.
    return Gender::Unknown;
}
