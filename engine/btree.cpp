/*
 * Keeps sorted indexes in a file of fixed-size pages. Leaves hold keys with record numbers,
 * ordered by key and then by record number; each branch entry holds a separator, a child page and
 * the exact number of entries below that child. NsxTree uses these counts to turn a key into a
 * rank and a rank into an entry, so insert and remove must keep them right, along with the tag's
 * root, height and entry total. For a new file, KeyArena collects and sorts the keys,
 * NsxBuilder::addTag stacks pages from the leaves up, and finish writes the header.
 */
#include "engine/btree.h"

#include "engine/engine_error.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace gwdb {

namespace {

constexpr int kPage = NsxFile::kPageSize;
constexpr int kHead = NsxFile::kPageHeader;

void wr32(char *p, quint32 v) { qToLittleEndian<quint32>(v, p); }
quint32 rd32(const char *p) { return qFromLittleEndian<quint32>(p); }
quint16 rd16(const char *p) { return qFromLittleEndian<quint16>(p); }

// Bytes used by a parsed page (end of its last entry).
int usedBytes(const NsxPage &p)
{
    if (p.off.empty())
        return kHead;
    const int last = p.off.back();
    const int len = rd16(p.raw.constData() + last);
    // An entry is a 2-byte key length, the key and a tail of 4 bytes in a leaf or 12 in a branch.
    // A leaf whose last entry starts at 100 with a 5-byte key ends at 100 + 2 + 5 + 4 = 111.
    return last + 2 + len + (p.isLeaf() ? 4 : 12);
}

int entryBytes(const NsxPage &p, int i)
{
    const int len = rd16(p.raw.constData() + p.off[size_t(i)]);
    return 2 + len + (p.isLeaf() ? 4 : 12);
}

// Changes a count both in the page bytes and in below, the running totals in front of each child.
// With below = 0, 5, 12, setting entry 0 to 6 gives 0, 6, 13. The difference is signed because a
// count can also shrink.
void setCount(NsxPage &p, int i, quint32 count)
{
    char *e = p.raw.data() + p.off[size_t(i)];
    wr32(e + 10 + rd16(e), count);
    const qint64 delta = qint64(count) - qint64(p.below[size_t(i) + 1] - p.below[size_t(i)]);
    for (size_t k = size_t(i) + 1; k < p.below.size(); ++k)
        p.below[k] = quint64(qint64(p.below[k]) + delta);
}

// Sets the count of branch entry i of page `no`, writing only those bytes.
void writeCount(NsxFile &file, quint32 no, int i, quint32 count)
{
    const NsxPage &cur = file.page(no);
    const int at = cur.off[size_t(i)] + 10 + rd16(cur.raw.constData() + cur.off[size_t(i)]);
    setCount(file.pageForWrite(no, at, at + 4, false), i, count);
}

// Entry offsets of a leaf after `len` bytes were inserted (len > 0) or
// removed (len < 0) at entry idx; branches are parsed again (their counts).
void shiftOffsets(NsxPage &p, int idx, int len, int at)
{
    if (!p.isLeaf()) {
        p.parse();
        return;
    }
    // With offsets 40, 50, 60, inserting 12 bytes at entry 1 first gives 40, 62, 72 and then adds
    // 50 in between. Removing the 10 bytes of entry 1 gives 40, 40, 50 and then drops the second
    // 40.
    for (size_t k = size_t(idx); k < p.off.size(); ++k)
        p.off[k] = quint16(p.off[k] + len);
    if (len > 0)
        p.off.insert(p.off.begin() + idx, quint16(at));
    else
        p.off.erase(p.off.begin() + idx);
}

// Inserts encoded entry bytes at position idx of page `no` when they fit,
// writing only the bytes that moved; false otherwise.
bool insertInPlace(NsxFile &file, quint32 no, int idx, const QByteArray &entry)
{
    const NsxPage &cur = file.page(no);
    const int used = usedBytes(cur);
    // Tested before the page is opened for writing, so a page that is too full stays untouched for
    // insertOrSplit to divide.
    if (used + entry.size() > kPage)
        return false;
    const int at = idx < cur.size() ? cur.off[size_t(idx)] : used;
    NsxPage &p = file.pageForWrite(no, at, used + int(entry.size()), true);
    char *base = p.raw.data();
    // The ranges overlap, hence memmove, and the tail has to move before the new entry is copied
    // over its old place.
    std::memmove(base + at + entry.size(), base + at, size_t(used - at));
    std::memcpy(base + at, entry.constData(), size_t(entry.size()));
    // The count goes into the bytes first, because shiftOffsets parses a branch again from them.
    nsxpage::setEntryCount(p.raw, p.size() + 1);
    shiftOffsets(p, idx, int(entry.size()), at);
    return true;
}

void removeInPlace(NsxPage &p, int idx)
{
    const int used = usedBytes(p);
    const int at = p.off[size_t(idx)];
    const int len = entryBytes(p, idx);
    char *base = p.raw.data();
    std::memmove(base + at, base + at + len, size_t(used - at - len));
    std::memset(base + used - len, 0, size_t(len));
    nsxpage::setEntryCount(p.raw, p.size() - 1);
    shiftOffsets(p, idx, -len, at);
}

// Removes entry idx of page `no`, writing only the bytes that moved.
void removeInPlace(NsxFile &file, quint32 no, int idx)
{
    const NsxPage &cur = file.page(no);
    removeInPlace(file.pageForWrite(no, cur.off[size_t(idx)], usedBytes(cur), true), idx);
}

QByteArray leafEntry(QByteArrayView key, quint32 recno)
{
    QByteArray e(nsxpage::leafEntrySize(int(key.size())), '\0');
    int used = 0;
    nsxpage::appendLeaf(e, used, key, recno);
    return e;
}

QByteArray branchEntry(QByteArrayView key, quint32 recno, quint32 child, quint32 count)
{
    QByteArray e(nsxpage::branchEntrySize(int(key.size())), '\0');
    int used = 0;
    nsxpage::appendBranch(e, used, key, recno, child, count);
    return e;
}

// What a parent needs after a split: the new count for its existing entry, which keeps the left
// page, and the parts of a new entry for the right page.
struct SplitResult {
    quint32 rightPage = 0;
    quint32 leftCount = 0;
    quint32 rightCount = 0;
    QByteArray rightLowKey;
    quint32 rightLowRecno = 0;
};

// Inserts `entry` at idx into page `no`, splitting it in two halves (by bytes)
// when it does not fit. Returns true when a split happened.
bool insertOrSplit(NsxFile &file, quint32 no, int idx, const QByteArray &entry, SplitResult &out)
{
    if (insertInPlace(file, no, idx, entry))
        return false;
    // Gather the entries (with the new one) as byte spans.
    QByteArray old = file.page(no).raw;
    NsxPage src;
    src.raw = old;
    src.parse();
    const bool leaf = src.isLeaf();
    // Each item is a copy of its own, because fill() starts the old page afresh while its entries
    // are still needed.
    std::vector<QByteArray> items;
    items.reserve(size_t(src.size() + 1));
    for (int i = 0; i < src.size(); ++i) {
        if (i == idx)
            items.push_back(entry);
        items.emplace_back(src.raw.constData() + src.off[size_t(i)], entryBytes(src, i));
    }
    if (idx >= src.size())
        items.push_back(entry);
    int total = 0;
    for (const auto &it : items)
        total += int(it.size());
    // Split point: first half up to half of the bytes, at least one each side.
    int cut = 0;
    // Entries of 10, 100 and 10 bytes have a half of 60, so the cut falls after the first. With
    // 100, 10 and 10 the first already exceeds the half, and cut is raised from 0 to 1. The loop
    // bound leaves at least one entry for the right page.
    int acc = 0;
    while (cut < int(items.size()) - 1 && acc + items[size_t(cut)].size() <= total / 2) {
        acc += int(items[size_t(cut)].size());
        ++cut;
    }
    if (cut == 0)
        cut = 1;
    const quint32 right = file.allocatePage();
    auto fill = [&](NsxPage &p, int from, int to, quint32 &count) {
        if (leaf)
            nsxpage::initLeaf(p.raw);
        else
            nsxpage::initBranch(p.raw);
        int used = kHead;
        count = 0;
        for (int i = from; i < to; ++i) {
            const QByteArray &it = items[size_t(i)];
            std::memcpy(p.raw.data() + used, it.constData(), size_t(it.size()));
            used += int(it.size());
            // Counts are index entries, not page entries: a leaf entry counts one, a branch entry
            // brings the total stored for its child.
            if (leaf)
                count += 1;
            else
                count += rd32(it.constData() + 10 + rd16(it.constData()));
        }
        nsxpage::setEntryCount(p.raw, to - from);
        p.parse();
    };
    fill(file.pageForWrite(no), 0, cut, out.leftCount);
    NsxPage &r = file.pageForWrite(right);
    fill(r, cut, int(items.size()), out.rightCount);
    out.rightPage = right;
    out.rightLowKey = r.key(0).toByteArray();
    out.rightLowRecno = r.recno(0);
    return true;
}

// Child index of a branch page for a probe: the last entry (from 1) whose
// separator lies before the probe, else 0.
int childFor(const NsxPage &p, const TreeProbe &probe)
{
    // Entry 0 is never compared, since anything below separator 1 belongs to child 0. With
    // separators M at 1 and T at 2, a probe for P ends at lo = 2 and picks child 1. A Lower probe
    // equal to a separator goes to the child on its left.
    int lo = 1, hi = p.size();   // first index in [1, n) whose separator is not before
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (probe.before(p.key(mid), p.recno(mid)))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

// The entries below a page must be what its parent (or, for the root, the
// tag) counts: a page whose count was damaged would otherwise make ranks
// and walks disagree (a walk that never moves).
void checkCount(NsxFile &file, const NsxPage &p, quint64 expected)
{
    const quint64 n = p.isLeaf() ? quint64(p.size()) : p.below.back();
    if (n != expected)
        file.markDamaged();
}

} // namespace

// Orders keys as unsigned bytes, and a key that is the start of another comes first: AB before
// ABC. The length test keeps memcmp away from the null pointer an empty view may hold.
int compareKeys(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    if (n > 0) {
        const int c = std::memcmp(a.data(), b.data(), size_t(n));
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Tells whether an entry lies before the probe's position. Lower stands just ahead of the pair of
// key and record number, Upper just behind it, and PrefixUpper behind each key that begins with
// the probe's key: for AB, ABZ lies before and AC does not.
bool TreeProbe::before(QByteArrayView k, quint32 r) const
{
    switch (mode) {
    case Lower: {
        const int c = compareKeys(k, key);
        return c < 0 || (c == 0 && r < recno);
    }
    case Upper: {
        const int c = compareKeys(k, key);
        return c < 0 || (c == 0 && r <= recno);
    }
    case PrefixUpper:
        return compareKeys(k.first(std::min(k.size(), key.size())), key) <= 0;
    }
    return false;
}

// ---------------------------------------------------------------- NsxTree

quint64 NsxTree::size() const { return tag().entries; }

// The descent rank() and seek() share: the number of entries before the
// probe's position, with the leaf it ends in and the slot there (leaf null
// when it ends on an empty branch page, as an empty tag's root is).
quint64 NsxTree::descend(const TreeProbe &probe, const NsxPage *&leaf, int &slot) const
{
    // rank sums the entries of the children passed on the left. With below = 0, 40, 90, going to
    // child 1 adds 40, and slot 7 in its leaf makes 47.
    quint64 rank = 0;
    quint32 no = tag().root;
    quint64 expected = tag().entries;
    for (quint32 level = 0; level < 64; ++level) {
        const NsxPage &p = m_file.page(no);
        checkCount(m_file, p, expected);
        if (p.isLeaf()) {
            int lo = 0, hi = p.size();
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (probe.before(p.key(mid), p.recno(mid)))
                    lo = mid + 1;
                else
                    hi = mid;
            }
            leaf = &p;
            slot = lo;
            return rank + quint64(lo);
        }
        if (p.size() == 0) {
            leaf = nullptr;
            slot = 0;
            return rank;
        }
        const int c = childFor(p, probe);
        rank += p.below[size_t(c)];
        expected = p.count(c);
        no = p.child(c);
    }
    // No leaf within 64 levels is taken as damage, such as a loop in the child links.
    m_file.markDamaged();
}

quint64 NsxTree::rank(const TreeProbe &probe) const
{
    const NsxPage *leaf = nullptr;
    int slot = 0;
    return descend(probe, leaf, slot);
}

quint64 NsxTree::seek(const TreeProbe &probe, QByteArray &key, quint32 &recno) const
{
    const NsxPage *leaf = nullptr;
    int slot = 0;
    const quint64 rank = descend(probe, leaf, slot);
    // A position at the end of a leaf belongs to the first entry of the next leaf. entryAt finds
    // that one by a second descent, using the rank as an index: after 40 entries, index 40 is the
    // next.
    if (leaf && slot < leaf->size()) {
        key = leaf->key(slot).toByteArray();
        recno = leaf->recno(slot);
    } else if (!leaf || !entryAt(rank, key, recno)) {
        // Past the last entry the key is empty, recno is 0 and the returned rank equals size().
        key.clear();
        recno = 0;
    }
    return rank;
}

bool NsxTree::entryAt(quint64 rank, QByteArray &key, quint32 &recno) const
{
    if (rank >= tag().entries)
        return false;
    quint32 no = tag().root;
    quint64 expected = tag().entries;
    for (quint32 level = 0; level < 64; ++level) {
        const NsxPage &p = m_file.page(no);
        checkCount(m_file, p, expected);
        if (p.isLeaf()) {
            if (rank >= quint64(p.size()))
                return false;
            key = p.key(int(rank)).toByteArray();
            recno = p.recno(int(rank));
            return true;
        }
        // The child i with below[i] <= rank < below[i + 1].
        const auto it = std::upper_bound(p.below.begin(), p.below.end(), rank);
        // With below = 0, 40, 90, rank 55 gives i = 1 and continues as rank 15 within that child.
        const int i = int(it - p.below.begin()) - 1;
        if (i < 0 || i >= p.size())
            return false;
        rank -= p.below[size_t(i)];
        expected = p.count(i);
        no = p.child(i);
    }
    return false;
}

void NsxTree::collect(quint64 from, quint64 to, std::vector<quint32> &out) const
{
    // The range includes from and excludes to; an end beyond the last entry is cut, and an empty
    // range adds nothing. Results are appended to what out already holds.
    to = std::min<quint64>(to, tag().entries);
    if (from >= to)
        return;
    out.reserve(out.size() + size_t(to - from));
    // One descent per leaf (leaves carry no links to their neighbours).
    for (quint64 rank = from; rank < to;) {
        quint64 local = rank;
        quint32 no = tag().root;
        for (quint32 level = 0;; ++level) {
            const NsxPage &p = m_file.page(no);
            if (p.isLeaf())
                break;
            const auto it = std::upper_bound(p.below.begin(), p.below.end(), local);
            const int i = int(it - p.below.begin()) - 1;
            if (level >= 64 || i < 0 || i >= p.size())
                throw EngineError(ErrorKind::IndexError, QStringLiteral("색인 파일이 손상되었습니다."));
            local -= p.below[size_t(i)];
            no = p.child(i);
        }
        const NsxPage &leaf = m_file.page(no);
        // Passing this test means each descent yields at least one entry, so the outer loop moves
        // on.
        if (local >= quint64(leaf.size()))
            throw EngineError(ErrorKind::IndexError, QStringLiteral("색인 파일이 손상되었습니다."));
        for (int i = int(local); i < leaf.size() && rank < to; ++i, ++rank)
            out.push_back(leaf.recno(i));
    }
}

// Walks down noting the branch entries taken, puts the pair into a leaf, and walks back up
// correcting counts and adding entries for split pages. The pair must not be present already:
// insert does not look for it, and verify() rejects equal neighbours.
void NsxTree::insert(QByteArrayView key, quint32 recno)
{
    const TreeProbe probe{key, recno, TreeProbe::Lower};
    struct Step {
        quint32 page;
        int idx;
    };
    std::vector<Step> path;
    quint32 no = tag().root;
    // The tag's height fixes the number of steps, so a leaf met too early or a branch at the
    // bottom means damage.
    for (quint32 level = 0; level + 1 < tag().height; ++level) {
        const NsxPage &p = m_file.page(no);
        if (p.isLeaf() || p.size() == 0)
            m_file.markDamaged();
        const int c = childFor(p, probe);
        path.push_back({no, c});
        no = p.child(c);
    }
    int pos;
    {
        const NsxPage &leaf = m_file.page(no);
        if (!leaf.isLeaf())
            m_file.markDamaged();
        int lo = 0, hi = leaf.size();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (probe.before(leaf.key(mid), leaf.recno(mid)))
                lo = mid + 1;
            else
                hi = mid;
        }
        pos = lo;
    }
    SplitResult split;
    bool didSplit = insertOrSplit(m_file, no, pos, leafEntry(key, recno), split);
    quint32 child = no;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (!didSplit) {
            writeCount(m_file, it->page, it->idx, m_file.page(it->page).count(it->idx) + 1);
            child = it->page;
            continue;
        }
        // Written before the new entry is inserted, because a split of this page adds up the
        // counts stored in it. The entry for the right half goes directly after the one for the
        // left.
        writeCount(m_file, it->page, it->idx, split.leftCount);
        const QByteArray e = branchEntry(split.rightLowKey, split.rightLowRecno, split.rightPage,
                                         split.rightCount);
        SplitResult up;
        didSplit = insertOrSplit(m_file, it->page, it->idx + 1, e, up);
        split = up;
        child = it->page;
    }
    if (didSplit) {
        // The root split: a new root above both halves.
        const quint32 left = child;
        const NsxPage &lp = m_file.page(left);
        const QByteArray lowKey = lp.key(0).toByteArray();
        const quint32 lowRecno = lp.recno(0);
        const quint32 root = m_file.allocatePage();
        NsxPage &r = m_file.pageForWrite(root);
        nsxpage::initBranch(r.raw);
        int used = kHead;
        nsxpage::appendBranch(r.raw, used, lowKey, lowRecno, left, split.leftCount);
        nsxpage::appendBranch(r.raw, used, split.rightLowKey, split.rightLowRecno,
                              split.rightPage, split.rightCount);
        nsxpage::setEntryCount(r.raw, 2);
        r.parse();
        tag().root = root;
        // The tree gains height only at the top, so all leaves stay at the same depth.
        tag().height += 1;
    }
    tag().entries += 1;
}

