// Query, next-key, seek and count routines over fixture tables.

#include "data/query_routines.h"
#include "data/table_framework.h"

#include "core/cp949.h"
#include "engine/engine_error.h"
#include "tests/support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace gw;

namespace {

// The next-code, seek, count and SQL routines run here against a small customer table built anew
// for each test in a temporary folder. Rows go in through add(), and the order of those calls
// fixes the record numbers the tests expect, starting at 1. Besides results, the cursor tests
// check which of position, order and filter a routine puts back and which it leaves changed.
// Korean text passes through k(), since the table holds CP949 bytes.
QByteArray k(const char *utf8) { return cp949::encode(QString::fromUtf8(utf8)); }

TableDescription customers()
{
    TableDescription d;
    d.fileName = QStringLiteral("GWM.DBF");
    d.maxFieldCount = 4;
    d.fields = {{"GWM01", 'C', 10, 0}, {"GWM05", 'C', 10, 0}, {"GWM19", 'C', 20, 0}, {"GWM55", 'N', 10, 0}};
    // GetNextCode and SeekKey are given a tag by name, so the fields they search need one here.
    // GWM55 has none and is used only in conditions.
    d.tags = {{"GWM01", "GWM01", "", false}, {"GWM05", "GWM05", "", false}, {"GWM19", "GWM19", "", false}};
    d.orderAfterOpen = 1;
    return d;
}

class QueryRoutines : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(CreateDescribedStructure(customers(), QDir(dir.path()).filePath("GWM.DBF")));
        OpenDescribedTable(table, customers(), dir.path());
    }
    // Fields are set by position, so the arguments must follow the field order in customers(). The
    // deletion mark is set after the post but before the unlock, while the record is still held.
    void add(const QByteArray &name, const QByteArray &code, const QByteArray &member = {},
             qint64 points = 0, bool deleted = false)
    {
        gwdb::Table &t = table.table();
        t.appendBlank();
        t.setText(0, name);
        t.setText(1, code);
        t.setText(2, member);
        t.setInteger(3, points);
        t.post();
        if (deleted)
            t.markDeleted();
        t.unlock();
    }
    // Declared before the table so that it is destroyed after it: the files are closed before the
    // folder is removed.
    QTemporaryDir dir;
    DataTable table;
};

TEST_F(QueryRoutines, GetNextCode)
{
    QString code;
    GetNextCode(table, "GWM05", 10, code);
    EXPECT_EQ(code, QString(9, ' ') + "1");          // empty table

    add("A", "        12");
    add("B", "         9");
    add("C", "        40", {}, 0, true);             // deleted keys never count
    // Order, position and filter are set on purpose, so that the checks after the call can show
    // the order and position restored.
    table.cursor().setOrder(1);
    ASSERT_TRUE(table.cursor().go(1));
    table.cursor().setFilter("GWM01 = \"B\"");        // a filter does not hide the last key
    GetNextCode(table, "GWM05", 10, code);
    // Right-aligned keys sort by number: "12" comes after "9", the deleted 40 is skipped, and 12 +
    // 1 gives 13.
    EXPECT_EQ(code, QString(8, ' ') + "13");
    EXPECT_EQ(table.cursor().order(), 1);
    EXPECT_EQ(table.cursor().recno(), 1u);

    add("D", "0000000099");
    GetNextCode(table, "GWM05", 10, code);            // "0000000099" sorts after blanks
    EXPECT_EQ(code, "0000000100");
    // Record 4 is D. Its zero-filled key would otherwise still sort above some later keys, so it
    // is deleted before the next case.
    table.table().lockRecord(4);
    table.table().markDeleted();
    table.table().unlock();
    add("E", "     A0099");
    GetNextCode(table, "GWM05", 10, code);
    // Only the trailing digits count up, at their width: A0099 becomes A0100.
    EXPECT_EQ(code, "     A0100");

    GetNextCodeHere(table, "GWM05", 10, code);
    EXPECT_EQ(code, "     A0100");
    EXPECT_EQ(table.cursor().orderName(), "GWM05");
    // Unlike GetNextCode, this variant leaves the cursor in the GWM05 order, on the record with
    // the last key, here E.
    EXPECT_EQ(table.cursor().recno(), 5u);
}

