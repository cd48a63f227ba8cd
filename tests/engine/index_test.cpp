// The compound index over real tables: the opener rule (build, keep a current
// index, rebuild a foreign/damaged/stale/marked one, refuse while another
// holder has the table open), tag order, conditions, descending tags, soft
// seek with prefixes, scopes, positions, numeric keys with negatives, keys
// kept current through the write hook, pack and zap.

#include "tests/engine/index_support.h"

#include "engine/engine_error.h"
#include "engine/index.h"
#include "engine/table.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using namespace gwdb;
using namespace indextest;

namespace {

// Each test starts from a temporary table of five records written before an index file exists, so
// an index has to be built first. The tags listed here get orders 1 to 5, and the tests address
// them by those numbers and the records by their insertion order in the fixture. A test then
// reads, writes, damages or repacks the files. Where it checks the whole index, it does so with
// expectCurrent, which works out every tag afresh from the records and compares that with a walk.
// Tables are declared before the index that works on them, so the index is destroyed first.
QList<TagDef> sampleTags()
{
    // The members are name, key expression, condition and descending flag. NAME and NAMED share
    // one key expression, so order 4 must be the exact reverse of order 1.
    return {{"NAME", "NAME", "", false},
            {"PHONE", "PHONE", "!EMPTY(PHONE)", false},
            {"AMT", "AMT", "", false},
            {"NAMED", "NAME", "", true},
            {"MIX", "NAME+STR(AMT)", "OK", false}};
}

struct Row {
    const char *name;
    const char *phone;
    double amt;
    bool ok;
    bool deleted;
};

class IndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dbf = dir.filePath(QStringLiteral("SAMPLE.DBF"));
        nsx = CompoundIndex::pathFor(dbf);
        Table::create(dbf, {{"NAME", 'C', 10, 0}, {"PHONE", 'C', 8, 0}, {"AMT", 'N', 8, 1},
                            {"OK", 'L', 1, 0}});
        // Row position gives the record number, 1 to 5. The rows cover a duplicate name (1 and 4),
        // a blank phone (2), negative amounts (1 and 4) and a deleted record (5), which the
        // expected lists below rely on.
        const Row rows[] = {{"KIM", "01012345", -5.5, true, false},
                            {"LEE", "", 10, false, false},
                            {"PARK", "01099999", 0, true, false},
                            {"KIM", "0212", -20, false, false},
                            {"CHOI", "01011111", 3.2, true, true}};
        Table t;
        t.open(dbf, OpenMode::Shared);
        for (const Row &r : rows)
            add(t, r);
        t.close();
    }

    // Field numbers follow the order of the Table::create list. post writes the filled record
    // before the delete mark is set, so a deleted row passes through the table as a live one
    // first.
    static void add(Table &t, const Row &r)
    {
        t.appendBlank();
        t.setText(0, r.name);
        t.setText(1, r.phone);
        t.setNumber(2, r.amt);
        t.setLogical(3, r.ok);
        t.post();
        if (r.deleted)
            t.markDeleted();
        t.unlock();
    }

    // The reopen callback lets openOrBuild switch t to exclusive for a build and back to shared.
    // The tags passed are used only when the file's own cannot be kept. t must stay alive as long
    // as the returned index.
    std::unique_ptr<CompoundIndex> openIndexed(Table &t, const QList<TagDef> &tags = sampleTags())
    {
        t.open(dbf, OpenMode::Shared);
        return CompoundIndex::openOrBuild(t, nsx, tags, reopen);
    }

    // The ASSERT leaves only this helper, so a broken structure is reported without being walked,
    // and the calling test goes on. The count is checked apart from the walk because the index
    // answers it through a method of its own.
    static void expectCurrent(const CompoundIndex &idx, Table &t)
    {
        QString why;
        ASSERT_TRUE(idx.checkStructure(&why)) << why.toStdString();
        for (int o = 1; o <= idx.tagCount(); ++o) {
            const Entries want = expected(idx, t, o);
            EXPECT_EQ(diff(walk(idx, o), want), "") << "tag " << o;
            EXPECT_EQ(idx.count(o), qint64(want.size())) << "tag " << o;
        }
    }

    // The scope goes to next as well as first; without it there, the walk would run on past the
    // bottom bound.
    static std::vector<quint32> recnos(const CompoundIndex &idx, int order, const IndexScope &s = {})
    {
        std::vector<quint32> out;
        for (IndexEntry e = idx.first(order, s); e.isValid(); e = idx.next(order, e, s))
            out.push_back(e.recno);
        return out;
    }

    // Tells a replaced file from one left in place: a new file renamed over the old one has
    // another inode number. A failed stat gives 0, since st is zeroed.
    static ino_t inode(const QString &p)
    {
        struct stat st {};
        ::stat(QFile::encodeName(p).constData(), &st);
        return st.st_ino;
    }

    // Removes the directory with the table and index when the fixture is destroyed, so tests share
    // no files.
    QTemporaryDir dir;
    QString dbf;
    QString nsx;
};