bool NsxTree::remove(QByteArrayView key, quint32 recno)
{
    // Find the entry by its rank and walk down by the counts: separators may
    // equal an entry on either side of them after deletes and re-inserts,
    // counts are exact.
    quint64 rank = this->rank({key, recno, TreeProbe::Lower});
    if (rank >= tag().entries)
        return false;
    struct Step {
        quint32 page;
        int idx;
    };
    std::vector<Step> path;
    quint32 no = tag().root;
    for (quint32 level = 0; level + 1 < tag().height; ++level) {
        const NsxPage &p = m_file.page(no);
        if (p.isLeaf() || p.size() == 0)
            return false;
        const auto it = std::upper_bound(p.below.begin(), p.below.end(), rank);
        const int i = int(it - p.below.begin()) - 1;
        if (i < 0 || i >= p.size())
            return false;
        rank -= p.below[size_t(i)];
        path.push_back({no, i});
        no = p.child(i);
    }
    const NsxPage &leaf = m_file.page(no);
    const int lo = int(rank);
    // The rank shows where the pair would stand, so the entry there must match in both parts. Up
    // to here nothing is written, and a missing pair leaves the tree as it was.
    if (!leaf.isLeaf() || lo >= leaf.size() || leaf.recno(lo) != recno
        || compareKeys(leaf.key(lo), key) != 0)
        return false;
    removeInPlace(m_file, no, lo);
    // Free pages that emptied, walking up while a parent empties too.
    bool removeChild = m_file.page(no).size() == 0 && !path.empty();
    // A root leaf is kept even when it is empty, since there is no path above it.
    if (removeChild)
        m_file.freePage(no);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (removeChild) {
            NsxPage &p = m_file.pageForWrite(it->page);
            // Dropping the entry removes its count as well, so nothing is left to correct on this
            // level. If it was entry 0, the next one takes its place, and its separator is no
            // longer compared.
            removeInPlace(p, it->idx);
            // An emptied root is not freed here; the loop below turns it into a leaf.
            removeChild = p.size() == 0 && std::next(it) != path.rend();
            if (removeChild)
                m_file.freePage(it->page);
        } else {
            writeCount(m_file, it->page, it->idx, m_file.page(it->page).count(it->idx) - 1);
        }
    }
    // Shrink the root: an empty branch becomes an empty leaf, a branch with a
    // single child hands the root to that child.
    for (;;) {
        const quint32 root = tag().root;
        const NsxPage &r = m_file.page(root);
        if (r.isLeaf())
            break;
        if (r.size() == 0) {
            NsxPage &w = m_file.pageForWrite(root);
            nsxpage::initLeaf(w.raw);
            w.parse();
            tag().height = 1;
            break;
        }
        if (r.size() != 1)
            break;
        const quint32 only = r.child(0);
        m_file.freePage(root);
        tag().root = only;
        tag().height -= 1;
    }
    tag().entries -= 1;
    return true;
}

