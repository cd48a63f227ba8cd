#include "engine/nsx_file.h"

#include "engine/btree.h"
#include "engine/engine_error.h"
#include "engine/engine_settings.h"
#include "engine/locks.h"
#include "engine/table_io.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <atomic>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace gwdb {

using io::preadAll;
using io::pwriteAll;
using io::pwritevAll;

namespace {

// The index lock byte lies beyond any data offset (network file systems block
// reads of locked bytes).
constexpr off_t kLockByte = off_t(1) << 32;
constexpr off_t kSlotLockBase = kLockByte + 64;
constexpr int kDirOffset = 64;
constexpr int kSlotArea = NsxFile::kPageSize - NsxFile::kSlots;

[[noreturn]] void damaged(const QString &path)
{
    throw EngineError(ErrorKind::IndexError,
                      QStringLiteral("색인 파일이 손상되었습니다. 테이블을 다시 열어 색인을 재구성하십시오: %1").arg(path));
}

[[noreturn]] void ioFailed(const QString &path)
{
    throw EngineError(ErrorKind::IoError,
                      QStringLiteral("색인 파일을 읽거나 쓸 수 없습니다: %1 (%2)")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

quint32 rd32(const char *p) { return qFromLittleEndian<quint32>(p); }
quint16 rd16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint64 rd64(const char *p) { return qFromLittleEndian<quint64>(p); }
void wr32(char *p, quint32 v) { qToLittleEndian<quint32>(v, p); }
void wr16(char *p, quint16 v) { qToLittleEndian<quint16>(v, p); }
void wr64(char *p, quint64 v) { qToLittleEndian<quint64>(v, p); }

quint32 fnv1a(const char *p, int n)
{
    quint32 h = 2166136261u;
    for (int i = 0; i < n; ++i) {
        h ^= quint8(p[i]);
        h *= 16777619u;
    }
    return h;
}

} // namespace

// ---------------------------------------------------------------- NsxPage

QByteArrayView NsxPage::key(int i) const
{
    const char *p = raw.constData() + off[size_t(i)];
    return QByteArrayView(p + 2, rd16(p));
}

quint32 NsxPage::recno(int i) const
{
    const char *p = raw.constData() + off[size_t(i)];
    return rd32(p + 2 + rd16(p));
}

quint32 NsxPage::child(int i) const
{
    const char *p = raw.constData() + off[size_t(i)];
    return rd32(p + 6 + rd16(p));
}

quint32 NsxPage::count(int i) const
{
    const char *p = raw.constData() + off[size_t(i)];
    return rd32(p + 10 + rd16(p));
}

void NsxPage::parse()
{
    off.clear();
    const char *p = raw.constData();
    const quint8 kind = quint8(p[0]);
    const int n = rd16(p + 2);
    if ((kind != 1 && kind != 2) || n > NsxFile::kPageSize / 6)
        throw EngineError(ErrorKind::IndexError, QStringLiteral("색인 페이지가 손상되었습니다."));
    off.reserve(size_t(n));
    int at = NsxFile::kPageHeader;
    const int extra = kind == 1 ? 4 : 12;
    for (int i = 0; i < n; ++i) {
        if (at + 2 > NsxFile::kPageSize)
            throw EngineError(ErrorKind::IndexError, QStringLiteral("색인 페이지가 손상되었습니다."));
        const int len = rd16(p + at);
        if (at + 2 + len + extra > NsxFile::kPageSize)
            throw EngineError(ErrorKind::IndexError, QStringLiteral("색인 페이지가 손상되었습니다."));
        off.push_back(quint16(at));
        at += 2 + len + extra;
    }
    below.clear();
    if (kind == 2) {
        below.reserve(size_t(n) + 1);
        quint64 sum = 0;
        below.push_back(0);
        for (int i = 0; i < n; ++i) {
            sum += count(i);
            below.push_back(sum);
        }
    }
}

namespace nsxpage {

void initLeaf(QByteArray &raw)
{
    raw.fill('\0', NsxFile::kPageSize);
    raw[0] = 1;
}

void initBranch(QByteArray &raw)
{
    raw.fill('\0', NsxFile::kPageSize);
    raw[0] = 2;
}

int leafEntrySize(int keyLength) { return 2 + keyLength + 4; }
int branchEntrySize(int keyLength) { return 2 + keyLength + 12; }

void appendLeaf(QByteArray &raw, int &used, QByteArrayView key, quint32 recno)
{
    char *p = raw.data() + used;
    wr16(p, quint16(key.size()));
    std::memcpy(p + 2, key.data(), size_t(key.size()));
    wr32(p + 2 + key.size(), recno);
    used += leafEntrySize(int(key.size()));
}

void appendBranch(QByteArray &raw, int &used, QByteArrayView key, quint32 recno,
                  quint32 child, quint32 count)
{
    char *p = raw.data() + used;
    wr16(p, quint16(key.size()));
    std::memcpy(p + 2, key.data(), size_t(key.size()));
    wr32(p + 2 + key.size(), recno);
    wr32(p + 6 + key.size(), child);
    wr32(p + 10 + key.size(), count);
    used += branchEntrySize(int(key.size()));
}

void setEntryCount(QByteArray &raw, int n) { wr16(raw.data() + 2, quint16(n)); }

} // namespace nsxpage

// ---------------------------------------------------------------- header

QByteArray NsxFile::encodeHeader(const NsxHeader &h)
{
    QByteArray raw(kPageSize, '\0');
    encodeHeaderInto(h, raw);
    return raw;
}

void NsxFile::encodeHeaderInto(const NsxHeader &h, QByteArray &raw)
{
    // Bytes past the end of the directory are left as they are (zeros in a
    // fresh buffer; only the bytes up to its end are ever written out).
    if (raw.size() != kPageSize)
        raw = QByteArray(kPageSize, '\0');
    char *p = raw.data();
    std::memcpy(p, kSignature, 8);
    wr32(p + 8, kVersion);
    wr32(p + 12, kPageSize);
    wr32(p + 16, h.pageCount);
    wr32(p + 20, h.freeHead);
    wr64(p + 24, h.changeCounter);
    wr64(p + 32, h.tableCounter);
    wr32(p + 40, h.updateMark);
    wr32(p + 44, quint32(h.tags.size()));
    int at = kDirOffset;
    auto putText = [&](const QByteArray &t) {
        if (at + 2 + t.size() > kSlotArea)
            throw EngineError(ErrorKind::IndexError, QStringLiteral("색인 태그 정의가 너무 깁니다."));
        wr16(p + at, quint16(t.size()));
        std::memcpy(p + at + 2, t.constData(), size_t(t.size()));
        at += 2 + int(t.size());
    };
    for (const NsxTag &t : h.tags) {
        if (at + 14 > kSlotArea)
            throw EngineError(ErrorKind::IndexError, QStringLiteral("색인 태그 정의가 너무 깁니다."));
        wr32(p + at, t.root);
        wr32(p + at + 4, t.height);
        wr32(p + at + 8, t.entries);
        p[at + 12] = char(t.keyType);
        p[at + 13] = t.descending ? 1 : 0;
        at += 14;
        putText(t.name);
        putText(t.keyExpr);
        putText(t.condition);
    }
    wr32(p + 48, fnv1a(p + kDirOffset, at - kDirOffset));
    wr32(p + 52, quint32(at));
}

bool NsxFile::decodeHeader(const QByteArray &raw, NsxHeader &h)
{
    if (raw.size() < kPageSize)
        return false;
    const char *p = raw.constData();
    if (std::memcmp(p, kSignature, 8) != 0 || rd32(p + 8) != kVersion
        || rd32(p + 12) != quint32(kPageSize))
        return false;
    const quint32 end = rd32(p + 52);
    if (end < quint32(kDirOffset) || end > quint32(kSlotArea)
        || fnv1a(p + kDirOffset, int(end) - kDirOffset) != rd32(p + 48))
        return false;
    NsxHeader out;
    out.pageCount = rd32(p + 16);
    out.freeHead = rd32(p + 20);
    out.changeCounter = rd64(p + 24);
    out.tableCounter = rd64(p + 32);
    out.updateMark = rd32(p + 40);
    const quint32 n = rd32(p + 44);
    if (n > 1000 || out.pageCount == 0 || out.freeHead >= out.pageCount)
        return false;
    int at = kDirOffset;
    auto getText = [&](QByteArray &t) {
        if (at + 2 > int(end))
            return false;
        const int len = rd16(p + at);
        if (at + 2 + len > int(end))
            return false;
        t = QByteArray(p + at + 2, len);
        at += 2 + len;
        return true;
    };
    for (quint32 i = 0; i < n; ++i) {
        if (at + 14 > int(end))
            return false;
        NsxTag t;
        t.root = rd32(p + at);
        t.height = rd32(p + at + 4);
        t.entries = rd32(p + at + 8);
        t.keyType = quint8(p[at + 12]);
        t.descending = p[at + 13] != 0;
        at += 14;
        if (!getText(t.name) || !getText(t.keyExpr) || !getText(t.condition))
            return false;
        if (t.root == 0 || t.root >= out.pageCount || t.height == 0 || t.height > 64)
            return false;
        out.tags.push_back(t);
    }
    h = out;
    return true;
}

// ---------------------------------------------------------------- file

NsxFile::~NsxFile()
{
    if (m_headerMap)
        ::munmap(const_cast<char *>(m_headerMap), size_t(kPageSize));
    if (m_fd >= 0) {
        try {
            releaseSlot();
        } catch (...) {
        }
        ::close(m_fd);
    }
}

std::unique_ptr<NsxFile> NsxFile::open(const QString &path, Check &result)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        result = errno == ENOENT ? Check::Missing : Check::Foreign;
        return nullptr;
    }
    std::unique_ptr<NsxFile> f(new NsxFile);
    f->m_fd = fd;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size >= kPageSize) {
        void *map = ::mmap(nullptr, size_t(kPageSize), PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED)
            f->m_headerMap = static_cast<const char *>(map);
    }
    f->m_path = path;
    f->lockShared();
    const bool ok = f->refreshHeader();
    f->unlock();
    result = ok ? Check::Ok : Check::Foreign;
    if (!ok)
        return nullptr;
    return f;
}