using V = std::vector<quint32>;

} // namespace

TEST_F(IndexTest, MissingIndexIsBuiltWithTagsInCreationOrder)
{
    // A missing file is reported even though this Table was never opened.
    EXPECT_EQ(CompoundIndex::inspect(nsx, Table()).state, IndexState::Missing);
    Table t;
    auto idx = openIndexed(t);
    // The build needs the table exclusively, so this shows that the opener handed it back shared.
    EXPECT_FALSE(t.isExclusive());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("SAMPLE.NSX")));
    ASSERT_EQ(idx->tagCount(), 5);
    for (int o = 1; o <= 5; ++o)
        EXPECT_EQ(idx->tag(o).name, sampleTags()[o - 1].name);
    // The lookup ignores case. Orders count from 1, which leaves 0 free to mean that there is no
    // such tag.
    EXPECT_EQ(idx->orderOf("phone"), 2);
    EXPECT_EQ(idx->orderOf("NOPE"), 0);
    EXPECT_EQ(idx->keyType(3), KeyType::Number);

    // Both KIM records have equal keys, and the record number breaks the tie: 1 before 4.
    EXPECT_EQ(recnos(*idx, 1), (V{1, 4, 2, 3}));   // deleted CHOI is invisible
    EXPECT_EQ(recnos(*idx, 2), (V{1, 3, 4}));      // condition drops the blank phone
    EXPECT_EQ(recnos(*idx, 3), (V{4, 1, 3, 2}));   // -20, -5.5, 0, 10
    // The tie is reversed too, so KIM comes out as 4, then 1.
    EXPECT_EQ(recnos(*idx, 4), (V{3, 2, 4, 1}));   // descending
    EXPECT_EQ(recnos(*idx, 5), (V{1, 3}));         // condition on a logical field
    EXPECT_EQ(idx->last(1).recno, 3u);
    EXPECT_EQ(idx->last(4).recno, 1u);
    EXPECT_EQ(idx->prev(4, idx->last(4)).recno, 4u);
    expectCurrent(*idx, t);
}

TEST_F(IndexTest, SoftSeekFindsPrefixesInBothDirections)
{
    Table t;
    auto idx = openIndexed(t);
    struct Case {
        int order;
        QByteArray key;
        quint32 recno;   // 0 = past the end
        bool found;
    };
    // "KA" is no prefix of a key, so the seek lands on the next one, KIM, with found false. An
    // empty key is a prefix of everything and finds the first entry. In descending order 4, "M"
    // lands on the next lower name, LEE, and "A" has nothing below it, hence 0.
    const Case cases[] = {
        {1, "K", 1, true},       {1, "KIM", 1, true},       {1, "KIM       ", 1, true},
        {1, "KA", 1, false},     {1, "M", 3, false},        {1, "Z", 0, false},
        {1, "", 1, true},        {2, "010", 1, true},       {2, "0109", 3, true},
        {2, "02", 4, true},      {2, "011", 4, false},
        {4, "K", 4, true},       {4, "M", 2, false},        {4, "A", 0, false},
        {4, "PARK", 3, true},
    };
    for (const Case &c : cases) {
        const SeekResult r = idx->seek(c.order, c.key);
        EXPECT_EQ(r.entry.recno, c.recno) << c.order << " " << c.key.constData();
        EXPECT_EQ(r.found, c.found) << c.order << " " << c.key.constData();
    }
    // Numeric tags are sought by value, negatives included.
    EXPECT_EQ(idx->seek(3, CompoundIndex::encodeNumberKey(-5.5)).entry.recno, 1u);
    EXPECT_TRUE(idx->seek(3, CompoundIndex::encodeNumberKey(-5.5)).found);
    // -6 lies between -20 (record 4) and -5.5 (record 1), so the seek stops at record 1 without a
    // match.
    const SeekResult between = idx->seek(3, CompoundIndex::encodeNumberKey(-6));
    EXPECT_EQ(between.entry.recno, 1u);
    EXPECT_FALSE(between.found);
    EXPECT_EQ(idx->seek(3, CompoundIndex::encodeNumberKey(-100)).entry.recno, 4u);
    EXPECT_EQ(CompoundIndex::decodeNumberKey(CompoundIndex::encodeNumberKey(-20)), -20.0);
}

