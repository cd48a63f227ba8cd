#pragma once
// NsxFile: the page file under a compound index (layout in index.h).
//
// Owns the file descriptor, the header page (tag directory included), the
// per-process page cache and the index lock byte. Every tree operation runs
// between begin/end of a read (lock shared) or a write (lock exclusive, update
// mark set). begin*() re-reads the header's fixed part and drops every cached
// page when another process changed the index since the cache was filled.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace gwdb {

struct NsxTag {
    QByteArray name;
    QByteArray keyExpr;
    QByteArray condition;
    bool descending = false;
    quint8 keyType = 1;
    quint32 root = 0;
    quint32 height = 1;     // 1 = the root is a leaf
    quint32 entries = 0;
};

struct NsxHeader {
    quint32 pageCount = 1;
    quint32 freeHead = 0;
    quint64 changeCounter = 0;
    quint64 tableCounter = 0;
    quint32 updateMark = 0;
    QList<NsxTag> tags;
};

// A page in memory: the raw bytes and the offsets of its entries.
struct NsxPage {
    QByteArray raw;                 // kPageSize bytes
    std::vector<quint16> off;       // entry offsets into raw
    std::vector<quint64> below;     // branch: entries below children 0..i-1 (size n+1)
    mutable bool used = true;       // asked for since the cache was last trimmed
    bool isLeaf() const { return quint8(raw[0]) == 1; }
    int size() const { return int(off.size()); }
    QByteArrayView key(int i) const;
    quint32 recno(int i) const;
    quint32 child(int i) const;     // branch only
    quint32 count(int i) const;     // branch only
    void parse();                   // fills off from raw
};

class NsxFile {
public:
    static constexpr int kPageSize = 8192;
    static constexpr int kPageHeader = 16;
    static constexpr char kSignature[9] = "GWNSX1\0\0";
    static constexpr quint32 kVersion = 1;
    static constexpr int kSlots = 256;
    static constexpr size_t kCachedPages = 4096;   // pages kept in memory between reads

    enum class Check { Ok, Missing, Foreign };

    ~NsxFile();

    // Opens an existing file; Foreign when it is not one of ours or its
    // header cannot be read. Throws nothing.
    static std::unique_ptr<NsxFile> open(const QString &path, Check &result);

    QString path() const { return m_path; }
    // False when the file at path() is no longer the one opened (replaced by
    // a rebuild elsewhere, or removed).
    bool stillInPlace() const;
    const NsxHeader &header() const { return m_header; }
    NsxHeader &header() { return m_header; }

    // Read: takes the lock shared and validates the cache. Throws
    // EngineError(IndexError) when the file is damaged or marked by a dead
    // writer (the caller must rebuild).
    void beginRead();
    void endRead();
    // Lock-free read from cached pages: true when the header (one read) shows
    // the same change counter the cache was filled under and no update in
    // progress. page() then throws CacheMiss for a page not in the cache;
    // the caller starts over with beginRead().
    struct CacheMiss {};
    bool beginCachedRead();
    void endCachedRead() { m_cachedRead = false; }
    // Write: takes the lock exclusively, validates the cache, sets the update
    // mark in the file. endWrite writes the changed pages, bumps the change
    // counter and clears the mark.
    void beginWrite();
    void endWrite();
    // Inside a long write (a batch of record writes under one mark): writes
    // the pages changed so far and drops the unchanged cached pages once they
    // take more than the given numbers, so that memory stays bounded. The
    // mark stays set; endWrite writes the rest and clears it.
    void spill(size_t maxDirtyPages, size_t maxCachedPages);
    bool isWriting() const { return m_writing; }
    // A write that failed half-way: drops the changes in memory and the lock
    // but leaves the update mark set, so nobody trusts the file any more.
    void abandonWrite();
    // A write given up before endWrite wrote anything but the mark: drops
    // the changes in memory, clears the mark and gives the lock back.
    void cancelWrite();
    // Makes sure the file has room for every page the write in progress
    // allocated, so that endWrite cannot run out of space half-way. Throws
    // IoError (disk full) before anything but the mark was written.
    void reserve();
    // A check of a page or a walk failed: marks the file for a rebuild and
    // throws IndexError.
    [[noreturn]] void markDamaged();

