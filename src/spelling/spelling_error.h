#pragma once

#include <QString>
#include <stdexcept>

// A failure of the spelling component: a language file that cannot be read,
// written or is not a language file at all. Carries the text the user sees.
class SpellingError : public std::runtime_error
{
public:
    explicit SpellingError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    QString message() const { return m_message; }

private:
    QString m_message;
};