TEST_F(IndexTest, NumberKeysOrderByValue)
{
    // The values must stay in ascending order, because the loop compares neighbours only. The
    // encoded keys are compared as plain bytes, which is how negatives could go wrong.
    const double values[] = {-1e9, -20, -5.5, -0.1, 0, 0.1, 3.2, 10, 99999.9};
    for (size_t i = 1; i < std::size(values); ++i)
        EXPECT_LT(CompoundIndex::encodeNumberKey(values[i - 1]), CompoundIndex::encodeNumberKey(values[i]))
            << values[i];
    // The two zeros are equal as numbers but differ in their sign bit; encoded differently, equal
    // amounts would land in different places in the tag.
    EXPECT_EQ(CompoundIndex::encodeNumberKey(-0.0), CompoundIndex::encodeNumberKey(0.0));
}

TEST_F(IndexTest, ScopesCountAndPositionWithPrefixBounds)
{
    Table t;
    auto idx = openIndexed(t);
    // With the same prefix as top and bottom, the scope takes every phone that starts with 010:
    // records 1 and 3, but not 4 with 0212. The two flags say whether each bound applies.
    IndexScope mobile{"010", "010", true, true};
    EXPECT_EQ(idx->count(2, mobile), 2);
    EXPECT_EQ(recnos(*idx, 2, mobile), (V{1, 3}));
    EXPECT_EQ(idx->entryAt(2, 2, mobile).recno, 3u);
    // Positions count from 1 inside the scope, so 3 is one past its two entries.
    EXPECT_FALSE(idx->entryAt(2, 3, mobile).isValid());
    EXPECT_EQ(idx->position(2, idx->entryOf(2, 3), mobile), 2);
    EXPECT_EQ(idx->position(2, idx->entryOf(2, 4), mobile), 0);   // outside the scope
    EXPECT_EQ(idx->seek(2, "02", mobile).entry.recno, 0u);        // past the scope
    EXPECT_EQ(idx->seek(2, "0", mobile).entry.recno, 1u);

    IndexScope names{"KIM", "LEE", true, true};
    EXPECT_EQ(idx->count(1, names), 3);
    EXPECT_EQ(idx->last(1, names).recno, 2u);
    // Descending tags take the scope in their own order: top is the high end.
    IndexScope down{"LEE", "KIM", true, true};
    EXPECT_EQ(recnos(*idx, 4, down), (V{2, 4, 1}));
    EXPECT_EQ(idx->position(4, idx->entryOf(4, 1), down), 3);
    EXPECT_EQ(idx->entryAt(4, 1, down).recno, 2u);
    // The top flag is off, so the tag is read from its start down to the K names: the two KIM
    // records. CHOI would fall inside too but is deleted.
    IndexScope openTop{"", "K", false, true};
    EXPECT_EQ(idx->count(1, openTop), 2);
    IndexScope empty{"X", "Y", true, true};
    EXPECT_EQ(idx->count(1, empty), 0);
    EXPECT_FALSE(idx->first(1, empty).isValid());
    // Positions over the whole tag.
    EXPECT_EQ(idx->position(1, idx->entryOf(1, 3)), 4);
    // Record 3, PARK, is last of four in ascending order 1 and therefore first in descending order
    // 4.
    EXPECT_EQ(idx->position(4, idx->entryOf(4, 3)), 1);
    EXPECT_FALSE(idx->entryOf(2, 2).isValid());   // blank phone: not in the tag
}

