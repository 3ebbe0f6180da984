#pragma once

#include <QString>
#include <stdexcept>

// A failure of the database or of a file the data layer touches. Carries the
// engine's own message; the general error handler shows it as it stands.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    QString message() const { return m_message; }

private:
    QString m_message;
};
