#include "engine/locks.h"

#include "engine/engine_error.h"
#include "engine/engine_settings.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace gwdb::locks {

namespace {

bool ofd(int fd, short type, qint64 start, qint64 length)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    fl.l_pid = 0;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return false;
        throw EngineError(ErrorKind::IoError,
                          QStringLiteral("파일 잠금을 사용할 수 없습니다. (%1)")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
}

} // namespace

namespace {
HeldFiles *g_heldFiles = nullptr;
} // namespace

void setHeldFiles(HeldFiles *files)
{
    g_heldFiles = files;
}

HeldFiles *heldFiles()
{
    return g_heldFiles;
}

bool tryLock(int fd, qint64 start, qint64 length, Kind kind)
{
    return ofd(fd, kind == Kind::Exclusive ? F_WRLCK : F_RDLCK, start, length);
}

void lockWait(int fd, qint64 start, qint64 length, Kind kind, const QString &timeoutMessage)
{
    if (tryLock(fd, start, length, kind))
        return;
    QElapsedTimer timer;
    timer.start();
    const int timeout = EngineSettings::lockTimeoutMs();
    const int step = EngineSettings::lockRetryMs();
    while (timer.elapsed() < timeout) {
        QThread::msleep(static_cast<unsigned long>(step));
        if (tryLock(fd, start, length, kind))
            return;
    }
    throw EngineError(ErrorKind::LockTimeout, timeoutMessage);
}

void unlock(int fd, qint64 start, qint64 length)
{
    ofd(fd, F_UNLCK, start, length);
}

} // namespace gwdb::locks