TEST_F(IndexTest, WritesThroughTheTableKeepEveryTagCurrent)
{
    Table t;
    auto idx = openIndexed(t);
    // lockRecord also moves to the record, and unlock writes the pending changes, so no post call
    // is needed here.
    t.lockRecord(2);
    t.setText(1, "0105");   // enters the conditional tag
    t.setNumber(2, -30);
    t.unlock();
    t.lockRecord(1);
    t.markDeleted();        // leaves every tag
    t.unlock();
    t.lockRecord(3);
    t.setLogical(3, false); // leaves MIX only
    t.unlock();
    add(t, {"AHN", "01000000", 7, true, false});
    t.lockRecord(5);
    t.recall();             // a recalled record comes back
    t.unlock();
    expectCurrent(*idx, t);
    // By amount: -30, -20, 0, 3.2 and 7. Record 1 is gone, and record 5 is back after its recall.
    EXPECT_EQ(recnos(*idx, 3), (V{2, 4, 3, 5, 6}));
    EXPECT_EQ(recnos(*idx, 5), (V{6, 5}));

    // A second holder of the same table sees the change on its next move.
    Table other;
    auto seen = openIndexed(other);
    EXPECT_EQ(recnos(*seen, 1), recnos(*idx, 1));
    add(t, {"BAE", "", 1, false, false});
    // seen was opened before BAE was added through t, so its seek has to notice the changed file
    // by itself.
    EXPECT_EQ(seen->seek(1, "BAE").entry.recno, 7u);
    EXPECT_EQ(seen->count(1), 6);
}

TEST_F(IndexTest, CurrentIndexIsLeftAloneEvenWithOtherTags)
{
    {
        Table t;
        auto idx = openIndexed(t);
    }
    // The first holder is closed by now, so its own changes to the file are finished before the
    // inode and bytes are taken.
    const ino_t before = inode(nsx);
    const QByteArray bytes = [&] { QFile f(nsx); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    Table t;
    auto idx = openIndexed(t, {{"ONLY", "PHONE", "", false}});
    EXPECT_EQ(inode(nsx), before);
    EXPECT_EQ(idx->tagCount(), 5);
    QFile f(nsx);
    f.open(QIODevice::ReadOnly);
    const QByteArray now = f.readAll();
    // Everything but the holder flags (this holder's own flag is set).
    const int flags = CompoundIndex::kPageSize - 256;
    EXPECT_EQ(now.left(flags), bytes.left(flags));
    EXPECT_EQ(now.mid(CompoundIndex::kPageSize), bytes.mid(CompoundIndex::kPageSize));
}

TEST_F(IndexTest, ForeignDamagedStaleAndMarkedIndexesAreRebuilt)
{
    {
        Table t;
        auto idx = openIndexed(t);
    }
    // Writes straight into the closed index file, behind the engine's back, and keeps its other
    // bytes.
    auto patch = [&](qint64 at, const QByteArray &b) {
        QFile f(nsx);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(at);
        f.write(b);
    };
    const QList<TagDef> other = {{"ONLY", "PHONE", "", false}};

    // Stale: the table changed without the index (a writer without it).
    {
        // No index is attached to this table, so the append reaches the records but not the tags.
        Table plain;
        plain.open(dbf, OpenMode::Shared);
        add(plain, {"NEW", "01055555", 1, true, false});
    }
    {
        Table s;
        s.open(dbf);
        EXPECT_EQ(CompoundIndex::inspect(nsx, s).state, IndexState::Stale);
    }
    {
        Table t;
        auto idx = openIndexed(t, other);
        // The stale file still has a readable tag directory, so its five tags win over the single
        // one asked for.
        EXPECT_EQ(idx->tagCount(), 5);   // rebuilt with its own tags
        EXPECT_EQ(idx->seek(1, "NEW").entry.recno, 6u);
        expectCurrent(*idx, t);
    }

    // Marked by a writer that is gone: repaired in place even while another
    // holder keeps the table open.
    patch(40, QByteArray("\x39\x30\x00\x00", 4));
    {
        // A second open rules out exclusive access, so the repair has to work with the table
        // shared throughout.
        Table holder;
        holder.open(dbf);
        Table t;
        t.open(dbf);
        const IndexInspection insp = CompoundIndex::inspect(nsx, t);
        EXPECT_EQ(insp.state, IndexState::Stale);
        EXPECT_TRUE(insp.marked);
        auto idx = CompoundIndex::openOrBuild(t, nsx, other, reopen);
        EXPECT_FALSE(t.isExclusive());
        EXPECT_EQ(idx->tagCount(), 5);
        expectCurrent(*idx, t);
        EXPECT_EQ(CompoundIndex::inspect(nsx, t).state, IndexState::Current);
    }

    // Damaged tag directory: rebuilt with the opener's tags.
    patch(70, "\xFF\xFF");
    {
        Table t;
        t.open(dbf);
        EXPECT_EQ(CompoundIndex::inspect(nsx, t).state, IndexState::Foreign);
        auto idx = CompoundIndex::openOrBuild(t, nsx, other, reopen);
        // With the directory unreadable the old tags cannot be recovered, so the opener's list is
        // the only one left to build from.
        EXPECT_EQ(idx->tagCount(), 1);
        EXPECT_EQ(idx->tag(1).name, "ONLY");
        expectCurrent(*idx, t);
    }

    // Foreign: somebody else's file of the same name.
    {
        QFile f(nsx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(1024, 'x'));
    }
    {
        Table t;
        auto idx = openIndexed(t);
        EXPECT_EQ(idx->tagCount(), 5);
        expectCurrent(*idx, t);
    }
}

TEST_F(IndexTest, RebuildIsRefusedWhileAnotherHolderHasTheTableOpen)
{
    Table holder;
    holder.open(dbf, OpenMode::Shared);
    Table t;
    try {
        openIndexed(t);
        FAIL() << "opened without an index";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::FileLocked);
    }
    // A refused build must leave no file behind, or the next opener would find a half-made index.
    EXPECT_FALSE(QFileInfo::exists(nsx));
    holder.close();
    auto idx = openIndexed(t);
    // With a current index other holders are no obstacle.
    holder.open(dbf, OpenMode::Shared);
    Table third;
    auto again = openIndexed(third);
    EXPECT_EQ(again->count(1), 4);
}

