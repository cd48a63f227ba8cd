// Several processes update one table and its index at once; afterwards every
// tag equals an index built from scratch. A process killed (SIGKILL) in the
// middle of its updates leaves an index that is current or rebuilt on the
// next open, never silently stale; the others carry on meanwhile, and a
// table is opened while others write.

#include "tests/engine/index_support.h"

#include "engine/engine_error.h"

#include <QFile>
#include <QProcess>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>
#include <signal.h>

using namespace gwdb;
using namespace indextest;

namespace {

QString workerPath() { return QStringLiteral(GW_TEST_BINARY_DIR "/engine_index_worker"); }

// Every tag of `idx` against the records and against a fresh build.
void expectEqualsRebuild(const QString &dbf, const QString &tag)
{
    Table t;
    t.open(dbf, OpenMode::Exclusive);
    auto idx = CompoundIndex::open(t, CompoundIndex::pathFor(dbf));
    QString why;
    ASSERT_TRUE(idx->checkStructure(&why)) << tag.toStdString() << ": " << why.toStdString();
    QTemporaryDir other;
    auto fresh = CompoundIndex::build(t, other.filePath(QStringLiteral("CHECK.NSX")), workerTags());
    ASSERT_EQ(idx->tagCount(), fresh->tagCount());
    for (int o = 1; o <= idx->tagCount(); ++o) {
        const Entries got = walk(*idx, o);
        EXPECT_EQ(diff(got, walk(*fresh, o)), "") << tag.toStdString() << " tag " << o;
        EXPECT_EQ(diff(got, expected(*idx, t, o)), "") << tag.toStdString() << " tag " << o;
        EXPECT_EQ(idx->count(o), qint64(got.size()));
    }
}

QString makeTable(const QTemporaryDir &dir)
{
    const QString dbf = dir.filePath(QStringLiteral("MULTI.DBF"));
    Table::create(dbf, workerFields());
    Table t;
    t.open(dbf, OpenMode::Exclusive);
    for (int i = 0; i < 50; ++i) {
        t.appendBlank();
        t.setText(0, "SEED" + QByteArray::number(i));
        t.setText(1, "010" + QByteArray::number(1000 + i));
        t.setNumber(2, i - 25);
        t.setLogical(3, i % 2 == 0);
        t.unlock();
    }
    CompoundIndex::build(t, CompoundIndex::pathFor(dbf), workerTags());
    return dbf;
}

} // namespace

TEST(IndexMultiProcess, ConcurrentWritersLeaveEveryTagEqualToARebuild)
{
    QTemporaryDir dir;
    const QString dbf = makeTable(dir);
    constexpr int kWorkers = 4;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int w = 0; w < kWorkers; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(workerPath(), {"work", dbf, QString::number(100 + w), "300"});
        ASSERT_TRUE(p->waitForStarted(10000));
        procs.push_back(std::move(p));
    }
    for (auto &p : procs) {
        ASSERT_TRUE(p->waitForReadyRead(30000)) << p->readAllStandardError().constData();
        ASSERT_EQ(p->readLine().trimmed(), "open");
    }
    // A reader in this process walks the tags while the writers work: every
    // walk is in order and every structure check sees a whole tree.
    Table reader;
    reader.open(dbf);
    auto seen = CompoundIndex::open(reader, CompoundIndex::pathFor(dbf));
    for (auto &p : procs)
        p->write("go\n");
    auto running = [&] {
        for (auto &p : procs)
            if (p->state() != QProcess::NotRunning && !p->waitForFinished(0))
                return true;
        return false;
    };
    int walks = 0;
    while (running()) {
        QString why;
        ASSERT_TRUE(seen->checkStructure(&why)) << why.toStdString();
        for (int o : {1, 4}) {
            const Entries got = walk(*seen, o);
            for (size_t i = 1; i < got.size(); ++i) {
                const bool inOrder = seen->tag(o).descending ? got[i - 1] > got[i] : got[i - 1] < got[i];
                ASSERT_TRUE(inOrder) << "tag " << o << " at " << i;
            }
        }
        ++walks;
    }
    EXPECT_GT(walks, 0);
    seen.reset();
    reader.close();
    for (auto &p : procs) {
        if (p->state() != QProcess::NotRunning)
            ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
    }
    Table t;
    t.open(dbf);
    EXPECT_EQ(CompoundIndex::inspect(CompoundIndex::pathFor(dbf), t).state, IndexState::Current);
    t.close();
    expectEqualsRebuild(dbf, QStringLiteral("after concurrent writers"));
}

