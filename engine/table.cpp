/*
 * Keeps one table file open and gives record-level access to it while other processes may have the
 * same file open. Callers move with go, first, last or skip, which load a record into one
 * decrypted image; setters change that image only, and post writes it back under the record's lock
 * and the header lock. Appends take the header lock, write the record and then the header count.
 * Moving, closing and unlocking post a pending edit first, so an error from an earlier edit can
 * surface there. Observers are asked before a record write and told after it, and runBatch holds
 * both locks over many writes to save header traffic and reads.
 */
#include "engine/table.h"

#include "engine/cipher.h"
#include "engine/dbf_header.h"
#include "engine/engine_settings.h"
#include "engine/locks.h"
#include "engine/memo.h"
#include "engine/table_io.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <cerrno>
#include <exception>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace gwdb {

using io::le32;
using io::putLe32;

namespace {

QString baseName(const QString &path) { return QFileInfo(path).fileName(); }

// Today's date for the header, looked up at most once a minute (the time-zone
// lookup behind it is slow next to an append).
QDate currentDate()
{
    // Each thread has its own cache, so no lock is needed. After midnight the old date can still
    // be returned for up to 60000 ms.
    thread_local qint64 validUntil = 0;
    thread_local QDate cached;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now >= validUntil) {
        cached = QDate::currentDate();
        validUntil = now + 60000;
    }
    return cached;
}

QString withDbfSuffix(const QString &path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".DBF") : path;
}

QString lockFailedMessage()
{
    return locks::busyMessage();
}

// Reads that do not deliver the bytes asked for end here too, so a file cut short by another
// program and a header that makes no sense give the same message.
[[noreturn]] void damagedFile(const QString &path)
{
    throw EngineError(ErrorKind::DamagedFile,
                      QStringLiteral("테이블 파일이 손상되었습니다: %1").arg(baseName(path)));
}

// The system error text is picked up while the message is built, so call this directly after the
// failed operation, before another system call can replace errno.
[[noreturn]] void ioFailed(const QString &path)
{
    throw EngineError(ErrorKind::IoError, QStringLiteral("테이블 파일에 쓸 수 없습니다: %1 (%2)")
                                              .arg(baseName(path), io::errnoText()));
}

// A decrypted record of an enciphered table must look like table data; a
// wrong password turns it into bytes no field can hold.
bool plausibleRecord(const QList<Field> &fields, const char *rec)
{
    // One impossible byte in one field is enough to reject the record. Memo fields and other types
    // not named in the switch are passed over, so a table made only of those gives no evidence
    // either way.
    for (const Field &f : fields) {
        const char *p = rec + f.offset;
        for (int i = 0; i < f.width; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            switch (f.type) {
            case 'C':
                // Bytes from 0x80 up have to pass, since Korean text uses them. Control codes such
                // as 0x1F fail, and zero bytes are let through.
                if (c != 0 && c < 0x20)
                    return false;
                break;
            case 'N': case 'F':
                if (!(c == ' ' || c == '.' || c == '-' || c == '+' || c == '*' || (c >= '0' && c <= '9') || c == 0))
                    return false;
                break;
            case 'L':
                // Only the first byte is judged. strchr also finds the terminator of its string,
                // so a zero byte passes here as it does for the other types.
                if (i == 0 && !std::strchr(" TtFfYyNn?", c))
                    return false;
                break;
            case 'D':
                if (!(c == ' ' || (c >= '0' && c <= '9') || c == 0))
                    return false;
                break;
            default:
                break;
            }
        }
    }
    return true;
}

} // namespace

// State of one open table. The image in rec belongs to record recno; with recno 0 it is a blank
// that belongs to no record. The lock counters and the cached disk images depend on each other: a
// cached image may be used only while a lock keeps other writers away from it.
struct Table::Impl {
    QString path;
    QString memoPath;
    // Negative while the table is closed; requireOpen and isOpen test nothing else.
    int fd = -1;
    int heldFd = -1;       // opened through a holder of this process (locks::HeldFiles)
    locks::FileId file;    // the file fd is open on
    bool exclusive = false;
    bool readOnly = false;
    DbfHeader hdr;
    // The record count as last seen by this table. Other processes may have appended since, so
    // code that reaches the end asks refreshRecordCount before it believes it.
    quint32 count = 0;
    QByteArray key;          // record key of the legacy cipher; empty = plain
    MemoFile memo;
    QHash<QString, int> byName;

    // Byte 0 is the deletion mark, a blank or '*'. The marks 'E' and 'D' of an enciphered record
    // exist in the file and are translated by readRaw and writeRaw.
    QByteArray rec;          // current image (decrypted)
    QByteArray blank;        // blank image
    // Takes the enciphered form of a record in writeRaw, so that the caller's plain image is not
    // overwritten.
    mutable QByteArray scratch;
    QByteArray spare;        // second record buffer for skip()
    quint32 recno = 0;
    bool dirty = false;
    bool atEof = true;
    bool atBof = true;

    // Memo blocks this table wrote for the current record since its last post:
    // no posted record points at them, so another text of the same field may
    // reuse them before the post.
    QHash<int, MemoRef> pendingMemo;
    // Memo blocks this table's own posts stopped pointing at, by record and
    // field: the next text of that field, written under the record's lock,
    // goes there (no posted record points at them), so a record edited again
    // and again takes turns between two places instead of growing the file.
    QHash<quint64, MemoRef> freedMemo;
    // Packs record and field index into one number: record 3, field 2 gives 3 * 65536 + 2 =
    // 196610. The field index must stay below 65536, which the header length limit in openFiles
    // ensures.
    static quint64 memoKey(quint32 n, int field) { return quint64(n) << 16 | quint64(field); }
    void rememberFreedMemos(quint32 n, const char *oldImage, const char *newImage)
    {
        if (!memo.isOpen())
            return;
        for (int i = 0; i < hdr.fields.size(); ++i) {
            const Field &f = hdr.fields.at(i);
            if (f.type != 'M')
                continue;
            // Comparing the block alone is enough: a text rewritten in its old place is still in
            // use and must not be offered again. A later release for the same record and field
            // replaces the earlier entry, so one place is remembered per field.
            const MemoRef was = fieldcodec::memoRef(f, oldImage);
            if (!was.isEmpty() && was.block != fieldcodec::memoRef(f, newImage).block)
                freedMemo.insert(memoKey(n, i), was);
        }
    }

    // Records locked one by one. Numbers are entered even when the exclusive open or the table
    // lock made a byte lock unnecessary, so that unlockTable knows which ones to lock for
    // themselves afterwards.
    QSet<quint32> locked;
    // The depths count nested calls; the byte locks are taken by the outermost call and released
    // when the count is back at zero.
    int headerDepth = 0;
    int tableDepth = 0;
    int batchDepth = 0;
    // Header bytes 4..19 (count, lengths, flags, change counter) as this
    // table last wrote them while it held the append lock for a whole batch:
    // nobody else writes them meanwhile, so they need not be read again.
    char batchHead[20];
    // Indexes into batchHead are the file offsets themselves, so the bytes 0 to 3 stay unused.
    bool batchHeadValid = false;
    // Inside a batch the change counter goes out with the batch's first
    // record write (so that nothing read before the batch is taken as
    // current) and once more at its end, not with every record.
    bool batchCounterWritten = false;
    // Set when batchHead holds a newer change counter than the file; tryRunBatch writes it out
    // before the observers hear of the end of the batch.
    bool batchCounterPending = false;
    // Records read ahead inside a batch, as stored (encrypted when the table
    // is): nobody else writes records while the batch holds the table lock,
    // and the batch's own writes go into the block too.
    mutable QByteArray batchBlock;
    // The block covers the records from batchBlockFirst up to, but not including, batchBlockFirst
    // + batchBlockCount. A count of 0 means nothing is cached.
    mutable quint32 batchBlockFirst = 0;
    mutable quint32 batchBlockCount = 0;
    static constexpr quint32 kBatchBlock = 64;
    QList<TableObserver *> observers;

