// The event log: rows appended through AppendEventLog as another dBASE
// reader (python3-dbfread) sees them.

#include "data/event_log.h"

#include "core/clock.h"
#include "data/table_framework.h"
#include "data/tables_support.h"
#include "engine/engine_error.h"
#include "tests/support/dbfread.h"
#include "tests/support/test_folders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace gw;

namespace {

// Each test writes rows through AppendEventLog into a fresh QNEVENT.DBF and reads the file back
// with a separate reader, so what counts is what reached the disk. The clock is pinned to `now`,
// which a test moves between appends to decide the date and time of the next row. Logs are closed
// before the file is read back, and values() flattens a row so that it compares in one step.
struct EventLogTest : ::testing::Test {
    test::TestFolders folders;
    QDateTime now{QDate(2026, 3, 5), QTime(9, 7, 41)};

    void SetUp() override
    {
        folders.useDataFolder();
        ASSERT_TRUE(CreateEventLogStructure(dummy, folders.dataFolder() + "QNEVENT.DBF"));
        // The lambda reads `now` at each call, so a test only has to assign the member to change
        // the time.
        setClock([this] { return now; });
    }
    // The lambda holds `this`; left installed, it would read a destroyed fixture after the test.
    void TearDown() override { setClock({}); }

    QJsonArray rows()
    {
        const QJsonObject read = testsupport::readDbf(folders.dataFolder() + "QNEVENT.DBF");
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failed read the callers' size check stops the test.
        EXPECT_TRUE(read.value("ok").toBool()) << read.value("error").toString().toStdString();
        return read.value("records").toArray();
    }

    DataTable dummy;
};

QStringList values(const QJsonValue &row)
{
    QStringList out;
    // Order of the result: date, time, code, job, first key, second key. A field missing from the
    // row also comes out as an empty string.
    for (const char *f : {"QNEVENT01", "QNEVENT02", "QNEVENT03", "QNEVENT04", "QNEVENT05", "QNEVENT06"})
        out << row.toObject().value(QLatin1String(f)).toString();
    return out;
}

} // namespace

TEST_F(EventLogTest, RowsCarryDateTimeCodeJobAndKeysInAppendOrder)
{
    DataTable log;
    OpenEventLog(log);
    EXPECT_TRUE(AppendEventLog("GWM", "입력", "      1234", "", log));
    // Same minute, seconds later: equal date and time, kept in append order.
    now = now.addSecs(15);
    EXPECT_TRUE(AppendEventLog("GWM", "변경", "      1234", "     98765", log));
    // The last second of the year shows that seconds are cut, not rounded: 23:59:59 is stored as
    // 23:59.
    now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    EXPECT_TRUE(AppendEventLog("ALL", "정리", "ALLCLEAR", "", log));
    log.close();

    const QJsonArray r = rows();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(values(r[0]), QStringList({"2026.03.05", "09:07", "GWM", "입력", "      1234", ""}));
    // Key changes keep both keys with their leading blanks.
    EXPECT_EQ(values(r[1]), QStringList({"2026.03.05", "09:07", "GWM", "변경", "      1234", "     98765"}));
    EXPECT_EQ(values(r[2]), QStringList({"2026.12.31", "23:59", "ALL", "정리", "ALLCLEAR", ""}));
}

TEST_F(EventLogTest, LongerTextsAreCutToTheFieldWidthOnWholeCharacters)
{
    DataTable log;
    OpenEventLog(log);
    // Job 4 bytes: "입력수정" keeps "입력"; key 10 bytes: the fifth syllable
    // would straddle the end and is dropped whole.
    AppendEventLog("GWMX", "입력수정", "가나다라마바", "12345678901", log);
    log.close();
    const QJsonArray r = rows();
    ASSERT_EQ(r.size(), 1);
    // At two bytes a syllable, five syllables fill the ten-byte key exactly and the sixth is
    // dropped. The code keeps three of its four letters, the second key ten of its eleven digits.
    EXPECT_EQ(values(r[0]), QStringList({"2026.03.05", "09:07", "GWM", "입력", "가나다라마", "1234567890"}));
}

TEST_F(EventLogTest, TwoWorkstationsAppendToTheSharedLogWithoutLosingRows)
{
    DataTable a, b;
    OpenEventLog(a);
    OpenEventLog(b);
    for (int i = 0; i < 20; ++i) {
        // Even numbers go through `a`, odd ones through `b`, so each append follows a row the
        // other handle wrote. A handle trusting its own old record count would overwrite that row.
        DataTable &t = (i % 2) ? b : a;
        AppendEventLog("GWN", "수정", QString::number(i), "", t);
    }
    a.close();
    b.close();
    const QJsonArray r = rows();
    ASSERT_EQ(r.size(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(values(r[i])[4], QString::number(i));
}

// Refuses every write that carries a value (a blank record goes through),
// as a write that fails on its way to the file.
struct RefuseValues : gwdb::TableObserver {
    void prepareWrite(gwdb::Table &, quint32, const QByteArray &, const QByteArray &image) override
    {
        // The first byte of a dBASE record is its deletion mark, so only the bytes after it tell
        // whether the record is blank.
        if (image.mid(1).trimmed().size() > 0)
            throw gwdb::EngineError(gwdb::ErrorKind::IoError, QStringLiteral("refused"));
    }
    void recordWritten(gwdb::Table &, quint32, const QByteArray &, const QByteArray &) override {}
    void tableRewritten(gwdb::Table &) override {}
};

TEST_F(EventLogTest, ARowThatCannotBeWrittenLeavesNoBlankRow)
{
    DataTable log;
    OpenEventLog(log);
    RefuseValues refuse;
    log.table().addObserver(&refuse);
    EXPECT_THROW(AppendEventLog("GWM", "입력", "      1234", "", log), gwdb::EngineError);
    log.table().removeObserver(&refuse);
    EXPECT_TRUE(AppendEventLog("GWM", "수정", "      1234", "", log));
    log.close();
    const QJsonObject read = testsupport::readDbf(folders.dataFolder() + "QNEVENT.DBF", true);
    // The header count includes deleted rows, so 1 also rules out a failed row that was merely
    // marked deleted.
    EXPECT_EQ(read.value("numrecords").toInt(), 1);
    const QJsonArray r = read.value("records").toArray();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(values(r[0]), QStringList({"2026.03.05", "09:07", "GWM", "수정", "      1234", ""}));
}

TEST_F(EventLogTest, ATableOfAnotherLayoutIsRefusedBeforeAnythingIsAppended)
{
    const QString path = folders.dataFolder() + "OTHER.DBF";
    gwdb::Table::create(path, {{"X", 'C', 5, 0}});
    DataTable other;
    other.setFolder(folders.dataFolder());
    other.setTableName("OTHER.DBF");
    other.open();
    EXPECT_THROW(AppendEventLog("GWM", "입력", "1", "", other), gwdb::EngineError);
    // The count is refreshed before comparing; zero shows that the refusal came before any row was
    // added.
    EXPECT_EQ(other.table().refreshRecordCount(), 0u);
}
