#pragma once

#include <QString>
#include <QUrl>

// The one way the program prepares a letter: a mailto link put together
// from checked parts. The address is an address and nothing more (no "?"
// or "&" to slip other fields such as attach or bcc into the letter); the
// subject and the body are encoded whole, so no character of theirs ends
// them or starts another field.
namespace MailLink {

// One address or several separated by commas or semicolons, each
// local-part@domain without blanks or the characters a link reads as its
// own ("?", "&", "#", "%", quotes, brackets...). Letters of any alphabet
// pass.
bool isPlainAddress(const QString &addresses);

// mailto:addresses?subject=…&body=…; an empty (invalid) link when the
// address is not plain.
QUrl build(const QString &addresses, const QString &subject, const QString &body);

// What a card says when the address is no address.
QString notAnAddress(const QString &addresses);

} // namespace MailLink