    // --- helpers ---
    void requireOpen() const
    {
        if (fd < 0)
            throw EngineError(ErrorKind::NotOpen, QStringLiteral("테이블이 열려 있지 않습니다."));
    }
    // A write through this table (see locks::WriteScope); refused while
    // another write of this thread to the file waits.
    locks::WriteScope writing() const { return locks::WriteScope(file, this); }
    // For what changes this table's state without writing: refused while a
    // write through it waits.
    void checkNotWaiting() const { locks::WriteScope::checkOwner(this); }
    void requireWritable() const
    {
        requireOpen();
        if (readOnly)
            throw EngineError(ErrorKind::ReadOnly,
                              QStringLiteral("읽기 전용 테이블입니다: %1").arg(baseName(path)));
    }
    // The staged number used during appendRecord passes this check, which is what lets the setters
    // work inside its fill function.
    void requireRecord() const
    {
        requireOpen();
        if (recno == 0)
            throw EngineError(ErrorKind::InvalidArgument, QStringLiteral("현재 레코드가 없습니다."));
    }
    void requireExclusive(const QString &what) const
    {
        requireWritable();
        if (!exclusive)
            throw EngineError(ErrorKind::NotExclusive,
                              QStringLiteral("%1 작업은 테이블을 단독으로 열어야 합니다: %2")
                                  .arg(what, baseName(path)));
    }
    // Fields are numbered from 0 in the code but from 1 in the message, so index 7 is reported as
    // field 8.
    const Field &fieldAt(int i) const
    {
        if (i < 0 || i >= hdr.fields.size())
            throw EngineError(ErrorKind::FieldNotFound,
                              QStringLiteral("필드 번호가 올바르지 않습니다: %1").arg(i + 1));
        return hdr.fields.at(i);
    }
    // Records are numbered from 1; n must not be 0, since n - 1 would wrap. With a header of 97
    // bytes and records of 50, record 3 starts at 97 + 2 * 50 = 197. For the record after the last
    // one this is the place of the end mark.
    off_t offsetOf(quint32 n) const
    {
        return off_t(hdr.headerLength) + off_t(n - 1) * hdr.recordLength;
    }

    quint32 readHeaderCount() const
    {
        char b[4];
        if (!io::preadAll(fd, b, 4, DbfHeader::kCountAt))
            damagedFile(path);
        return le32(b);
    }

    // Reads record n from the file into buf (recordLength bytes), decrypted.
    void readRaw(quint32 n, char *buf) const
    {
        // Inside a batch records come from the read-ahead block, which is refilled starting at n
        // when n lies outside it. Reading forward therefore costs one file read per 64 records,
        // while going backward refills for each step that leaves the block.
        if (batchDepth > 0 && n <= count) {
            if (n < batchBlockFirst || n >= batchBlockFirst + batchBlockCount) {
                // The block ends at the last record: with n = 100 and count = 120 it takes min(64,
                // 21) = 21 records, 100 to 120.
                const quint32 k = std::min(kBatchBlock, count - n + 1);
                batchBlock.resize(qsizetype(k) * hdr.recordLength);
                // Emptied before the read, because a failed read leaves the buffer with bytes that
                // belong to no known record.
                batchBlockCount = 0;
                if (!io::preadAll(fd, batchBlock.data(), size_t(batchBlock.size()), offsetOf(n)))
                    damagedFile(path);
                batchBlockFirst = n;
                batchBlockCount = k;
            }
            std::memcpy(buf, batchBlock.constData() + qsizetype(n - batchBlockFirst) * hdr.recordLength,
                        size_t(hdr.recordLength));
        } else if (!io::preadAll(fd, buf, size_t(hdr.recordLength), offsetOf(n))) {
            damagedFile(path);
        }
        // The mark is looked at per record, so a table with a key may also hold records stored
        // plain; those are returned as they are. The mark itself is never enciphered, which is why
        // decryption starts at byte 1.
        if (buf[0] == 'E' || buf[0] == 'D') {
            if (!key.isEmpty()) {
                cipher::decrypt(buf + 1, buf + 1, hdr.recordLength - 1, key.constData());
                buf[0] = buf[0] == 'D' ? '*' : ' ';
            }
        }
    }

    // With `endMark`, the end-of-file mark after the record goes out in the
    // same write (an append).
    void writeRaw(quint32 n, const char *image, bool endMark = false)
    {
        // A table with a key writes the record enciphered even if it was stored plain before. The
        // deletion mark is carried over as 'D' or 'E', so it can be read without the key.
        const char *out = image;
        if (!key.isEmpty()) {
            scratch.resize(hdr.recordLength);
            char *s = scratch.data();
            s[0] = image[0] == '*' ? 'D' : 'E';
            cipher::encrypt(image + 1, s + 1, hdr.recordLength - 1, key.constData());
            out = s;
        }
        // The read-ahead block holds records as stored, so it gets the enciphered bytes and not
        // the plain image; readRaw would otherwise decrypt plain text.
        if (batchBlockCount > 0 && n >= batchBlockFirst && n < batchBlockFirst + batchBlockCount)
            std::memcpy(batchBlock.data() + qsizetype(n - batchBlockFirst) * hdr.recordLength, out,
                        size_t(hdr.recordLength));
        if (endMark) {
            char end = DbfHeader::kEndMark;
            iovec parts[2] = {{const_cast<char *>(out), size_t(hdr.recordLength)}, {&end, 1}};
            if (!io::pwritevAll(fd, parts, 2, offsetOf(n)))
                ioFailed(path);
            return;
        }
        if (!io::pwriteAll(fd, out, size_t(hdr.recordLength), offsetOf(n)))
            ioFailed(path);
    }

    // Depends on a setting shared by the program, not on the table, so the same record can be
    // skipped or shown after the setting changes.
    bool visible(const char *image) const
    {
        return !(EngineSettings::deletedInvisible() && image[0] == '*');
    }

    // The depth goes up after the lock is obtained, so a timeout leaves the count as it was. An
    // exclusive open takes no byte lock but still counts, which keeps the calls balanced.
    void lockHeader()
    {
        requireOpen();
        const locks::WriteScope w = writing();
        if (headerDepth == 0 && !exclusive)
            locks::lockWait(fd, locks::kHeaderByte, 1, locks::Kind::Exclusive, lockFailedMessage());
        ++headerDepth;
    }
    void unlockHeader()
    {
        if (headerDepth <= 0)
            return;
        if (--headerDepth == 0 && !exclusive && fd >= 0)
            locks::unlock(fd, locks::kHeaderByte, 1);
    }
    // Releases on leaving the scope, including by an exception. If the lock cannot be had, the
    // constructor throws and the destructor does not run, so nothing is released that was not
    // taken.
    struct HeaderGuard {
        Impl *d;
        explicit HeaderGuard(Impl *i) : d(i) { d->lockHeader(); }
        ~HeaderGuard() { d->unlockHeader(); }
    };

    bool recordLockHeld(quint32 n) const { return exclusive || tableDepth > 0 || locked.contains(n); }

    // Returns with the number entered once, however often it is called; record locks do not nest,
    // so a single unlockRecordNo gives the record back.
    void lockRecordNo(quint32 n)
    {
        if (locked.contains(n))
            return;
        if (!exclusive && tableDepth == 0)
            locks::lockWait(fd, locks::kRecordBase + n, 1, locks::Kind::Exclusive, lockFailedMessage());
        locked.insert(n);
    }
    void unlockRecordNo(quint32 n)
    {
        if (!locked.remove(n))
            return;
        // Once the lock is gone another process may write the record, so the remembered disk image
        // can no longer serve as the old image of a post.
        if (diskImageRecno == n && !exclusive && tableDepth == 0)
            diskImageRecno = 0;
        if (!exclusive && tableDepth == 0 && fd >= 0)
            locks::unlock(fd, locks::kRecordBase + n, 1);
    }

    // Adds one to the change counter in the header, under the header lock, so
    // that every record write of every process counts exactly once.
    void stampChange()
    {
        // Taken again although post already holds it; the lock nests, and the read and the write
        // of the counter must not be separated by another process.
        HeaderGuard g(this);
        if (batchDepth > 0) {
            if (!batchHeadValid) {
                if (!io::preadAll(fd, batchHead + 4, 16, DbfHeader::kCountAt))
                    damagedFile(path);
                batchHeadValid = true;
            }
            // With a counter of 10, the first post of a batch puts 11 in the file. Two more posts
            // raise only the copy in memory to 13, and the end of the batch writes 13.
            char b[4];
            putLe32(b, le32(batchHead + DbfHeader::kChangeAt) + 1);
            if (!batchCounterWritten) {
                if (!io::pwriteAll(fd, b, 4, DbfHeader::kChangeAt))
                    ioFailed(path);
                batchCounterWritten = true;
            } else {
                batchCounterPending = true;
            }
            std::memcpy(batchHead + DbfHeader::kChangeAt, b, 4);
            return;
        }
        char b[4];
        if (!io::preadAll(fd, b, 4, DbfHeader::kChangeAt))
            damagedFile(path);
        putLe32(b, le32(b) + 1);
        if (!io::pwriteAll(fd, b, 4, DbfHeader::kChangeAt))
            ioFailed(path);
    }

