#include "data/selection_keys.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/paths.h"
#include "core/server_folder.h"
#include "engine/locks.h"

#include <QFile>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace gw {

namespace {

using gwdb::locks::Kind;

// A list's key: ten hexadecimal digits (the year's digit, the month as one
// hexadecimal digit, then day to second); its byte lies past 2^32 as every
// lock range of the data folder does. -1 for a stamp no list can hold.
qint64 keyByte(const QByteArray &stamp)
{
    const QByteArray key = stamp.trimmed();
    if (key.size() != 10)
        return -1;
    bool ok = false;
    const qint64 value = key.toLongLong(&ok, 16);
    return ok && value >= 0 ? gwdb::locks::kBase + value : -1;
}

// The lock file, opened for locking; -1 when it cannot be had.
int openLockFile()
{
    const QString folder = EnsureFolder(GetServerFolder(), QStringLiteral("LOG"));
    if (folder.isEmpty())
        return -1;
    const QByteArray path = QFile::encodeName(JoinPath(folder, QStringLiteral("SELECT.LCK")));
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

// One attempt at a lock: granted or refused; nothing when the file system
// has no locks.
std::optional<bool> tryLock(int fd, qint64 byte, Kind kind)
{
    try {
        return gwdb::locks::tryLock(fd, byte, 1, kind);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void unlock(int fd, qint64 byte)
{
    try {
        gwdb::locks::unlock(fd, byte, 1);
    } catch (const std::exception &) {
    }
}

} // namespace

SelectionKeyHold::~SelectionKeyHold()
{
    release();
}

QString SelectionKeyHold::takeFresh()
{
    if (m_fd < 0)
        m_fd = openLockFile();
    const QDateTime now = currentDateTime();
    QString key = MakeTimeStampId(now);
    qint64 byte = -1;
    // A byte this hold has locked already would be granted again: the key
    // held now is passed over, so the new key always differs from it.
    for (int second = 0; m_fd >= 0 && second < 24 * 3600; ++second) {
        const QString candidate = MakeTimeStampId(now.addSecs(second));
        const qint64 b = keyByte(cp949::encode(candidate));
        if (b < 0 || b == m_byte)
            continue;
        // Exclusive first: of two lists choosing at once only one gets the
        // key; the lock then turns shared, so that others can look.
        const std::optional<bool> got = tryLock(m_fd, b, Kind::Exclusive);
        if (!got)
            break;
        if (*got) {
            tryLock(m_fd, b, Kind::Shared);
            key = candidate;
            byte = b;
            break;
        }
    }
    if (m_byte >= 0)
        unlock(m_fd, m_byte);
    m_byte = byte;
    m_key = key;
    return key;
}

void SelectionKeyHold::release()
{
    if (m_fd >= 0)
        ::close(m_fd);   // lets go of every lock of this open file
    m_fd = -1;
    m_byte = -1;
    m_key.clear();
}

HeldStamps::HeldStamps(const QString &ownKey) : m_own(cp949::encode(ownKey).trimmed()) {}

HeldStamps::~HeldStamps()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool HeldStamps::heldByOther(const QByteArray &stamp)
{
    const QByteArray key = stamp.trimmed();
    if (key.isEmpty() || key == m_own)
        return false;
    const auto known = m_known.constFind(key);
    if (known != m_known.cend())
        return *known;
    if (!m_opened) {
        m_fd = openLockFile();
        m_opened = true;
    }
    const qint64 byte = keyByte(key);
    bool held = false;
    if (m_fd >= 0 && byte >= 0) {
        // The lock is refused while a list holds the key.
        const std::optional<bool> free = tryLock(m_fd, byte, Kind::Exclusive);
        held = free.has_value() && !*free;
        if (free.value_or(false))
            unlock(m_fd, byte);
    }
    m_known.insert(key, held);
    return held;
}

} // namespace gw