void NsxFile::lock(short type)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockByte;
    fl.l_len = 1;
    if (type == F_UNLCK) {
        ::fcntl(m_fd, F_OFD_SETLK, &fl);
        return;
    }
    // Writers hold the byte for the length of one record's keys: retry in
    // short, growing pauses up to the engine's lock time-out.
    const auto attempt = [&] {
        if (::fcntl(m_fd, F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            ioFailed(m_path);
        return false;
    };
    // Worded as a record wait: the index file means nothing to the user.
    if (!locks::waitFor(attempt, EngineSettings::lockTimeoutMs(), 100, 5000))
        throw EngineError(ErrorKind::LockTimeout, locks::busyMessage());
}

void NsxFile::abandonWrite()
{
    // The mark stays set in the file: every reader reports the index damaged
    // and the next open rebuilds it. Only the lock is given back.
    m_dirty.clear();
    m_dirtyAt.clear();
    m_cache.clear();
    m_cachedCounter = ~quint64(0);
    m_writing = false;
    unlock();
}

void NsxFile::cancelWrite()
{
    m_dirty.clear();
    m_dirtyAt.clear();
    m_cache.clear();
    m_cachedCounter = ~quint64(0);   // the header in memory changed too: read it again
    m_writing = false;
    const char zero[4] = {0, 0, 0, 0};
    pwriteAll(m_fd, zero, 4, 40);   // if this fails the mark stays: rebuilt, never trusted
    unlock();
}

void NsxFile::reserve()
{
    if (m_header.pageCount <= m_reservedPages)
        return;
    const off_t need = off_t(m_header.pageCount) * kPageSize;
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        ioFailed(m_path);
    if (st.st_size < need) {
        const int r = ::posix_fallocate(m_fd, st.st_size, need - st.st_size);
        if (r != 0) {
            errno = r;
            ioFailed(m_path);
        }
    }
    m_reservedPages = m_header.pageCount;
}

void NsxFile::markDamaged()
{
    // Under a writer's own mark nothing more is needed; otherwise mark the
    // file so that the next operation of any holder rebuilds it.
    if (!m_writing) {
        char mark[4];
        wr32(mark, 0xFFFFFFFFu);
        pwriteAll(m_fd, mark, 4, 40);
    }
    damaged(m_path);
}

bool NsxFile::beginRepair()
{
    if (m_lockDepth == 0)
        lock(F_WRLCK);
    ++m_lockDepth;
    m_cachedCounter = ~quint64(0);
    m_cache.clear();
    const bool readable = refreshHeader();
    return !readable || m_header.updateMark != 0;
}

void NsxFile::replaceContents(const QString &builtPath)
{
    const int in = ::open(QFile::encodeName(builtPath).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        ioFailed(builtPath);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{in};
    const qint64 size = io::fileSize(in);
    if (size < kPageSize)
        ioFailed(builtPath);
    QByteArray buf(64 * kPageSize, Qt::Uninitialized);
    for (qint64 at = kPageSize; at < size; at += buf.size()) {
        const size_t n = size_t(std::min<qint64>(buf.size(), size - at));
        if (!preadAll(in, buf.data(), n, off_t(at)) || !pwriteAll(m_fd, buf.constData(), n, off_t(at)))
            ioFailed(m_path);
    }
    // The header last (its mark is clear); the holders' slot bytes stay.
    if (!preadAll(in, buf.data(), size_t(kSlotArea), 0) || !pwriteAll(m_fd, buf.constData(), size_t(kSlotArea), 0))
        ioFailed(m_path);
    if (::ftruncate(m_fd, off_t(size)) != 0)
        ioFailed(m_path);
    m_cache.clear();
    m_dirty.clear();
    m_dirtyAt.clear();
    m_cachedCounter = ~quint64(0);
    if (!refreshHeader())
        damaged(m_path);
}

void NsxFile::endRepair() { unlock(); }

void NsxFile::lockShared()
{
    if (m_lockDepth == 0)
        lock(F_RDLCK);
    ++m_lockDepth;
}

void NsxFile::unlock()
{
    if (m_lockDepth > 0 && --m_lockDepth == 0)
        lock(F_UNLCK);
}

bool NsxFile::refreshHeader()
{
    char fixed[kDirOffset];
    if (!preadAll(m_fd, fixed, sizeof fixed, 0))
        return false;
    if (std::memcmp(fixed, kSignature, 8) != 0)
        return false;
    const quint64 counter = rd64(fixed + 24);
    if (counter == m_cachedCounter) {
        m_header.updateMark = rd32(fixed + 40);
        return true;
    }
    QByteArray raw(kPageSize, '\0');
    if (!preadAll(m_fd, raw.data(), size_t(kPageSize), 0))
        return false;
    NsxHeader h;
    if (!decodeHeader(raw, h))
        return false;
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || st.st_size < off_t(h.pageCount) * kPageSize)
        return false;
    m_header = h;
    m_cache.clear();
    m_cachedCounter = counter;
    m_reservedPages = 0;   // another holder wrote (or repaired) the file: measure it again
    return true;
}

void NsxFile::dropCache()
{
    m_cache.clear();
    m_cachedCounter = ~quint64(0);
}

void NsxFile::beginRead()
{
    // A read inside this holder's own write (a batch reading what it wrote):
    // the pages in memory are the current ones, the mark is its own.
    if (m_writing) {
        ++m_lockDepth;
        return;
    }
    lockShared();
    try {
        if (!refreshHeader() || m_header.updateMark != 0)
            damaged(m_path);
        trimCache(kCachedPages);
    } catch (...) {
        unlock();
        throw;
    }
}

void NsxFile::endRead() { unlock(); }

void NsxFile::trimCache(size_t limit)
{
    if (m_cache.size() <= limit)
        return;
    const size_t kSpare = kCachedPages;   // freed pages would go back to the system and fault in again
    auto release = [&](std::unique_ptr<NsxPage> &p) {
        if (m_spare.size() < kSpare)
            m_spare.push_back(std::move(p));
    };
    // Leaves left alone since the last trim go; the others stay, marked
    // unused, unless the cache is still over its limit.
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        NsxPage &p = *it->second;
        if (p.isLeaf() && !p.used && m_dirtyAt.count(it->first) == 0) {
            release(it->second);
            it = m_cache.erase(it);
        } else {
            p.used = false;
            ++it;
        }
    }
    const size_t keep = m_cache.size() > limit ? limit * 3 / 4 : limit;
    for (auto it = m_cache.begin(); it != m_cache.end() && m_cache.size() > keep;) {
        if (it->second->isLeaf() && m_dirtyAt.count(it->first) == 0) {
            release(it->second);
            it = m_cache.erase(it);
        } else {
            ++it;
        }
    }
    size_t branches = 0;
    for (const auto &entry : m_cache)
        branches += entry.second->isLeaf() ? 0 : 1;
    if (branches > limit / 2 && m_dirtyAt.empty()) {
        for (auto &entry : m_cache)
            release(entry.second);
        m_cache.clear();
    }
}

