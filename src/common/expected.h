#pragma once

#include <QString>

#include <optional>
#include <utility>

// What an operation that can fail returns: its value, or a Russian sentence
// saying what went wrong (naming the file or record). The caller decides how
// to tell it: a window shows it in a box, the command-line tool prints it.
//
//     Expected<int> parse(const QString &text);
//     if (const auto n = parse(text)) use(*n); else show(n.error());
//
// Failures are made with Failure{text}, which converts to any Expected, or
// Failure{text, kind} where a window must tell one failure from another: it
// switches on kind() to pick its box, never on the text. A failure passes
// on to another Expected whole with Failure failure().

// What went wrong, as far as a window's choice of box depends on it.
enum class ErrorKind {
    General,    // no kind of its own: the text says it all
    Incomplete, // a value the record cannot do without is missing
    Duplicate,  // the name is taken by another record
    NotFound,   // the record is gone (another user may have deleted it)
    Changed,    // another user changed the record since it was opened
    Office,     // the word processor could not do it
    Database,   // the database file could not be read or written
    File,       // a file or folder could not be read, written or made
    Spelling,   // a language file is missing or not a language file
};

struct Failure
{
    QString message;
    ErrorKind kind = ErrorKind::General;
};

template <typename T>
class [[nodiscard]] Expected
{
public:
    Expected(T value) : m_value(std::move(value)) {}
    Expected(Failure failure) : m_error(std::move(failure.message)), m_kind(failure.kind) {}

    bool has_value() const { return m_value.has_value(); }
    explicit operator bool() const { return has_value(); }

    const T &value() const & { return *m_value; }
    T &value() & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const T &operator*() const & { return *m_value; }
    T &operator*() & { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T *operator->() { return &*m_value; }

    // Empty while there is a value.
    const QString &error() const { return m_error; }
    // General while there is a value.
    ErrorKind kind() const { return m_kind; }
    Failure failure() const { return Failure{m_error, m_kind}; }

private:
    std::optional<T> m_value;
    QString m_error;
    ErrorKind m_kind = ErrorKind::General;
};

template <>
class [[nodiscard]] Expected<void>
{
public:
    Expected() = default;
    Expected(Failure failure) : m_failed(true), m_error(std::move(failure.message)), m_kind(failure.kind) {}

    bool has_value() const { return !m_failed; }
    explicit operator bool() const { return has_value(); }
    const QString &error() const { return m_error; }
    ErrorKind kind() const { return m_kind; }
    Failure failure() const { return Failure{m_error, m_kind}; }

private:
    bool m_failed = false;
    QString m_error;
    ErrorKind m_kind = ErrorKind::General;
};

// An operation that yields nothing but success or a reason.
using Outcome = Expected<void>;
