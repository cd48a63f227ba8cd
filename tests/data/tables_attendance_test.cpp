// Monthly attendance tables: a month opened from the template, its index
// rebuilt without touching rows, the system check's MONTH hooks.

#include "data/attendance_tables.h"
#include "engine/engine_error.h"
#include "tests/data/tables_test_support.h"
#include "tests/support/test_folders.h"

#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

class Attendance : public ::testing::Test {
protected:
    void SetUp() override { folders.useDataFolder(); }
    QString month() const { return folders.dataFolder() + "MONTH/"; }
    TestFolders folders;
};

TEST_F(Attendance, MonthOpensOnlyWithItsTemplate)
{
    DataTable t;
    EXPECT_THROW(OpenAttendanceMonthTable(t, "200706"), gwdb::EngineError);
    EXPECT_FALSE(QFileInfo::exists(month() + "M200706.DBF"));

    DataTable scratch;
    ASSERT_TRUE(EnsureMonthTemplate(scratch));
    ASSERT_TRUE(QFileInfo::exists(month() + "GWMON.DBF"));
    OpenAttendanceMonthTable(t, "200706");
    EXPECT_EQ(t.table().fieldCount(), 128);
    EXPECT_EQ(t.cursor().order(), 1);
    EXPECT_EQ(t.index()->tag(1).name, QByteArray("GWMON02"));
    EXPECT_FALSE(QFileInfo::exists(month() + "GWMON.NSX"));

    // Rows in staff-name order; a deleted index is rebuilt over them.
    for (const char *name : {"을", "갑"}) {
        t.table().appendBlank();
        t.table().setText(t.table().fieldIndex(u"GWMON02"), cp949::encode(QString::fromUtf8(name)));
        t.table().unlock();
    }
    t.close();
    ASSERT_TRUE(QFile::remove(month() + "M200706.NSX"));
    OpenAttendanceMonthTable(t, "200706");
    ASSERT_TRUE(t.cursor().first());
    EXPECT_EQ(cp949::decode(t.cursor().text("GWMON02")), "갑");
    EXPECT_EQ(t.cursor().count(), 2);
    t.close();

    // The hooks: the template is kept, a month is packed.
    writeTable(month() + "GWMON.DBF", AttendanceFamily().fields, {{{"GWMON02", "x"}}});
    ASSERT_TRUE(EnsureMonthTemplate(scratch));
    EXPECT_EQ(readRows(month() + "GWMON.DBF").size(), 1);
    {
        gwdb::Table raw;
        raw.open(month() + "M200706.DBF", gwdb::OpenMode::Exclusive);
        raw.go(1);
        raw.markDeleted();
        raw.close();
    }
    ASSERT_TRUE(PackMonthTable(scratch, "m200706.dbf"));
    gwdb::Table packed;
    packed.open(month() + "M200706.DBF");
    EXPECT_EQ(packed.recordCount(), 1u);
}

TEST_F(Attendance, SwitchedMonthKeepsItsIndexCurrent)
{
    DataTable t;
    DataTable scratch;
    ASSERT_TRUE(EnsureMonthTemplate(scratch));
    OpenAttendanceMonthTable(t, "202501");
    t.close();
    SwitchToMonthTable(t, "M202501.DBF");
    ASSERT_NE(t.index(), nullptr);
    EXPECT_EQ(t.cursor().order(), 1);
    t.table().appendBlank();
    t.table().setText(t.table().fieldIndex(u"GWMON02"), cp949::encode(QStringLiteral("홍길동")));
    t.table().post();
    t.table().unlock();
    // Another workstation holds the month while a third one opens it: the
    // index written with the row is current, nothing needs rebuilding.
    DataTable other;
    OpenAttendanceMonthTable(other, "202501");
    gwdb::Table probe;
    probe.open(month() + "M202501.DBF");
    EXPECT_EQ(gwdb::CompoundIndex::inspect(month() + "M202501.NSX", probe).state,
              gwdb::IndexState::Current);
    EXPECT_TRUE(other.cursor().seek(cp949::encode(QStringLiteral("홍길동"))));
}

TEST_F(Attendance, TemplateCopyNeverReplacesATableThatAppeared)
{
    DataTable scratch;
    ASSERT_TRUE(EnsureMonthTemplate(scratch));
    // Another workstation made the month (with a row) after this one found
    // it missing.
    writeTable(month() + "M202502.DBF", AttendanceFamily().fields, {{{"GWMON02", "먼저"}}});
    gwdb::Table tmpl;
    tmpl.open(month() + "GWMON.DBF");
    EXPECT_FALSE(CopyTableIfAbsent(tmpl, month() + "M202502.DBF"));
    EXPECT_EQ(readRows(month() + "M202502.DBF").value(0)["GWMON02"].toString().trimmed(), "먼저");
    EXPECT_TRUE(CopyTableIfAbsent(tmpl, month() + "M202503.DBF"));
    EXPECT_EQ(readRows(month() + "M202503.DBF").size(), 0);
    // No work copies stay behind.
    EXPECT_EQ(QDir(month()).entryList(QDir::Files | QDir::Hidden).filter(".M2025").size(), 0);
}

} // namespace