std::unique_ptr<NsxPage> NsxFile::newPage()
{
    if (m_spare.empty())
        return std::make_unique<NsxPage>();
    std::unique_ptr<NsxPage> p = std::move(m_spare.back());
    m_spare.pop_back();
    p->off.clear();
    p->below.clear();
    return p;
}

bool NsxFile::stillInPlace() const
{
    struct stat mine, there;
    if (::fstat(m_fd, &mine) != 0 || ::stat(QFile::encodeName(m_path).constData(), &there) != 0)
        return false;
    return mine.st_ino == there.st_ino && mine.st_dev == there.st_dev;
}

bool NsxFile::beginCachedRead()
{
    if (m_lockDepth > 0 || m_cache.empty())
        return false;
    char fixed[kDirOffset];
    if (m_headerMap) {
        // The shared mapping shows what pread would, without the system call.
        std::memcpy(fixed, m_headerMap, sizeof fixed);
        std::atomic_thread_fence(std::memory_order_acquire);
    } else if (!preadAll(m_fd, fixed, sizeof fixed, 0)) {
        return false;
    }
    if (std::memcmp(fixed, kSignature, 8) != 0)
        return false;
    // The counter names the state the cached pages were read in; a writer
    // busy now commits only with its header, so answering from the cache
    // answers as of just before that commit.
    if (rd64(fixed + 24) != m_cachedCounter || rd32(fixed + 40) != 0)
        return false;
    m_cachedRead = true;
    return true;
}

