#pragma once
// The compound index of one table: the file NAME.NSX next to NAME.DBF, holding
// every tag of the table in creation order. Order number n (1-based) selects
// the n-th tag; order 0 is the natural record order and needs no index.
//
// What a tag holds: one entry (key bytes, record number) per record that is
// not marked deleted and for which the tag's condition is true. Deleted
// records carry no entries, so every seek, count and position skips them.
// Entries are ordered by key bytes (plain byte order, CP949 text as stored),
// then by record number. A descending tag is walked in the opposite order
// (record numbers too). Numeric keys are stored as 8 order-preserving bytes
// (see encodeNumberKey), logical keys as 'F'/'T', text keys (dates are text)
// as the expression's bytes, cut to kMaxKeyLength.
//
// File format "GWNSX1" (all integers little-endian, pages of kPageSize bytes):
//   page 0, header:
//     0  char[8]  signature "GWNSX1\0\0"
//     8  u32      format version (1)
//     12 u32      page size
//     16 u32      page count (file length / page size)
//     20 u32      first free page (0 = none); a free page keeps the next at 4
//     24 u64      index change counter: bumped by every update, so readers in
//                 other processes know their cached pages are stale
//     32 u64      table change counter the index is current with
//     40 u32      update mark: non-zero (the writer's pid) while an update is
//                 in progress; left set by a writer that died mid-update
//     44 u32      tag count
//     48 u32      checksum of the tag directory bytes
//     52 u32      end of the tag directory
//     64 ...      tag directory, per tag: u32 root page, u32 height, u32 entry
//                 count, u8 key type, u8 descending, then u16 length + bytes
//                 for name, key expression and condition
//     7936 u8[256] holder flags (see Holders below)
//   tree pages (B+tree, one per tag, counted: every branch entry carries the
//   number of entries below it):
//     0  u8  kind (1 leaf, 2 branch)   1 u8 0   2 u16 entry count
//     4  u32 0 (reserved)   8 u32 0 (reserved)   12 u32 0 (leaves carry no
//        links to their neighbours: walks descend by the counts)
//     16 entries packed one after another:
//        leaf:   u16 key length, key bytes, u32 record number
//        branch: u16 key length, key bytes, u32 record number (the lowest
//                entry below), u32 child page, u32 entries below
//
// Locking: the .NSX has its own open-file-description lock byte at 2^32
// (beyond any data offset). A record write of a table with its index
// attached runs, under the table's record or append lock and its header
// lock: index lock taken exclusively, update mark set in the file, keys
// worked out in memory and room for new pages taken (anything that refuses
// the write refuses it here, before the record is touched), record bytes and
// the table's change counter written, pages and header written (index change
// counter bumped, table counter stepped, mark cleared), lock released. So the
// two change counters only ever move together under the lock: an opener that
// reads both under the lock shared always sees a current index as current.
// A writer killed in between leaves the mark set with nobody holding the
// lock; any mark seen under the lock therefore belongs to a writer that is
// gone (or to a page that failed its check). Every holder that meets it
// rebuilds the index in place while the table stays shared (built aside as
// NAME.NSX.<pid>.tmp from the records, which stand still while the lock is
// held exclusively; then copied over the file, pages first and the cleared
// header last) and carries on; so does an opener. A reader takes the byte
// shared for one operation, except when all it needs is in its cache (below).
//
// Checks: every page read from the file is checked (layout, entries in order,
// record numbers from 1, children inside the file), every descent checks the
// counts, every entry's record exists and every step of a walk lands beyond
// where it started; a failure marks the index, which is then rebuilt as above.
//
// Current: an index is current when it is ours and sound, unmarked, its table
// counter equals the table's change counter (every record write of any
// process steps both), and no holder died (below). A marked one is repaired
// in place (above); anything else is rebuilt under the exclusive open; a
// missing, foreign or damaged file with the opener's tags, a stale one with
// its own. Files NAME.NSX.<pid>.tmp of processes that no longer run are
// leftovers of killed builds: an opener removes them.
//
// Holders: every process that keeps the index current holds a slot (lock
// byte 2^32 + 64 + n, flag byte n of the last 256 bytes of page 0) while it
// has the index attached, and clears the flag when it detaches. A flag whose
// lock nobody holds belongs to a process that died. Its record writes all
// happened under the mark, but the records are still compared with every
// tag (under the lock) before its flag is cleared: current when they agree,
// rebuilt otherwise.
//
// Caching: pages read are cached per process (decoded, up to 4096 pages) and
// belong to the index change counter they were read under. Every operation
// first reads the header's fixed part: with the same counter and no mark the
// cached pages are exactly the file's, and an operation that finds all its
// pages cached runs without taking the lock. Otherwise the cache is dropped
// and the operation runs under the shared lock, so another process's change
// is seen on the next move.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace gwdb {

