// Cursors in index orders: tags by number and name, descending and
// conditional tags, scopes, soft seeks, counts and positions, several
// cursors in different orders on one table.

#include "tests/engine/cursor_test_support.h"

#include "engine/cursor.h"
#include "engine/engine_error.h"
#include "engine/index.h"
#include "engine/table.h"

#include <gtest/gtest.h>

using namespace cursortest;
using gwdb::CompoundIndex;
using gwdb::Cursor;
using gwdb::Table;
using gwdb::TagDef;

namespace {

QList<TagDef> fixtureTags()
{
    return {
        {"GWM05", "GWM05", "", false},                      // 1
        {"GWM01", "GWM01+GWM05", "!Deleted()", false},      // 2
        {"CID12", "CID12", "!EMPTY(CID12)", false},         // 3
        {"GWT40", "GWT40", "", true},                       // 4 descending number
        {"STATE", "STR(GWT40)+GWM05", "", false},           // 5
        {"TAG", "DELETED()", "", false},                    // 6 logical key
    };
}

class CursorIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = makeTable(dir, "GWM", tenRows());
        nsx = CompoundIndex::pathFor(path);
        {
            Table t;
            t.open(path, gwdb::OpenMode::Exclusive);
            CompoundIndex::build(t, nsx, fixtureTags());
            t.close();
        }
        table.open(path, gwdb::OpenMode::Shared);
        index = CompoundIndex::open(table, nsx);
    }

    static QList<quint32> walk(Cursor &c)
    {
        QList<quint32> out;
        for (bool ok = c.first(); ok; ok = c.next())
            out << c.recno();
        return out;
    }
    static QList<quint32> walkBack(Cursor &c)
    {
        QList<quint32> out;
        for (bool ok = c.last(); ok; ok = c.prev())
            out << c.recno();
        return out;
    }

    QTemporaryDir dir;
    QString path, nsx;
    Table table;
    std::unique_ptr<CompoundIndex> index;
};

TEST_F(CursorIndex, OrdersByNumberAndName)
{
    Cursor c(table, index.get());
    c.setOrder(1);
    EXPECT_EQ(c.orderName(), "GWM05");
    // Right-aligned codes sort numerically; 4 and 8 are deleted.
    EXPECT_EQ(walk(c), (QList<quint32>{1, 2, 3, 5, 6, 7, 9, 10}));
    EXPECT_EQ(walkBack(c), (QList<quint32>{10, 9, 7, 6, 5, 3, 2, 1}));

    c.setOrder(QByteArray("gwm01"));
    EXPECT_EQ(c.order(), 2);
    // "ABC" first (ASCII), then Hangul in CP949 byte order:
    // 가나다 B0A1 < 김철수 B1E8 < 나나나 B3AA < 이영희 C0CC < 홍길동 C8AB (twice) < 홍길순
    EXPECT_EQ(walk(c), (QList<quint32>{6, 5, 2, 9, 3, 1, 10, 7}));

    // Conditional tag: the empty phone key of record 6 is not in it.
    c.setOrder(3);
    EXPECT_EQ(walk(c), (QList<quint32>{1, 7, 5, 10, 2, 3, 9}));

    // Descending numeric tag, record numbers descending within a key.
    c.setOrder(4);
    EXPECT_EQ(walk(c), (QList<quint32>{7, 3, 10, 5, 2, 9, 6, 1}));

    // STR() inside a key.
    c.setOrder(5);
    EXPECT_EQ(walk(c), (QList<quint32>{1, 6, 9, 2, 5, 10, 3, 7}));

    // A logical key: deleted records carry no entries, the others have F.
    c.setOrder(QByteArray("TAG"));
    EXPECT_EQ(walk(c), (QList<quint32>{1, 2, 3, 5, 6, 7, 9, 10}));
    EXPECT_TRUE(c.seek(QByteArray("F")));
    EXPECT_EQ(c.recno(), 1u);
    EXPECT_FALSE(c.seek(QByteArray("T")));
    EXPECT_TRUE(c.eof());

    EXPECT_THROW(c.setOrder(7), gwdb::EngineError);
    EXPECT_THROW(c.setOrder(QByteArray("NOSUCH")), gwdb::EngineError);
    c.setOrder(QByteArray(""));
    EXPECT_EQ(c.order(), 0);
}