void NsxFile::beginWrite()
{
    if (m_lockDepth == 0)
        lock(F_WRLCK);
    ++m_lockDepth;
    try {
        if (!refreshHeader() || m_header.updateMark != 0)
            damaged(m_path);
        trimCache(kCachedPages);
        m_header.updateMark = quint32(::getpid());
        m_writing = true;
        // Only the mark goes out now; the rest of the header follows at the end.
        char mark[4];
        wr32(mark, m_header.updateMark);
        if (!pwriteAll(m_fd, mark, 4, 40))
            ioFailed(m_path);
    } catch (...) {
        m_writing = false;
        unlock();
        throw;
    }
}

void NsxFile::writeDirtyPages()
{
    // In page order: each page from its header (when that changed) or from
    // its first changed byte, to its last. Pages close together go out in
    // one call, with the cached pages between them (the cache is the file's
    // content under this write lock, so those bytes are written unchanged).
    constexpr quint32 kMaxGap = 2;   // cached pages written unchanged to join two writes
    std::sort(m_dirty.begin(), m_dirty.end(), [](const Dirty &a, const Dirty &b) { return a.no < b.no; });
    std::vector<iovec> iov;
    size_t i = 0;
    while (i < m_dirty.size()) {
        const Dirty &first = m_dirty[i];
        auto it = m_cache.find(first.no);
        if (it == m_cache.end()) {
            ++i;
            continue;
        }
        const int from = first.head ? 0 : first.from;
        int to = first.head ? std::max(first.to, int(kPageHeader)) : first.to;
        if (to <= from) {
            ++i;
            continue;
        }
        iov.clear();
        iov.push_back({const_cast<char *>(it->second->raw.constData()) + from, size_t(to - from)});
        quint32 lastNo = first.no;
        size_t j = i + 1;
        for (; j < m_dirty.size(); ++j) {
            const Dirty &next = m_dirty[j];
            if (next.no - lastNo > kMaxGap + 1)
                break;
            std::vector<const NsxPage *> between;
            bool cached = true;
            for (quint32 no = lastNo + 1; no <= next.no && cached; ++no) {
                auto c = m_cache.find(no);
                cached = c != m_cache.end();
                if (cached)
                    between.push_back(c->second.get());
            }
            const int nextTo = next.head ? std::max(next.to, int(kPageHeader)) : next.to;
            if (!cached || nextTo <= 0)
                break;
            // The last page's tail, the pages between whole, the next page's head.
            iovec &tail = iov.back();
            tail.iov_len = size_t(kPageSize) - size_t(static_cast<const char *>(tail.iov_base)
                                                      - m_cache.find(lastNo)->second->raw.constData());
            for (size_t b = 0; b + 1 < between.size(); ++b)
                iov.push_back({const_cast<char *>(between[b]->raw.constData()), size_t(kPageSize)});
            iov.push_back({const_cast<char *>(between.back()->raw.constData()), size_t(nextTo)});
            lastNo = next.no;
        }
        if (!pwritevAll(m_fd, iov.data(), int(iov.size()), off_t(first.no) * kPageSize + from))
            ioFailed(m_path);
        i = j;
    }
    m_dirty.clear();
    m_dirtyAt.clear();
}

