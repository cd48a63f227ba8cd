// Converters of the call log, ledgers, documents, pick lists, folder
// tables and attendance months.

#include "data/attendance_tables.h"
#include "data/tables_accounts.h"
#include "data/tables_call_log.h"
#include "data/tables_support.h"
#include "tests/data/tables_test_support.h"
#include "tests/support/test_folders.h"

#include <gtest/gtest.h>
#include <functional>

using namespace gw;
using namespace gw::test;

namespace {

// Checks, converter by converter, which fields of an old table reach the new layout, which are
// left blank and which losses are reported. Each test builds a source in OLD with writeTable,
// converts it into NEW through runConversion and reads the copy back with readRows. Whether a
// field is carried can depend on its type in the old table or on the presence of another column,
// so the column lists passed to writeTable matter as much as the values. A ProblemRecorder sees
// the conversions run after it is declared, and its lists are compared in full.
class Converters : public ::testing::Test {
protected:
    // Both folders lie beneath the data folder, so useDataFolder must come before either is
    // created.
    void SetUp() override
    {
        folders.useDataFolder();
        old = EnsureFolder(folders.dataFolder(), QStringLiteral("OLD"));
        fresh = EnsureFolder(folders.dataFolder(), QStringLiteral("NEW"));
    }
    TestFolders folders;
    QString old;
    // Receives the converted tables, so that a result can bear the same file name as its source.
    QString fresh;
};

// The old table has neither an EXT nor a NAME column. DURATION and CODE2 are filled in the source
// all the same, so their blanks in the result come from the missing companion columns and not from
// missing data.
TEST_F(Converters, CallLogWithoutExtensionAndCompany)
{
    writeTable(old + "CIDLOG.DBF",
               {Text("DATE", 10), Text("TIME", 8), Text("COM", 5), Text("TEL", 14), Text("DURATION", 8),
                Logical("NULL"), Text("STAT", 8), Text("CODE", 10), Memo("MEMO"), Memo("MEMO88"),
                Text("CODE2", 10)},
               {{{"DATE", "2024.01.02"}, {"TIME", "10:00:00"}, {"COM", "L1"}, {"TEL", "0212345678"},
                 {"DURATION", "00:01"}, {"NULL", true}, {"STAT", "√"}, {"CODE", "         7"},
                 {"MEMO", "요약"}, {"MEMO88", "노트"}, {"CODE2", "U1"}}});
    ASSERT_EQ(runConversion(CreateCallLogStructure, ConvertCallLogTable, old + "CIDLOG.DBF",
                            fresh + "CIDLOG.DBF"),
              1);
    const QList<Row> rows = readRows(fresh + "CIDLOG.DBF");
    ASSERT_EQ(rows.size(), 1);
    const Row &r = rows[0];
    EXPECT_EQ(r["DATE"], "2024.01.02");
    EXPECT_EQ(r["TEL"], "0212345678");
    EXPECT_EQ(r["NULL"], "T");
    EXPECT_EQ(r["STAT"], "√");
    EXPECT_EQ(r["MEMO"], "요약");
    EXPECT_EQ(r["DURATION"], "");   // carried only with EXT
    EXPECT_EQ(r["MEMO88"], "");     // never carried
    EXPECT_EQ(r["CODE2"], "");      // carried only with the NAME memo
}

// Converts three tables in turn, reusing r for the row last read; each block must read its own
// result before comparing.
TEST_F(Converters, LedgerAndDocumentTests)
{
    writeTable(old + "GWLST.DBF",
               {Text("GWLST01", 11), Text("GWLST02", 10), Text("GWLST03", 30), Number("GWLST04", 10),
                Number("GWLST08", 10), Text("GWLST09", 9), Number("GWLST10", 9), Text("GWLST99", 10)},
               {{{"GWLST01", "         5M"}, {"GWLST03", "외상 판매"}, {"GWLST04", 1000}, {"GWLST08", -200},
                 {"GWLST09", "77"}, {"GWLST10", 3}, {"GWLST99", "LINK"}}});
    ASSERT_EQ(runConversion(CreateReceivableStructure, ConvertReceivableTable, old + "GWLST.DBF",
                            fresh + "GWLST.DBF"),
              1);
    // value(0) yields an empty Row if nothing was converted, where indexing would go out of range.
    Row r = readRows(fresh + "GWLST.DBF").value(0);
    EXPECT_EQ(r["GWLST01"], "         5M");
    EXPECT_EQ(r["GWLST03"], "외상 판매");
    EXPECT_EQ(r["GWLST04"], "1000");
    EXPECT_EQ(r["GWLST08"], "-200");
    EXPECT_EQ(r["GWLST09"], "");   // text in the old table: the test fails
    // GWLST10 is a number in the old table and still comes out blank, here beside a GWLST09 that
    // fails its test.
    EXPECT_EQ(r["GWLST10"], "");
    EXPECT_EQ(r["GWLST99"], "");

    writeTable(old + "GWDL.DBF",
               {Text("LST01", 10), Number("LST15", 8, 1), Number("LST16", 7, 1), Number("LST18", 2)},
               {{{"LST01", "1"}, {"LST15", 1234.5}, {"LST16", 2.5}, {"LST18", 10}}});
    ASSERT_EQ(runConversion(CreateDocumentLineStructure, ConvertDocumentLineTable, old + "GWDL.DBF",
                            fresh + "GWDL.DBF"),
              1);
    r = readRows(fresh + "GWDL.DBF").value(0);
    // One decimal place survives the conversion, as the old columns were declared with one.
    EXPECT_EQ(r["LST15"], "1234.5");
    EXPECT_EQ(r["LST16"], "2.5");
    EXPECT_EQ(r["LST18"], "10");

    // Declared only now, so the list compared at the end covers the GWD.DBF conversion and not the
    // two before it.
    ProblemRecorder problems;
    writeTable(old + "GWD.DBF", {Text("GWD01", 10), Text("GWD03", 24), Text("GWD88", 20)},
               {{{"GWD01", "         1"}, {"GWD03", "상호"}, {"GWD88", "메모"}}});
    ASSERT_EQ(runConversion(CreateDocumentStructure, ConvertDocumentTable, old + "GWD.DBF", fresh + "GWD.DBF"), 1);
    r = readRows(fresh + "GWD.DBF").value(0);
    EXPECT_EQ(r["GWD03"], "상호");
    // GWD88 is a 20-wide text in this source; its value is dropped and the table is named in the
    // report below.
    EXPECT_EQ(r["GWD88"], "");
    EXPECT_EQ(problems.areas, QStringList({"세금계산서(GWD.DBF)"}));
}

// A report does not stop a conversion: both tables are reported, yet QNB11, H01 and T17 still
// arrive with their values.
TEST_F(Converters, FolderTablesReportLostMemos)
{
    // One recorder spans both conversions, so the expected areas stand in the order in which the
    // tables were converted.
    ProblemRecorder problems;
    writeTable(old + "DB000001.DBF", {Text("QNB01", 2), Text("QNB09", 10), Number("QNB11", 9)},
               {{{"QNB01", "01"}, {"QNB09", "x"}, {"QNB11", 500}}});
    ASSERT_EQ(runConversion(CreateCoinStructure, ConvertCoinTable, old + "DB000001.DBF", fresh + "DB000001.DBF"), 1);
    EXPECT_EQ(readRows(fresh + "DB000001.DBF").value(0)["QNB11"], "500");
    writeTable(old + "QN1.DBF", {Text("DATE", 10), Text("H01", 5), Text("T17", 40)},
               {{{"DATE", "2024.01.01"}, {"H01", "09:00"}, {"T17", "일정"}}});
    ASSERT_EQ(runConversion(CreateScheduleStructure, ConvertScheduleTable, old + "QN1.DBF", fresh + "QN1.DBF"), 1);
    const Row r = readRows(fresh + "QN1.DBF").value(0);
    EXPECT_EQ(r["H01"], "09:00");
    EXPECT_EQ(r["T17"], "일정");
    EXPECT_EQ(problems.areas, QStringList({"금전관리(DB000001.DBF)", "일정관리(QN1.DBF)"}));
}

// The old QNB11 is 12 wide and can hold the eleven digits of 12345678901, which the new field
// cannot. The value is left out whole and not cut, since a shortened number would look like a
// valid amount.
TEST_F(Converters, NumbersTooLargeForTheirNewFieldAreReported)
{
    ProblemRecorder problems;
    writeTable(old + "DB000002.DBF",
               {Text("QNB01", 2), Memo("QNB09"), Number("QNB11", 12), Number("QNB12", 12)},
               {{{"QNB01", "01"}, {"QNB11", 500}, {"QNB12", 7}},
                {{"QNB01", "02"}, {"QNB11", 12345678901LL}, {"QNB12", 8}}});
    ASSERT_EQ(runConversion(CreateCoinStructure, ConvertCoinTable, old + "DB000002.DBF",
                            fresh + "DB000002.DBF"),
              1);
    const QList<Row> rows = readRows(fresh + "DB000002.DBF");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["QNB11"], "500");
    EXPECT_EQ(rows[1]["QNB11"], "");     // left blank ...
    // Only the oversized field is lost; the rest of its record is carried.
    EXPECT_EQ(rows[1]["QNB12"], "8");
    // ... and named with its table, record, field and old value.
    EXPECT_EQ(problems.areas, QStringList{"금전관리(DB000002.DBF)"});
    // Records are counted from 1, so rows[1] is named as record 2. QNB11 of the first record fits
    // and is not listed.
    EXPECT_EQ(problems.lostValues, QStringList{"레코드 2  QNB11  12345678901"});
}

