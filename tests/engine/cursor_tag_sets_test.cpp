// Filters, counts and positions answered through the tags give exactly what
// the walk over every record gives: a table of conditions (every term kind,
// Korean keys, the prefix rule, .OR. across two tags, deleted records),
// records changed by another table between two moves, and an index that is
// not in step with its table.

#include "tests/engine/cursor_test_support.h"

#include "engine/cursor.h"
#include "engine/index.h"
#include "engine/table.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace cursortest;
using gwdb::CompoundIndex;
using gwdb::Cursor;
using gwdb::Table;
using gwdb::TagDef;

namespace {

QList<TagDef> tags()
{
    return {
        {"GWM05", "GWM05", "", false},                   // 1
        {"GWM01", "GWM01+GWM05", "!Deleted()", false},   // 2 composite key, Korean
        {"CID12", "CID12", "!EMPTY(CID12)", false},      // 3 filled only
        {"GWT40", "GWT40", "", true},                    // 4 descending number
        {"GWM80", "GWM80", "", false},                   // 5 logical
    };
}

struct Walk {
    QList<quint32> forward, backward, positions, byPosition, inOrders;
    qint64 count = 0, countMatching = 0;
    QList<qint64> countsInOrders;
    bool operator==(const Walk &o) const
    {
        return forward == o.forward && backward == o.backward && positions == o.positions
               && byPosition == o.byPosition && inOrders == o.inOrders && count == o.count
               && countsInOrders == o.countsInOrders && countMatching == o.countMatching;
    }
};

std::ostream &operator<<(std::ostream &os, const QList<quint32> &l)
{
    for (quint32 r : l)
        os << r << ' ';
    return os;
}

std::ostream &operator<<(std::ostream &os, const Walk &w)
{
    return os << "forward " << w.forward << "| backward " << w.backward << "| positions " << w.positions
              << "| by position " << w.byPosition << "| in orders " << w.inOrders << "| count "
              << w.count << '/' << w.countMatching;
}

QList<quint32> forward(Cursor &c)
{
    QList<quint32> out;
    for (bool ok = c.first(); ok; ok = c.next())
        out << c.recno();
    return out;
}

// The walks and counts of a filtered cursor in the name tag's order and in
// the filled-only phone tag's order.
void walkOrders(Cursor &c, Walk &w)
{
    for (int order : {2, 3}) {
        c.setOrder(order);
        w.inOrders << forward(c) << 0;
        w.countsInOrders << c.count();
    }
}

// Everything a filtered cursor answers, in natural order and in two tag
// orders (with and without the index behind the filter).
Walk walkOf(Table &table, CompoundIndex *index, const QByteArray &condition)
{
    Walk w;
    Cursor c(table, index);
    c.setFilter(condition);
    w.forward = forward(c);
    // The one-pass listing names the records the walk lands on.
    const std::vector<quint32> listed = c.matchingRecnos();
    EXPECT_EQ(QList<quint32>(listed.begin(), listed.end()), w.forward) << (index ? "tags" : "walk");
    for (bool ok = c.last(); ok; ok = c.prev())
        w.backward << c.recno();
    w.count = c.count();
    for (bool ok = c.first(); ok; ok = c.next())
        w.positions << quint32(c.position());
    for (qint64 p = 1; p <= w.count; ++p)
        w.byPosition << (c.goPosition(p) ? c.recno() : 0);
    w.countMatching = Cursor(table, index).countMatching(condition);
    if (index)
        walkOrders(c, w);
    return w;
}

class CursorTagSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = makeIndexedTable(dir, "GWM", tags());
        table.open(path, gwdb::OpenMode::Shared);
        index = CompoundIndex::open(table, CompoundIndex::pathFor(path));
        plain.open(path, gwdb::OpenMode::Shared);
    }

    // The same condition through the tags and by the walk of a cursor
    // without index; in the tag orders by a cursor whose filter no tag
    // answers (an .OR. with a side that is never true).
    void expectSame(const QByteArray &condition)
    {
        SCOPED_TRACE(condition.constData());
        Walk tagged = walkOf(table, index.get(), condition);
        Walk walked = walkOf(plain, nullptr, condition);
        Cursor unplanned(table, index.get());
        unplanned.setFilter("(" + condition + ") .or. (\"\" $ GWM88 .and. .F.)");
        walkOrders(unplanned, walked);
        EXPECT_EQ(tagged, walked);
    }

    QTemporaryDir dir;
    QString path;
    Table table;
    std::unique_ptr<CompoundIndex> index;
    Table plain;
};