TEST_F(QueryRoutines, SeekKey)
{
    add(k("홍길동"), "         1", "M-100");
    add(k("김철수"), "         2", "M-200");
    add(k("이영희"), "         3", "M-300", 0, true);
    gwdb::Cursor &c = table.cursor();
    c.setOrder(1);
    ASSERT_TRUE(c.go(1));

    EXPECT_EQ(SeekKey(table, "GWM05", "          ", true), 0u);   // blank key
    EXPECT_EQ(c.recno(), 1u);
    EXPECT_EQ(SeekKey(table, "GWM05", "         9", true), 0u);   // missing
    EXPECT_EQ(c.recno(), 1u);
    EXPECT_EQ(c.order(), 1);
    EXPECT_EQ(SeekKey(table, "GWM05", "         3", true), 0u);   // deleted
    // With false the record number is returned but the cursor stays on record 1; with true, as
    // below, a hit moves it.
    EXPECT_EQ(SeekKey(table, "GWM05", "         2", false), 2u);
    EXPECT_EQ(c.recno(), 1u);
    EXPECT_EQ(SeekKey(table, "GWM19", "M-2", true), 2u);           // key begins with
    EXPECT_EQ(c.recno(), 2u);
    EXPECT_EQ(c.order(), 1);
    EXPECT_THROW(SeekKey(table, "NOSUCH", "1", false), gwdb::EngineError);
}

TEST_F(QueryRoutines, CountMatchesAndCountRecords)
{
    add(k("홍길동"), "         1", {}, 10);
    add(k("홍길순"), "         2", {}, 20);
    add(k("김철수"), "         3", {}, 30, true);
    gwdb::Cursor &c = table.cursor();
    c.setOrder(2);
    ASSERT_TRUE(c.go(2));
    // Equal with a shorter value matches the start of the field, so both names beginning with
    // these two syllables count.
    EXPECT_EQ(CountMatches(table, gwdb::Condition::compare("GWM01", gwdb::CompareOp::Equal, k("홍길"))), 2);
    EXPECT_EQ(c.recno(), 2u);
    EXPECT_EQ(c.order(), 2);
    EXPECT_TRUE(c.hasFilter());                       // the condition stays set
    // Points of 20 and 30 both meet the condition, but the record with 30 is deleted, which leaves
    // 1.
    EXPECT_EQ(CountMatches(table, QStringLiteral("GWM55 >= 20")), 1);
    EXPECT_THROW(CountMatches(table, QStringLiteral("GWM55 >= ")), gwdb::EngineError);

    c.clearFilter();
    EXPECT_EQ(CountRecords(table, false), 3);         // deleted included
    EXPECT_EQ(CountRecords(table, true), 2);
}

TEST_F(QueryRoutines, RunQueryAndExecuteSql)
{
    add(k("홍길동"), "         1", {}, 10);
    add(k("김철수"), "         2", {}, 30);
    table.close();
    SqlQuery q(dir.path());
    EXPECT_EQ(RunQuery(q, "select GWM01, GWM55 from GWM where GWM55 >= ? order by GWM01", {5}), 2);
    EXPECT_TRUE(q.isOpen());
    // The query already stands on its first row, so it is read before any next().
    EXPECT_EQ(q.text("GWM01"), QString::fromUtf8("김철수"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer("GWM55"), 10);
    EXPECT_THROW(RunQuery(q, "select nothing from nowhere"), gwdb::EngineError);

    gw::test::ScriptedPrompts prompts;
    ExecuteSql(q, "delete from GWM where GWM05 = ?", {QByteArray("         1")});
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(RunQuery(q, "select * from GWM"), 1);
    ExecuteSql(q, "delete from NOSUCH");
    // A failing statement is reported by a message here, where RunQuery throws.
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("자료 저장 실패, 해당 자료 확인후 다시 처리 요망")});
    EXPECT_FALSE(q.isOpen());
}

} // namespace
