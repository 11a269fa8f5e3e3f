#pragma once
// Salted password hashes (Argon2 through libsodium) for operator passwords,
// recovery answers and account-set passwords. Plain passwords are never
// stored.
#include <QString>

// Hash of the password in libsodium's "$argon2id$..." text form; a new salt
// every call. Empty text only when hashing itself failed (out of memory).
QString HashPassword(const QString &plain);
// True when plain is exactly the password that gave the stored hash. A stored
// value that is not a hash never matches.
bool VerifyPassword(const QString &stored, const QString &plain);
// True when the text looks like a hash made by HashPassword.
bool IsPasswordHash(const QString &text);