TEST(IndexMultiProcess, KilledWriterLeavesAnIndexCurrentOrRebuilt)
{
    QTemporaryDir dir;
    const QString dbf = makeTable(dir);
    for (int round = 0; round < 6; ++round) {
        QProcess victim;
        victim.start(workerPath(), {"crash", dbf, QString::number(round)});
        ASSERT_TRUE(victim.waitForStarted(10000));
        // Kill after a varying number of changes, at an arbitrary moment.
        const int steps = 20 + round * 37;
        int seen = 0;
        while (seen < steps) {
            ASSERT_TRUE(victim.waitForReadyRead(30000)) << victim.readAllStandardError().constData();
            seen += victim.readAll().count('\n');
        }
        ::kill(pid_t(victim.processId()), SIGKILL);
        victim.waitForFinished(10000);

        Table t;
        t.open(dbf);
        const IndexState state = CompoundIndex::inspect(CompoundIndex::pathFor(dbf), t).state;
        EXPECT_TRUE(state == IndexState::Current || state == IndexState::Stale) << int(state);
        auto idx = CompoundIndex::openOrBuild(t, CompoundIndex::pathFor(dbf), workerTags(), reopen);
        idx.reset();
        t.close();
        expectEqualsRebuild(dbf, QStringLiteral("after kill %1").arg(round));
    }
}

TEST(IndexMultiProcess, HolderThatDiedIsJudgedByTheRecords)
{
    QTemporaryDir dir;
    const QString dbf = makeTable(dir);
    const QString nsx = CompoundIndex::pathFor(dbf);
    auto holdAndKill = [&](const std::function<void()> &whileHeld) {
        QProcess holder;
        holder.start(workerPath(), {"hold", dbf, "1"});
        ASSERT_TRUE(holder.waitForStarted(10000));
        ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.readAllStandardError().constData();
        whileHeld();
        ::kill(pid_t(holder.processId()), SIGKILL);
        holder.waitForFinished(10000);
    };

    // Died idle: the records agree with the index, which stays as it is.
    holdAndKill([] {});
    {
        Table t;
        t.open(dbf);
        EXPECT_EQ(CompoundIndex::inspect(nsx, t).state, IndexState::Current);
        EXPECT_EQ(CompoundIndex::inspect(nsx, t).state, IndexState::Current);
    }

    // Died between writing a record and writing its keys (the record bytes
    // changed, nothing else did): the comparison finds it and it is rebuilt.
    holdAndKill([&] {
        Table t;
        t.open(dbf);
        QFile f(dbf);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(t.headerLength() + 1);   // record 1, field NAME
        f.write("ZZZ");
    });
    Table t;
    t.open(dbf);
    EXPECT_EQ(CompoundIndex::inspect(nsx, t).state, IndexState::Stale);
    auto idx = CompoundIndex::openOrBuild(t, nsx, workerTags(), reopen);
    EXPECT_EQ(idx->seek(1, "ZZZ").entry.recno, 1u);
    idx.reset();
    t.close();
    expectEqualsRebuild(dbf, QStringLiteral("after a death inside a write"));
}

namespace {

// Starts `n` workers in "work" mode with a count they never reach; they
// write until they are killed.
std::vector<std::unique_ptr<QProcess>> startWriters(const QString &dbf, int n)
{
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int w = 0; w < n; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(workerPath(), {"work", dbf, QString::number(200 + w), "100000000"});
        EXPECT_TRUE(p->waitForStarted(10000));
        EXPECT_TRUE(p->waitForReadyRead(30000)) << p->readAllStandardError().constData();
        EXPECT_EQ(p->readLine().trimmed(), "open");
        procs.push_back(std::move(p));
    }
    for (auto &p : procs) {
        p->write("go\n");
        EXPECT_TRUE(p->waitForBytesWritten(10000));
    }
    return procs;
}

void killAll(std::vector<std::unique_ptr<QProcess>> &procs)
{
    for (auto &p : procs) {
        EXPECT_EQ(p->state(), QProcess::Running) << p->readAllStandardError().constData();
        ::kill(pid_t(p->processId()), SIGKILL);
        p->waitForFinished(10000);
    }
}

