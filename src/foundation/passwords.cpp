/*
 * Hashes and checks passwords with libsodium's Argon2 string functions, starting the library once
 * on first use. Both functions hold the UTF-8 password in a SecretBytes that wipes it on exit.
 * When the library cannot start, they return their failure value: empty text or false.
 */
#include "passwords.h"

#include <QByteArray>
#include <sodium.h>

namespace {
bool sodiumReady()
{
    // The static is initialised only once. sodium_init returns 1 when the library is already
    // initialised, so ">= 0" counts that as ready too.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Wipes the UTF-8 copy of a password when it goes out of scope.
struct SecretBytes {
    QByteArray bytes;
    explicit SecretBytes(const QString &s) : bytes(s.toUtf8()) {}
    ~SecretBytes()
    {
        if (!bytes.isEmpty())
            sodium_memzero(bytes.data(), size_t(bytes.size()));
    }
};
} // namespace

QString HashPassword(const QString &plain)
{
    if (!sodiumReady())
        return QString();
    SecretBytes pw(plain);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.bytes.constData(), static_cast<unsigned long long>(pw.bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString &stored, const QString &plain)
{
    if (!IsPasswordHash(stored) || !sodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    // Text as long as the library's hash buffer cannot be a string it wrote, so it is refused
    // before verifying.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    SecretBytes pw(plain);
    return crypto_pwhash_str_verify(hash.constData(), pw.bytes.constData(),
                                    static_cast<unsigned long long>(pw.bytes.size()))
           == 0;
}

bool IsPasswordHash(const QString &text)
{
    return text.startsWith(QLatin1String("$argon2"));
}