void NsxFile::spill(size_t maxDirtyPages, size_t maxCachedPages)
{
    if (!m_writing)
        return;
    if (m_dirty.size() > maxDirtyPages)
        writeDirtyPages();
    if (m_cache.size() > maxCachedPages) {
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            if (m_dirtyAt.count(it->first) == 0)
                it = m_cache.erase(it);
            else
                ++it;
        }
    }
}

void NsxFile::endWrite()
{
    writeDirtyPages();
    m_header.changeCounter += 1;
    m_header.updateMark = 0;
    writeHeader();
    m_cachedCounter = m_header.changeCounter;
    m_writing = false;
    unlock();
}

void NsxFile::writeHeader()
{
    // The slot bytes at the end of the page belong to their holders; past
    // the end of the tag directory the page holds zeros already.
    encodeHeaderInto(m_header, m_headerScratch);
    const char *raw = m_headerScratch.constData();
    const quint32 end = rd32(raw + 52);
    if (!pwriteAll(m_fd, raw, size_t(end), 0))
        ioFailed(m_path);
}

// ---------------------------------------------------------------- slots

bool NsxFile::trySlotLock(int slot, short type)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kSlotLockBase + slot;
    fl.l_len = 1;
    return ::fcntl(m_fd, F_OFD_SETLK, &fl) == 0;
}