// Prefix removal depends on the layout of the source and not on the text. The helper is checked
// first, then the same kinds of entry go through the converter once from an older layout and once
// from the current one.
TEST_F(Converters, PickListPrefixesRemovedFromOlderLayoutsOnly)
{
    // The helper works on CP949 bytes, as stored in the table, so Korean text is encoded before
    // the call and in the expectation.
    EXPECT_EQ(StripNumberingPrefix(cp949::encode(QStringLiteral("01.사과"))), cp949::encode(QStringLiteral("사과")));
    // A single capital before the period counts as numbering, so even an abbreviation loses its
    // first part.
    EXPECT_EQ(StripNumberingPrefix("A.S"), QByteArray("S"));
    EXPECT_EQ(StripNumberingPrefix("7.x"), QByteArray("x"));
    // A lower-case letter does not count as numbering, and the text stays whole.
    EXPECT_EQ(StripNumberingPrefix("a.b"), QByteArray("a.b"));
    // In CP949 this syllable takes two bytes, which puts the period at the same byte offset as in
    // "01."; the position alone must not trigger the removal.
    EXPECT_EQ(StripNumberingPrefix(cp949::encode(QStringLiteral("가.나"))), cp949::encode(QStringLiteral("가.나")));

    // An older layout: a few columns, GWU11 as a number (its test fails).
    writeTable(old + "QNWITH.DBF", {Text("VRK03", 22), Text("QNM04", 10), Number("GWU11", 5), Text("VRK08", 22)},
               {{{"VRK03", "01.사과"}, {"QNM04", "A.S접수"}, {"GWU11", 3}, {"VRK08", "배"}}});
    ASSERT_EQ(runConversion(CreatePickListStructure, ConvertPickListTable, old + "QNWITH.DBF",
                            fresh + "QNWITH.DBF"),
              1);
    Row r = readRows(fresh + "QNWITH.DBF").value(0);
    EXPECT_EQ(r["VRK03"], "사과");
    EXPECT_EQ(r["QNM04"], "S접수");
    // An entry without a prefix passes through the older-layout path unchanged.
    EXPECT_EQ(r["VRK08"], "배");
    EXPECT_EQ(r["GWU11"], "");

    // The current layout keeps every entry as it is.
    DataTable scratch;
    // Building the source with the creator itself guarantees the current layout, even if columns
    // are added to it later.
    ASSERT_TRUE(CreatePickListStructure(scratch, old + "CUR.DBF"));
    {
        gwdb::Table t;
        t.open(old + "CUR.DBF", gwdb::OpenMode::Exclusive);
        // The blank record has to exist before setText, which fills the fields of the record just
        // appended.
        t.appendBlank();
        t.setText(t.fieldIndex(u"VRK08"), cp949::encode(QStringLiteral("A.S접수")));
        t.setText(t.fieldIndex(u"QNM04"), cp949::encode(QStringLiteral("01.사과")));
        // The record is released and the table closed before the converter opens the same file.
        t.unlock();
        t.close();
    }
    ASSERT_EQ(runConversion(CreatePickListStructure, ConvertPickListTable, old + "CUR.DBF", fresh + "CUR.DBF"), 1);
    r = readRows(fresh + "CUR.DBF").value(0);
    // Same kind of text as in the older table, where "A.S접수" became "S접수"; here the prefix must
    // survive.
    EXPECT_EQ(r["VRK08"], "A.S접수");
    EXPECT_EQ(r["QNM04"], "01.사과");
}

