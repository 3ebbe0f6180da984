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
// Failures are made with Failure{text}, which converts to any Expected.

struct Failure
{
    QString message;
};

template <typename T>
class [[nodiscard]] Expected
{
public:
    Expected(T value) : m_value(std::move(value)) {}
    Expected(Failure failure) : m_error(std::move(failure.message)) {}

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

private:
    std::optional<T> m_value;
    QString m_error;
};

template <>
class [[nodiscard]] Expected<void>
{
public:
    Expected() = default;
    Expected(Failure failure) : m_failed(true), m_error(std::move(failure.message)) {}

    bool has_value() const { return !m_failed; }
    explicit operator bool() const { return has_value(); }
    const QString &error() const { return m_error; }

private:
    bool m_failed = false;
    QString m_error;
};

// An operation that yields nothing but success or a reason.
using Outcome = Expected<void>;