    // Repair while other holders keep the index open: beginRepair takes the
    // lock exclusively and says whether the file (still at its path) is
    // marked or unreadable; replaceContents copies a freshly built index
    // file into this one, pages first and the header (mark cleared) last,
    // so a repair killed half-way leaves it marked; endRepair unlocks.
    bool beginRepair();
    void replaceContents(const QString &builtPath);
    void endRepair();
    // Plain lock/header refresh without the damage check (inspection).
    void lockShared();
    void unlock();
    bool refreshHeader();   // false when the header is not readable

    // Pages (valid between begin and end).
    const NsxPage &page(quint32 no);
    NsxPage &pageForWrite(quint32 no);   // marks the whole page dirty
    // Marks only bytes [from, to) of the page dirty, and its header when
    // `head` (small changes in place write only what they changed).
    NsxPage &pageForWrite(quint32 no, int from, int to, bool head);
    quint32 allocatePage();               // returns a zeroed, dirty page number
    void freePage(quint32 no);

    // Writes a complete new index file (used by builds): header + pages
    // already laid out by the caller through the writer.
    static QByteArray encodeHeader(const NsxHeader &h);
    static void encodeHeaderInto(const NsxHeader &h, QByteArray &raw);
    static bool decodeHeader(const QByteArray &raw, NsxHeader &h);

    // Testing aid: drops the cached pages.
    void dropCache();

    // Holder slots: every process that keeps the index current holds one
    // slot (a lock byte at 2^32 + 64 + slot, and a flag byte at the end of
    // the header page) from attach to detach. A flag whose lock nobody holds
    // was left by a holder that died, possibly in the middle of a record
    // write whose keys never arrived.
    void claimSlot();
    void releaseSlot();
    std::vector<int> deadSlots();
    void clearDeadSlots(const std::vector<int> &dead);

private:
    NsxFile() = default;
    void readPage(quint32 no, NsxPage &p);
    bool pageSound(const NsxPage &p, quint32 no) const;
    void writeHeader();
    void writeDirtyPages();
    // Keeps the cache within `limit` pages: leaves not asked for since the
    // last trim go first, then other leaves down to three quarters (branch
    // pages are few and on every descent), all of it when branches alone
    // fill half. Pages let go are kept for reuse.
    void trimCache(size_t limit);
    std::unique_ptr<NsxPage> newPage();
    void lock(short type);
    bool trySlotLock(int slot, short type);
    void setSlotFlag(int slot, bool on);

    QString m_path;
    int m_fd = -1;
    NsxHeader m_header;
    quint64 m_cachedCounter = ~quint64(0);
    std::unordered_map<quint32, std::unique_ptr<NsxPage>> m_cache;
    std::vector<std::unique_ptr<NsxPage>> m_spare;   // page buffers kept for reuse
    struct Dirty {
        quint32 no;
        int from, to;   // bytes to write
        bool head;      // the page header too
    };
    Dirty &markDirty(quint32 no);
    std::vector<Dirty> m_dirty;
    std::unordered_map<quint32, size_t> m_dirtyAt;   // page number -> position in m_dirty
    quint32 m_reservedPages = 0;   // room known to be there (until another holder writes)
    QByteArray m_headerScratch;    // the header page as last encoded for writing
    int m_lockDepth = 0;
    bool m_writing = false;
    int m_slot = -1;
    bool m_cachedRead = false;
    const char *m_headerMap = nullptr;   // page 0 mapped shared, read-only
};

// Entry encoding helpers shared by the tree and the builder.
namespace nsxpage {
void initLeaf(QByteArray &raw);
void initBranch(QByteArray &raw);
int leafEntrySize(int keyLength);
int branchEntrySize(int keyLength);
void appendLeaf(QByteArray &raw, int &used, QByteArrayView key, quint32 recno);
void appendBranch(QByteArray &raw, int &used, QByteArrayView key, quint32 recno,
                  quint32 child, quint32 count);
void setEntryCount(QByteArray &raw, int n);
} // namespace nsxpage

} // namespace gwdb
