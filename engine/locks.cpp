#include "engine/locks.h"

#include "engine/engine_error.h"
#include "engine/engine_settings.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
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
std::atomic<WaitWatcher *> g_waitWatcher{nullptr};
} // namespace

WaitWatcher *setWaitWatcher(WaitWatcher *watcher)
{
    return g_waitWatcher.exchange(watcher);
}

bool waitFor(const std::function<bool()> &attempt, int timeoutMs, unsigned long firstPauseUs,
             unsigned long maxPauseUs)
{
    if (attempt())
        return true;
    if (timeoutMs <= 0)
        return false;
    WaitWatcher *const watcher = g_waitWatcher.load();
    struct Told {
        WaitWatcher *watcher;
        explicit Told(WaitWatcher *w) : watcher(w)
        {
            if (watcher)
                watcher->waitBegins();
        }
        ~Told()
        {
            if (watcher)
                watcher->waitEnds();
        }
    } told(watcher);
    QElapsedTimer timer;
    timer.start();
    qint64 watched = 0;   // time spent inside the watcher
    unsigned long pause = std::max(1ul, firstPauseUs);
    const unsigned long longest = std::max(pause, maxPauseUs);
    for (;;) {
        QThread::usleep(pause);
        pause = std::min(pause * 2, longest);
        if (attempt())
            return true;
        const qint64 before = timer.elapsed();
        if (before - watched >= timeoutMs)
            return false;
        if (watcher) {
            const bool goOn = watcher->keepWaiting(before - watched);
            watched += timer.elapsed() - before;
            if (!goOn)
                return false;
        }
    }
}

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
    const unsigned long stepUs = static_cast<unsigned long>(EngineSettings::lockRetryMs()) * 1000;
    if (!waitFor([&] { return tryLock(fd, start, length, kind); }, EngineSettings::lockTimeoutMs(), stepUs,
                 stepUs))
        throw EngineError(ErrorKind::LockTimeout, timeoutMessage);
}

void unlock(int fd, qint64 start, qint64 length)
{
    ofd(fd, F_UNLCK, start, length);
}

} // namespace gwdb::locks