void NsxFile::setSlotFlag(int slot, bool on)
{
    const char b = on ? 1 : 0;
    if (!pwriteAll(m_fd, &b, 1, kSlotArea + slot))
        ioFailed(m_path);
}

void NsxFile::claimSlot()
{
    if (m_slot >= 0)
        return;
    for (int i = 0; i < kSlots; ++i) {
        if (!trySlotLock(i, F_WRLCK))
            continue;
        char flag = 0;
        preadAll(m_fd, &flag, 1, kSlotArea + i);
        if (flag != 0) {
            // Left by a holder that died: keep it for inspect() to judge.
            trySlotLock(i, F_UNLCK);
            continue;
        }
        setSlotFlag(i, true);
        m_slot = i;
        return;
    }
    // Every slot taken: the index still works; a crash of this process then
    // goes unnoticed only if it happens inside a record write.
}

void NsxFile::releaseSlot()
{
    if (m_slot < 0)
        return;
    setSlotFlag(m_slot, false);
    trySlotLock(m_slot, F_UNLCK);
    m_slot = -1;
}

std::vector<int> NsxFile::deadSlots()
{
    std::vector<int> out;
    char flags[kSlots];
    if (!preadAll(m_fd, flags, sizeof flags, kSlotArea))
        return out;
    for (int i = 0; i < kSlots; ++i) {
        if (flags[i] == 0 || i == m_slot)
            continue;
        if (trySlotLock(i, F_WRLCK)) {
            out.push_back(i);
            trySlotLock(i, F_UNLCK);
        }
    }
    return out;
}

void NsxFile::clearDeadSlots(const std::vector<int> &dead)
{
    for (int i : dead) {
        if (trySlotLock(i, F_WRLCK)) {
            setSlotFlag(i, false);
            trySlotLock(i, F_UNLCK);
        }
    }
}