    // The on-disk image of the current record, kept while it is known to be
    // current: read or written while this table held the record's lock (or
    // the table exclusively). Saves a read of the old image on every post.
    QByteArray diskImage;
    // Record that diskImage belongs to; 0 means the image must not be used and post has to read
    // the old one.
    quint32 diskImageRecno = 0;

    bool lockHeldNoIo(quint32 n) const { return exclusive || tableDepth > 0 || locked.contains(n); }
    // A record read without a lock may be changed by another process at once, so its image is not
    // kept as the old image for a later post.
    void keepDiskImage(quint32 n, const char *image)
    {
        if (!lockHeldNoIo(n)) {
            diskImageRecno = 0;
            return;
        }
        diskImage.resize(hdr.recordLength);
        std::memcpy(diskImage.data(), image, size_t(hdr.recordLength));
        diskImageRecno = n;
    }

    // One record write with its observers: every observer prepares (and may
    // refuse) before `write` puts the first byte out; a failure after that
    // runs `undo` so that the table is left as it was.
    template <class Write, class Undo>
    void observedWrite(Table &t, quint32 n, const QByteArray &oldImage, const QByteArray &newImage,
                       Write &&write, Undo &&undo)
    {
        // Works on a copy of the list, so an observer that adds or removes one during its call
        // does not disturb the loops.
        const QList<TableObserver *> obs = observers;
        qsizetype prepared = 0;
        try {
            for (; prepared < obs.size(); ++prepared)
                obs[prepared]->prepareWrite(t, n, oldImage, newImage);
            write();
        } catch (...) {
            // Reaches the observers whose prepareWrite returned. The one that threw is not called,
            // so it must clean up after itself before it refuses.
            for (qsizetype i = 0; i < prepared; ++i)
                obs[i]->writeAbandoned(t);
            throw;
        }
        try {
            for (TableObserver *o : obs)
                o->recordWritten(t, n, oldImage, newImage);
        } catch (...) {
            // The record is already in the file at this point, so a failing observer makes the
            // caller's undo put the old bytes back before the error goes on.
            undo();
            throw;
        }
    }

    void setCurrentBlank()
    {
        // Assigning the blank image shares its data; the setters go through data(), which makes a
        // copy first, so the blank itself stays unchanged.
        diskImageRecno = 0;
        rec = blank;
        recno = 0;
        dirty = false;
    }

    // Current record number while appendRecord's fill runs: the image is
    // not yet a record of the file, so nothing writes it before the append.
    static constexpr quint32 kStagedRecord = 0xFFFFFFFFu;

    // Writes the current image if it was changed, and does nothing otherwise. If it throws, the
    // edit is still in rec and still dirty, so the caller can try again or call cancel.
    void post(Table &t)
    {
        if (!dirty || recno == 0 || recno == kStagedRecord)
            return;
        requireWritable();
        const locks::WriteScope w = writing();
        const quint32 n = recno;
        // Without a lock from the caller the record is locked for this one write. The release
        // object gives it back on each way out, and leaves a lock alone that the caller had taken.
        const bool implicit = !recordLockHeld(n);
        if (implicit)
            lockRecordNo(n);
        struct Release {
            Impl *d;
            quint32 n;
            bool on;
            ~Release()
            {
                if (on)
                    d->unlockRecordNo(n);
            }
        } release{this, n, implicit};
        // Observers need the old image to see what changed, and a failed write needs it to go
        // back. It is read under the record's lock, so it is what the new image really replaces.
        if (diskImageRecno != n) {
            diskImage.resize(hdr.recordLength);
            readRaw(n, diskImage.data());
            diskImageRecno = n;
        }
        // The header lock before the index's lock, in the order an append
        // takes them; the change counter moves together with the keys.
        HeaderGuard g(this);
        // Errors while restoring are swallowed so that the failure that caused it is the one
        // reported.
        const auto restore = [&] {
            try {
                writeRaw(n, diskImage.constData());
            } catch (...) {
            }
        };
        observedWrite(t, n, diskImage, rec, [&] {
            writeRaw(n, rec.constData());
            try {
                stampChange();
            } catch (...) {
                restore();
                throw;
            }
        }, restore);
        dirty = false;
        pendingMemo.clear();
        // Must come before diskImage is overwritten on the next line, because the old memo
        // references are found only there.
        rememberFreedMemos(n, diskImage.constData(), rec.constData());
        std::memcpy(diskImage.data(), rec.constData(), size_t(hdr.recordLength));
        if (implicit)
            diskImageRecno = 0;
    }

    quint32 append(Table &t, const QByteArray &image);
    void openFiles(const QString &dbfPath, OpenMode mode, const QByteArray &password);
    void closeFiles();
    void rewriteFrom(const QByteArray &header, const std::function<void(int)> &writeBody);
};

// --- open / close ------------------------------------------------------

