// Cursors over a real fixture table: natural order, filters, counts,
// positions, several cursors per table and changes seen on the next move.

#include "tests/engine/cursor_test_support.h"

#include "engine/cursor.h"
#include "engine/engine_error.h"
#include "engine/table.h"

#include <gtest/gtest.h>

using namespace cursortest;
using gwdb::CompareOp;
using gwdb::Condition;
using gwdb::Cursor;
using gwdb::Table;

namespace {

class CursorNatural : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = makeTable(dir, "GWM", tenRows());
        table.open(path, gwdb::OpenMode::Shared);
    }

    QList<quint32> walk(Cursor &c)
    {
        QList<quint32> out;
        for (bool ok = c.first(); ok && !c.eof(); ok = c.next())
            out << c.recno();
        return out;
    }

    QTemporaryDir dir;
    QString path;
    Table table;
};

TEST_F(CursorNatural, WalksVisibleRecordsBothWays)
{
    Cursor c(table);
    EXPECT_EQ(walk(c), (QList<quint32>{1, 2, 3, 5, 6, 7, 9, 10}));
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(c.recno(), 0u);
    // prev() from past the end lands on the last record.
    ASSERT_TRUE(c.prev());
    EXPECT_EQ(c.recno(), 10u);
    QList<quint32> back;
    for (bool ok = c.last(); ok; ok = c.prev())
        back << c.recno();
    EXPECT_EQ(back, (QList<quint32>{10, 9, 7, 6, 5, 3, 2, 1}));
    EXPECT_TRUE(c.bof());
    EXPECT_EQ(c.recno(), 1u);   // bof stays on the first record
    EXPECT_TRUE(c.skip(3));
    EXPECT_EQ(c.recno(), 5u);
    EXPECT_TRUE(c.skip(-2));
    EXPECT_EQ(c.recno(), 2u);
    EXPECT_FALSE(c.skip(20));
    EXPECT_TRUE(c.eof());
}

TEST_F(CursorNatural, FieldReads)
{
    Cursor c(table);
    ASSERT_TRUE(c.go(3));
    EXPECT_EQ(c.text("GWM01"), k("이영희"));
    EXPECT_EQ(c.paddedText("gwm05"), "         3");
    EXPECT_EQ(c.integer("GWT40"), 2);
    EXPECT_FALSE(c.logical("GWM80"));
    EXPECT_EQ(c.memo("GWM88"), k("부산 해운대"));
    EXPECT_THROW(c.text("NOSUCH"), gwdb::EngineError);
    // go() lands on a deleted record (its number was asked for).
    ASSERT_TRUE(c.go(4));
    EXPECT_TRUE(c.isDeleted());
    EXPECT_FALSE(c.go(11));
    EXPECT_TRUE(c.eof());
}

TEST_F(CursorNatural, FiltersCountsAndPositions)
{
    Cursor c(table);
    struct Case {
        QByteArray filter;
        QList<quint32> expected;
    } cases[] = {
        {"CID12 = \"01\"", {1, 2, 5, 7, 10}},
        {"CID12 = \"0101234567 \"", {1, 7}},            // whole value only
        {"CID12 = \"0101234567\"", {1, 5, 7}},          // prefix
        {k("\"강남구\" $ GWM88"), {1, 5}},                // memo containment
        {"GWT40 = 1 .and. !GWM80", {5, 10}},
        {"EMPTY(CID12)", {6}},
        {"Deleted()", {}},                               // deleted stay invisible
        {k("GWM01 = \"홍길\" .or. GWT40 = 2"), {1, 3, 7, 10}},
        {"", {1, 2, 3, 5, 6, 7, 9, 10}},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.filter.toStdString());
        c.setFilter(cs.filter);
        EXPECT_EQ(walk(c), cs.expected);
        EXPECT_EQ(c.count(), cs.expected.size());
        EXPECT_EQ(c.countMatching(cs.filter.isEmpty() ? QByteArray(".T.") : cs.filter), cs.expected.size());
        // logical positions
        for (int i = 0; i < cs.expected.size(); ++i) {
            ASSERT_TRUE(c.goPosition(i + 1));
            EXPECT_EQ(c.recno(), cs.expected[i]);
            EXPECT_EQ(c.position(), i + 1);
        }
    }
    // A record outside the filter has no position.
    c.setFilter("GWT40 = 1");
    ASSERT_TRUE(c.go(1));
    EXPECT_EQ(c.position(), 0);
    // countMatching leaves order, filter and position alone.
    ASSERT_TRUE(c.go(2));
    EXPECT_EQ(c.countMatching(Condition::compare("GWM80", CompareOp::Equal, true)), 2);
    EXPECT_EQ(c.recno(), 2u);
    EXPECT_EQ(c.count(), 3);
    EXPECT_THROW(c.setFilter("GWT40 = "), gwdb::EngineError);
    EXPECT_THROW(c.countMatching("NOSUCH = 1"), gwdb::EngineError);
}

TEST_F(CursorNatural, NaturalOrderHasNoSeek)
{
    Cursor c(table);
    EXPECT_THROW(c.seek(QByteArray("1")), gwdb::EngineError);
    EXPECT_THROW(c.setOrder(1), gwdb::EngineError);
    EXPECT_THROW(c.setOrder(QByteArray("GWM05")), gwdb::EngineError);
}

TEST_F(CursorNatural, SeveralCursorsAndOtherWritersAreSeenOnTheNextMove)
{
    Cursor a(table), b(table);
    a.setFilter("GWT40 = 0");
    ASSERT_TRUE(a.first());
    ASSERT_TRUE(b.last());
    EXPECT_EQ(a.recno(), 1u);
    EXPECT_EQ(b.recno(), 10u);
    ASSERT_TRUE(a.next());
    EXPECT_EQ(a.recno(), 6u);
    EXPECT_EQ(b.recno(), 10u);   // moving one does not move the other

    // Another open of the same file (another workstation) appends and edits.
    Table other;
    other.open(path, gwdb::OpenMode::Shared);
    appendRow(other, {"NEW", "        11", "0100000000", 0, false, {}, false});
    other.lockRecord(9);
    other.setInteger(other.fieldIndex(u"GWT40"), 2);
    other.unlock();
    other.lockRecord(1);
    other.markDeleted();
    other.unlock();

    EXPECT_EQ(a.text("GWM01"), "ABC");    // the image of the last move
    ASSERT_TRUE(a.next());
    EXPECT_EQ(a.recno(), 11u);            // 9 no longer matches, 11 is new
    EXPECT_EQ(b.count(), 8);              // 1 deleted, 11 added
    ASSERT_TRUE(b.refresh());
    ASSERT_TRUE(b.first());
    EXPECT_EQ(b.recno(), 2u);
}

} // namespace
