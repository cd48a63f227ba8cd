// Writes in bounded batches (WriteInBatches) on the real customer table with
// its tags: between batches the table is free for another holder, a record
// held elsewhere stops the run at that record with the ones before it
// written, and a failure part-way keeps what was posted, its keys included.

#include "data/batch_writes.h"

#include "core/cp949.h"
#include "data/data_folder_setup.h"
#include "data/query_routines.h"
#include "data/table_catalog.h"
#include "data/table_framework.h"
#include "data/tables_customer.h"
#include "engine/engine_error.h"
#include "engine/engine_settings.h"
#include "engine/table.h"
#include "tests/support/dbfread.h"
#include "tests/support/test_folders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace gw;

namespace {

struct BatchWrites : ::testing::Test {
    test::TestFolders folders;
    QString data;
    DataTable gwm;
    DataTable other;   // another holder of the same table (its own locks)

    void SetUp() override
    {
        data = folders.dataFolder();
        CreateMissingTables(data);
        OpenTableFile(gwm, CustomerTableFile(), data);
        OpenTableFile(other, CustomerTableFile(), data);
    }
    void TearDown() override
    {
        gwdb::EngineSettings::setLockTimeoutMs(60000);
        other.close();
        gwm.close();
    }

    // Appends n customers named N0.. with codes 1.. one by one.
    void seed(int n)
    {
        gwdb::Table &t = gwm.table();
        for (int i = 0; i < n; ++i)
            t.appendRecord([&] {
                t.setText(t.fieldIndex(u"GWM05"), QByteArray::number(i + 1).rightJustified(10, ' '));
                t.setText(t.fieldIndex(u"GWM01"), "N" + QByteArray::number(i));
            });
    }

    QStringList names()
    {
        const QJsonObject r = testsupport::readDbf(data + QStringLiteral("GWM.DBF"), true);
        EXPECT_TRUE(r["ok"].toBool()) << r["error"].toString().toStdString();
        QStringList out;
        for (const QJsonValue &v : r["records"].toArray())
            out << v.toObject()["GWM01"].toString();
        return out;
    }
};

} // namespace

TEST_F(BatchWrites, WritesUnderOneLockPerBatchAndFreesTheTableBetween)
{
    seed(5);
    gwdb::Table &t = gwm.table();
    int written = 0;
    int batches = 0;
    int insideBatch = 0;
    WriteInBatches(
        t, [&] { return written < 600; },
        [&] {
            insideBatch += t.inBatch() ? 1 : 0;
            t.appendRecord([&] { t.setText(t.fieldIndex(u"GWM01"), "B" + QByteArray::number(written)); });
            ++written;
        },
        [&] {
            ++batches;
            EXPECT_FALSE(t.inBatch());
            // Another holder writes at once between batches.
            gwdb::EngineSettings::setLockTimeoutMs(200);
            other.table().editRecord(1, [&] {
                other.table().setText(other.table().fieldIndex(u"GWM01"), "N0-" + QByteArray::number(batches));
            });
        });
    EXPECT_EQ(written, 600);
    EXPECT_EQ(insideBatch, 600);
    EXPECT_EQ(batches, 3);   // 256 + 256 + 88
    const QStringList stored = names();
    ASSERT_EQ(stored.size(), 605);
    EXPECT_EQ(stored[0], QStringLiteral("N0-3"));
    EXPECT_EQ(stored[604], QStringLiteral("B599"));
    // The keys of the batch are in the tag.
    EXPECT_NE(SeekKey(other, QStringLiteral("GWM01"), QStringLiteral("B599"), false), 0u);
}

// A record held elsewhere: the batch cannot have the table, the records go
// one by one and the run stops at the held one, the records before it kept.
TEST_F(BatchWrites, ARecordHeldElsewhereStopsTheRunAtThatRecord)
{
    seed(6);
    other.table().lockRecord(4);
    gwdb::EngineSettings::setLockTimeoutMs(200);
    gwdb::Table &t = gwm.table();
    quint32 next = 1;
    int stamped = 0;
    try {
        WriteInBatches(t, [&] { return next <= 6; }, [&] {
            t.editRecord(next++, [&] { t.setText(t.fieldIndex(u"GWM01"), "S"); });
            ++stamped;
        });
        FAIL() << "the held record did not stop the run";
    } catch (const gwdb::EngineError &e) {
        EXPECT_EQ(e.kind(), gwdb::ErrorKind::LockTimeout);
    }
    other.table().unlock(4);
    EXPECT_EQ(stamped, 3);
    EXPECT_EQ(names(), (QStringList{"S", "S", "S", "N3", "N4", "N5"}));
    // Nothing of ours stays locked.
    other.table().editRecord(3, [&] { other.table().setText(other.table().fieldIndex(u"GWM01"), "X"); });
}

TEST_F(BatchWrites, AFailurePartWayKeepsWhatWasPostedWithItsKeys)
{
    gwdb::Table &t = gwm.table();
    int written = 0;
    EXPECT_THROW(WriteInBatches(t, [&] { return true; },
                                [&] {
                                    if (written == 300)
                                        throw std::runtime_error("stop");
                                    t.appendRecord([&] {
                                        t.setText(t.fieldIndex(u"GWM01"), "P" + QByteArray::number(written));
                                    });
                                    ++written;
                                }),
                 std::runtime_error);
    EXPECT_FALSE(t.inBatch());
    EXPECT_EQ(names().size(), 300);
    // The index holds the keys of both batches, the failed one's included.
    for (const char *name : {"P0", "P255", "P256", "P299"})
        EXPECT_NE(SeekKey(other, QStringLiteral("GWM01"), QString::fromLatin1(name), false), 0u) << name;
    // Another holder writes at once: the failed batch left no lock behind.
    gwdb::EngineSettings::setLockTimeoutMs(200);
    other.table().editRecord(300, [&] { other.table().setText(other.table().fieldIndex(u"GWM01"), "Q"); });
}