// GWMON01 decides whether rows are carried at all. The first source lacks that column and loses
// both its rows, names included; the second has it and keeps its row.
TEST_F(Converters, AttendanceCarriesRowsOnlyWithTheStaffKey)
{
    writeTable(old + "M200701.DBF", {Text("GWMON02", 10), Text("D01", 2)},
               {{{"GWMON02", "갑"}, {"D01", "지"}}, {{"GWMON02", "을"}}});
    // A result of 1 is expected even though no row is carried, so the return value alone does not
    // reveal the empty table.
    ASSERT_EQ(runConversion(CreateAttendanceStructure, ConvertAttendanceTable, old + "M200701.DBF",
                            fresh + "M200701.DBF"),
              1);
    EXPECT_TRUE(readRows(fresh + "M200701.DBF").isEmpty());

    // Only a few of the day columns are present, which shows that a source need not have the full
    // set for its row to be carried.
    writeTable(old + "M200702.DBF",
               {Text("GWMON01", 10), Text("GWMON02", 10), Number("GWMON03", 10), Text("D01", 2),
                Text("D31E", 5), Text("D15A", 55)},
               {{{"GWMON01", "         1"}, {"GWMON02", "갑"}, {"GWMON03", 2}, {"D01", "결"},
                 {"D31E", "18:00"}, {"D15A", "비고"}}});
    ASSERT_EQ(runConversion(CreateAttendanceStructure, ConvertAttendanceTable, old + "M200702.DBF",
                            fresh + "M200702.DBF"),
              1);
    const QList<Row> rows = readRows(fresh + "M200702.DBF");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["GWMON02"], "갑");
    EXPECT_EQ(rows[0]["GWMON03"], "2");
    EXPECT_EQ(rows[0]["D01"], "결");
    EXPECT_EQ(rows[0]["D31E"], "18:00");
    EXPECT_EQ(rows[0]["D15A"], "비고");
}

