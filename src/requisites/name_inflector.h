#pragma once

#include "common/expected.h"
#include "requisites/person_name.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Declines Russian surnames, given names and patronymics by the rules of
// the petrovich project (its rules.json, shipped beside the program with
// its licence): each rule names a gender, the endings (or whole names, for
// the exceptions) it is for, and the five endings of the oblique cases, a
// "-" for every letter to drop and "." for a word that does not change.
// The first rule that fits wins, the exceptions before the endings.
class NameInflector
{
public:
    enum class Case { Genitive, Dative, Accusative, Instrumental, Prepositional };
    using Role = PersonName::Role;
    using Gender = PersonName::Gender;

    static Expected<NameInflector> load(const QString &path);
    static Expected<NameInflector> fromJson(const QByteArray &json, const QString &source);
    // Where the program finds the rules: its own folder (petrovich/), the
    // shared data folder it is installed with (../share/seprana/petrovich/),
    // the system's data folders. Empty when they are nowhere.
    static QString defaultRulesPath();

    // One word (a hyphenated one part by part). An unknown gender takes
    // only the rules for either gender.
    QString inflect(const QString &word, Role role, Gender gender, Case grammaticalCase) const;
    // Every word of the name but its initials; the gender told by the name,
    // a man's when it tells nothing.
    PersonName inflect(const PersonName &name, Case grammaticalCase) const;
    // The same in the gender given (Unknown: as above).
    PersonName inflect(const PersonName &name, Case grammaticalCase, Gender gender) const;

    // The gender the rules know a given name or a surname by (their
    // exceptions of one gender: "Лев", "Нинель"); Unknown when they
    // know it for either or not at all.
    Gender genderOf(const PersonName &name) const;

    // The rules at defaultRulesPath(), read once for the whole program;
    // null when they are missing or damaged.
    static const NameInflector *shared();

private:
    struct Rule
    {
        Gender gender = Gender::Unknown; // Unknown: either
        QStringList tests;
        std::array<QString, 5> mods;
        bool firstWordOnly = false;
    };
    struct RuleSet
    {
        QList<Rule> exceptions;
        QList<Rule> suffixes;
    };

    QString inflectPart(const QString &part, Role role, Gender gender, Case grammaticalCase, bool firstWord) const;

    std::array<RuleSet, 3> m_sets; // by Role
};
