/*
 * Reads name-declension rules from a JSON file into three rule sets, one for each name role
 * (surname, given name, patronymic), and declines names with them. Each set holds exception rules
 * that match a whole word and suffix rules that match a word's ending. load() opens the file and
 * hands its bytes to fromJson(), which turns any structural fault into a Failure naming the file.
 * inflect() of a PersonName settles a gender, then passes every word that is not an initial to the
 * word-level inflect(), which splits it at hyphens and lets inflectPart() decline each part.
 * shared() loads the default file once for every caller.
 */
#include "requisites/name_inflector.h"

#include "common/program_files.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kRulesFile = u"petrovich/rules.json"_s;

// The message text for a file that opened but whose contents are wrong, naming the path with
// native separators.
QString damaged(const QString &source, const QString &what)
{
    return u"Файл правил склонения имён \"%1\" повреждён: %2."_s.arg(QDir::toNativeSeparators(source), what);
}

// m_sets has three entries, so this index is valid only while Role's values run from 0 to 2.
int indexOf(PersonName::Role role)
{
    return static_cast<int>(role);
}

} // namespace

QString NameInflector::defaultRulesPath()
{
    // Beside the built program, or among the installed program's files.
    const QString candidate =
        QDir(ProgramFiles::folder(ProgramFiles::executableFolder())).filePath(kRulesFile);
    // When no file is there the result is empty, and load() reports that as "not found" without
    // trying to open anything.
    return QFile::exists(candidate) ? QDir::cleanPath(candidate) : QString();
}

Expected<NameInflector> NameInflector::load(const QString &path)
{
    if (path.isEmpty())
        return Failure{u"Не найден файл правил склонения имён (petrovich/rules.json)."_s, ErrorKind::File};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failure{u"Не удается прочитать файл правил склонения имён \"%1\": %2"_s.arg(
                           QDir::toNativeSeparators(path), file.errorString()),
                       ErrorKind::File};
    }
    return fromJson(file.readAll(), path);
}

Expected<NameInflector> NameInflector::fromJson(const QByteArray &json, const QString &source)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return Failure{damaged(source, error.errorString()), ErrorKind::File};
    if (!document.isObject())
        return Failure{damaged(source, u"нет разделов правил"_s), ErrorKind::File};

    NameInflector inflector;
    // Each of the three sections must be present, or the whole load fails; no partial rule sets
    // are kept.
    const std::pair<const char16_t *, Role> sections[] = {
        {u"lastname", Role::Last}, {u"firstname", Role::First}, {u"middlename", Role::Middle}};
    for (const auto &[key, role] : sections) {
        const QString name = QString::fromUtf16(key);
        const QJsonValue section = document.object().value(name);
        if (!section.isObject())
            return Failure{damaged(source, u"нет раздела %1"_s.arg(name)), ErrorKind::File};
        RuleSet &set = inflector.m_sets[indexOf(role)];
        // Within a section, a missing list is skipped, but a list that is present and is not an
        // array fails the load.
        for (const auto &[kind, rules] : {std::pair{u"exceptions"_s, &set.exceptions},
                                          std::pair{u"suffixes"_s, &set.suffixes}}) {
            const QJsonValue list = section.toObject().value(kind);
            if (list.isUndefined())
                continue;
            if (!list.isArray())
                return Failure{damaged(source, u"%1.%2 не список"_s.arg(name, kind)), ErrorKind::File};
            // An entry that is not an object reads as an empty object, so it fails on its missing
            // gender. "androgynous" leaves the gender Unknown, which fits either gender.
            for (const QJsonValue &value : list.toArray()) {
                const QJsonObject object = value.toObject();
                Rule rule;
                const QString gender = object.value(u"gender"_s).toString();
                if (gender == u"male")
                    rule.gender = Gender::Male;
                else if (gender == u"female")
                    rule.gender = Gender::Female;
                else if (gender != u"androgynous")
                    return Failure{damaged(source, u"правило %1 без пола"_s.arg(name)), ErrorKind::File};
                // Tests are lower-cased here because inflectPart() compares them with the
                // lower-cased word.
                for (const QJsonValue &test : object.value(u"test"_s).toArray())
                    rule.tests.append(test.toString().toLower());
                const QJsonArray mods = object.value(u"mods"_s).toArray();
                // The five mods are stored in the order of the Case enum, and inflectPart()
                // indexes them by that enum.
                if (rule.tests.isEmpty() || mods.size() != 5)
                    return Failure{damaged(source, u"правило %1 без окончаний пяти падежей"_s.arg(name)),
                                   ErrorKind::File};
                for (int i = 0; i < 5; ++i)
                    rule.mods[i] = mods.at(i).toString();
                const QJsonArray tags = object.value(u"tags"_s).toArray();
                bool unknownTag = false;
                for (const QJsonValue &tag : tags) {
                    if (tag.toString() == u"first_word")
                        rule.firstWordOnly = true;
                    else
                        unknownTag = true;
                }
                // A rule for a case we cannot tell is left out rather than
                // applied everywhere.
                if (!unknownTag)
                    rules->append(rule);
            }
        }
    }
    return inflector;
}

