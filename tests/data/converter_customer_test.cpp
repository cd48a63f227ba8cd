// The customer converter: older layouts by the listed rules, and a table of
// the current layout copied unchanged.

#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/tables_customer.h"
#include "tests/data/tables_test_support.h"
#include "tests/support/test_folders.h"

#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// Runs ConvertCustomerTable on a GWM.DBF built in the OLD folder and reads the result from the
// file of the same name in the data folder. One case writes an older field list with values that
// set off the derivations; the other builds its source with CreateCustomerStructure, the same
// function that makes the target, and expects equal rows. Both close the source before
// runConversion, because an exclusive open would keep the converter out.
class CustomerConverter : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders.useDataFolder();
        oldPath = EnsureFolder(folders.dataFolder(), QStringLiteral("OLD")) + QStringLiteral("GWM.DBF");
        newPath = folders.dataFolder() + QStringLiteral("GWM.DBF");
    }
    TestFolders folders;
    QString oldPath;
    QString newPath;
};

TEST_F(CustomerConverter, OlderLayoutFollowsTheRules)
{
    const QList<gwdb::FieldDef> old = {
        Text("GWM01", 10), Text("GWM05", 10), Text("GWM07", 10), Text("GWM08", 14), Text("GWM10", 50),
        Text("GWM11", 20), Text("GWM12", 14), Text("GWM27", 14), Text("GWM28", 14), Text("GWM34", 14),
        Text("GWM35", 14), Text("GWM22", 40), Text("GWM23", 40), Text("GWM32", 40), Text("GWM33", 40),
        Text("GWM50", 10), Text("GWM51", 10), Text("GWM52", 10), Logical("GWM50X"), Logical("GWM51X"),
        Logical("GWM52X"), Logical("GWM75"), Logical("GWM76"), Number("GWM55", 10), Number("GWM56", 10),
        Number("GWM59", 10), Text("GWM65", 20), Text("GWM99", 10), Text("GWM14", 14)};
    writeTable(oldPath, old,
               {{{"GWM01", "홍길동"}, {"GWM05", "         1"}, {"GWM07", "2001.02.03"},
                 {"GWM08", "1980.01.01"}, {"GWM10", "메모일"}, {"GWM11", "추가"},
                 {"GWM12", "010-1234-5678"}, {"GWM27", "02)123-4567"}, {"GWM34", "12-34"},
                 {"GWM33", "101동 1호"}, {"GWM32", "서울 강남구"}, {"GWM22", "부산"},
                 {"GWM50", "1970.03.15"}, {"GWM50X", true}, {"GWM51", "1990.00.00"},
                 {"GWM52", "1991.07.01"}, {"GWM75", true}, {"GWM76", true}, {"GWM55", 5},
                 {"GWM56", 6}, {"GWM59", 9}, {"GWM65", "0101234"}, {"GWM99", "STAMP"},
                 {"GWM14", "12가3456"}},
                {{"GWM01", "김철수"}, {"GWM12", "0101"}},
                {{"GWM01", "지운이"}}});
    {
        // Record numbers start at 1, so this marks the third row, 지운이; the converter has to skip
        // it, which is why two rows are expected below.
        gwdb::Table t;
        t.open(oldPath, gwdb::OpenMode::Exclusive);
        t.go(3);
        t.markDeleted();
        t.close();
    }
    ProblemRecorder problems;
    ASSERT_EQ(runConversion(CreateCustomerStructure, ConvertCustomerTable, oldPath, newPath), 1);
    const QList<Row> rows = readRows(newPath);
    ASSERT_EQ(rows.size(), 2);
    const Row &r = rows[0];
    EXPECT_EQ(r["GWM01"], "홍길동");
    EXPECT_EQ(r["GWM05"], "         1");
    EXPECT_EQ(r["GWM07"], "2001.02.03");
    // Only the first six characters of 1980.01.01 survive from an older layout.
    EXPECT_EQ(r["GWM08"], "1980.0");
    EXPECT_EQ(r["GWM10"], "메모일 추가");
    EXPECT_EQ(r["GWM14"], "12가3456");
    // The number is reduced to its digits and formatted again, the digits become the CID12 key,
    // and their last four go into CID12N.
    EXPECT_EQ(r["GWM12"], TrimRight(FormatPhoneNumber("01012345678")));
    EXPECT_EQ(r["CID12"], "01012345678");
    EXPECT_EQ(r["CID12N"], "5678");
    EXPECT_EQ(r["CID27"], "021234567");
    EXPECT_EQ(r["CID27N"], "4567");
    // 12-34 has only four digits: the number itself is kept and formatted, but both keys stay
    // blank, as they do for 0101 in the second row.
    EXPECT_EQ(r["GWM34"], TrimRight(FormatPhoneNumber("1234")));
    EXPECT_EQ(r["CID34"], "");
    EXPECT_EQ(r["CID34N"], "");
    // Joined in the order GWM33, GWM32, GWM22 with the blanks inside each part removed.
    EXPECT_EQ(r["GWM66"], "101동1호서울강남구부산");
    EXPECT_EQ(r["GWM50"], "1970.03.15");
    EXPECT_EQ(r["GWM50X"], "T");
    // The month and day get a sign taken from the matching X flag: minus for GWM50, where it is
    // set, plus for GWM52, where it is not. The 00.00 in GWM51 is no month and day, so its value
    // stays blank.
    EXPECT_EQ(r["GWM50LUN"], "-03.15");
    EXPECT_EQ(r["GWM51LUN"], "");
    EXPECT_EQ(r["GWM52LUN"], "+07.01");
    EXPECT_EQ(r["GWM75"], "T");
    EXPECT_EQ(r["GWM55"], "5");
    EXPECT_EQ(r["GWM56"], "6");
    EXPECT_EQ(r["GWM59"], "9");
    // Filled in the old table, as GWM99 was, yet neither value is carried over from an older
    // layout.
    EXPECT_EQ(r["GWM65"], "");
    EXPECT_EQ(r["GWM99"], "");
    EXPECT_EQ(r["GWM88"], "");
    EXPECT_EQ(rows[1]["GWM01"], "김철수");
    EXPECT_EQ(rows[1]["CID12"], "");
    EXPECT_EQ(rows[1]["CID12N"], "");
    // Lost notes are reported once, naming the old table.
    EXPECT_EQ(problems.areas, QStringList({"고객관리(GWM.DBF)"}));
}

