#pragma once

#include <QList>
#include <QString>

// A person's name as a contract writes it: surname, given name and
// patronymic in the order they were typed, any of them possibly an initial.
// "Иванов Иван Иванович", "Иванов И.И." (or "Иванов ИИ", as the requisites
// extractor leaves it without dots), "И.И. Иванов" and "Иван Иванович
// Иванов" are all read.
struct PersonName
{
    enum class Role { Last, First, Middle };
    enum class Gender { Male, Female, Unknown };

    struct Word
    {
        Role role;
        QString text;      // as typed; an initial as its letter and a dot
        bool initial = false;
    };

    QList<Word> words;

    static PersonName parse(const QString &text);

    bool isEmpty() const { return words.isEmpty(); }
    // The first word of that role, empty when there is none.
    QString part(Role role) const;
    // The words in their order, initials written together ("Иванов И.И.").
    QString text() const;
    // The name under a signature: initials, then the surname ("И.И. Иванов").
    QString signature() const;
    // By the patronymic, else the surname's ending, else the given name's.
    Gender gender() const;

    // A word that stands for a patronymic ("Иванович", "Ивановна", "оглы").
    static bool looksLikePatronymic(const QString &word);
    // "И.", "И.И.", "ИИ": one or more initials.
    static bool looksLikeInitials(const QString &word);
};
