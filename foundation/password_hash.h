#pragma once
// Password storage of the users table: a salted PBKDF2-SHA256 hash with its
// salt and iteration count in one text, "P1$<iterations>$<salt>$<hash>"
// (base64), at most 100 characters. An empty password is stored as an
// empty text (no password). The iteration count keeps one check well under
// 50 ms, since the login dialog checks on every keystroke.

#include <QString>

namespace gw {

// The stored form of password (empty for an empty password).
QString HashPassword(const QString &password);

// True when password matches the stored form. An empty stored form (no
// password) or one that is not a hash of ours never matches.
bool VerifyPassword(const QString &password, const QString &stored);

// True when stored is a hash of ours.
bool IsPasswordHash(const QString &stored);

} // namespace gw
