#pragma once
// gwdb::Table: one open dBASE table (.DBF with its .SMT memo file).
//
// Several Table objects may be open on the same file, in one process or in
// several processes on several workstations; they exclude each other through
// byte-range locks (see locks.h). While a write waits for a lock, every other
// write of its thread to the file, and every move of the waiting Table, is
// refused (locks::WriteScope); a wait the user gives up ends the write with
// ErrorKind::WaitGivenUp (locks::waitFor). The usual edit cycle is
//     lockRecord(n) (re-reads the record), set fields, post(), unlock()
// and an append is
//     appendRecord(fill) (new record written with its fields, lock released)
// or appendBlank() (new record, locked), set fields, post(), unlock().
// unlock() posts pending changes first; nothing is ever unlocked unwritten.
// Moving to another record (go, first, last, skip) and close() post pending
// changes of the current record too.

#include "engine/engine_error.h"
#include "engine/field.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace gwdb {

class Table;

// Write hook of the index layer. A record write runs, under the locks that
// protect it (record or append lock, then the header lock):
//   prepareWrite (every observer) -> record bytes, count, change counter ->
//   recordWritten (every observer) -> locks released.
// Everything that can refuse a write happens in prepareWrite, before the
// first byte goes out: a refused write leaves the table exactly as it was.
class TableObserver {
public:
    virtual ~TableObserver() = default;
    // Takes what the write needs and checks what can refuse it (throws to
    // refuse). Images are whole decrypted records including the delete byte;
    // oldImage is empty for an append.
    virtual void prepareWrite(Table &, quint32 /*recno*/, const QByteArray & /*oldImage*/,
                              const QByteArray & /*newImage*/) {}
    // The prepared write did not happen (its bytes could not be written, or
    // another observer refused): give back what prepareWrite took.
    virtual void writeAbandoned(Table &) {}
    // A record was appended (oldImage empty) or rewritten (post, delete mark):
    // its bytes and the change counter are on disk.
    virtual void recordWritten(Table &table, quint32 recno,
                               const QByteArray &oldImage, const QByteArray &newImage) = 0;
    // Around pack, zap and other whole-table refills: after tableRewritten the
    // record numbers have changed and the index must be rebuilt. Both are
    // called while the table is held exclusively.
    virtual void tableRewriteBegin(Table &) {}
    virtual void tableRewritten(Table &table) = 0;
    // Around a batch (Table::runBatch): between the two, record writes may
    // keep their work in memory and finish it at batchEnd, which runs while
    // the batch's locks are still held (also when the batch failed).
    virtual void batchBegin(Table &) {}
    virtual void batchEnd(Table &) {}
};

// Whether appendRecord keeps the new record locked for the caller.
enum class AppendLock { Release, Keep };

enum class OpenMode { Shared, Exclusive };

class Table {
public:
    Table();
    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    // --- creation and whole-file helpers -------------------------------
    // Writes an empty table (.DBF, and .SMT when a memo field exists) at path
    // (".DBF" is added when the name has no extension). Refuses bad field
    // lists (InvalidArgument). An existing file is replaced. A password
    // writes the table encrypted with the legacy table cipher.
    static void create(const QString &path, const QList<FieldDef> &fields,
                       const QByteArray &password = {});
    // True when the table can be opened exclusively right now (nobody else
    // has it open). Never throws.
    static bool tryOpenExclusive(const QString &path, const QByteArray &password = {});
    // The memo file path that belongs to a .DBF path (NAME.SMT, same folder,
    // extension case following the .DBF's).
    static QString memoPathFor(const QString &dbfPath);

    // --- open / close --------------------------------------------------
    // Throws FileMissing, FileLocked (exclusive refused, or the table is held
    // exclusively elsewhere), DamagedFile, WrongPassword.
    void open(const QString &path, OpenMode mode = OpenMode::Shared,
              const QByteArray &password = {});
    void close();   // posts pending changes, releases every lock
    bool isOpen() const;
    bool isExclusive() const;
    QString path() const;       // .DBF path as opened
    QString memoPath() const;   // empty when the table has no memo field
    bool hasMemo() const;
    bool isEncrypted() const;

    // --- structure -----------------------------------------------------
    int fieldCount() const;
    const Field &field(int index) const;           // 0-based
    const QList<Field> &fields() const;
    int fieldIndex(QStringView name) const;        // case-insensitive; -1 when missing
    int fieldIndexOrThrow(QStringView name) const; // FieldNotFound
    char fieldType(QStringView name) const;        // 0 when missing
    int recordLength() const;                      // including the delete byte
    int headerLength() const;
    quint8 versionByte() const;
    quint8 codePageByte() const;

    // --- records -------------------------------------------------------
    // Record count from the header (deleted records included). The cached
    // value; refreshRecordCount() reads it again from the file.
    quint32 recordCount() const;
    quint32 refreshRecordCount();
    // Change counter kept in the header (bytes 16..19): every record write of
    // any process that the write hook reports (append, post, delete mark)
    // adds exactly one, under the header lock; pack and zap add one too.
    // Read from the file on every call.
    quint32 changeCounter() const;

    // Reads one record image (decrypted) into out without moving the current
    // record. False when recno is outside 1..count (count refreshed first).
    bool readRecord(quint32 recno, QByteArray &out) const;
    // Reads records first..first+n-1 into out (n * recordLength bytes); returns
    // how many were read. For index builds and scans.
    quint32 readRecords(quint32 first, quint32 n, QByteArray &out) const;

    // Current record: go() loads it (throws InvalidArgument outside 1..count).
    void go(quint32 recno);
    quint32 recno() const;          // 0 when there is no current record
    const QByteArray &record() const;   // current image (with pending edits)
    bool isDirty() const;

