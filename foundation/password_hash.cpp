/*
 * Turns a password into a text for storing and checks a typed password against such a text.
 * Checking splits the text at the dollar signs, derives the hash again with the stored salt and
 * iteration count, and compares the bytes.
 */
#include "foundation/password_hash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace gw {

namespace {

// Used for new hashes alone. Stored ones carry their own count, so changing this leaves them
// valid.
constexpr int kIterations = 8000;
constexpr int kSaltBytes = 16;
// This length is not stored with the hash: after a change the derived bytes differ in size from
// the stored ones and no old password matches.
constexpr int kHashBytes = 32;
const QString kPrefix = QStringLiteral("P1");

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kHashBytes);
}

// Constant-time comparison, so a check reveals nothing through its timing.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= uchar(a[i]) ^ uchar(b[i]);
    return diff == 0;
}

} // namespace

QString HashPassword(const QString &password)
{
    if (password.isEmpty())
        return {};
    QByteArray salt(kSaltBytes, '\0');
    // fillRange counts in 32-bit words, here 16 / 4 = 4, so the salt size must stay a multiple of
    // four. The fresh salt gives equal passwords different texts.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    // The length is 8 for "P1$8000$", 24 for the salt, 1 for the sign and 44 for the hash, 77
    // characters in all.
    return kPrefix + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$')
           + QString::fromLatin1(derive(password, salt, kIterations).toBase64());
}

bool IsPasswordHash(const QString &stored)
{
    // Base64 contains no dollar sign, so a stored hash splits into exactly four parts.
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kPrefix)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The upper limit bounds the work one check can take, since the count comes from the stored
    // text.
    return ok && iterations > 0 && iterations <= 1000000 && !parts[2].isEmpty() && !parts[3].isEmpty();
}

bool VerifyPassword(const QString &password, const QString &stored)
{
    if (password.isEmpty() || !IsPasswordHash(stored))
        return false;
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts[3].toLatin1());
    return sameBytes(derive(password, salt, parts[1].toInt()), hash);
}

} // namespace gw