void Table::Impl::openFiles(const QString &requested, OpenMode mode, const QByteArray &password)
{
    const QString p = io::resolveCase(withDbfSuffix(requested));
    path = p;
    exclusive = mode == OpenMode::Exclusive;
    const QByteArray native = QFile::encodeName(p);

    // A file this process already holds exclusively could not be locked a second time through a
    // fresh open, so the holder's descriptor is duplicated.
    heldFd = locks::heldFiles() ? locks::heldFiles()->heldDescriptor(native) : -1;
    if (heldFd >= 0) {
        // Held exclusively already: share the holder's lock.
        readOnly = false;
        // The duplicate refers to the same open file, so the table counts as exclusive even if a
        // shared open was asked for. If duplicating fails, fd stays negative and the ordinary open
        // below is tried.
        fd = ::fcntl(heldFd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            heldFd = -1;
        else
            exclusive = true;
    }
    for (int attempt = 0; fd < 0; ++attempt) {
        readOnly = false;
        fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
        // Falls back to reading only for a shared open; an exclusive one is refused, since the
        // work it is meant for writes.
        if (fd < 0 && (errno == EACCES || errno == EROFS) && !exclusive) {
            fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
            readOnly = fd >= 0;
        }
        if (fd < 0) {
            if (errno == ENOENT)
                throw EngineError(ErrorKind::FileMissing,
                                  QStringLiteral("테이블 파일이 없습니다: %1").arg(baseName(p)));
            throw EngineError(ErrorKind::IoError, QStringLiteral("테이블 파일을 열 수 없습니다: %1 (%2)")
                                                      .arg(baseName(p), io::errnoText()));
        }
        // Presence: a shared open waits a little for a short exclusive job
        // (index rebuild) of another workstation; an exclusive open does not.
        const unsigned long stepUs = static_cast<unsigned long>(EngineSettings::lockRetryMs()) * 1000;
        // The retry interval is set in milliseconds and passed in microseconds: 50 ms becomes
        // 50000. A shared open waits for the configured timeout but at most 3000 ms.
        const bool got = locks::waitFor(
            [&] {
                return locks::tryLock(fd, locks::kPresenceByte, 1,
                                      exclusive ? locks::Kind::Exclusive : locks::Kind::Shared);
            },
            exclusive ? 0 : std::min(EngineSettings::lockTimeoutMs(), 3000), stepUs, stepUs);
        if (!got) {
            ::close(fd);
            fd = -1;
            throw EngineError(ErrorKind::FileLocked,
                              exclusive ? QStringLiteral("다른 사용자가 테이블을 사용 중이어서 단독으로 열 수 없습니다: %1")
                                              .arg(baseName(p))
                                        : QStringLiteral("다른 사용자가 테이블을 단독으로 사용 중입니다: %1")
                                              .arg(baseName(p)));
        }
        // A pack or zap elsewhere may have renamed a new file into place
        // between our open and our lock: then open the new file.
        struct stat a, b;
        // Inode and device tell whether the name still leads to the file that was locked. Attempts
        // 0 to 4 start over on a mismatch; the sixth open is kept as it is, so the loop ends.
        if (::fstat(fd, &a) == 0 && ::stat(native.constData(), &b) == 0
            && (a.st_ino != b.st_ino || a.st_dev != b.st_dev) && attempt < 5) {
            ::close(fd);
            fd = -1;
            continue;
        }
        break;
    }
    file = locks::fileOf(fd);

    try {
        QByteArray first(32, '\0');
        if (!io::preadAll(fd, first.data(), 32, 0))
            damagedFile(p);
        // The shortest header is 32 bytes plus a terminator. The upper limit, 32 + 65536 + 264 =
        // 65832, keeps a nonsense length from deciding the size of the buffer below.
        const int hlen = DbfHeader::headerLengthOf(first);
        if (hlen < 33 || hlen > 32 + 32 * 2048 + 264)
            damagedFile(p);
        QByteArray all(hlen, '\0');
        if (!io::preadAll(fd, all.data(), size_t(hlen), 0))
            damagedFile(p);
        const QString why = DbfHeader::parse(all, hdr);
        if (!why.isEmpty())
            damagedFile(p);
        count = hdr.recordCount;
        const qint64 size = io::fileSize(fd);
        // A file longer than needed is accepted, as an append interrupted before its header write
        // leaves one. With a 97-byte header and 10 records of 50 bytes, anything under 597 bytes
        // is refused.
        if (size < qint64(hdr.headerLength) + qint64(count) * hdr.recordLength)
            damagedFile(p);

        key.clear();
        if (hdr.encrypted) {
            if (password.isEmpty())
                throw EngineError(ErrorKind::WrongPassword,
                                  QStringLiteral("테이블 암호가 필요합니다: %1").arg(baseName(p)));
            key = cipher::recordKey(password);
            // Check the first enciphered records decrypt to table data.
            QByteArray buf(hdr.recordLength, '\0');
            // Up to eight enciphered records are tested; plain ones in between are skipped without
            // counting. If the table has no enciphered record, there is nothing to test the
            // password on and it is kept as given.
            for (quint32 n = 1, checked = 0; n <= count && checked < 8; ++n) {
                if (!io::preadAll(fd, buf.data(), size_t(hdr.recordLength), offsetOf(n)))
                    damagedFile(p);
                if (buf[0] != 'E' && buf[0] != 'D')
                    continue;
                cipher::decrypt(buf.constData() + 1, buf.data() + 1, hdr.recordLength - 1, key.constData());
                if (!plausibleRecord(hdr.fields, buf.constData()))
                    throw EngineError(ErrorKind::WrongPassword,
                                      QStringLiteral("테이블 암호가 맞지 않습니다: %1").arg(baseName(p)));
                ++checked;
            }
        }

        memoPath.clear();
        if (hdr.hasMemo()) {
            memoPath = io::resolveCase(Table::memoPathFor(p));
            memo.open(memoPath, !readOnly);
        }

        // Names are stored as the header has them, while fieldIndex looks them up in upper case.
        // If a name occurs twice, the later field is the one found.
        byName.clear();
        for (int i = 0; i < hdr.fields.size(); ++i)
            byName.insert(hdr.fields.at(i).name, i);
        blank = QByteArray(hdr.recordLength, ' ');
        setCurrentBlank();
        // No record is current after opening, yet a table with records reports neither end;
        // callers must move before they read fields or set them.
        atEof = atBof = (count == 0);
        locked.clear();
        headerDepth = tableDepth = 0;
    } catch (...) {
        // Brings the object back to the closed state, including the descriptor and its locks, so
        // that a failed open can be followed by another one.
        closeFiles();
        throw;
    }
}

// Drops a pending edit without writing it; close posts first and then comes here. Calling it on a
// closed table does no harm, which the destructor relies on.
void Table::Impl::closeFiles()
{
    memo.close();
    // The holder has to be given the descriptor while it is still open, so this comes before the
    // close. After a pack or zap, fd is open on a different file than the one the holder started
    // with.
    if (fd >= 0 && heldFd >= 0 && locks::heldFiles())
        locks::heldFiles()->takeOver(heldFd, fd);
    heldFd = -1;
    if (fd >= 0)
        ::close(fd);   // releases every lock of this open
    fd = -1;
    locked.clear();
    pendingMemo.clear();
    freedMemo.clear();
    headerDepth = tableDepth = 0;
    recno = 0;
    diskImageRecno = 0;
    dirty = false;
    count = 0;
    key.clear();
}

// Writes a new .DBF (header + body) next to the table, locks it exclusively,
// renames it over the table and continues on it.
void Table::Impl::rewriteFrom(const QByteArray &header, const std::function<void(int)> &writeBody)
{
    // The temporary file lies in the table's own folder, because rename cannot move a file to
    // another file system. The process number keeps two processes from using the same name.
    const QString tmp = path + QStringLiteral(".pk%1").arg(::getpid());
    const QByteArray t = QFile::encodeName(tmp);
    const int nfd = ::open(t.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (nfd < 0)
        ioFailed(tmp);
    try {
        // Locked before it gets the table's name, so there is no moment in which another process
        // could open the new file and find it free.
        if (!locks::tryLock(nfd, locks::kPresenceByte, 1, locks::Kind::Exclusive))
            ioFailed(tmp);
        if (!io::pwriteAll(nfd, header.constData(), size_t(header.size()), 0))
            ioFailed(tmp);
        // Both callers pass an empty header and write the real one here, since pack knows the
        // record count only after copying.
        writeBody(nfd);
        // Flushed before the rename, so that the table's name does not come to point at data that
        // has not reached the disk. Up to the rename a failure leaves the old file and fd in use.
        if (::fsync(nfd) != 0)
            ioFailed(tmp);
        if (::rename(t.constData(), QFile::encodeName(path).constData()) != 0)
            ioFailed(path);
    } catch (...) {
        ::close(nfd);
        ::unlink(t.constData());
        throw;
    }
    ::close(fd);
    fd = nfd;
    file = locks::fileOf(fd);
    diskImageRecno = 0;
    // The byte locks belonged to the old descriptor and went with it, so the lock records start
    // from zero. The exclusive open keeps others out without them.
    locked.clear();
    tableDepth = headerDepth = 0;
}

// --- Table -----------------------------------------------------------------

Table::Table() : d(new Impl) {}

// A destructor must not throw, so a failed post is dropped here together with the edit. Code that
// has to know about it must call close or post itself.
Table::~Table()
{
    try {
        close();
    } catch (...) {
        d->closeFiles();
    }
}

// The case of the first letter of the extension decides: cust.dbf gives cust.smt, CUST.DBF gives
// CUST.SMT, and a path without extension gets .SMT.
QString Table::memoPathFor(const QString &dbfPath)
{
    const QFileInfo fi(dbfPath);
    const QString suffix = fi.suffix();
    const bool lower = !suffix.isEmpty() && suffix.at(0).isLower();
    const QString stem = suffix.isEmpty() ? dbfPath : dbfPath.left(dbfPath.size() - suffix.size() - 1);
    return stem + (lower ? QStringLiteral(".smt") : QStringLiteral(".SMT"));
}

void Table::create(const QString &requested, const QList<FieldDef> &fields, const QByteArray &password)
{
    DbfHeader h = DbfHeader::fromDefinitions(fields);
    h.encrypted = !password.isEmpty();
    h.codePage = DbfHeader::kCodePageKorean;
    const QString p = withDbfSuffix(requested);
    if (!QFileInfo(p).absoluteDir().exists())
        throw EngineError(ErrorKind::FileMissing,
                          QStringLiteral("폴더가 없습니다: %1").arg(QFileInfo(p).absolutePath()));
    // The memo file is put in place before the table, so stopping in between leaves an unused memo
    // file and not a table whose memo file is absent. An existing file of the same name is
    // replaced.
    if (h.hasMemo()) {
        const QString m = memoPathFor(p);
        const QString tmp = m + QStringLiteral(".tmp%1").arg(::getpid());
        MemoFile::create(tmp);
        if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(m).constData()) != 0) {
            ::unlink(QFile::encodeName(tmp).constData());
            ioFailed(m);
        }
    }
    QByteArray bytes = h.toBytes();
    bytes.append(DbfHeader::kEndMark);
    io::writeFileAtomically(p, bytes);
}

// False stands for any failure, including an absent file, damage or a wrong password, not just for
// a table in use elsewhere.
bool Table::tryOpenExclusive(const QString &path, const QByteArray &password)
{
    try {
        Table t;
        t.open(path, OpenMode::Exclusive, password);
        t.close();
        return true;
    } catch (...) {
        return false;
    }
}

// A table still open is closed first, which posts its pending edit; if that fails, the error comes
// from here and the new file is not opened.
void Table::open(const QString &path, OpenMode mode, const QByteArray &password)
{
    d->checkNotWaiting();
    close();
    d->openFiles(path, mode, password);
}

void Table::close()
{
    if (d->fd < 0)
        return;
    d->checkNotWaiting();
    // Closes the file even if the post below throws. The exception still reaches the caller, but
    // the table is closed by then and the edit is lost.
    struct Closer {
        Impl *d;
        ~Closer() { d->closeFiles(); }
    } closer{d.get()};
    if (d->dirty && !d->readOnly)
        d->post(*this);
}

