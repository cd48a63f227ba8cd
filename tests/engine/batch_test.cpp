// Batches of record writes (Table::runBatch) and the lock an append leaves:
// a batch writes its index once and leaves every tag equal to a rebuild; a
// batch that fails part-way keeps what it posted; a process killed inside a
// batch leaves a table that opens with its posted records and an index that
// is rebuilt; a record just appended can be edited by another process.

#include "tests/engine/index_support.h"
#include "tests/support/dbfread.h"

#include "engine/engine_error.h"
#include "engine/engine_settings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <signal.h>
#include <stdexcept>

using namespace gwdb;
using namespace indextest;

namespace {

QString workerPath() { return QStringLiteral(GW_TEST_BINARY_DIR "/engine_index_worker"); }

QString makeTable(const QTemporaryDir &dir, int records = 50)
{
    const QString dbf = dir.filePath(QStringLiteral("BATCH.DBF"));
    Table::create(dbf, workerFields());
    Table t;
    t.open(dbf, OpenMode::Exclusive);
    for (int i = 0; i < records; ++i) {
        t.appendRecord([&] {
            t.setText(0, "SEED" + QByteArray::number(i));
            t.setText(1, "010" + QByteArray::number(1000 + i));
            t.setNumber(2, i - 25);
            t.setLogical(3, i % 2 == 0);
        });
    }
    CompoundIndex::build(t, CompoundIndex::pathFor(dbf), workerTags());
    return dbf;
}

void expectEqualsRebuild(const QString &dbf, const std::string &what)
{
    Table t;
    t.open(dbf, OpenMode::Exclusive);
    ASSERT_EQ(CompoundIndex::inspect(CompoundIndex::pathFor(dbf), t).state, IndexState::Current) << what;
    auto idx = CompoundIndex::open(t, CompoundIndex::pathFor(dbf));
    QString why;
    ASSERT_TRUE(idx->checkStructure(&why)) << what << ": " << why.toStdString();
    QTemporaryDir other;
    auto fresh = CompoundIndex::build(t, other.filePath(QStringLiteral("CHECK.NSX")), workerTags());
    for (int o = 1; o <= idx->tagCount(); ++o) {
        EXPECT_EQ(diff(walk(*idx, o), walk(*fresh, o)), "") << what << " tag " << o;
        EXPECT_EQ(diff(walk(*idx, o), expected(*idx, t, o)), "") << what << " tag " << o;
    }
}

struct Opened {
    Table table;
    std::unique_ptr<CompoundIndex> index;
    explicit Opened(const QString &dbf)
    {
        table.open(dbf);
        index = CompoundIndex::openOrBuild(table, CompoundIndex::pathFor(dbf), workerTags(), reopen);
    }
    ~Opened()
    {
        index.reset();
        table.close();
    }
};

// Refuses the next write once armed; registered after the index, so the
// index has prepared its keys when the refusal comes.
struct RefuseWhenArmed : TableObserver {
    bool armed = false;
    void prepareWrite(Table &, quint32, const QByteArray &, const QByteArray &) override
    {
        if (armed) {
            armed = false;
            throw std::runtime_error("refused");
        }
    }
    void recordWritten(Table &, quint32, const QByteArray &, const QByteArray &) override {}
    void tableRewritten(Table &) override {}
};

} // namespace

TEST(TableBatch, WritesTheIndexOnceAndReadsItsOwnWrites)
{
    QTemporaryDir dir;
    const QString dbf = makeTable(dir);
    {
        Opened o(dbf);
        Table &t = o.table;
        const quint64 indexBefore = o.index->changeCounter();
        const quint32 tableBefore = t.changeCounter();
        t.runBatch([&] {
            for (int i = 0; i < 300; ++i) {
                t.appendRecord([&] {
                    t.setText(0, "NEW" + QByteArray::number(i));
                    t.setText(1, i % 3 ? "0199" + QByteArray::number(i) : QByteArray());
                    t.setNumber(2, 0.5 * i - 40);
                    t.setLogical(3, i % 2 == 1);
                });
                if (i == 0) {
                    // Whatever another holder read before the batch is stale
                    // from the batch's first write on.
                    Table other;
                    other.open(dbf);
                    EXPECT_NE(other.changeCounter(), tableBefore);
                }
            }
            for (quint32 r = 1; r <= 50; r += 3)
                t.editRecord(r, [&] { t.setText(0, "EDIT" + QByteArray::number(r)); });
            // Records edited twice: the second edit starts from the first.
            for (int twice = 0; twice < 2; ++twice)
                t.editRecord(4, [&] { t.setText(0, t.text(0) + "X"); });
            QByteArray image;
            ASSERT_TRUE(t.readRecord(5, image));
            EXPECT_TRUE(image.startsWith(" SEED4 ")) << image.constData();
            ASSERT_TRUE(t.readRecord(4, image));
            EXPECT_TRUE(image.startsWith(" EDIT4XX ")) << image.constData();
            t.lockRecord(7);
            t.markDeleted();
            t.unlock();
            // The batch's own reads see what it wrote so far.
            const SeekResult s = o.index->seek(1, "NEW299");
            EXPECT_TRUE(s.found);
            EXPECT_EQ(s.entry.recno, 350u);
            EXPECT_EQ(o.index->count(1), 349);
        });
        // Every record write counted in the table; the index written once.
        EXPECT_EQ(t.changeCounter(), tableBefore + 300 + 17 + 2 + 1);
        EXPECT_EQ(o.index->changeCounter(), indexBefore + 1);
    }
    expectEqualsRebuild(dbf, "after batch");
    const QJsonObject read = testsupport::readDbf(dbf);
    ASSERT_TRUE(read.value("ok").toBool()) << read.value("error").toString().toStdString();
    EXPECT_EQ(read.value("numrecords").toInt(), 350);
    EXPECT_EQ(read.value("deleted").toArray().size(), 1);
    EXPECT_EQ(read.value("records").toArray().last().toObject().value("NAME").toString(), "NEW299");
}

