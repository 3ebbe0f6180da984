/*
 * Hashes and checks passwords in libsodium's Argon2id text form, with interactive cost limits. The
 * library is initialised before each call, and a failure to set it up or to hash throws
 * DatabaseError.
 */
#include "data/password_hash.h"

#include "data/database_error.h"

#include <sodium.h>

namespace PasswordHash {

namespace {

void ensureSodium()
{
    // sodium_init() may be called many times; only a negative result means the library cannot be
    // used.
    if (sodium_init() < 0)
        throw DatabaseError(QStringLiteral("Не удается подготовить защиту паролей (libsodium)."));
}

} // namespace

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw DatabaseError(QStringLiteral("Недостаточно памяти для защиты пароля."));
    }
    // crypto_pwhash_str leaves a NUL-terminated ASCII string in out.
    return QString::fromLatin1(out);
}

bool verify(const QString &stored, const QString &typed)
{
    ensureSodium();
    const QByteArray hashText = stored.toLatin1();
    // An empty stored value, or one too long to fit the fixed hash buffer with its terminator,
    // cannot be a hash of this form, so it never matches.
    if (hashText.isEmpty() || hashText.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), bytes.constData(),
                                    quint64(bytes.size())) == 0;
}

} // namespace PasswordHash