bool Table::isOpen() const { return d->fd >= 0; }
bool Table::isExclusive() const { return d->fd >= 0 && d->exclusive; }
QString Table::path() const { return d->path; }
QString Table::memoPath() const { return d->memoPath; }
bool Table::hasMemo() const { return d->hdr.hasMemo(); }
bool Table::isEncrypted() const { return d->hdr.encrypted; }

int Table::fieldCount() const { return int(d->hdr.fields.size()); }
const Field &Table::field(int index) const { return d->fieldAt(index); }
const QList<Field> &Table::fields() const { return d->hdr.fields; }
// Blanks around the name and its case do not matter; -1 means there is no such field.
int Table::fieldIndex(QStringView name) const
{
    return d->byName.value(name.trimmed().toString().toUpper(), -1);
}
int Table::fieldIndexOrThrow(QStringView name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw EngineError(ErrorKind::FieldNotFound,
                          QStringLiteral("필드를 찾을 수 없습니다: %1").arg(name.toString()));
    return i;
}
char Table::fieldType(QStringView name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? char(0) : d->hdr.fields.at(i).type;
}
int Table::recordLength() const { return d->hdr.recordLength; }
int Table::headerLength() const { return d->hdr.headerLength; }
quint8 Table::versionByte() const { return d->hdr.version; }
quint8 Table::codePageByte() const { return d->hdr.codePage; }

// The cached count, without a file access; it does not see appends by others until
// refreshRecordCount runs.
quint32 Table::recordCount() const { return d->count; }

quint32 Table::refreshRecordCount()
{
    d->requireOpen();
    const quint32 c = d->readHeaderCount();
    // A count the file cannot hold is damage (another program truncated it);
    // a count seen before was checked then, and a read past the end of a
    // file cut since stops short and says so.
    if (c != d->count && io::fileSize(d->fd) < qint64(d->hdr.headerLength) + qint64(c) * d->hdr.recordLength)
        damagedFile(d->path);
    d->count = c;
    return c;
}

quint32 Table::changeCounter() const
{
    d->requireOpen();
    // Inside a batch the counter in the file may lag the batch's writes
    // until its end; the batch knows the current one.
    if (d->batchDepth > 0 && d->batchHeadValid)
        return le32(d->batchHead + DbfHeader::kChangeAt);
    char b[4];
    if (!io::preadAll(d->fd, b, 4, DbfHeader::kChangeAt))
        damagedFile(d->path);
    return le32(b);
}

// Leaves the current record alone. The bytes come from the file, so an unposted edit of the same
// record is not in them. A number past the end gives false after the count has been read afresh.
bool Table::readRecord(quint32 recno, QByteArray &out) const
{
    d->requireOpen();
    if (recno == 0)
        return false;
    if (recno > d->count && const_cast<Table *>(this)->refreshRecordCount() < recno)
        return false;
    out.resize(d->hdr.recordLength);
    d->readRaw(recno, out.data());
    return true;
}

quint32 Table::readRecords(quint32 first, quint32 n, QByteArray &out) const
{
    d->requireOpen();
    out.clear();
    if (first == 0 || n == 0)
        return 0;
    quint32 count = d->count;
    // Summed in 64 bits because first + n can pass the 32-bit range. With first = 95, n = 10 and
    // count = 100 the end is 104, so the count is refreshed; if it is still 100, n becomes 6
    // below.
    if (quint64(first) + n - 1 > count)
        count = const_cast<Table *>(this)->refreshRecordCount();
    if (first > count)
        return 0;
    n = std::min<quint32>(n, count - first + 1);
    const qint64 len = qint64(n) * d->hdr.recordLength;
    out.resize(qsizetype(len));
    // Read from the file also inside a batch. That is correct because writeRaw writes through to
    // the file and does not merely change the read-ahead block.
    if (!io::preadAll(d->fd, out.data(), size_t(len), d->offsetOf(first)))
        damagedFile(d->path);
    if (!d->key.isEmpty()) {
        for (quint32 i = 0; i < n; ++i) {
            char *r = out.data() + qint64(i) * d->hdr.recordLength;
            if (r[0] == 'E' || r[0] == 'D') {
                cipher::decrypt(r + 1, r + 1, d->hdr.recordLength - 1, d->key.constData());
                r[0] = r[0] == 'D' ? '*' : ' ';
            }
        }
    }
    return n;
}

// Goes to deleted records too, whatever the visibility setting. The pending edit is posted before
// the number is checked, so it is written even when the move is then refused.
void Table::go(quint32 recno)
{
    d->requireOpen();
    d->checkNotWaiting();
    d->post(*this);
    if (recno == 0 || (recno > d->count && refreshRecordCount() < recno))
        throw EngineError(ErrorKind::InvalidArgument,
                          QStringLiteral("레코드 번호가 범위를 벗어났습니다: %1").arg(recno));
    d->rec.resize(d->hdr.recordLength);
    d->readRaw(recno, d->rec.data());
    d->keepDiskImage(recno, d->rec.constData());
    d->recno = recno;
    d->dirty = false;
    d->atEof = d->atBof = false;
}

quint32 Table::recno() const { return d->recno; }
const QByteArray &Table::record() const { return d->rec; }
bool Table::isDirty() const { return d->dirty; }

// Searches forward from record 1 for a visible record. With none, the current record becomes the
// blank one and both end flags are set.
bool Table::first()
{
    d->requireOpen();
    d->checkNotWaiting();
    d->post(*this);
    const quint32 c = refreshRecordCount();
    d->rec.resize(d->hdr.recordLength);
    for (quint32 n = 1; n <= c; ++n) {
        d->readRaw(n, d->rec.data());
        if (d->visible(d->rec.constData())) {
            d->keepDiskImage(n, d->rec.constData());
            d->recno = n;
            d->atEof = d->atBof = false;
            return true;
        }
    }
    d->setCurrentBlank();
    d->atEof = d->atBof = true;
    return false;
}

bool Table::last()
{
    d->requireOpen();
    d->checkNotWaiting();
    d->post(*this);
    const quint32 c = refreshRecordCount();
    d->rec.resize(d->hdr.recordLength);
    // Counting down stops when n reaches 0, and an empty table does not enter the loop, so the
    // unsigned counter does not wrap.
    for (quint32 n = c; n >= 1; --n) {
        d->readRaw(n, d->rec.data());
        if (d->visible(d->rec.constData())) {
            d->keepDiskImage(n, d->rec.constData());
            d->recno = n;
            d->atEof = d->atBof = false;
            return true;
        }
    }
    d->setCurrentBlank();
    d->atEof = d->atBof = true;
    return false;
}

// Steps over records one at a time and counts only visible ones. From record 9 of 10, skip(3)
// reads record 10, finds no more even after refreshing the count, and ends on the blank record
// with eof set.
bool Table::skip(qint64 n)
{
    d->requireOpen();
    d->checkNotWaiting();
    d->post(*this);
    if (n == 0) {
        // Moving by zero reads the record again and so shows changes made by others.
        if (d->recno)
            go(d->recno);
        return d->recno != 0;
    }
    // With no current record, as after running off the end, any backward skip lands on the last
    // visible record regardless of its size.
    if (d->recno == 0)
        return n > 0 ? false : last();
    const int step = n > 0 ? 1 : -1;
    qint64 remaining = n > 0 ? n : -n;
    quint32 pos = d->recno;
    // Read into a spare buffer and swap it in, so a long skip allocates nothing per record.
    QByteArray &buf = d->spare;
    buf.resize(d->hdr.recordLength);
    quint32 c = d->count;
    while (remaining > 0) {
        // The count is read again only when the known end is reached, so records appended
        // elsewhere during a long skip are still found.
        if (step > 0 && pos >= c)
            c = refreshRecordCount();
        if ((step > 0 && pos >= c) || (step < 0 && pos <= 1)) {
            if (step > 0) {
                d->setCurrentBlank();
                d->atEof = true;
            } else {
                // The position in pos may have passed deleted records on the way to the top, but
                // recno and rec changed only on visible ones, so they still match.
                d->atBof = true;   // stays on the first visible record
            }
            return false;
        }
        pos = quint32(qint64(pos) + step);
        d->readRaw(pos, buf.data());
        if (d->visible(buf.constData())) {
            --remaining;
            d->rec.swap(buf);
            d->keepDiskImage(pos, d->rec.constData());
            d->recno = pos;
        }
    }
    d->atEof = d->atBof = false;
    return true;
}

bool Table::eof() const { return d->atEof; }
bool Table::bof() const { return d->atBof; }