TEST_F(CustomerConverter, CurrentLayoutIsCopiedUnchanged)
{
    DataTable scratch;
    ASSERT_TRUE(CreateCustomerStructure(scratch, oldPath));
    {
        gwdb::Table t;
        t.open(oldPath, gwdb::OpenMode::Exclusive);
        t.appendBlank();
        // Fills the blank record just appended. Several values would change under the older-layout
        // rules: GWM08 would be cut to six characters, and GWM65 and GWM99 would be emptied.
        auto set = [&](const char *f, const QString &v) { t.setText(t.fieldIndex(QString::fromLatin1(f)), cp949::encode(v)); };
        set("GWM01", "홍길동");
        set("GWM08", "801231-1234567");
        set("GWM12", "010-1234-5678");
        set("CID12", "01012345678");
        set("CID12N", "5678");
        set("GWM65", "0101234567802123456703111222333");
        set("GWM99", "A12345678B");
        set("GWM50", "1970.03.15");
        set("GWM50LUN", "+03.15");
        t.setMemo(t.fieldIndex(u"GWM88"), cp949::encode(QStringLiteral("중요한 메모")));
        t.setMemo(t.fieldIndex(u"GWM10"), cp949::encode(QStringLiteral("기타")));
        t.setLogical(t.fieldIndex(u"GWM80"), true);
        t.setInteger(t.fieldIndex(u"GWM57"), 1234567);
        t.unlock();
        t.close();
    }
    ProblemRecorder problems;
    ASSERT_EQ(runConversion(CreateCustomerStructure, ConvertCustomerTable, oldPath, newPath), 1);
    EXPECT_EQ(readRows(newPath), readRows(oldPath));
    // Comparing the two tables alone would also pass if the source had lost the text, so one
    // full-length value is checked by itself.
    EXPECT_EQ(readRows(newPath)[0]["GWM08"], "801231-1234567");
    EXPECT_TRUE(problems.areas.isEmpty());
}

} // namespace