QString NameInflector::inflectPart(const QString &part, Role role, Gender gender, Case grammaticalCase,
                                   bool firstWord) const
{
    const QString lowered = part.toLower();
    const RuleSet &set = m_sets[indexOf(role)];
    // A rule fits when it is for either gender or for the one asked. A first_word rule fits only
    // the first part of a hyphenated word. With gender Unknown, only the either-gender rules fit.
    const auto fits = [&](const Rule &rule) {
        return (rule.gender == Gender::Unknown || rule.gender == gender) && (!rule.firstWordOnly || firstWord);
    };
    const Rule *found = nullptr;
    // An exception matches the whole lower-cased word, and the first fitting one in file order
    // wins.
    for (const Rule &rule : set.exceptions) {
        if (fits(rule) && rule.tests.contains(lowered)) {
            found = &rule;
            break;
        }
    }
    // Suffix rules are tried only when no exception matched. The first fitting rule with any test
    // ending the word wins, so file order decides, not the longest ending.
    for (qsizetype i = 0; !found && i < set.suffixes.size(); ++i) {
        const Rule &rule = set.suffixes.at(i);
        if (!fits(rule))
            continue;
        for (const QString &test : rule.tests) {
            if (lowered.endsWith(test)) {
                found = &rule;
                break;
            }
        }
    }
    if (!found)
        return part;
    const QString &mod = found->mods[static_cast<int>(grammaticalCase)];
    if (mod == u".")
        return part;
    // Each leading '-' drops one letter. For example, part "Петрова" with mod "-ой" drops one
    // letter, giving "Петров" + "ой" = "Петровой".
    qsizetype drop = 0;
    while (drop < mod.size() && mod.at(drop) == u'-')
        ++drop;
    // A mod that would drop more letters than the part has leaves the part unchanged.
    if (drop > part.size())
        return part;
    QString ending = mod.mid(drop);
    // A name typed in capitals keeps them.
    if (part.size() > 1 && part == part.toUpper() && part != lowered)
        ending = ending.toUpper();
    return part.left(part.size() - drop) + ending;
}

QString NameInflector::inflect(const QString &word, Role role, Gender gender, Case grammaticalCase) const
{
    // Parts without letters, such as the empty part between doubled hyphens, pass through
    // unchanged. firstWord is true only for part 0 of two or more: in "Римский-Корсаков" it is
    // true for "Римский", and a word with no hyphen never uses first_word rules.
    const QStringList parts = word.split(u'-');
    QStringList inflected;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const bool hasLetters = std::any_of(part.cbegin(), part.cend(), [](QChar c) { return c.isLetter(); });
        inflected.append(hasLetters ? inflectPart(part, role, gender, grammaticalCase, i == 0 && parts.size() > 1)
                                    : part);
    }
    return inflected.join(u'-');
}

PersonName NameInflector::inflect(const PersonName &name, Case grammaticalCase) const
{
    return inflect(name, grammaticalCase, Gender::Unknown);
}

PersonName NameInflector::inflect(const PersonName &name, Case grammaticalCase, Gender gender) const
{
    // The gender falls back from the argument, to what the name tells, to male, so the word-level
    // inflect() always receives a definite gender from here.
    if (gender == Gender::Unknown)
        gender = name.gender();
    if (gender == Gender::Unknown)
        gender = Gender::Male;
    PersonName inflected = name;
    for (PersonName::Word &word : inflected.words) {
        // Initials are kept exactly as written.
        if (!word.initial)
            word.text = inflect(word.text, word.role, gender, grammaticalCase);
    }
    return inflected;
}

PersonName::Gender NameInflector::genderOf(const PersonName &name) const
{
    // The given name tells more than the surname; a word of either gender's
    // exceptions tells nothing.
    for (const Role role : {Role::First, Role::Last}) {
        const QString word = name.part(role).toLower();
        // A word ending in '.' is an initial and cannot be looked up among the exceptions.
        if (word.isEmpty() || word.endsWith(u'.'))
            continue;
        bool male = false;
        bool female = false;
        for (const Rule &rule : m_sets[indexOf(role)].exceptions) {
            if (!rule.tests.contains(word))
                continue;
            // An either-gender rule sets both flags. A word matched only by male rules gives Male;
            // a word matched by both genders, or by no rule, gives no verdict, and the loop moves
            // on to the surname.
            male = male || rule.gender != Gender::Female;
            female = female || rule.gender != Gender::Male;
        }
        if (male != female)
            return male ? Gender::Male : Gender::Female;
    }
    return Gender::Unknown;
}

const NameInflector *NameInflector::shared()
{
    // The static is initialised once, even across threads. A failed load is kept as nullopt and
    // never retried.
    static const std::optional<NameInflector> rules = []() -> std::optional<NameInflector> {
        Expected<NameInflector> loaded = load(defaultRulesPath());
        if (!loaded)
            return std::nullopt;
        return std::move(*loaded);
    }();
    return rules ? &*rules : nullptr;
}