TEST_F(IndexTest, PackAndZapRebuildTheIndex)
{
    Table t;
    // build is called directly here, without the opener or its reopen callback, because the table
    // is already exclusive, which pack and zap need as well.
    t.open(dbf, OpenMode::Exclusive);
    auto idx = CompoundIndex::build(t, nsx, sampleTags());
    t.go(1);
    t.markDeleted();
    t.pack();
    EXPECT_EQ(t.recordCount(), 3u);
    expectCurrent(*idx, t);
    // Pack drops records 1 and 5, so the old 2, 3 and 4 become 1, 2 and 3. KIM is now record 3,
    // LEE 1 and PARK 2.
    EXPECT_EQ(recnos(*idx, 1), (V{3, 1, 2}));   // KIM LEE PARK renumbered
    t.zap();
    expectCurrent(*idx, t);
    EXPECT_EQ(idx->count(1), 0);
    EXPECT_FALSE(idx->first(4).isValid());
    add(t, {"ONE", "010", 1, true, false});
    expectCurrent(*idx, t);
    // The index goes before the table it works on is closed. The inspection below then shows that
    // the file left on disk is still good for a later opener.
    idx.reset();
    t.close();
    Table s;
    s.open(dbf);
    EXPECT_EQ(CompoundIndex::inspect(nsx, s).state, IndexState::Current);
}

TEST_F(IndexTest, WriteBehindTheIndexIsRepairedByTheNextWriter)
{
    Table t;
    auto idx = openIndexed(t);
    {
        // Record 1 now says XXX while the NAME tag still lists it under KIM, so the next writer
        // looks for an old key that is not there.
        Table plain;   // a writer without the index
        plain.open(dbf, OpenMode::Shared);
        plain.lockRecord(1);
        plain.setText(0, "XXX");
        plain.unlock();
    }
    Table other;
    other.open(dbf);
    EXPECT_EQ(CompoundIndex::inspect(nsx, other).state, IndexState::Stale);
    // The key the old image gives is missing: the writer rebuilds the index
    // from the records (the table stays shared) and then writes.
    t.lockRecord(1);
    t.setText(0, "YYY");
    t.unlock();
    expectCurrent(*idx, t);
    EXPECT_EQ(idx->seek(1, "YYY").entry.recno, 1u);
    EXPECT_EQ(CompoundIndex::inspect(nsx, other).state, IndexState::Current);
}