quint32 updateMark(const QString &nsx)
{
    QFile f(nsx);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(40))
        return 0;
    const QByteArray b = f.read(4);
    return b.size() == 4 ? qFromLittleEndian<quint32>(b.constData()) : 0;
}

} // namespace

TEST(IndexMultiProcess, OpensSucceedWhileOthersWrite)
{
    for (int writers : {1, 2, 4}) {
        QTemporaryDir dir;
        const QString dbf = makeTable(dir);
        {
            // A table of some size: judging the index against the records
            // below reads all of them.
            Table t;
            t.open(dbf, OpenMode::Exclusive);
            auto idx = CompoundIndex::open(t, CompoundIndex::pathFor(dbf));
            for (int i = 0; i < 1000; ++i) {
                t.appendBlank();
                t.setText(0, "MORE" + QByteArray::number(i));
                t.setNumber(2, i % 100);
                t.unlock();
            }
        }
        auto procs = startWriters(dbf, writers);
        {
            // A workstation that had the table open was switched off: its
            // holder flag stays until an opener has judged it against the
            // records, which the writers keep changing.
            QProcess gone;
            gone.start(workerPath(), {"hold", dbf, "1"});
            ASSERT_TRUE(gone.waitForReadyRead(30000)) << gone.readAllStandardError().constData();
            ::kill(pid_t(gone.processId()), SIGKILL);
            gone.waitForFinished(10000);
        }
        Table watch;
        watch.open(dbf);
        const quint32 before = watch.changeCounter();
        QStringList failures;
        // At least 40 opens, and on until the writers made 100 changes meanwhile.
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 40 || (watch.changeCounter() < before + 100 && timer.elapsed() < 30000); ++i) {
            try {
                Table t;
                t.open(dbf);
                auto idx = CompoundIndex::openOrBuild(t, CompoundIndex::pathFor(dbf), workerTags(), reopen);
                idx->last(1);
            } catch (const EngineError &e) {
                failures << e.message();
            }
        }
        EXPECT_GE(watch.changeCounter(), before + 100) << "the writers did not write meanwhile";
        killAll(procs);
        EXPECT_EQ(failures.size(), 0) << writers << " writers: " << failures.join(" / ").toStdString();
    }
}

TEST(IndexMultiProcess, WriterKilledInAnUpdateIsRepairedWhileOthersWork)
{
    QTemporaryDir dir;
    const QString dbf = makeTable(dir);
    const QString nsx = CompoundIndex::pathFor(dbf);
    QProcess survivor;
    survivor.start(workerPath(), {"work", dbf, "7", "300"});
    ASSERT_TRUE(survivor.waitForStarted(10000));
    ASSERT_TRUE(survivor.waitForReadyRead(30000)) << survivor.readAllStandardError().constData();
    ASSERT_EQ(survivor.readLine().trimmed(), "open");

    // A writer dies inside an update: its record is written, the index is
    // marked, the keys never come.
    QProcess victim;
    victim.start(workerPath(), {"stall", dbf, "11"});
    ASSERT_TRUE(victim.waitForReadyRead(30000)) << victim.readAllStandardError().constData();
    ASSERT_EQ(victim.readLine().trimmed(), "inside");
    ::kill(pid_t(victim.processId()), SIGKILL);
    victim.waitForFinished(10000);
    ASSERT_NE(updateMark(nsx), 0u);

    // The survivor edits, appends and reads in index order; a third process
    // opens the table meanwhile. Neither waits for the other to close it.
    survivor.write("go\n");
    ASSERT_TRUE(survivor.waitForBytesWritten(10000));
    QProcess third;
    third.start(workerPath(), {"hold", dbf, "3"});
    ASSERT_TRUE(third.waitForStarted(10000));
    ASSERT_TRUE(third.waitForReadyRead(30000));
    EXPECT_EQ(third.readLine().trimmed(), "open") << third.readAllStandardError().constData();
    third.closeWriteChannel();
    ASSERT_TRUE(third.waitForFinished(30000));
    EXPECT_EQ(third.exitCode(), 0) << third.readAllStandardError().constData();
    ASSERT_TRUE(survivor.waitForFinished(120000));
    EXPECT_EQ(survivor.exitCode(), 0) << survivor.readAllStandardError().constData();
    EXPECT_EQ(updateMark(nsx), 0u);
    expectEqualsRebuild(dbf, QStringLiteral("after a writer died in an update"));
}