// The remaining converters, one old-layout row each: copied fields, fields
// whose test fails, and fields never carried.
struct SimpleCase {
    // Names the source and the result and labels failures. It must be unique within the list,
    // which is why the second document line case uses GWDL2.DBF.
    const char *name;
    TableCreator creator;
    TableConverter converter;
    // The columns of the source table; the types given here decide which field tests pass.
    QList<gwdb::FieldDef> oldFields;
    Row row;
    // Only the fields listed are compared. It may name columns the source lacks, such as DONG, to
    // require that they come out blank.
    Row expected;
};

TEST_F(Converters, RemainingConvertersFollowTheirTests)
{
    // Each case gives the source columns, the source row and the expected row. In QNEVENT.DBF the
    // 14 characters of "ALLCLEAR123456" are cut to the ten of "ALLCLEAR12"; in GWDL2.DBF a numeric
    // LST10 is left blank while the text LST11 beside it is carried.
    const QList<SimpleCase> cases = {
        {"GWLST2.DBF", CreateCashBookStructure, ConvertCashBookTable,
         {Text("GWLST01", 10), Text("GWLST05", 30), Text("GWLST06", 50), Number("GWLST22", 10), Number("GWLST40", 2)},
         {{"GWLST01", "XXXXXXXXXX"}, {"GWLST05", "적요"}, {"GWLST06", "상세 내역"}, {"GWLST22", 12000}, {"GWLST40", 1}},
         {{"GWLST01", "XXXXXXXXXX"}, {"GWLST05", "적요"}, {"GWLST06", "상세 내역"}, {"GWLST22", "12000"}, {"GWLST40", ""}}},
        {"GWG.DBF", CreateQuoteStructure, ConvertQuoteTable,
         {Text("GWG01", 10), Number("GWG10", 12), Text("GWG77", 20), Memo("GWG88")},
         {{"GWG01", "         1"}, {"GWG10", 5000}, {"GWG77", "제목"}, {"GWG88", "참고"}},
         {{"GWG01", "         1"}, {"GWG10", "5000"}, {"GWG77", ""}, {"GWG88", "참고"}}},
        {"GWGLST.DBF", CreateQuoteLineStructure, ConvertQuoteLineTable,
         {Text("LST01", 10), Text("LST_X", 1), Text("LST_A", 28), Number("LST_B", 10), Text("LST_C", 30),
          Number("LST_D", 10), Number("LST_E", 12)},
         {{"LST01", "1"}, {"LST_X", "Y"}, {"LST_A", "품목"}, {"LST_B", 2}, {"LST_C", "규격"}, {"LST_D", 300},
          {"LST_E", 600}},
         {{"LST01", "1"}, {"LST_X", "Y"}, {"LST_A", "품목"}, {"LST_B", "2"}, {"LST_C", "규격"}, {"LST_D", "300"},
          {"LST_E", "600"}}},
        {"QNEVENT.DBF", CreateEventLogStructure, ConvertEventLogTable,
         {Text("QNEVENT01", 10), Text("QNEVENT04", 4), Text("QNEVENT05", 20)},
         {{"QNEVENT01", "2024.01.01"}, {"QNEVENT04", "정리"}, {"QNEVENT05", "ALLCLEAR123456"}},
         {{"QNEVENT01", "2024.01.01"}, {"QNEVENT04", "정리"}, {"QNEVENT05", "ALLCLEAR12"}, {"QNEVENT06", ""}}},
        {"POSTCODE.DBF", CreatePostCodeStructure, ConvertPostCodeTable,
         {Text("ZIPCODE", 7), Text("SIDO", 4), Text("ETC", 70)},
         {{"ZIPCODE", "123-456"}, {"SIDO", "서울"}, {"ETC", "서울 강남구"}},
         {{"ZIPCODE", "123-456"}, {"SIDO", "서울"}, {"ETC", "서울 강남구"}, {"DONG", ""}}},
        {"GWDL2.DBF", CreateDocumentLineStructure, ConvertDocumentLineTable,
         {Text("LST01", 10), Number("LST10", 4), Text("LST11", 2)},
         {{"LST01", "1"}, {"LST10", 2024}, {"LST11", "05"}},
         {{"LST01", "1"}, {"LST10", ""}, {"LST11", "05"}}},
    };
    ProblemRecorder problems;
    for (const SimpleCase &c : cases) {
        const QString name = QLatin1String(c.name);
        writeTable(old + name, c.oldFields, {c.row});
        // A failed ASSERT ends the whole test, so the cases after it are not run; the case name in
        // the message tells where it stopped.
        ASSERT_EQ(runConversion(c.creator, c.converter, old + name, fresh + name), 1) << c.name;
        const QList<Row> rows = readRows(fresh + name);
        // Guards the rows[0] access in the loop below.
        ASSERT_EQ(rows.size(), 1) << c.name;
        // Walks the expected fields and not the converted ones. A field absent from the result
        // reads as an empty string, so an expected blank also matches a column that does not
        // exist.
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(rows[0].value(it.key()).toString(), it.value().toString()) << c.name << " " << it.key().toStdString();
    }
    // Covers all cases together: neither the blanked fields nor the shortened QNEVENT05 may be
    // reported.
    EXPECT_TRUE(problems.areas.isEmpty());
}

} // namespace