// A view into the current image, not a copy; it must not be kept across a move or a change of the
// record.
QByteArrayView Table::rawBytes(int field) const
{
    return fieldcodec::raw(d->fieldAt(field), d->rec.constData());
}
QByteArray Table::text(int field) const { return fieldcodec::text(d->fieldAt(field), d->rec.constData()); }
QByteArray Table::paddedText(int field) const { return rawBytes(field).toByteArray(); }
qint64 Table::integer(int field) const { return fieldcodec::integer(d->fieldAt(field), d->rec.constData()); }
double Table::number(int field) const { return fieldcodec::number(d->fieldAt(field), d->rec.constData()); }
bool Table::logical(int field) const { return fieldcodec::logical(d->fieldAt(field), d->rec.constData()); }

// Reads the text the current image refers to, so after setMemo it returns the new text even before
// the post. A field that is not a memo gives its ordinary text.
QByteArray Table::memo(int field) const
{
    const Field &f = d->fieldAt(field);
    if (f.type != 'M')
        return text(field);
    if (!d->memo.isOpen())
        return {};
    const MemoRef ref = fieldcodec::memoRef(f, d->rec.constData());
    return ref.isEmpty() ? QByteArray() : d->memo.read(ref);
}

QByteArray Table::memoAt(int field, QByteArrayView image) const
{
    const Field &f = d->fieldAt(field);
    // An image too short for the field gives an empty result. Observers get an empty old image for
    // an append, so they can pass it here without a check of their own.
    if (image.size() < f.offset + f.width)
        return {};
    if (f.type != 'M')
        return fieldcodec::text(f, image.constData());
    if (!d->memo.isOpen())
        return {};
    const MemoRef ref = fieldcodec::memoRef(f, image.constData());
    return ref.isEmpty() ? QByteArray() : d->memo.read(ref);
}

bool Table::isDeleted() const { return d->rec.size() > 0 && d->rec.at(0) == '*'; }

// Changes the image in memory and marks it dirty; like the other setters it does not lock the
// record or write. To edit a record others may change, take lockRecord first, which reads it
// again.
void Table::setText(int field, QByteArrayView cp949)
{
    d->requireRecord();
    d->requireWritable();
    d->checkNotWaiting();
    fieldcodec::setText(d->fieldAt(field), d->rec.data(), cp949);
    d->dirty = true;
}

// Converts by field type: for a logical field 0 is false and anything else true, and other types
// that are not numeric get the decimal digits as text.
void Table::setInteger(int field, qint64 value)
{
    d->requireRecord();
    d->requireWritable();
    d->checkNotWaiting();
    const Field &f = d->fieldAt(field);
    if (f.type == 'N' || f.type == 'F')
        fieldcodec::setInteger(f, d->rec.data(), value);
    else if (f.type == 'L')
        fieldcodec::setLogical(f, d->rec.data(), value != 0);
    else
        fieldcodec::setText(f, d->rec.data(), QByteArray::number(value));
    d->dirty = true;
}

void Table::setNumber(int field, double value)
{
    d->requireRecord();
    d->requireWritable();
    d->checkNotWaiting();
    const Field &f = d->fieldAt(field);
    if (f.type == 'N' || f.type == 'F')
        fieldcodec::setNumber(f, d->rec.data(), value);
    else
        throw EngineError(ErrorKind::InvalidArgument,
                          QStringLiteral("숫자 필드가 아닙니다: %1").arg(f.name));
    d->dirty = true;
}

void Table::setLogical(int field, bool value)
{
    d->requireRecord();
    d->requireWritable();
    d->checkNotWaiting();
    fieldcodec::setLogical(d->fieldAt(field), d->rec.data(), value);
    d->dirty = true;
}

void Table::setMemo(int field, QByteArrayView cp949)
{
    d->requireRecord();
    d->requireWritable();
    const locks::WriteScope w = d->writing();
    const Field &f = d->fieldAt(field);
    if (f.type != 'M') {
        setText(field, cp949);
        return;
    }
    // Never into blocks a posted record points at: cancel(), a refused post,
    // a reader elsewhere and a crash before the post all still see the old
    // text. Only blocks no record on disk points at are written again: those
    // this table took for the field since the last post, or, under the
    // record's lock, those its own earlier post of the record let go.
    if (!d->dirty)
        d->pendingMemo.clear();
    const MemoRef current = fieldcodec::memoRef(f, d->rec.constData());
    const auto pending = d->pendingMemo.constFind(field);
    // Block and length must both match, because the image may have been changed by other means
    // since the pending entry was made. For example, a posted text sits at block 10 and the first
    // change goes to block 20; a second change before the post reuses 20. The post frees 10, and
    // the next edit under lock goes there.
    const bool reuse = pending != d->pendingMemo.cend()
                       && pending->block == current.block && pending->length == current.length;
    const quint64 key = Impl::memoKey(d->recno, field);
    const MemoRef freed = d->lockHeldNoIo(d->recno) ? d->freedMemo.value(key) : MemoRef{};
    const MemoRef into = reuse ? current : freed;
    const MemoRef ref = d->memo.write(cp949, into);
    // The place offered to write is a suggestion, so the entry is removed only if the text really
    // went there. Otherwise the old place stays free for a later text.
    if (!reuse && !freed.isEmpty() && ref.block == freed.block)
        d->freedMemo.remove(key);
    fieldcodec::setMemoRef(f, d->rec.data(), ref);
    if (!ref.isEmpty())
        d->pendingMemo.insert(field, ref);
    d->dirty = true;
}

void Table::setBlank(int field)
{
    d->requireRecord();
    d->requireWritable();
    d->checkNotWaiting();
    fieldcodec::setBlank(d->fieldAt(field), d->rec.data());
    d->dirty = true;
}

// The bytes must fill the field exactly; they are copied without conversion or a check against the
// field type.
void Table::setRaw(int field, QByteArrayView bytes)
{
    d->requireRecord();
    d->requireWritable();
    d->checkNotWaiting();
    const Field &f = d->fieldAt(field);
    if (bytes.size() != f.width)
        throw EngineError(ErrorKind::InvalidArgument,
                          QStringLiteral("필드 %1의 크기가 맞지 않습니다.").arg(f.name));
    std::memcpy(d->rec.data() + f.offset, bytes.data(), size_t(f.width));
    d->dirty = true;
}

// The new record becomes current and stays locked, so the caller can fill it and post. unlock
// gives the lock back.
quint32 Table::appendBlank()
{
    d->requireWritable();
    const locks::WriteScope w = d->writing();
    d->post(*this);
    return d->append(*this, d->blank);
}

// Lets a caller look at the table and append with no append by another process in between. Appends
// inside work nest into the same lock.
void Table::underAppendLock(const std::function<void()> &work)
{
    lockHeader();
    try {
        work();
    } catch (...) {
        unlockHeader();
        throw;
    }
    unlockHeader();
}

// Fills the record in memory and then appends it complete, so others do not see a blank record
// first. fill must not move the table, because whatever image is current when it returns is what
// gets appended.
quint32 Table::appendRecord(const std::function<void()> &fill, AppendLock lock)
{
    d->requireWritable();
    const locks::WriteScope w = d->writing();
    d->post(*this);
    const QByteArray savedRec = d->rec;
    const quint32 savedRecno = d->recno;
    const bool savedEof = d->atEof;
    const bool savedBof = d->atBof;
    auto restore = [&] {
        d->rec = savedRec;
        d->recno = savedRecno;
        d->dirty = false;
        d->atEof = savedEof;
        d->atBof = savedBof;
    };
    d->rec = d->blank;
    d->recno = Impl::kStagedRecord;
    d->dirty = false;
    try {
        fill();
    } catch (...) {
        restore();
        throw;
    }
    const QByteArray image = d->rec;
    // The caller's position is put back before the append, so a refused append leaves the table
    // where it was. On success append makes the new record current.
    restore();
    const quint32 n = d->append(*this, image);
    if (lock == AppendLock::Release)
        d->unlockRecordNo(n);
    return n;
}

