// Archiving the caller-ID log: rows before the cut-off move into CIDLOG1.DBF
// (created when missing), the log is packed, and nothing is deleted when
// the archive cannot be had.

#include "data/call_log_archive.h"
#include "data/tables_call_log.h"
#include "tests/data/tables_test_support.h"
#include "tests/support/dbfread.h"
#include "tests/support/test_folders.h"

#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// Each case seeds a call log with writeLog, runs ArchiveCallLog on it and reads the files back
// from disk. The physical order of the rows matters throughout, because the walk starts at the top
// and ends at the first row that is not before the cut-off. The fixture never makes the archive
// file itself, so one found on disk comes from the call.
class CallLogArchive : public ::testing::Test {
protected:
    void SetUp() override { folders.useDataFolder(); }

    void writeLog(const QList<Row> &rows)
    {
        writeTable(log(), CallLogFamily().fields, rows);
    }
    QString log() const { return folders.dataFolder() + "CIDLOG.DBF"; }
    QString archive() const { return folders.dataFolder() + "CIDLOG1.DBF"; }

    // Also fills fields the archive is expected to leave blank, such as MEMO and STAT, so an empty
    // value after the move shows it was not copied.
    static Row call(const char *date, const char *tel)
    {
        return {{"DATE", date}, {"TIME", "09:00:00"}, {"EXT", "101"}, {"COM", "L1"}, {"TEL", tel},
                {"DURATION", "00:10"}, {"STAT", "√"}, {"OPNAME", "관리자"}, {"DBNAME", "GWM"},
                {"CODE", "         3"}, {"MEMO", "요약"}, {"CODE2", "U1"}};
    }

    QStringList dates(const QString &path) const
    {
        QStringList out;
        for (const Row &r : readRows(path))
            out << r["DATE"].toString() + "/" + r["TEL"].toString();
        return out;
    }

    TestFolders folders;
};

TEST_F(CallLogArchive, MovesRowsBeforeTheCutOffIntoANewArchive)
{
    writeLog({call("2024.01.01", "0211"), call("2024.01.02", "0222"), call("2024.01.03", "0233"),
              call("2024.01.01", "0244")});
    ASSERT_FALSE(QFileInfo::exists(archive()));
    ASSERT_TRUE(ArchiveCallLog("CIDLOG", "DATE", "2024.01.03", true));

    // The walk stops at the first row on the cut-off; later rows stay.
    EXPECT_EQ(dates(log()), QStringList({"2024.01.03/0233", "2024.01.01/0244"}));
    // Rows merely marked deleted would still be counted in numrecords, giving 4; a count of 2 with
    // no deletion marks shows the log was packed.
    const QJsonObject packed = testsupport::readDbf(log(), true);
    EXPECT_EQ(packed.value("numrecords").toInt(), 2);
    EXPECT_TRUE(packed.value("deleted").toArray().isEmpty());

    const QList<Row> moved = readRows(archive());
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(dates(archive()), QStringList({"2024.01.01/0211", "2024.01.02/0222"}));
    const Row &r = moved[0];
    EXPECT_EQ(r["TIME"], "09:00:00");
    EXPECT_EQ(r["EXT"], "101");
    EXPECT_EQ(r["DBNAME"], "GWM");
    EXPECT_EQ(r["CODE"], "         3");
    // These six were filled in the log but stay blank in the archive, unlike DATE, TIME, EXT, TEL,
    // DBNAME and CODE.
    for (const char *f : {"COM", "DURATION", "STAT", "OPNAME", "MEMO", "CODE2"})
        EXPECT_EQ(r[f], "") << f;
    EXPECT_EQ(r["NULL"], "F");

    // A second run appends to the existing archive; the archive's index is kept.
    ASSERT_TRUE(ArchiveCallLog("CIDLOG", "DATE", "2024.01.04", true));
    // Both remaining rows are before the later cut-off, so nothing stops the walk ahead of the
    // 2024.01.01 row and the archive grows from 2 to 4.
    EXPECT_TRUE(readRows(log()).isEmpty());
    EXPECT_EQ(readRows(archive()).size(), 4);
    DataTable a;
    OpenCallArchiveTable(a);
    EXPECT_EQ(a.cursor().count(), 4);
}

TEST_F(CallLogArchive, FirstRowOnTheCutOffLeavesTheLogAsItIs)
{
    writeLog({call("2024.01.03", "0211"), call("2024.01.01", "0222")});
    // The first row equals the cut-off and ends the walk at once, so the older second row stays as
    // well; having nothing to move still counts as success.
    ASSERT_TRUE(ArchiveCallLog("CIDLOG", "DATE", "2024.01.03", true));
    EXPECT_EQ(dates(log()).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(archive()));
}

TEST_F(CallLogArchive, WithoutTheFlagRowsAreDroppedAndNoArchiveIsMade)
{
    writeLog({call("2024.01.01", "0211"), call("2024.01.05", "0222")});
    ASSERT_TRUE(ArchiveCallLog("CIDLOG", "DATE", "2024.01.05", false));
    EXPECT_EQ(dates(log()), QStringList({"2024.01.05/0222"}));
    EXPECT_FALSE(QFileInfo::exists(archive()));
}

TEST_F(CallLogArchive, RefusesWhenTheArchiveCannotBeCreated)
{
    writeLog({call("2024.01.01", "0211"), call("2024.01.02", "0222")});
    // A folder in the archive's place: the table cannot be created there.
    ASSERT_TRUE(QDir().mkpath(archive()));
    EXPECT_FALSE(ArchiveCallLog("CIDLOG", "DATE", "2024.01.05", true));
    EXPECT_EQ(dates(log()).size(), 2);
    // A refusal must not leave deletion marks behind either, since a later pack would remove those
    // rows.
    const QJsonObject j = testsupport::readDbf(log(), true);
    EXPECT_TRUE(j.value("deleted").toArray().isEmpty());
}

TEST_F(CallLogArchive, RefusesOnANetworkClientOrWithoutTheLog)
{
    // Has to come before writeLog, while there is no log; the later refusals come from an unknown
    // date field and from the network client setup.
    EXPECT_FALSE(ArchiveCallLog("CIDLOG", "DATE", "2024.01.05", true));
    writeLog({call("2024.01.01", "0211")});
    EXPECT_FALSE(ArchiveCallLog("CIDLOG", "NOFIELD", "2024.01.05", true));
    folders.useDataFolder(true);
    EXPECT_FALSE(ArchiveCallLog("CIDLOG", "DATE", "2024.01.05", true));
    EXPECT_EQ(dates(log()).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(archive()));
}

} // namespace