TEST(TableBatch, FailurePartWayKeepsWhatWasPostedAndReleasesTheLocks)
{
    QTemporaryDir dir;
    const QString dbf = makeTable(dir);
    {
        Opened o(dbf);
        Table &t = o.table;
        EXPECT_THROW(t.runBatch([&] {
            for (int i = 0; i < 20; ++i)
                t.appendRecord([&] { t.setText(0, "KEPT" + QByteArray::number(i)); });
            t.lockRecord(3);
            t.setText(0, "LOST");   // an edit in progress when the batch fails
            throw std::runtime_error("stop");
        }), std::runtime_error);
        EXPECT_FALSE(t.inBatch());
        // A write refused after the index prepared its keys (another
        // observer says no) takes back only its own keys.
        RefuseWhenArmed refuse;
        t.addObserver(&refuse);
        EXPECT_THROW(t.runBatch([&] {
            t.appendRecord([&] { t.setText(0, "KEPT20"); });
            refuse.armed = true;
            t.appendRecord([&] { t.setText(0, "REFUSED"); });
        }), std::runtime_error);
        t.removeObserver(&refuse);
        EXPECT_FALSE(o.index->seek(1, "REFUSED").found);
        // Another holder gets every lock at once.
        Table other;
        other.open(dbf);
        EngineSettings::setLockTimeoutMs(2000);
        EXPECT_NO_THROW(other.lockTable());
        other.unlockTable();
        EngineSettings::setLockTimeoutMs(60000);
        EXPECT_EQ(o.index->count(1), 71);
        EXPECT_TRUE(o.index->seek(1, "KEPT20").found);
    }
    expectEqualsRebuild(dbf, "after failed batches");
    const QJsonArray records = testsupport::readDbf(dbf).value("records").toArray();
    ASSERT_EQ(records.size(), 71);
    EXPECT_EQ(records.at(2).toObject().value("NAME").toString(), "SEED2");
    EXPECT_EQ(records.at(69).toObject().value("NAME").toString(), "KEPT19");
}

TEST(TableBatch, ProcessKilledInABatchLeavesItsPostedRecordsAndARebuiltIndex)
{
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir dir;
        const QString dbf = makeTable(dir);
        QProcess victim;
        victim.start(workerPath(), {"batch", dbf, QString::number(round)});
        ASSERT_TRUE(victim.waitForStarted(10000));
        std::map<quint32, QByteArray> posted;   // record -> name it was posted with
        QByteArray pending;
        const int steps = 40 + round * 150;
        while (int(posted.size()) < steps) {
            ASSERT_TRUE(victim.waitForReadyRead(30000)) << victim.readAllStandardError().constData();
            pending += victim.readAll();
            qsizetype nl;
            while ((nl = pending.indexOf('\n')) >= 0) {
                const QList<QByteArray> parts = pending.left(nl).split(' ');
                pending.remove(0, nl + 1);
                if (parts.size() == 3 && parts[0] == "posted")
                    posted[parts[1].toUInt()] = "B" + parts[2];
            }
        }
        ::kill(pid_t(victim.processId()), SIGKILL);
        victim.waitForFinished(10000);
        {
            Table t;
            t.open(dbf);
            const IndexInspection seen = CompoundIndex::inspect(CompoundIndex::pathFor(dbf), t);
            EXPECT_EQ(seen.state, IndexState::Stale);
            EXPECT_TRUE(seen.marked);
            // Another holder of the shared table repairs it and reads on.
            Opened o(dbf);
            EXPECT_TRUE(o.index->seek(1, posted.rbegin()->second).found);
            for (const auto &[recno, name] : posted) {
                QByteArray image;
                ASSERT_TRUE(t.readRecord(recno, image)) << recno;
                EXPECT_EQ(image.mid(1, 12).trimmed(), name) << recno;
            }
        }
        expectEqualsRebuild(dbf, "killed in batch, round " + std::to_string(round));
        const QJsonObject read = testsupport::readDbf(dbf);
        ASSERT_TRUE(read.value("ok").toBool());
        EXPECT_GE(read.value("records").toArray().size(), 50 + qsizetype(posted.size()));
    }
}

TEST(TableAppend, AnotherProcessEditsTheRecordJustAdded)
{
    QTemporaryDir dir;
    const QString dbf = makeTable(dir);
    Opened o(dbf);
    const auto editElsewhere = [&](quint32 recno) {
        QProcess editor;
        editor.start(workerPath(), {"edit", dbf, "1", QString::number(recno)});
        editor.waitForFinished(30000);
        return editor.exitCode() == 0 && editor.readAllStandardOutput().startsWith("edited");
    };
    const quint32 added = o.table.appendRecord([&] { o.table.setText(0, "ADDED"); });
    EXPECT_FALSE(o.table.isRecordLocked(added));
    EXPECT_TRUE(editElsewhere(added));
    QByteArray image;
    o.table.readRecord(added, image);
    EXPECT_EQ(image.mid(1, 12).trimmed(), "EDITED");

    // Asked to keep it, the append holds the lock until unlock.
    const quint32 kept = o.table.appendRecord([&] { o.table.setText(0, "KEPT"); }, AppendLock::Keep);
    EXPECT_TRUE(o.table.isRecordLocked(kept));
    EXPECT_FALSE(editElsewhere(kept));
    o.table.unlock(kept);
    EXPECT_TRUE(editElsewhere(kept));
}