quint32 Table::Impl::append(Table &t, const QByteArray &image)
{
    HeaderGuard g(this);
    char head[20];   // bytes 4..19: count, lengths, flags, change stamp
    // The count must come from the file or from the batch's own copy, not from the member count,
    // which may be behind appends by other processes.
    if (batchDepth > 0 && batchHeadValid)
        std::memcpy(head + 4, batchHead + 4, 16);
    else if (!io::preadAll(fd, head + 4, 16, DbfHeader::kCountAt))
        damagedFile(path);
    // With a count of 0xFFFFFFFF the sum wraps to 0, and one less gives the number reserved for
    // staged records; both mean there is no room.
    const quint32 n = le32(head + 4) + 1;
    if (n == 0 || n == kStagedRecord)
        throw EngineError(ErrorKind::ValueTooLarge, QStringLiteral("테이블이 가득 찼습니다."));
    // Taken while the header lock is held, so no other process can pick the same number. On
    // success the lock stays for the caller.
    lockRecordNo(n);
    try {
        // Undo: the count and change counter as read, the end mark where it was.
        const auto restore = [&] {
            const char end = DbfHeader::kEndMark;
            io::pwriteAll(fd, head + 4, 16, DbfHeader::kCountAt);
            io::pwriteAll(fd, &end, 1, offsetOf(n));
        };
        observedWrite(t, n, QByteArray(), image, [&] {
            // Record bytes and the end mark after them first, then the header
            // count: a crash in between leaves a file longer than its count,
            // which opens.
            writeRaw(n, image.constData(), true);
            // Header bytes 1..19 in one write: date, count, the lengths and
            // flags as read, the change counter plus one.
            char h[19];
            // This buffer starts at file byte 1, so each offset is one lower than in the file: the
            // count at byte 4 is at h + 3, and the counter at kChangeAt - 1.
            std::memcpy(h + 3, head + 4, 16);
            const QDate today = currentDate();
            // One byte holds the year within its century: 2031 is stored as 31.
            h[0] = char(today.year() % 100);
            h[1] = char(today.month());
            h[2] = char(today.day());
            putLe32(h + 3, n);
            putLe32(h + DbfHeader::kChangeAt - 1, le32(head + DbfHeader::kChangeAt) + 1);
            if (!io::pwriteAll(fd, h, 19, DbfHeader::kDateAt)) {
                restore();
                ioFailed(path);
            }
        }, restore);
    } catch (...) {
        unlockRecordNo(n);
        throw;
    }
    if (batchDepth > 0) {
        // The batch's copy is updated after the write succeeded, so a refused append leaves the
        // next one with the old count and the same record number.
        std::memcpy(batchHead + 4, head + 4, 16);
        putLe32(batchHead + DbfHeader::kCountAt, n);
        putLe32(batchHead + DbfHeader::kChangeAt, le32(head + DbfHeader::kChangeAt) + 1);
        batchHeadValid = true;
        batchCounterWritten = true;   // the header write above carried it
        batchCounterPending = false;
    }
    count = n;
    rec = image;
    recno = n;
    keepDiskImage(n, image.constData());
    dirty = false;
    pendingMemo.clear();
    atEof = atBof = false;
    return n;
}

void Table::lockRecord()
{
    d->requireRecord();
    const locks::WriteScope w = d->writing();
    const quint32 n = d->recno;
    d->lockRecordNo(n);
    // The image may have been read before the lock was granted, and another process may have
    // written in between, so it is read again. An edit already begun is kept instead.
    if (!d->dirty) {
        try {
            d->readRaw(n, d->rec.data());
            d->keepDiskImage(n, d->rec.constData());
        } catch (...) {
            d->unlockRecordNo(n);
            throw;
        }
    }
}

void Table::lockRecord(quint32 recno)
{
    go(recno);
    lockRecord();
}

// Covers single record locks only; a record protected by the table lock or an exclusive open alone
// is not reported.
bool Table::isRecordLocked(quint32 recno) const { return d->locked.contains(recno); }

void Table::post() { d->post(*this); }

void Table::unlock()
{
    if (d->fd < 0)
        return;
    d->checkNotWaiting();
    d->post(*this);
    // unlockRecordNo removes from the set, so the loop runs over a copy.
    const QList<quint32> all = d->locked.values();
    for (quint32 n : all)
        d->unlockRecordNo(n);
}

void Table::unlock(quint32 recno)
{
    if (d->fd < 0)
        return;
    d->checkNotWaiting();
    // A pending edit is written while its lock still holds. Releasing a record other than the
    // current one leaves the edit pending.
    if (recno == d->recno)
        d->post(*this);
    d->unlockRecordNo(recno);
}

// Brings back the record as it is in the file now and keeps its lock. Memo blocks written for the
// edit are no longer reused.
void Table::cancel()
{
    if (d->recno == 0 || !d->dirty)
        return;
    d->checkNotWaiting();
    d->readRaw(d->recno, d->rec.data());
    d->dirty = false;
    d->pendingMemo.clear();
}

void Table::editRecord(quint32 recno, const std::function<void()> &change)
{
    // An edit inside an edit of the same record would give back the outer
    // edit's lock when it ends: refused, never released silently.
    if (isRecordLocked(recno))
        throw EngineError(ErrorKind::InvalidArgument,
                          QStringLiteral("이 컴퓨터에서 이미 수정하고 있는 자료입니다. 그 작업을 마친 뒤 다시 시도하십시오."));
    lockRecord(recno);
    try {
        change();
        post();
    } catch (...) {
        // Has to come before unlock, which would otherwise post the half-finished edit of the
        // current record.
        cancel();
        unlock(recno);
        throw;
    }
    unlock(recno);
}

// Sets the mark and posts at once, together with any other unposted changes in the image. The data
// stay in the file until pack, so recall can undo it.
void Table::markDeleted()
{
    d->requireRecord();
    d->requireWritable();
    const locks::WriteScope w = d->writing();
    d->rec[0] = '*';
    d->dirty = true;
    d->post(*this);
}

void Table::recall()
{
    d->requireRecord();
    d->requireWritable();
    const locks::WriteScope w = d->writing();
    d->rec[0] = ' ';
    d->dirty = true;
    d->post(*this);
}

void Table::lockHeader() { d->lockHeader(); }
void Table::unlockHeader() { d->unlockHeader(); }

void Table::lockTable()
{
    d->requireOpen();
    const locks::WriteScope w = d->writing();
    if (d->tableDepth == 0 && !d->exclusive)
        locks::lockWait(d->fd, locks::kTableStart, locks::kTableLength, locks::Kind::Exclusive,
                        lockFailedMessage());
    ++d->tableDepth;
}

void Table::unlockTable()
{
    if (d->tableDepth <= 0)
        return;
    if (--d->tableDepth == 0 && !d->exclusive && d->fd >= 0) {
        // The pending edit is written before the range is released, so no other process can write
        // the record first.
        d->post(*this);
        locks::unlock(d->fd, locks::kTableStart, locks::kTableLength);
        if (d->diskImageRecno != 0 && !d->locked.contains(d->diskImageRecno))
            d->diskImageRecno = 0;
        // The range held our own record locks too: take them again (nobody
        // else can have them, we held the whole range).
        for (quint32 n : std::as_const(d->locked))
            locks::tryLock(d->fd, locks::kRecordBase + n, 1, locks::Kind::Exclusive);
    }
}

bool Table::inBatch() const { return d->batchDepth > 0; }

void Table::runBatch(const std::function<void()> &work)
{
    if (!tryRunBatch(work, EngineSettings::lockTimeoutMs()))
        throw EngineError(ErrorKind::LockTimeout, lockFailedMessage());
}