bool NsxTree::verify(QString *why) const
{
    quint64 count = 0;
    QByteArray lastKey;
    quint32 lastRecno = 0;
    bool haveLast = false;
    if (!verifyPage(tag().root, 1, nullptr, 0, count, lastKey, lastRecno, haveLast, why))
        return false;
    if (count != tag().entries) {
        if (why)
            *why = QStringLiteral("entry count %1 != header %2").arg(count).arg(tag().entries);
        return false;
    }
    return true;
}

// Visits the entries in order. count and the last pair are shared by the whole recursion, so order
// is checked across page borders as well as within a page.
bool NsxTree::verifyPage(quint32 no, quint32 depth, const QByteArray *lowKey, quint32 lowRecno,
                         quint64 &count, QByteArray &lastKey, quint32 &lastRecno, bool &haveLast,
                         QString *why) const
{
    const NsxPage &p = m_file.page(no);
    auto fail = [&](const QString &m) {
        if (why)
            *why = QStringLiteral("page %1: %2").arg(no).arg(m);
        return false;
    };
    if (p.isLeaf()) {
        if (depth != tag().height)
            return fail(QStringLiteral("leaf at depth %1 of %2").arg(depth).arg(tag().height));
        for (int i = 0; i < p.size(); ++i) {
            const QByteArray k = p.key(i).toByteArray();
            const quint32 r = p.recno(i);
            if (lowKey) {
                const int c = compareKeys(k, *lowKey);
                if (c < 0 || (c == 0 && r < lowRecno))
                    return fail(QStringLiteral("entry below separator"));
            }
            if (haveLast) {
                const int c = compareKeys(lastKey, k);
                if (c > 0 || (c == 0 && lastRecno >= r))
                    return fail(QStringLiteral("entries out of order"));
            }
            lastKey = k;
            lastRecno = r;
            haveLast = true;
            ++count;
        }
        return true;
    }
    if (p.size() == 0)
        return fail(QStringLiteral("empty branch"));
    for (int i = 0; i < p.size(); ++i) {
        const quint64 before = count;
        const QByteArray sep = p.key(i).toByteArray();
        // Child 0 takes its lower bound from the level above, because its own separator is not
        // used in descents and the child may hold smaller keys.
        if (!verifyPage(p.child(i), depth + 1, i == 0 ? lowKey : &sep,
                        i == 0 ? lowRecno : p.recno(i), count, lastKey, lastRecno, haveLast, why))
            return false;
        if (count - before != p.count(i))
            return fail(QStringLiteral("count of child %1 wrong").arg(i));
    }
    return true;
}

