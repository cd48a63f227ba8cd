/*
 * Takes and releases byte-range locks on open files and retries them until a time limit, while a
 * watcher may run other code on the waiting thread. Each lock request is a single non-blocking
 * attempt, and waitFor repeats it with pauses. During a wait the thread's open write scopes are
 * marked, so code run from the watcher cannot start a write that depends on one already stuck.
 * Work handed to runAfterWaits is queued per thread until the last wait and the last write scope
 * have ended, then runs from the event loop.
 */
#include "engine/locks.h"

#include "engine/engine_error.h"
#include "engine/engine_settings.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace gwdb::locks {

namespace {

// False means another open file description holds a conflicting lock; any other failure throws.
// The lock belongs to the open file description, so two separate opens of a file conflict even
// within one process.
bool ofd(int fd, short type, qint64 start, qint64 length)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    // The F_OFD commands fail with EINVAL unless this is zero.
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

QString busyMessage()
{
    return QStringLiteral("다른 사용자가 사용 중인 자료입니다. 잠시 후 다시 시도하십시오.");
}

QString heldMessage()
{
    return QStringLiteral("같은 자료를 저장하려는 작업이 다른 컴퓨터를 기다리고 있습니다. "
                          "그 작업이 끝난 뒤 다시 시도하십시오.");
}

FileId fileOf(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

namespace {
thread_local WriteScope *t_writes = nullptr;   // innermost write of this thread
thread_local int t_waits = 0;                  // waits of this thread in progress
// Outside work is kept from the start of a wait until the wait and every
// write of the thread have ended.
thread_local bool t_keeping = false;
thread_local std::deque<std::function<void()>> t_kept;
thread_local bool t_runPosted = false;

void runKept()
{
    // Cleared before the work runs, so that a wait inside it can post a fresh run for whatever is
    // still queued.
    t_runPosted = false;
    while (!t_keeping && !t_kept.empty()) {
        const std::function<void()> work = std::move(t_kept.front());
        t_kept.pop_front();
        work();
    }
}

void postKept()
{
    if (t_runPosted || t_kept.empty())
        return;
    t_runPosted = true;
    // A zero timer without a receiver runs on this thread's event loop.
    QTimer::singleShot(0, [] { runKept(); });
}

// At the end of a wait and of a write: the keeping ends with the last.
void endKeepingWhenDone()
{
    // A wait that ends inside a write leaves the keeping on; the outermost WriteScope's destructor
    // gets here again and ends it.
    if (t_keeping && t_waits == 0 && !t_writes) {
        t_keeping = false;
        postKept();
    }
}

// One wait of this thread, from its first failed attempt to its end.
struct WaitInProgress {
    WaitInProgress()
    {
        ++t_waits;
        t_keeping = true;
    }
    ~WaitInProgress()
    {
        --t_waits;
        endKeepingWhenDone();
    }
};
} // namespace

void runAfterWaits(std::function<void()> work)
{
    // A non-empty queue also defers new work, which would otherwise overtake work queued earlier.
    if (!t_keeping && t_kept.empty()) {
        work();
        return;
    }
    t_kept.push_back(std::move(work));
    if (!t_keeping)
        postKept();
}

WriteScope::WriteScope(const FileId &file, const void *owner) : m_file(file), m_owner(owner), m_outer(t_writes)
{
    // Throws before the scope is linked in, so a refused write leaves the chain untouched. A
    // nested write to the same file passes while the outer one is not waiting.
    for (const WriteScope *w = t_writes; w; w = w->m_outer)
        if (w->m_waiting && w->m_file == file)
            throw EngineError(ErrorKind::LockTimeout, heldMessage());
    t_writes = this;
}

WriteScope::~WriteScope()
{
    // Scopes must end in reverse order of creation. The unlinking comes first because
    // endKeepingWhenDone tests t_writes.
    t_writes = m_outer;
    endKeepingWhenDone();
}

void WriteScope::checkOwner(const void *owner)
{
    for (const WriteScope *w = t_writes; w; w = w->m_outer)
        if (w->m_waiting && w->m_owner == owner)
            throw EngineError(ErrorKind::LockTimeout, heldMessage());
}

// Marks every write of this thread as waiting while a wait runs.
struct WaitingWrites {
    // Holds just the scopes this wait marked, so a nested wait does not clear the marks of an
    // outer one.
    std::vector<WriteScope *> marked;
    WaitingWrites()
    {
        for (WriteScope *w = t_writes; w; w = w->m_outer) {
            if (!w->m_waiting) {
                w->m_waiting = true;
                marked.push_back(w);
            }
        }
    }
    ~WaitingWrites()
    {
        for (WriteScope *w : marked)
            w->m_waiting = false;
    }
};

bool waitFor(const std::function<bool()> &attempt, int timeoutMs, unsigned long firstPauseUs,
             unsigned long maxPauseUs)
{
    if (attempt())
        return true;
    if (timeoutMs <= 0)
        return false;
    // Destruction runs in reverse: the watcher hears waitEnds first, then the marks go, and the
    // keeping ends last.
    const WaitInProgress inProgress;
    const WaitingWrites waiting;
    // Read once, so begin and end reach the same watcher even if it is replaced meanwhile; a
    // replaced watcher must outlive the waits using it.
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
        // Watcher time does not count: with a limit of 5000, 7000 ms elapsed and 3000 of them in
        // the watcher, 4000 count and the wait goes on.
        if (before - watched >= timeoutMs)
            return false;
        if (watcher) {
            const bool goOn = watcher->keepWaiting(before - watched);
            watched += timer.elapsed() - before;
            if (!goOn)
                throw EngineError(ErrorKind::WaitGivenUp, busyMessage());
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
    // Equal first and longest pauses keep the retry interval constant instead of doubling.
    if (!waitFor([&] { return tryLock(fd, start, length, kind); }, EngineSettings::lockTimeoutMs(), stepUs,
                 stepUs))
        throw EngineError(ErrorKind::LockTimeout, timeoutMessage);
}

void unlock(int fd, qint64 start, qint64 length)
{
    ofd(fd, F_UNLCK, start, length);
}

} // namespace gwdb::locks