TEST_F(CursorIndex, SoftSeekWithFoundFlag)
{
    Cursor c(table, index.get());
    c.setOrder(QByteArray("CID12"));
    struct Case {
        QByteArray key;
        bool found;
        quint32 recno;   // 0: past the end
    } cases[] = {
        {"0101234567", true, 1},      // prefix of two keys: the first
        {"0101234567 ", true, 1},     // with the blank: the whole value
        {"01012345678", true, 5},
        {"0102", false, 10},          // lands on the next key
        {"010", true, 1},
        {"0212345678", true, 3},
        {"05", false, 0},             // past the last key
        {"", true, 1},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.key.toStdString());
        EXPECT_EQ(c.seek(cs.key), cs.found);
        EXPECT_EQ(c.found(), cs.found);
        EXPECT_EQ(c.recno(), cs.recno);
        EXPECT_EQ(c.eof(), cs.recno == 0);
    }
    // Seek then walk on.
    ASSERT_TRUE(c.seek(QByteArray("0109")));
    EXPECT_EQ(c.recno(), 2u);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.recno(), 3u);

    // Numeric tag: by value.
    c.setOrder(4);
    EXPECT_TRUE(c.seek(1.0));
    EXPECT_EQ(c.integer("GWT40"), 1);
    EXPECT_TRUE(c.seek(QByteArray("2")));
    EXPECT_EQ(c.integer("GWT40"), 2);
    // A filter applies to seeks: the first matching record at or after.
    c.setOrder(3);
    c.setFilter("GWT40 = 2");
    EXPECT_TRUE(c.seek(QByteArray("0101234567")));
    EXPECT_EQ(c.recno(), 7u);
}

TEST_F(CursorIndex, ScopesCoverKeysBeginningWithTheirBounds)
{
    Cursor c(table, index.get());
    c.setOrder(3);
    c.setScope("010", "010");
    EXPECT_EQ(walk(c), (QList<quint32>{1, 7, 5, 10, 2}));
    EXPECT_EQ(walkBack(c), (QList<quint32>{2, 10, 5, 7, 1}));
    EXPECT_EQ(c.count(), 5);
    ASSERT_TRUE(c.goPosition(3));
    EXPECT_EQ(c.recno(), 5u);
    EXPECT_EQ(c.position(), 3);
    // Seek inside the scope; outside it lands past the end.
    EXPECT_FALSE(c.seek(QByteArray("0108")));
    EXPECT_EQ(c.recno(), 2u);
    EXPECT_FALSE(c.seek(QByteArray("02")));
    EXPECT_TRUE(c.eof());

    c.setScope("0101234567", "0105");
    EXPECT_EQ(walk(c), (QList<quint32>{1, 7, 5}));
    // Scope and filter together.
    c.setFilter("GWT40 <> 2");
    EXPECT_EQ(walk(c), (QList<quint32>{1, 5}));
    EXPECT_EQ(c.count(), 2);
    ASSERT_TRUE(c.go(5));
    EXPECT_EQ(c.position(), 2);
    c.clearScope();
    c.clearFilter();
    EXPECT_EQ(c.count(), 7);
}

TEST_F(CursorIndex, SeveralCursorsAndWritesFromAnotherTable)
{
    Cursor byCode(table, index.get()), byName(table, index.get()), natural(table);
    byCode.setOrder(1);
    byName.setOrder(2);
    ASSERT_TRUE(byCode.last());
    ASSERT_TRUE(byName.first());
    ASSERT_TRUE(natural.go(3));
    EXPECT_EQ(byCode.recno(), 10u);
    EXPECT_EQ(byName.recno(), 6u);
    EXPECT_EQ(natural.recno(), 3u);

    // Another workstation adds a customer and deletes one, keys kept by its index.
    Table other;
    other.open(path, gwdb::OpenMode::Shared);
    auto otherIndex = CompoundIndex::open(other, nsx);
    appendRow(other, {k("가가가"), "        11", "0100000000", 0, false, {}, false});
    other.lockRecord(6);
    other.markDeleted();
    other.unlock();

    ASSERT_TRUE(byName.first());
    EXPECT_EQ(byName.recno(), 11u);       // 가가가 before 가나다; ABC gone
    ASSERT_TRUE(byName.next());
    EXPECT_EQ(byName.recno(), 5u);
    ASSERT_TRUE(byCode.next());           // 11 sorts after 10
    EXPECT_EQ(byCode.recno(), 11u);
    EXPECT_EQ(byCode.count(), 8);
    EXPECT_EQ(natural.recno(), 3u);
}

} // namespace