// What a page read from the file must satisfy beyond its layout: entries in
// order (leaves strictly, by key then record number), record numbers from 1,
// children inside the file and never the page itself.
bool NsxFile::pageSound(const NsxPage &p, quint32 no) const
{
    // One pass over the entries as parse() laid them out: leaves name a
    // record, branches a page of this file, and the keys rise (a leaf's
    // equal keys by record number).
    const char *raw = p.raw.constData();
    const bool leaf = p.isLeaf();
    const char *prevKey = nullptr;
    int prevLen = 0;
    quint32 prevRecno = 0;
    for (quint16 at : p.off) {
        const char *e = raw + at;
        const int len = rd16(e);
        const char *key = e + 2;
        const quint32 recno = rd32(key + len);
        if (leaf) {
            if (recno == 0)
                return false;
        } else {
            const quint32 c = rd32(key + len + 4);
            if (c == 0 || c == no || c >= m_header.pageCount)
                return false;
        }
        if (prevKey) {
            const int cmp = compareKeys(QByteArrayView(prevKey, prevLen), QByteArrayView(key, len));
            const bool ordered = cmp < 0 || (cmp == 0 && (leaf ? prevRecno < recno : prevRecno <= recno));
            if (!ordered)
                return false;
        }
        prevKey = key;
        prevLen = len;
        prevRecno = recno;
    }
    return true;
}

void NsxFile::readPage(quint32 no, NsxPage &p)
{
    bool ok = no != 0 && no < m_header.pageCount;
    if (ok) {
        p.raw.resize(kPageSize);
        ok = preadAll(m_fd, p.raw.data(), size_t(kPageSize), off_t(no) * kPageSize);
    }
    if (ok) {
        try {
            p.parse();
            ok = pageSound(p, no);
        } catch (const EngineError &) {
            ok = false;
        }
    }
    // Readers hold the lock shared here, so no writer is between its mark
    // and its header; a writer's own failure leaves its mark anyway.
    if (!ok)
        markDamaged();
}

const NsxPage &NsxFile::page(quint32 no)
{
    auto it = m_cache.find(no);
    if (it != m_cache.end()) {
        it->second->used = true;
        return *it->second;
    }
    if (m_cachedRead)
        throw CacheMiss{};
    auto p = newPage();
    p->used = true;
    readPage(no, *p);
    NsxPage &ref = *p;
    m_cache.emplace(no, std::move(p));
    return ref;
}

NsxFile::Dirty &NsxFile::markDirty(quint32 no)
{
    auto at = m_dirtyAt.find(no);
    if (at != m_dirtyAt.end())
        return m_dirty[at->second];
    m_dirtyAt.emplace(no, m_dirty.size());
    m_dirty.push_back({no, kPageSize, 0, false});
    return m_dirty.back();
}

NsxPage &NsxFile::pageForWrite(quint32 no)
{
    return pageForWrite(no, 0, kPageSize, true);
}

NsxPage &NsxFile::pageForWrite(quint32 no, int from, int to, bool head)
{
    NsxPage &p = const_cast<NsxPage &>(page(no));
    Dirty &d = markDirty(no);
    d.from = std::min(d.from, std::max(from, 0));
    d.to = std::max(d.to, std::min(to, int(kPageSize)));
    d.head = d.head || head;
    return p;
}

quint32 NsxFile::allocatePage()
{
    quint32 no;
    if (m_header.freeHead != 0) {
        no = m_header.freeHead;
        char next[4];
        auto cached = m_cache.find(no);
        if (cached != m_cache.end())
            std::memcpy(next, cached->second->raw.constData() + 4, 4);
        else if (!preadAll(m_fd, next, 4, off_t(no) * kPageSize + 4))
            damaged(m_path);
        m_header.freeHead = rd32(next);
        if (m_header.freeHead >= m_header.pageCount)
            damaged(m_path);
    } else {
        no = m_header.pageCount++;
    }
    auto p = newPage();
    nsxpage::initLeaf(p->raw);
    m_cache[no] = std::move(p);
    Dirty &d = markDirty(no);
    d = {no, 0, kPageSize, true};
    return no;
}

void NsxFile::freePage(quint32 no)
{
    NsxPage &p = pageForWrite(no);
    p.raw.fill('\0', kPageSize);
    p.raw[0] = 3;   // free
    wr32(p.raw.data() + 4, m_header.freeHead);
    p.off.clear();
    m_header.freeHead = no;
}

} // namespace gwdb
