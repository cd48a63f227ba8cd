// The opener, creator and converter pattern and the small table routines.

#include "data/table_framework.h"

#include "core/cp949.h"
#include "core/session.h"
#include "engine/engine_error.h"
#include "tests/data/tables_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace gw;

namespace {

// Gives the CP949 bytes of a UTF-8 literal, so that expected values compare byte for byte with
// what the table fields hold.
QByteArray k(const char *utf8) { return cp949::encode(QString::fromUtf8(utf8)); }

// The layout the fixture's table is made from. Tests that need a variation change a copy of it, so
// the field positions here must stay in step with fill().
TableDescription sampleDescription()
{
    TableDescription d;
    d.fileName = QStringLiteral("GWD.DBF");
    // Exactly the number of fields below, so lowering it by one is enough to make the creator
    // refuse.
    d.maxFieldCount = 5;
    d.fields = {{"GWD01", 'C', 10, 0}, {"GWD02", 'C', 10, 0}, {"GWD03", 'C', 24, 0},
                {"LST15", 'N', 8, 1}, {"GWD88", 'M', 10, 0}};
    // Each tag gives name, key expression, condition and descending flag. The second joins two
    // fields and leaves out deleted records; the third runs from the latest date back.
    d.tags = {{"GWD01", "GWD01", "", false},
              {"GWD03", "GWD03+GWD02", "!Deleted()", false},
              {"GWD02", "GWD02", "", true}};
    // Orders count from 1, so 2 is the GWD03 tag.
    d.orderAfterOpen = 2;
    return d;
}

// Appends rows by field position: each row must hold five values in the order of
// sampleDescription(), the fourth being number text such as "1.5". An empty fifth value stores an
// empty memo.
void fill(DataTable &t, const QList<QList<QByteArray>> &rows)
{
    gwdb::Table &tb = t.table();
    for (const auto &r : rows) {
        tb.appendBlank();
        tb.setText(0, r[0]);
        tb.setText(1, r[1]);
        tb.setText(2, r[2]);
        tb.setNumber(3, r[3].toDouble());
        tb.setMemo(4, r[4]);
        tb.post();
        tb.unlock();
    }
}

// Every test starts in a temporary folder of its own with an empty GWD.DBF and no index beside it;
// the opener tests depend on that missing index.
class TableFramework : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        ASSERT_TRUE(CreateDescribedStructure(sampleDescription(), QDir(folder).filePath("GWD.DBF")));
    }
    QTemporaryDir dir;
    QString folder;
};

TEST_F(TableFramework, OpenerBuildsAMissingIndexAndKeepsAnExistingOne)
{
    const QString nsx = QDir(folder).filePath("GWD.NSX");
    ASSERT_FALSE(QFile::exists(nsx));
    {
        // The inner scope closes this table before the second opening, which then meets the index
        // as it was left on disk.
        DataTable t;
        OpenDescribedTable(t, sampleDescription(), folder);
        ASSERT_TRUE(t.isOpen());
        ASSERT_TRUE(QFile::exists(nsx));
        ASSERT_EQ(t.index()->tagCount(), 3);
        EXPECT_EQ(t.index()->tag(1).name, "GWD01");
        EXPECT_EQ(t.index()->tag(2).name, "GWD03");
        EXPECT_EQ(t.index()->tag(3).name, "GWD02");
        EXPECT_TRUE(t.index()->tag(3).descending);
        EXPECT_EQ(t.cursor().order(), 2);
        // Code and name both run against the record order here, so landing on record 2 shows that
        // the key decides and not the position.
        fill(t, {{"         2", "2024.01.02", k("나상사"), "1.5", k("메모")},
                 {"         1", "2024.01.01", k("가상사"), "2", {}}});
        EXPECT_TRUE(t.cursor().first());
        EXPECT_EQ(t.cursor().recno(), 2u);   // 가상사 first in order 2
    }
    // With the .NSX present, another tag list is not applied.
    TableDescription other = sampleDescription();
    // Under this tag the older date would also put record 2 first, so the tag count and the order
    // name are what tell the two lists apart.
    other.tags = {{"ONLY", "GWD02", "", false}};
    other.orderAfterOpen = 1;
    DataTable t;
    OpenDescribedTable(t, other, folder);
    ASSERT_EQ(t.index()->tagCount(), 3);
    EXPECT_EQ(t.cursor().orderName(), "GWD01");
    EXPECT_EQ(t.cursor().recno(), 2u);       // code 1 first
}