class Table;
class NsxFile;

// A tag as an opener defines it.
struct TagDef {
    QByteArray name;        // up to 10 ASCII characters, compared without case
    QByteArray keyExpr;     // xBase key expression, e.g. "GWM05" or "CID12N+GWM05"
    QByteArray condition;   // xBase condition ("For" clause); empty = every record
    bool descending = false;
};

enum class KeyType : quint8 { Text = 1, Number = 2, Logical = 3 };

// One entry of a tag. recno 0 means "none" (end of the tag or of the scope).
struct IndexEntry {
    QByteArray key;
    quint32 recno = 0;
    bool isValid() const { return recno != 0; }
};

// Scope of a tag, in the tag's own order: top is where it begins, bottom
// where it ends. A bound covers every key that begins with it (a shorter
// bound is a prefix). An empty optional bound is open.
struct IndexScope {
    QByteArray top;
    QByteArray bottom;
    bool hasTop = false;
    bool hasBottom = false;
};

struct SeekResult {
    IndexEntry entry;     // where the soft seek landed (invalid past the end)
    bool found = false;   // the landing key begins with the sought key
};

// One edge of a range of a tag's entries, taken in ascending key order
// whatever the tag's direction: Open (the first entry, or past the last),
// BeforeKey (before the first entry whose key is not below `key`) or
// AfterPrefix (after the last entry whose key, cut to key's length, is not
// above `key`).
struct KeyEdge {
    enum Kind { Open, BeforeKey, AfterPrefix };
    Kind kind = Open;
    QByteArray key;
};

// The entries of tag `order` from `low` to `high`.
struct KeyRange {
    int order = 0;
    KeyEdge low;
    KeyEdge high;
};

// What a tag's key and condition are made of, for planners that answer
// conditions through the tags.
struct TagShape {
    enum class Condition { None, NotDeleted, NotEmptyField, Other };
    int field = -1;            // field number the key begins with, -1 for anything else
    int fieldWidth = 0;        // bytes of that field in the key
    bool wholeKey = false;     // the key is that field alone
    Condition condition = Condition::None;   // NotEmptyField: !EMPTY(that field)
};

// Reads ranges of tags inside one read of the index (see readInStep).
class TagReader {
public:
    virtual ~TagReader() = default;
    // Ascending ranks [low, high) of the entries of a range (ranks of one
    // tag intersect as intervals).
    virtual void ranks(const KeyRange &range, quint64 &low, quint64 &high) const = 0;
    // Appends the record numbers of the entries at ranks [low, high) of a
    // tag, in ascending key order.
    virtual void records(int order, quint64 low, quint64 high, std::vector<quint32> &out) const = 0;

    qint64 count(const KeyRange &range) const
    {
        quint64 low, high;
        ranks(range, low, high);
        return qint64(high - low);
    }
    void records(const KeyRange &range, std::vector<quint32> &out) const
    {
        quint64 low, high;
        ranks(range, low, high);
        records(range.order, low, high, out);
    }
};

// What a check of an existing .NSX found.
enum class IndexState {
    Missing,    // no file
    Current,    // ours, sound, in step with the table: use as it is
    Stale,      // ours and readable but behind the table or left marked by a
                // dead writer: rebuild (with its own tags)
    Foreign     // not ours or damaged: rebuild with the opener's tags
};

struct IndexInspection {
    IndexState state = IndexState::Missing;
    QList<TagDef> tags;   // the stored tags when state is Current or Stale
    // Stale because a writer died in an update (or a page was found
    // damaged): any holder rebuilds it in place while the table stays shared.
    bool marked = false;
};

class CompoundIndex {
public:
    static constexpr int kPageSize = 8192;
    static constexpr int kMaxKeyLength = 240;

    // An index belongs to one open of its table: destroy it before the table
    // is closed or destroyed. A write through a Table reopened on another
    // file, or after the .NSX was replaced, raises IndexError.
    ~CompoundIndex();
    CompoundIndex(const CompoundIndex &) = delete;
    CompoundIndex &operator=(const CompoundIndex &) = delete;

    // NAME.NSX next to the table's NAME.DBF (same base name and folder; the
    // extension keeps the case of the .DBF's extension).
    static QString pathFor(const QString &dbfPath);