// Returns false, without having run work, if the locks cannot be had in time. It is not a
// transaction: records already written when work throws stay in the file, and only the unposted
// edit is dropped.
bool Table::tryRunBatch(const std::function<void()> &work, int waitMs)
{
    d->requireWritable();
    const locks::WriteScope w = d->writing();
    // A batch inside a batch simply runs as part of the outer one; the locks and the end-of-batch
    // steps stay with the outer call.
    if (d->batchDepth > 0) {
        work();
        return true;
    }
    d->post(*this);
    // Both locks or neither: a writer holding a record lock waits for the
    // append lock to post, and an appender holding the append lock waits
    // for its new record's lock, which the table lock covers.
    const auto bothLocks = [this] {
        if (d->tableDepth > 0
            || locks::tryLock(d->fd, locks::kTableStart, locks::kTableLength, locks::Kind::Exclusive)) {
            if (d->headerDepth > 0 || locks::tryLock(d->fd, locks::kHeaderByte, 1, locks::Kind::Exclusive))
                return true;
            // The table range is given back only if this attempt took it, not if the caller
            // already held it.
            if (d->tableDepth == 0)
                locks::unlock(d->fd, locks::kTableStart, locks::kTableLength);
        }
        return false;
    };
    if (!d->exclusive && !locks::waitFor(bothLocks, waitMs, 200, 20000))
        return false;
    ++d->tableDepth;
    ++d->headerDepth;
    d->batchDepth = 1;
    // Header bytes and records seen before the locks were granted may be out of date, so the
    // caches start empty.
    d->batchHeadValid = false;
    d->batchCounterWritten = d->batchCounterPending = false;
    d->batchBlockCount = 0;
    const QSet<quint32> lockedBefore = d->locked;
    const QList<TableObserver *> obs = d->observers;
    for (TableObserver *o : obs)
        o->batchBegin(*this);
    // The error is kept until the end, because the counter, the observers and the locks must be
    // dealt with after a failed batch as well.
    std::exception_ptr failure;
    try {
        work();
        d->post(*this);
    } catch (...) {
        failure = std::current_exception();
        try {
            cancel();
        } catch (...) {
        }
        // Cleared even if cancel failed; unlockTable below would otherwise post the abandoned
        // edit.
        d->dirty = false;
        // Record locks the failed work took are given back with its edit.
        const QList<quint32> taken = d->locked.values();
        for (quint32 n : taken)
            if (!lockedBefore.contains(n))
                d->unlockRecordNo(n);
    }
    if (d->batchCounterPending) {
        // The change counter as the batch's writes left it, before the index
        // says it is in step with them.
        d->batchCounterPending = false;
        if (!io::pwriteAll(d->fd, d->batchHead + DbfHeader::kChangeAt, 4, DbfHeader::kChangeAt) && !failure) {
            try {
                ioFailed(d->path);
            } catch (...) {
                failure = std::current_exception();
            }
        }
    }
    // Each observer is told of the end even if one before it throws; the first error is the one
    // passed on.
    for (TableObserver *o : obs) {
        try {
            o->batchEnd(*this);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    d->batchDepth = 0;
    d->batchHeadValid = false;
    d->batchBlockCount = 0;
    d->batchBlock = QByteArray();
    unlockHeader();
    unlockTable();
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

// Copies the records without a deletion mark into a new file and puts it in place of the old one.
// Records move up: with 3 and 7 deleted out of 10, the old record 8 becomes 6. The memo references
// are copied as they are.
void Table::pack()
{
    d->requireExclusive(QStringLiteral("정리(PACK)"));
    d->post(*this);
    for (TableObserver *o : std::as_const(d->observers))
        o->tableRewriteBegin(*this);
    const quint32 c = refreshRecordCount();
    const int len = d->hdr.recordLength;
    QByteArray header(d->hdr.headerLength, '\0');
    if (!io::preadAll(d->fd, header.data(), size_t(header.size()), 0))
        damagedFile(d->path);
    quint32 kept = 0;
    d->rewriteFrom(QByteArray(), [&](int nfd) {
        constexpr quint32 kChunk = 4096;
        QByteArray in, out;
        off_t wpos = off_t(d->hdr.headerLength);
        for (quint32 first = 1; first <= c; first += kChunk) {
            const quint32 n = std::min(kChunk, c - first + 1);
            in.resize(qsizetype(n) * len);
            if (!io::preadAll(d->fd, in.data(), size_t(in.size()), d->offsetOf(first)))
                damagedFile(d->path);
            out.clear();
            for (quint32 i = 0; i < n; ++i) {
                const char *r = in.constData() + qint64(i) * len;
                // Records are copied as stored, without decrypting, so both forms of the deletion
                // mark are tested: '*' for plain and 'D' for enciphered ones.
                if (r[0] == '*' || r[0] == 'D')
                    continue;
                out.append(r, len);
                ++kept;
            }
            if (!io::pwriteAll(nfd, out.constData(), size_t(out.size()), wpos))
                ioFailed(d->path);
            wpos += out.size();
        }
        const char end = DbfHeader::kEndMark;
        if (!io::pwriteAll(nfd, &end, 1, wpos))
            ioFailed(d->path);
        // The header goes in last, when the number of kept records is known. The counter moves on
        // by one, so a reader comparing it notices the change.
        putLe32(header.data() + DbfHeader::kCountAt, kept);
        putLe32(header.data() + DbfHeader::kChangeAt, le32(header.constData() + DbfHeader::kChangeAt) + 1);
        if (!io::pwriteAll(nfd, header.constData(), size_t(header.size()), 0))
            ioFailed(d->path);
    });
    d->count = kept;
    // The old record number may now belong to another record, so no record is current after a
    // pack.
    d->setCurrentBlank();
    d->atEof = d->atBof = true;
    for (TableObserver *o : std::as_const(d->observers))
        o->tableRewritten(*this);
}

void Table::zap()
{
    d->requireExclusive(QStringLiteral("비우기(ZAP)"));
    // A pending edit is discarded and not posted, as its record is about to go.
    d->dirty = false;
    for (TableObserver *o : std::as_const(d->observers))
        o->tableRewriteBegin(*this);
    QByteArray header(d->hdr.headerLength, '\0');
    if (!io::preadAll(d->fd, header.data(), size_t(header.size()), 0))
        damagedFile(d->path);
    putLe32(header.data() + DbfHeader::kCountAt, 0);
    putLe32(header.data() + DbfHeader::kChangeAt, le32(header.constData() + DbfHeader::kChangeAt) + 1);
    d->rewriteFrom(QByteArray(), [&](int nfd) {
        QByteArray all = header;
        all.append(DbfHeader::kEndMark);
        if (!io::pwriteAll(nfd, all.constData(), size_t(all.size()), 0))
            ioFailed(d->path);
    });
    d->count = 0;
    d->freedMemo.clear();
    // Done after the table has been emptied: stopping in between leaves unused texts, while the
    // other order would leave records pointing at texts that are gone. The block size is read
    // before the close and carried over.
    if (d->memo.isOpen()) {
        // The .DBF no longer points into the memo file; start an empty one.
        const int bs = d->memo.blockSize();
        d->memo.close();
        const QString tmp = d->memoPath + QStringLiteral(".tmp%1").arg(::getpid());
        MemoFile::create(tmp, bs);
        if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(d->memoPath).constData()) != 0)
            ioFailed(d->memoPath);
        d->memo.open(d->memoPath, true);
    }
    d->setCurrentBlank();
    d->atEof = d->atBof = true;
    for (TableObserver *o : std::as_const(d->observers))
        o->tableRewritten(*this);
}

void Table::copyTo(const QString &targetPath)
{
    d->requireOpen();
    d->post(*this);
    const QString target = withDbfSuffix(targetPath);
    // The table lock keeps record writes out and the header lock keeps appends out, so count,
    // records and header belong together. The count is read after both are held.
    lockTable();
    struct Unlocker {
        Table *t;
        ~Unlocker() { t->unlockTable(); }
    } unlocker{this};
    Impl::HeaderGuard g(d.get());
    const quint32 c = refreshRecordCount();
    const qint64 len = qint64(d->hdr.headerLength) + qint64(c) * d->hdr.recordLength;
    QByteArray all(qsizetype(len), Qt::Uninitialized);
    // Reads just the header and the counted records, then adds a fresh end mark, so leftovers of
    // an interrupted append are not copied. Enciphered records stay so, and the copy needs the
    // same password.
    if (!io::preadAll(d->fd, all.data(), size_t(len), 0))
        damagedFile(d->path);
    all.append(DbfHeader::kEndMark);
    if (d->memo.isOpen()) {
        QFile in(d->memoPath);
        if (!in.open(QIODevice::ReadOnly))
            ioFailed(d->memoPath);
        io::writeFileAtomically(memoPathFor(target), in.readAll());
    }
    io::writeFileAtomically(target, all);
}

// Ignores null and an observer already in the list. The table keeps the bare pointer and does not
// own it, so an observer must be removed before it is destroyed.
void Table::addObserver(TableObserver *observer)
{
    if (observer && !d->observers.contains(observer))
        d->observers.append(observer);
}

void Table::removeObserver(TableObserver *observer) { d->observers.removeAll(observer); }

// --- RecordScanner ------------------------------------------------------------

RecordScanner::RecordScanner(const Table &table, quint32 first, quint32 chunk)
    : m_table(table), m_chunk(chunk ? chunk : 1), m_next(first ? first : 1)
{
}

// Serves records from a buffer and reads the next chunk when it runs out: with chunk 3 from record
// 1, one read serves 1 to 3, and m_next = 4 starts the next. Deleted records are returned too. At
// the end it gives false, and a later call looks again.
bool RecordScanner::next()
{
    if (m_recno != 0 && m_next > m_bufferFirst && m_next < m_bufferFirst + m_bufferCount) {
        m_recno = m_next++;
        return true;
    }
    m_bufferCount = m_table.readRecords(m_next, m_chunk, m_buffer);
    m_bufferFirst = m_next;
    if (m_bufferCount == 0)
        return false;
    m_recno = m_next++;
    return true;
}

// Usable after next has returned true. The pointer leads into the buffer and becomes invalid when
// next reads another chunk.
const char *RecordScanner::record() const
{
    return m_buffer.constData() + qint64(m_recno - m_bufferFirst) * m_table.recordLength();
}

} // namespace gwdb
