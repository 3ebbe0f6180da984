#pragma once

#include <QString>

#include <functional>

// The statements of this program name their parameters ":name", often in
// Cyrillic. Each engine wants its own marks instead ("?" for Qt's binding
// by position, "$1" for the server's own protocol).
namespace NamedParameters {

// The text with every ":name" outside quotes, double quotes and [brackets]
// replaced by what mark() gives for that name, in the order they stand; a
// server's cast (x::integer) is no parameter.
QString replace(const QString &text, const std::function<QString(const QString &name)> &mark);

} // namespace NamedParameters