TEST_F(IndexTest, DamagedPageFoundByAReaderGetsTheIndexRebuilt)
{
    {
        Table t;
        auto idx = openIndexed(t);
    }
    {
        QFile f(nsx);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(CompoundIndex::kPageSize);   // the first tag's only page
        f.write(QByteArray(16, '\xEE'));
    }
    Table holder;
    holder.open(dbf);
    Table t;
    t.open(dbf);
    // open, unlike openOrBuild, takes no tag list. It succeeds on the header alone, so the damage
    // only shows when the page is read.
    auto idx = CompoundIndex::open(t, nsx);   // the header is sound
    // The page fails its check: the reader marks the index, rebuilds it in
    // place (the table stays shared) and answers from the rebuilt one.
    EXPECT_EQ(idx->first(1).recno, 1u);   // KIM
    expectCurrent(*idx, t);
}

TEST_F(IndexTest, DamagedPagesWithASoundHeaderNeverMakeAWalkLoop)
{
    {
        Table t;
        auto idx = openIndexed(t);
    }
    const QByteArray good = [&] {
        QFile f(nsx);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The header holds the first tag's page number as a little-endian 32-bit value at offset 64;
    // times the page size it gives the file offset of that page.
    const qint64 leaf = qint64(qFromLittleEndian<quint32>(good.constData() + 64)) * CompoundIndex::kPageSize;
    const int firstRecno = 16 + 2 + 10;   // first entry: u16 length, 10 key bytes, u32 record number
    struct Damage {
        const char *what;
        qint64 at;
        QByteArray bytes;
    };
    // An entry takes 2 + 10 + 4 = 16 bytes after the 16-byte page head. The count at offset 2 goes
    // from 4 to 5, record number 999 lies far past the table's five, and offset 18 is the first
    // byte of the first key, where FF sorts it after all the others.
    const Damage damages[] = {
        {"entry count raised by one", leaf + 2, QByteArray("\x05\x00", 2)},
        {"record number 0", leaf + firstRecno, QByteArray(4, '\0')},
        {"record number past the table", leaf + firstRecno, QByteArray("\xE7\x03\x00\x00", 4)},
        {"entries out of order", leaf + 18, QByteArray("\xFF")},
    };
    for (const Damage &d : damages) {
        // Each case starts from the sound bytes again, so damages do not add up.
        QByteArray bad = good;
        bad.replace(d.at, d.bytes.size(), d.bytes);
        {
            QFile f(nsx);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bad);
        }
        Table holder;   // another workstation keeps the table open meanwhile
        holder.open(dbf);
        Table t;
        t.open(dbf);
        auto idx = CompoundIndex::open(t, nsx);
        Entries back;
        // The backward walk comes first, so prev meets the damage before another call can have
        // repaired it. The limit of 20, well above the four real entries, turns an endless walk
        // into a failed comparison instead of a hang.
        for (IndexEntry e = idx->last(1); e.isValid() && back.size() < 20; e = idx->prev(1, e))
            back.emplace_back(e.key, e.recno);
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(diff(back, expected(*idx, t, 1)), "") << d.what;
        expectCurrent(*idx, t);
    }
}

TEST_F(IndexTest, LeftoverOfAKilledBuildIsRemovedOnOpen)
{
    // A short-lived process supplies a process number that is no longer running. It has to be read
    // before waitForFinished, as QProcess reports 0 once the process has ended.
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(gone.waitForStarted(10000));
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(10000));
    const QString leftover = nsx + QStringLiteral(".%1.tmp").arg(deadPid);
    // The parent process outlives this test, so its number stands for a build still under way.
    // Both files have the same content, and only the number in the name tells them apart.
    const QString live = nsx + QStringLiteral(".%1.tmp").arg(::getppid());
    for (const QString &p : {leftover, live}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(CompoundIndex::kPageSize, 'x'));
    }
    {
        Table t;
        auto idx = openIndexed(t);   // builds the missing index
    }
    Table holder;
    holder.open(dbf);
    Table t;
    auto idx = openIndexed(t);   // opens the current one
    // Checked after both opens, the build and the plain open of a current index, so either of them
    // may have removed the file.
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(live));   // a process of that number still runs
}
