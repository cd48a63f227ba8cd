// Converters of the consultation, reservation, listing and waybill tables:
// their field tests and per-table phone-key rules.

#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/tables_service.h"
#include "tests/data/tables_test_support.h"
#include "tests/support/test_folders.h"

#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// Feeds small hand-made tables through the converters and compares the rows that come out, field
// by field. Each test writes its source into the OLD folder with writeTable, hands a structure
// creator and a converter to runConversion, and reads the result from the data folder with
// readRows. Source and result usually share a file name, so the separate folders keep them apart.
// The expected keys pin down that the minimum digit counts for phone keys differ from table to
// table.
class ServiceConverters : public ::testing::Test {
protected:
    // useDataFolder has to run first, because OLD is created beneath the folder it sets up.
    void SetUp() override
    {
        folders.useDataFolder();
        old = EnsureFolder(folders.dataFolder(), QStringLiteral("OLD"));
    }
    TestFolders folders;
    QString old;
};

// The two key fields have separate minimums. "123-456" has six digits, so CID12 stays blank while
// CID12N takes 3456; "123" is too short for both; the eleven digits of "010-9876-5432" fill both.
TEST_F(ServiceConverters, ConsultationKeysNeedSevenDigitsForTheNumberAndFourForTheTail)
{
    writeTable(old + "GWT.DBF",
               {Text("GWT01", 8), Text("GWT05", 10), Text("GWT07", 10), Text("GWT12", 14), Text("GWT34", 14),
                Memo("GWT10"), Number("GWT40", 1), Text("GWT41", 8), Text("GWT99", 10), Text("GWT04", 10)},
               {{{"GWT01", "홍길동"}, {"GWT12", "123-456"}, {"GWT34", "123"}, {"GWT10", "상담 내용"},
                 {"GWT40", 2}, {"GWT41", "접수취소"}, {"GWT99", "STAMP"}, {"GWT04", "VIP"}},
                {{"GWT12", "010-9876-5432"}, {"GWT34", "02-555-1234"}}});
    ProblemRecorder problems;
    const QString fresh = folders.dataFolder() + "GWT.DBF";
    // The expected 1 is not a row count: two rows are converted here.
    ASSERT_EQ(runConversion(CreateConsultStructure, ConvertConsultTable, old + "GWT.DBF", fresh), 1);
    const QList<Row> rows = readRows(fresh);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["GWT01"], "홍길동");
    EXPECT_EQ(rows[0]["GWT12"], "123-456");
    EXPECT_EQ(rows[0]["CID12"], "");
    EXPECT_EQ(rows[0]["CID12N"], "3456");
    EXPECT_EQ(rows[0]["CID34"], "");
    EXPECT_EQ(rows[0]["CID34N"], "");
    EXPECT_EQ(rows[0]["GWT10"], "상담 내용");
    EXPECT_EQ(rows[0]["GWT40"], "2");
    EXPECT_EQ(rows[0]["GWT41"], "접수취소");
    EXPECT_EQ(rows[0]["GWT04"], "VIP");
    // The old row holds STAMP, so a blank here means the value is deliberately not carried.
    EXPECT_EQ(rows[0]["GWT99"], "");
    EXPECT_EQ(rows[1]["CID12"], "01098765432");
    EXPECT_EQ(rows[1]["CID12N"], "5432");
    EXPECT_EQ(rows[1]["CID34"], "025551234");
    EXPECT_EQ(rows[1]["CID34N"], "1234");
    // One entry for the table, although two rows went through.
    EXPECT_EQ(problems.areas, QStringList({"전화상담관리(GWT.DBF)"}));
}

TEST_F(ServiceConverters, ConsultationWithoutTestedFieldsLeavesThemBlank)
{
    // GWT04 as a number and GWT40 as text fail their tests.
    writeTable(old + "GWTLST.DBF",
               {Text("GWT01", 8), Number("GWT04", 5), Text("GWT40", 1), Text("GWT41", 8), Memo("GWT88")},
               {{{"GWT01", "갑"}, {"GWT04", 7}, {"GWT40", "1"}, {"GWT41", "처리완료"}, {"GWT88", "참고"}}});
    ProblemRecorder problems;
    const QString fresh = folders.dataFolder() + "GWTLST.DBF";
    ASSERT_EQ(runConversion(CreateConsultStructure, ConvertConsultTable, old + "GWTLST.DBF", fresh), 1);
    const QList<Row> rows = readRows(fresh);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["GWT04"], "");
    EXPECT_EQ(rows[0]["GWT40"], "");
    // GWT41 has the same type and width as in the test above, where it was carried beside a
    // numeric GWT40; beside a text GWT40 it stays blank.
    EXPECT_EQ(rows[0]["GWT41"], "");
    EXPECT_EQ(rows[0]["GWT88"], "참고");
    // Fields left blank by a failed test are not reported as problems.
    EXPECT_TRUE(problems.areas.isEmpty());
}