    // Natural-order walk; deleted records are skipped while the engine
    // setting hides them. False (and eof/bof set) when there is none.
    bool first();
    bool last();
    bool skip(qint64 n = 1);
    bool eof() const;
    bool bof() const;

    // --- field access on the current record -----------------------------
    QByteArrayView rawBytes(int field) const;
    QByteArray text(int field) const;     // CP949 bytes, trailing blanks removed
    QByteArray paddedText(int field) const;
    qint64 integer(int field) const;
    double number(int field) const;
    bool logical(int field) const;
    QByteArray memo(int field) const;     // CP949 memo text
    // The memo text an image of a record of this table points at (a memo
    // field) or its text (any other field).
    QByteArray memoAt(int field, QByteArrayView image) const;
    bool isDeleted() const;

    // Writes into the current record (pending until post).
    void setText(int field, QByteArrayView cp949);
    void setInteger(int field, qint64 value);
    void setNumber(int field, double value);
    void setLogical(int field, bool value);
    void setMemo(int field, QByteArrayView cp949);   // writes the memo blocks now
    void setBlank(int field);
    void setRaw(int field, QByteArrayView bytes);    // exact width expected

    // --- writing --------------------------------------------------------
    // Adds a blank record at the end, makes it current and keeps it locked.
    quint32 appendBlank();
    // Adds a record holding what fill sets, written in one step with its
    // keys: fill runs on a blank image made current for it and may only set
    // fields (and read them). The new record is then current; its lock is
    // released unless the caller asks to keep it (AppendLock::Keep: then
    // unlock it as after appendBlank). When fill throws, nothing is appended
    // and the record that was current stays current.
    quint32 appendRecord(const std::function<void()> &fill, AppendLock lock = AppendLock::Release);
    // Locks the current record (waits up to the engine lock time-out; throws
    // LockTimeout) and re-reads it from the file.
    void lockRecord();
    void lockRecord(quint32 recno);   // go + lock
    bool isRecordLocked(quint32 recno) const;
    // Writes pending changes of the current record (under its lock; a
    // record not locked by this table is locked for the write).
    void post();
    // Posts pending changes, then releases the record locks of this table.
    void unlock();
    void unlock(quint32 recno);
    // Discards pending changes of the current record.
    void cancel();
    // Lock, edit, post, unlock: locks record recno, runs change on it and
    // posts it; when change or the post throws, the edit is discarded and
    // the lock released before the error goes on. An edit of a record this
    // table already holds locked (an edit inside an edit) is refused with
    // EngineError (InvalidArgument): ending it would give back the outer
    // holder's lock.
    void editRecord(quint32 recno, const std::function<void()> &change);
    // Sets / clears the delete mark of the current record and writes it.
    void markDeleted();
    void recall();

    // Header/append lock and whole-table write lock (held by this object
    // until released; nestable by the same object).
    void lockHeader();
    void unlockHeader();
    // Runs work holding the header/append lock, released when work returns
    // or throws: a free key checked and a record appended inside it are one
    // step for every other holder of the table.
    void underAppendLock(const std::function<void()> &work);
    void lockTable();      // excludes every record lock of every other holder
    void unlockTable();

    // Runs work, which writes many records of this table, as one batch: the
    // whole-table write lock and the append lock are taken once (together,
    // or neither, so that no other writer can hold one while waiting for
    // the other), record writes inside need no lock of their own, and the
    // index keeps the pages the batch changes in memory, writing each once
    // at the end. The index's update mark covers the whole batch: a process
    // that dies inside leaves it marked, and every other holder rebuilds it
    // from the records. Other holders wait for the batch as for one write
    // (their lock time-out applies). When work throws, the edit in progress
    // is discarded and every record posted before stays, with its keys.
    // Nested calls join the outer batch. work must not write this table
    // through another Table object of this process (it would wait for the
    // batch's own locks).
    void runBatch(const std::function<void()> &work);
    // As runBatch, but waits at most waitMs for the batch's locks (0: one
    // try) and returns false, without running work, when they could not be
    // had (another holder keeps a record locked, or writes). For commands
    // that then write the same records one by one, each under its own lock.
    bool tryRunBatch(const std::function<void()> &work, int waitMs = 0);
    bool inBatch() const;

    // --- whole-table operations (exclusive open only) -------------------
    void pack();   // drops deleted records; writes a new file, renames it in
    void zap();    // removes every record; new empty .DBF and .SMT
    // Copies the open table's files (.DBF, .SMT) to targetPath (".DBF" added
    // when there is no extension), consistent under the table write lock.
    void copyTo(const QString &targetPath);

    // --- index write hook -----------------------------------------------
    void addObserver(TableObserver *observer);
    void removeObserver(TableObserver *observer);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Reads a table's records in natural order a chunk at a time (one read per
// chunk), for index builds and full scans, without moving the table's
// current record. Deleted records are returned too: check isDeleted().
class RecordScanner {
public:
    explicit RecordScanner(const Table &table, quint32 first = 1, quint32 chunk = 256);
    bool next();                  // moves to the next record; false at the end
    quint32 recno() const { return m_recno; }
    const char *record() const;   // decrypted image, valid until next()
    bool isDeleted() const { return record()[0] == '*'; }

private:
    const Table &m_table;
    QByteArray m_buffer;
    quint32 m_chunk;
    quint32 m_bufferFirst = 0;    // record number of the first buffered record
    quint32 m_bufferCount = 0;
    quint32 m_recno = 0;
    quint32 m_next;
};

} // namespace gwdb