TEST_F(CursorTagSets, EveryTermKindGivesTheWalksAnswer)
{
    const char *const conditions[] = {
        "CID12 = \"0101234567\"",                 // whole number, filled-only tag
        "CID12 = \"010\"",                        // prefix rule; record 4 is deleted
        "CID12 = \"0101234567 \"",                // a trailing blank: that whole value
        "CID12 = \"\"",                           // empty value: every record (no tag)
        "CID12 >= \"02\"",
        "CID12 > \"0101234567\" .and. CID12 < \"0109\"",
        "CID12 <= \"0101234567\"",                // blanks meet it: the walk answers
        "GWM01 = \"홍길\"",                         // Korean prefix, composite key
        "GWM01 >= \"나\" .and. GWM01 < \"홍\"",
        "GWM01 = \"홍길동홍길동홍길동\"",               // longer than the field
        "GWM01 < \"홍길동홍길동홍길동\"",
        "GWM01 > \"홍길동홍길동홍길동\"",
        "GWM05 == \"         7\"",
        "GWM05 == \"7\"",
        "GWM05 > \"         9\"",
        "GWM05 <= \"         3\"",
        "GWT40 >= 1",
        "GWT40 = 2",
        "1 < GWT40",
        "GWT40 > -1 .and. GWT40 < 2",
        "GWM80",
        "!GWM80",
        "GWM80 = .T.",
        "CID12 = \"0101\" .or. GWM01 = \"나\"",      // .OR. across two tags
        "CID12 = \"010\" .and. GWT40 = 1",
        "CID12 = \"010\" .and. \"강남\" $ GWM88",   // one side narrows
        "CID12 = \"010\" .or. \"강남\" $ GWM88",    // one side no tag answers
        "CID12 = \"0101234567\" .and. !DELETED()",
        "(GWM01 = \"홍\" .or. GWM01 = \"나\") .and. (GWT40 = 2 .or. GWM80)",
    };
    for (const char *c : conditions)
        expectSame(cp949::encode(QString::fromUtf8(c)));
}

TEST_F(CursorTagSets, TheTagsNameTheRecordsRead)
{
    // A record rewritten behind the engine's back (no change counter step,
    // no keys): the walk sees its new bytes, the tags still name it by its
    // old key. Only the tags' answer leaves it out.
    const qint64 offset = plain.headerLength() + 8 * plain.recordLength() + plain.field(plain.fieldIndex(u"CID12")).offset;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(offset);
    f.write("0109999999   ");
    f.close();

    Cursor walked(plain);
    walked.setFilter(QByteArray("CID12 = \"0109\""));
    EXPECT_EQ(forward(walked), (QList<quint32>{2, 9}));
    Cursor tagged(table, index.get());
    tagged.setFilter(QByteArray("CID12 = \"0109\""));
    EXPECT_EQ(forward(tagged), (QList<quint32>{2}));
    EXPECT_EQ(tagged.count(), 1);
}

TEST_F(CursorTagSets, ChangesOfAnotherTableBetweenTwoMovesAreSeen)
{
    Cursor c(table, index.get());
    c.setFilter(QByteArray("CID12 = \"010123\""));
    ASSERT_TRUE(c.first());
    EXPECT_EQ(c.recno(), 1u);

    // Another open of the table (its own index) changes record 5 so that it
    // no longer matches, deletes record 7, and appends a matching record.
    Table other;
    other.open(path, gwdb::OpenMode::Shared);
    auto otherIndex = CompoundIndex::open(other, CompoundIndex::pathFor(path));
    other.lockRecord(5);
    other.setText(other.fieldIndex(u"CID12"), "0209999999");
    other.unlock();
    other.lockRecord(7);
    other.markDeleted();
    other.unlock();
    appendRow(other, Row{"NEW", "        13", "0101230000", 0, false, {}, false});

    QList<quint32> rest;
    while (c.next())
        rest << c.recno();
    EXPECT_EQ(rest, (QList<quint32>{11, 12, 13}));
    EXPECT_EQ(c.count(), 4);
    expectSame("CID12 = \"010123\"");
}

TEST_F(CursorTagSets, AnIndexNotInStepIsNeverUsed)
{
    Cursor c(table, index.get());
    c.setFilter(QByteArray("CID12 = \"0101234567\""));
    EXPECT_EQ(forward(c), (QList<quint32>{1, 5, 7, 12}));

    // A write through a table without the index: the index falls behind
    // the table (its keys miss the new number); the filter walks instead.
    Table unindexed;
    unindexed.open(path, gwdb::OpenMode::Shared);
    unindexed.lockRecord(9);
    unindexed.setText(unindexed.fieldIndex(u"CID12"), "0101234567");
    unindexed.unlock();
    EXPECT_EQ(forward(c), (QList<quint32>{1, 5, 7, 9, 12}));
    EXPECT_EQ(c.count(), 5);
    EXPECT_EQ(Cursor(table, index.get()).countMatching(QByteArray("CID12 = \"0101234567\"")), 5);
}

} // namespace

namespace {

// Sets that span many leaves of a tag: the records of a range are taken
// leaf after leaf.
TEST(CursorTagSetsLarge, RangesOverManyLeavesGiveTheWalksAnswer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<Row> rows;
    for (int i = 0; i < 3000; ++i)
        rows << Row{"N" + QByteArray::number(i), QByteArray::number(i + 1).rightJustified(10, ' '),
                    "010" + QByteArray::number(20000000 + (i * 7919) % 3000), i % 3, false, {}, i % 97 == 0};
    const QString path = makeTable(dir, "BIG", rows);
    {
        Table t;
        t.open(path, gwdb::OpenMode::Exclusive);
        CompoundIndex::build(t, CompoundIndex::pathFor(path), {{"CID12", "CID12", "!EMPTY(CID12)", false}});
    }
    Table table;
    table.open(path);
    auto index = CompoundIndex::open(table, CompoundIndex::pathFor(path));
    const QByteArray condition = "CID12 >= \"01020000500\" .and. CID12 < \"01020001200\"";
    Cursor tagged(table, index.get());
    tagged.setFilter(condition);
    Cursor walked(table);
    walked.setFilter(condition);
    EXPECT_EQ(forward(tagged), forward(walked));
    EXPECT_EQ(tagged.count(), walked.count());
    EXPECT_GT(tagged.count(), 600);
    EXPECT_TRUE(index->checkStructure());
}

} // namespace
