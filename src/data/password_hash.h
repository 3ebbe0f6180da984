#pragma once

#include <QString>

// Passwords are kept as salted Argon2id hashes (libsodium's own text form,
// "$argon2id$..."), never as typed.
namespace PasswordHash {

QString hash(const QString &password);
bool verify(const QString &stored, const QString &typed);

} // namespace PasswordHash