// The tail needs fewer digits than the full key here too: "12345" leaves CID12 blank but gives
// 2345, "12" gives neither, and the ten digits of "031-123-4567" give both.
TEST_F(ServiceConverters, ReservationPhoneKeys)
{
    writeTable(old + "GWR.DBF",
               {Text("GWR01", 10), Text("GWR02", 5), Number("GWR11", 3), Text("GWR21", 10), Logical("GWR30"),
                Text("GWM12", 14), Text("GWM27", 14), Text("GWM34", 14), Text("GWR12", 8)},
               {{{"GWR01", "2024.05.01"}, {"GWR02", "10:30"}, {"GWR11", 3}, {"GWR21", "손님"},
                 {"GWR30", true}, {"GWM12", "12345"}, {"GWM27", "031-123-4567"}, {"GWM34", "12"},
                 {"GWR12", "2024.05"}}});
    const QString fresh = folders.dataFolder() + "GWR.DBF";
    ASSERT_EQ(runConversion(CreateReservationStructure, ConvertReservationTable, old + "GWR.DBF", fresh), 1);
    const QList<Row> rows = readRows(fresh);
    ASSERT_EQ(rows.size(), 1);
    const Row &r = rows[0];
    EXPECT_EQ(r["GWR01"], "2024.05.01");
    EXPECT_EQ(r["GWR11"], "3");
    EXPECT_EQ(r["GWR30"], "T");
    EXPECT_EQ(r["GWM12"], "12345");
    EXPECT_EQ(r["CID12"], "");
    EXPECT_EQ(r["CID12N"], "2345");
    EXPECT_EQ(r["CID27"], "0311234567");
    EXPECT_EQ(r["CID27N"], "4567");
    EXPECT_EQ(r["CID34"], "");
    EXPECT_EQ(r["CID34N"], "");
    // A text GWR12 of another width passes its test.
    EXPECT_EQ(r["GWR12"], "2024.05");
}

// Four digits are not enough for a tail in this table: "1234" is kept as a phone number, yet
// CID12N stays blank. The first row has no phone at all and must produce blank numbers and keys.
TEST_F(ServiceConverters, ListingPhonesAndKeys)
{
    writeTable(old + "GWU.DBF",
               {Text("GWU01", 10), Text("GWU21", 10), Logical("GWU22"), Text("GWM12", 14), Text("GWM34", 14),
                Text("GWM34B", 14), Memo("GWU12")},
               {{{"GWU01", "A1"}, {"GWU21", "x"}, {"GWU22", true}, {"GWU12", "101동"}},
                {{"GWU01", "A2"}, {"GWM12", "1234"}, {"GWM34B", "010 2222 3333"}}});
    const QString fresh = folders.dataFolder() + "GWU.DBF";
    ASSERT_EQ(runConversion(CreateListingStructure, ConvertListingTable, old + "GWU.DBF", fresh), 1);
    const QList<Row> rows = readRows(fresh);
    ASSERT_EQ(rows.size(), 2);
    for (const char *f : {"GWM12", "GWM34", "GWM34B", "CID12", "CID34", "CID34B", "CID12N", "CID34N",
                          "CID34BN", "GWU21"})
        EXPECT_EQ(rows[0][f], "") << f;
    // The old row holds true; the new one reads F, so the flag is not carried over.
    EXPECT_EQ(rows[0]["GWU22"], "F");
    EXPECT_EQ(rows[0]["GWU12"], "101동");
    // The expectation comes from FormatPhoneNumber itself, so the stored form must follow that
    // routine and not a fixed layout.
    EXPECT_EQ(rows[1]["GWM12"], TrimRight(FormatPhoneNumber("1234")));
    EXPECT_EQ(rows[1]["CID12"], "");
    EXPECT_EQ(rows[1]["CID12N"], "");
    // The old value is separated by spaces, while the formatter is given bare digits; both must
    // end in the same stored form.
    EXPECT_EQ(rows[1]["GWM34B"], TrimRight(FormatPhoneNumber("01022223333")));
    EXPECT_EQ(rows[1]["CID34B"], "01022223333");
    EXPECT_EQ(rows[1]["CID34BN"], "3333");
}

TEST_F(ServiceConverters, WaybillCarriesNoRow)
{
    DataTable scratch;
    ASSERT_TRUE(CreateWaybillStructure(scratch, old + "KRDEXT.DBF"));
    writeTable(old + "OLDKRD.DBF", {Text("KRD11", 10)}, {{{"KRD11", "B1"}}, {{"KRD11", "B2"}}});
    const QString fresh = folders.dataFolder() + "KRDEXT.DBF";
    // Conversion still returns 1 when no row is carried, so an empty result does not count as a
    // failure.
    ASSERT_EQ(runConversion(CreateWaybillStructure, ConvertWaybillTable, old + "OLDKRD.DBF", fresh), 1);
    EXPECT_TRUE(readRows(fresh).isEmpty());
}

} // namespace