TEST_F(TableFramework, OpenerFailsWhileAnotherHoldsTheTableAndTheIndexIsMissing)
{
    DataTable holder;
    // A plain open() without the described opener, so the index is still to be built when the
    // opener comes, and the holder keeps the table open until the test ends.
    holder.setFolder(folder);
    holder.setTableName("gwd.dbf");          // found without regard to case
    holder.open();
    DataTable t;
    try {
        OpenDescribedTable(t, sampleDescription(), folder);
        ADD_FAILURE() << "opened without its index";
    } catch (const gwdb::EngineError &e) {
        EXPECT_EQ(e.kind(), gwdb::ErrorKind::FileLocked);
    }
}

TEST_F(TableFramework, CreatorRefusesToStartWithoutFolderOrWithTooManyFields)
{
    // The folder NONE does not exist, and the creator answers false instead of making it.
    EXPECT_FALSE(CreateDescribedStructure(sampleDescription(), QDir(folder).filePath("NONE/X.DBF")));
    TableDescription d = sampleDescription();
    // Five fields against a limit of four: the refusal must also leave no half-made file behind.
    d.maxFieldCount = 4;
    EXPECT_FALSE(CreateDescribedStructure(d, QDir(folder).filePath("Y.DBF")));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("Y.DBF")));
}

TEST_F(TableFramework, ConverterCopiesFieldsOfTheSameTypeByName)
{
    // An older layout: GWD03 narrower, LST15 as text, no memo, an extra field.
    const QString oldPath = QDir(folder).filePath("OLD.DBF");
    gwdb::Table::create(oldPath, {{"GWD03", 'C', 30, 0}, {"GWD01", 'C', 10, 0},
                                  {"LST15", 'C', 8, 0}, {"EXTRA", 'C', 5, 0}});
    DataTable oldT;
    oldT.setFolder(folder);
    oldT.setTableName("OLD.DBF");
    oldT.open();
    for (int i = 0; i < 3; ++i) {
        gwdb::Table &t = oldT.table();
        t.appendBlank();
        // Fourteen two-byte syllables and a digit make 29 bytes: they fit the old width of 30 but
        // not the new 24, so the last two syllables and the digit are lost.
        t.setText(0, k("가나다라마바사아자차카타파하") + QByteArray::number(i));   // 28+ bytes
        t.setText(1, QByteArray::number(i + 1).rightJustified(10, ' '));
        t.setText(2, "12.5");
        t.post();
        // Marks the record with code 2 before unlock() lets it go; the converter has to pass over
        // it.
        if (i == 1)
            t.markDeleted();
        t.unlock();
    }
    DataTable newT;
    newT.setFolder(folder);
    newT.setTableName("GWD.DBF");
    newT.open();
    // The target comes first, the source second. The result is 1 although two records arrive, so
    // it is not the number of records copied.
    EXPECT_EQ(ConvertDescribedTable(newT, oldT), 1);
    gwdb::Cursor c(newT.table());
    QList<QByteArray> codes;
    for (bool ok = c.first(); ok; ok = c.next()) {
        codes << c.paddedText("GWD01");
        // 24 bytes cut on a whole character: 12 syllables.
        EXPECT_EQ(c.paddedText("GWD03"), k("가나다라마바사아자차카타"));
        EXPECT_EQ(c.number("LST15"), 0);      // typed differently before: blank
        EXPECT_TRUE(c.memo("GWD88").isEmpty());
    }
    EXPECT_EQ(codes, (QList<QByteArray>{"         1", "         3"}));   // deleted one skipped
}