    // Looks at an existing index without changing its tags. Takes the index
    // lock shared, so a writer in progress in another process is waited for.
    // When a holder died, compares every tag with the records (a full read of
    // the table): Current, and the dead holder's flag cleared, when they
    // agree; Stale otherwise.
    static IndexInspection inspect(const QString &nsxPath, const Table &table);

    // Writes a new index with these tags (creation order) from the table's
    // records and attaches it to the table. The table must be open
    // exclusively. The file is written under another name and renamed into
    // place. Throws EngineError (ErrorKind::NotExclusive, IndexError, ...).
    static std::unique_ptr<CompoundIndex> build(Table &table, const QString &nsxPath,
                                                const QList<TagDef> &tags);

    // Opens an index that inspect() reported Current and attaches it to the
    // table (shared or exclusive open). Throws EngineError(IndexError) when
    // it is not current after all (the caller then rebuilds).
    static std::unique_ptr<CompoundIndex> open(Table &table, const QString &nsxPath);

    // The whole opener rule in one call: a missing, foreign, damaged or stale
    // index is rebuilt (stale ones with their stored tags, the others with
    // `tags`), which needs the table open exclusively: when `table` is open
    // shared, `reopen(true)` is called to reopen it exclusively and
    // `reopen(false)` afterwards to go back to shared; the reopen throws
    // FileLocked when another workstation holds the table.
    using Reopen = std::function<void(Table &table, bool exclusive)>;
    static std::unique_ptr<CompoundIndex> openOrBuild(Table &table, const QString &nsxPath,
                                                      const QList<TagDef> &tags,
                                                      const Reopen &reopen);

    QString path() const;

    // Tags: order numbers 1..tagCount(). orderOf() is 0 for an unknown name.
    int tagCount() const;
    TagDef tag(int order) const;
    int orderOf(const QByteArray &tagName) const;
    KeyType keyType(int order) const;
    const TagShape &shape(int order) const;

    // The key a record image has in a tag, and whether the record belongs to
    // the tag at all (not deleted, condition true). The image starts with
    // the delete byte.
    QByteArray keyOf(int order, const QByteArray &recordImage) const;
    bool includes(int order, const QByteArray &recordImage) const;

    // Order-preserving 8-byte form of a number (negatives before positives);
    // seeks on numeric tags use it.
    static QByteArray encodeNumberKey(double value);
    static double decodeNumberKey(const QByteArray &key);

    // Navigation, all in the tag's own order, limited to the scope. The
    // returned entry is invalid when there is none. next/prev start from an
    // entry that may have gone meanwhile (changed by another process): they
    // move to the neighbour of where it would be.
    IndexEntry first(int order, const IndexScope &scope = {}) const;
    IndexEntry last(int order, const IndexScope &scope = {}) const;
    IndexEntry next(int order, const IndexEntry &from, const IndexScope &scope = {}) const;
    IndexEntry prev(int order, const IndexEntry &from, const IndexScope &scope = {}) const;

    // Soft seek: lands on the first entry (in tag order) whose key, cut to
    // the sought key's length, is not before the sought key; found when it
    // equals it. For a descending tag that is the greatest key beginning
    // with the sought key, else the next smaller one.
    SeekResult seek(int order, const QByteArray &key, const IndexScope &scope = {}) const;

    // Entries in the scope, the 1-based position of an entry in it (0 when
    // the entry is outside the scope), and the entry at a position (invalid
    // when out of range). Counted tree: each costs one descent.
    qint64 count(int order, const IndexScope &scope = {}) const;
    qint64 position(int order, const IndexEntry &at, const IndexScope &scope = {}) const;
    IndexEntry entryAt(int order, qint64 position, const IndexScope &scope = {}) const;

    // Runs `read` as one read of the index when the index is in step with
    // its table right now: the table change counter it is current with
    // equals the table's, no update is in progress and the file is still the
    // one attached. False, without calling it, otherwise (a stale index, or a
    // writer between its record and its keys): the caller then walks the
    // records. `read` may be called again from the start when the cached
    // pages turn out to be incomplete.
    bool readInStep(const std::function<void(const TagReader &)> &read) const;

    // The entry of a record in a tag (from its current image); invalid when
    // the record does not belong to the tag.
    IndexEntry entryOf(int order, quint32 recno) const;

    // Rebuilds every tag from the table (pack, zap, whole-table refill). The
    // table must be open exclusively.
    void rebuild();

    // Index change counter; moves when any process updates the index.
    quint64 changeCounter() const;

    // Walks every tree and checks order, counts and separators (tests and
    // the system check). False with a reason when something is wrong.
    bool checkStructure(QString *why = nullptr) const;

private:
    struct Impl;
    explicit CompoundIndex(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace gwdb