// ---------------------------------------------------------------- KeyArena

void KeyArena::add(QByteArrayView key, quint32 recno)
{
    // The first eight bytes become a big-endian number, so comparing two numbers orders them like
    // the bytes; AB becomes 0x4142 followed by six zero bytes. The offset is taken before the key
    // is appended, and the key length has to fit in 16 bits.
    unsigned char head[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(head, key.data(), size_t(std::min<qsizetype>(8, key.size())));
    items.push_back({qFromBigEndian<quint64>(head), quint32(bytes.size()), recno,
                     quint16(key.size())});
    bytes.append(key);
}

namespace {
// Eight key bytes from `from` on as a big-endian number, zero-padded.
inline quint64 chunkAt(const char *key, int length, int from)
{
    unsigned char b[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    if (from < length)
        std::memcpy(b, key + from, size_t(std::min(8, length - from)));
    return qFromBigEndian<quint64>(b);
}
} // namespace

void KeyArena::sort()
{
    // Sorting moves only the items; the key bytes stay put, so base and the offsets hold. The
    // order must match compareKeys followed by the record number, as later searches rely on it.
    const char *base = bytes.constData();
    std::sort(items.begin(), items.end(), [base](const Item &a, const Item &b) {
        if (a.head != b.head)
            return a.head < b.head;
        // Same first bytes: compare on in 8-byte steps. Zero padding makes a
        // key and the same key followed by zero bytes look alike, so equal
        // chunks all the way leave the decision to the length (shorter first).
        const char *ka = base + a.offset;
        const char *kb = base + b.offset;
        const int longest = std::max(a.length, b.length);
        for (int at = 8; at < longest; at += 8) {
            const quint64 ca = chunkAt(ka, a.length, at);
            const quint64 cb = chunkAt(kb, b.length, at);
            if (ca != cb)
                return ca < cb;
        }
        if (a.length != b.length)
            return a.length < b.length;
        return a.recno < b.recno;
    });
}

// ---------------------------------------------------------------- NsxBuilder

NsxBuilder::NsxBuilder(const QString &path) : m_path(path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0)
        throw EngineError(ErrorKind::IoError,
                          QStringLiteral("색인 파일을 만들 수 없습니다: %1 (%2)")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

NsxBuilder::~NsxBuilder()
{
    // Covers a build given up by an exception; finish() sets m_fd to -1 after closing.
    if (m_fd >= 0)
        ::close(m_fd);
}

void NsxBuilder::flush()
{
    const char *p = m_buffer.constData();
    size_t n = size_t(m_buffer.size());
    off_t at = off_t(m_bufferFirst) * kPage;
    while (n > 0) {
        // pwrite may take fewer bytes than asked, so the loop goes on with the rest, and a call
        // interrupted by a signal is repeated.
        const ssize_t r = ::pwrite(m_fd, p, n, at);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            throw EngineError(ErrorKind::IoError,
                              QStringLiteral("색인 파일을 쓸 수 없습니다: %1 (%2)")
                                  .arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
        p += r;
        n -= size_t(r);
        at += r;
    }
    m_buffer.clear();
    m_bufferFirst = m_nextPage;
}

quint32 NsxBuilder::writePage(const QByteArray &raw)
{
    // raw must be exactly one page long, or the later pages would land at wrong positions. The
    // number is valid at once, although the page may stay in the buffer until 64 have gathered.
    m_buffer.append(raw);
    const quint32 no = m_nextPage++;
    if (m_buffer.size() >= 64 * kPage)
        flush();
    return no;
}

// The items have to be sorted already; they are laid out as they come. Leaves are written first,
// then one branch level after another until a single page is left as the root. 1000 leaves at 100
// per branch would give 10 branches and one root, height 3.
void NsxBuilder::addTag(NsxTag tag, const KeyArena &sorted)
{
    struct Child {
        QByteArray lowKey;
        quint32 lowRecno;
        quint32 page;
        quint32 count;
    };
    // Pages are filled to about 90% so that the first inserts do not split.
    const int fillLimit = kPage - kPage / 10;
    std::vector<Child> level;
    QByteArray raw;
    nsxpage::initLeaf(raw);
    int used = kHead;
    int n = 0;
    QByteArray firstKey;
    quint32 firstRecno = 0;
    auto closeLeaf = [&]() {
        nsxpage::setEntryCount(raw, n);
        const quint32 no = writePage(raw);
        level.push_back({firstKey, firstRecno, no, quint32(n)});
        nsxpage::initLeaf(raw);
        used = kHead;
        n = 0;
    };
    for (const KeyArena::Item &it : sorted.items) {
        const QByteArrayView k = sorted.key(it);
        const int size = nsxpage::leafEntrySize(int(k.size()));
        if (n > 0 && used + size > fillLimit)
            closeLeaf();
        if (n == 0) {
            firstKey = k.toByteArray();
            firstRecno = it.recno;
        }
        nsxpage::appendLeaf(raw, used, k, it.recno);
        ++n;
    }
    // An index without keys still gets one empty leaf, so that the tag has a root.
    if (n > 0 || level.empty())
        closeLeaf();
    quint32 height = 1;
    while (level.size() > 1) {
        std::vector<Child> upper;
        nsxpage::initBranch(raw);
        used = kHead;
        n = 0;
        quint32 sum = 0;
        for (const Child &c : level) {
            const int size = nsxpage::branchEntrySize(int(c.lowKey.size()));
            if (n > 0 && used + size > fillLimit) {
                nsxpage::setEntryCount(raw, n);
                // The parent record was added with page and count 0 when its first child arrived;
                // both are known once the page is full.
                upper.back().page = writePage(raw);
                upper.back().count = sum;
                nsxpage::initBranch(raw);
                used = kHead;
                n = 0;
            }
            if (n == 0) {
                upper.push_back({c.lowKey, c.lowRecno, 0, 0});
                sum = 0;
            }
            nsxpage::appendBranch(raw, used, c.lowKey, c.lowRecno, c.page, c.count);
            sum += c.count;
            ++n;
        }
        nsxpage::setEntryCount(raw, n);
        upper.back().page = writePage(raw);
        upper.back().count = sum;
        level.swap(upper);
        ++height;
    }
    tag.root = level.front().page;
    tag.height = height;
    tag.entries = quint32(sorted.items.size());
    m_header.tags.push_back(tag);
}

void NsxBuilder::finish(quint64 tableCounter, quint64 changeCounter)
{
    // The header comes last, since the page count and the roots of all tags must be known. No
    // addTag may follow, because the file is closed here.
    flush();
    m_header.pageCount = m_nextPage;
    m_header.freeHead = 0;
    m_header.tableCounter = tableCounter;
    m_header.changeCounter = changeCounter;
    m_header.updateMark = 0;
    const QByteArray h = NsxFile::encodeHeader(m_header);
    if (::pwrite(m_fd, h.constData(), size_t(h.size()), 0) != h.size())
        throw EngineError(ErrorKind::IoError,
                          QStringLiteral("색인 파일을 쓸 수 없습니다: %1").arg(m_path));
    ::close(m_fd);
    m_fd = -1;
}

} // namespace gwdb