TEST(TableRoutines, CompareStructures)
{
    QTemporaryDir dir;
    auto make = [&](const char *name, const QList<gwdb::FieldDef> &fields) {
        const QString p = QDir(dir.path()).filePath(name);
        gwdb::Table::create(p, fields);
        return p;
    };
    const QString a = make("A.DBF", {{"F1", 'C', 10, 0}, {"F2", 'N', 8, 0}});
    const QString b = make("B.DBF", {{"F2", 'N', 8, 1}, {"F1", 'C', 10, 0}});   // order, decimals
    const QString c = make("C.DBF", {{"F1", 'C', 11, 0}, {"F2", 'N', 8, 0}});   // width
    const QString d = make("D.DBF", {{"F1", 'C', 10, 0}, {"F3", 'N', 8, 0}});   // name
    const QString e = make("E.DBF", {{"F1", 'C', 10, 0}});                      // count
    gwdb::Table ta, tb, tc, td, te;
    ta.open(a), tb.open(b), tc.open(c), td.open(d), te.open(e);
    // Fields are matched by name: A and B agree although their order is reversed and F2 has 0
    // decimals in one and 1 in the other.
    EXPECT_TRUE(CompareStructures(ta, tb));
    EXPECT_FALSE(CompareStructures(ta, tc));
    EXPECT_FALSE(CompareStructures(ta, td));
    // E has nothing that A lacks, so it is the field count that tells them apart.
    EXPECT_FALSE(CompareStructures(ta, te));

    // A logical compares by name and type at any width, and reads by its
    // first byte.
    const QString l1 = make("L1.DBF", {{"F1", 'C', 10, 0}, {"GWM80", 'L', 1, 0}});
    const QString l10 = make("L10.DBF", {{"F1", 'C', 10, 0}, {"GWM80", 'L', 1, 0}});
    // Starts with the same structure as L1 and is widened in the file afterwards, so the width of
    // 10 must come from the file when it is opened.
    test::widenLogical(l10, "GWM80", 10);
    gwdb::Table narrow, wide;
    narrow.open(l1), wide.open(l10);
    EXPECT_EQ(wide.field(1).width, 10);
    EXPECT_TRUE(CompareStructures(wide, narrow));
    wide.appendBlank();
    wide.setText(0, "A");
    wide.setLogical(1, true);
    wide.post();
    wide.unlock();
    wide.go(1);
    EXPECT_TRUE(wide.logical(1));
}

TEST_F(TableFramework, ZapTableAndTryOpenExclusive)
{
    {
        DataTable t;
        OpenDescribedTable(t, sampleDescription(), folder);
        fill(t, {{"         1", "2024.01.01", "A", "1", {}}});
        // A table held open blocks exclusive use even within the same process, and ZapTable() then
        // reports false instead of throwing.
        EXPECT_FALSE(TryOpenExclusive(t.path()));
        EXPECT_FALSE(ZapTable(folder, "GWD"));       // held open
    }
    EXPECT_TRUE(TryOpenExclusive(QDir(folder).filePath("GWD.DBF")));
    EXPECT_FALSE(ZapTable(folder, "NOSUCH"));
    // The session is shared by the whole process, so the flag must be set back or later calls
    // would be refused as well. The table is free at this point, so the flag alone causes the
    // refusal.
    session().networkClient = true;
    EXPECT_FALSE(ZapTable(folder, "GWD"));
    session().networkClient = false;
    // The name comes without extension and in lower case, yet finds GWD.DBF.
    EXPECT_TRUE(ZapTable(folder, "gwd"));
    DataTable t;
    OpenDescribedTable(t, sampleDescription(), folder);
    EXPECT_EQ(t.table().recordCount(), 0u);
    // Checked besides the record count, because a key left in the index would still give a first
    // record.
    EXPECT_FALSE(t.cursor().first());
}

TEST(TableRoutines, MakePhoneTailKey)
{
    struct Case {
        QString digits, expectDigits, expectTail;
    } cases[] = {
        {"1234", "", ""},
        {"12345", "12345", "2345"},
        {"0101234567", "0101234567", "4567"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        QString digits = c.digits, tail = "x";
        // Both arguments are changed in place. "12345" keeps its digits and gives the tail "2345",
        // while "1234" is too short and clears both. The tail starts as "x" so that an untouched
        // value would show.
        MakePhoneTailKey(digits, tail);
        EXPECT_EQ(digits, c.expectDigits);
        EXPECT_EQ(tail, c.expectTail);
    }
}

} // namespace
