#pragma once
// Byte-range locks of the table engine. Open-file-description locks
// (F_OFD_SETLK): each open of a file has its own locks, so several Table
// objects of one process exclude each other just as processes and
// workstations do. Every range lies beyond 2^32, where no data offset of a
// .DBF reaches (network file systems refuse I/O on locked bytes).
//
// Layout on the .DBF:
//   2^32 + 0                  header / append lock
//   2^32 + n (n >= 1)         record n
//   2^32 + 1 .. 2^33 - 1      whole-table write lock (all record bytes)
//   2^33                      presence: shared for a shared open,
//                             exclusive for an exclusive open
// On the .SMT: 2^32 guards the allocation of new blocks.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace gwdb::locks {

constexpr qint64 kBase = qint64(1) << 32;
constexpr qint64 kHeaderByte = kBase;
constexpr qint64 kRecordBase = kBase;   // record n at kRecordBase + n
constexpr qint64 kTableStart = kBase + 1;
constexpr qint64 kTableLength = kBase - 1;
constexpr qint64 kPresenceByte = qint64(1) << 33;
constexpr qint64 kMemoAllocByte = kBase;

enum class Kind { Shared, Exclusive };

// One attempt; false when another holder conflicts. Throws IoError on a
// failure other than a conflict (e.g. the file system has no locks).
bool tryLock(int fd, qint64 start, qint64 length, Kind kind);
// Retries in short steps up to the engine lock time-out; throws LockTimeout
// with the given message.
void lockWait(int fd, qint64 start, qint64 length, Kind kind, const QString &timeoutMessage);
void unlock(int fd, qint64 start, qint64 length);

// Told about every wait for a lock that another holder keeps (a record,
// the append or table lock, the index, a table held for a short exclusive
// job), so that the program can show that it waits and let its user stop
// waiting. Every wait of the engine goes through waitFor below. Called on
// the thread that waits; one watcher for the process.
class WaitWatcher {
public:
    virtual ~WaitWatcher() = default;
    // The first attempt failed: the wait begins.
    virtual void waitBegins() = 0;
    // Between two attempts; waitedMs counts the time waited so far (the time
    // spent inside this call not included). False ends the wait as a
    // time-out would.
    virtual bool keepWaiting(qint64 waitedMs) = 0;
    // The wait is over: the lock was had, the time ran out or the watcher
    // ended it (also when an attempt threw).
    virtual void waitEnds() = 0;
};
// Installs watcher (not owned; nullptr: none). Returns the one it replaces.
WaitWatcher *setWaitWatcher(WaitWatcher *watcher);

// Runs attempt until it returns true, in pauses that grow from firstPauseUs
// to maxPauseUs, for at most timeoutMs of waiting (0: one attempt), telling
// the watcher. False when the time ran out. When the watcher ends the wait
// (its user will not wait), throws EngineError (WaitGivenUp, busyMessage()):
// the command ends there, whatever it would do after a time-out. An
// exception of attempt ends the wait and goes on.
bool waitFor(const std::function<bool()> &attempt, int timeoutMs, unsigned long firstPauseUs,
             unsigned long maxPauseUs);

// The engine's lock-failure message: a record, the append or table lock,
// the index or the memo file that another holder keeps past the time-out.
QString busyMessage();
// The message of a write refused by WriteScope below.
QString heldMessage();

// A file as this process knows it, whatever path or open it came by.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileId &, const FileId &) = default;
};
FileId fileOf(int fd);

// One write of this process to a table file, from its start to its end
// (a record lock, a post, an append, a batch, memo blocks). While a wait
// inside it runs (waitFor, also the index's and the memo file's), the
// watcher lets the program run events (its question is on screen), and
// what they start runs inside that wait, on the same thread: a write
// through the same Table would change the record the waiting write is
// about to write or give back its locks, and locks taken through one open
// do not exclude each other; a write through another Table of the file
// would wait for the waiting write's own locks, which cannot be let go
// before that write returns. So while a write waits, every other write of
// its thread to that file is refused at once with heldMessage() (LockTimeout):
// it cannot wait for the first, which goes on only when it has returned.
// (What events from outside the program start is kept instead:
// runAfterWaits below.)
// Writes of other threads come through opens of their own, whose locks
// exclude the waiting write's as another process's do.
class WriteScope {
public:
    // owner: the open the write goes through (a Table's). Throws as above.
    WriteScope(const FileId &file, const void *owner);
    ~WriteScope();
    WriteScope(const WriteScope &) = delete;
    WriteScope &operator=(const WriteScope &) = delete;

    // For what changes an open's state without writing (moving its current
    // record, setting a field, giving back its locks, closing): refused
    // likewise while a write through owner waits.
    static void checkOwner(const void *owner);

private:
    friend struct WaitingWrites;
    FileId m_file;
    const void *m_owner;
    WriteScope *m_outer;
    bool m_waiting = false;
};

// Work that an event from outside the program hands in (a caller-ID frame,
// a keyphone line, a notice of another workstation, a timer's write). Such
// an event may run inside a wait of its thread (the watcher runs events),
// where a write of its own to the waiting write's file would be refused or
// could never have the waiting write's locks. So the work runs at once when
// no wait of this thread is in progress and nothing handed in before it is
// still kept; otherwise it is kept, and once the wait is over and every
// write of the thread has ended (the one that waited with its locks, given
// up or done), the kept work is posted to the thread's event loop and runs
// there in the order it was handed in. Work whose turn comes during another
// wait stays kept, in its place, until that one is over too. work must not
// throw (the program hands it wrapped in its action handler).
void runAfterWaits(std::function<void()> work);

// Tables this process already holds exclusively through a descriptor of its
// own (the system check keeps every table held from its check to its end).
// An open of such a file in this process works through the holder's lock
// rather than asking for one, and when that table closes the holder takes
// over the file it then has (a pack renames a new file into place), so no
// other process can open the table in between.
class HeldFiles {
public:
    virtual ~HeldFiles() = default;
    // The holder's descriptor of the file at path, or -1.
    virtual int heldDescriptor(const QByteArray &nativePath) = 0;
    // A table opened through heldFd closes while on currentFd.
    virtual void takeOver(int heldFd, int currentFd) = 0;
};
void setHeldFiles(HeldFiles *files);
HeldFiles *heldFiles();

} // namespace gwdb::locks
