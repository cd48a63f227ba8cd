// Locks between Table objects of one process and between processes;
// a process killed in the middle of appends and edits; what runs while a
// write waits for a lock (the program's events, its user's answer).
#include "engine/engine_settings.h"
#include "engine/index.h"
#include "engine/locks.h"
#include "engine/table.h"
#include "tests/support/dbfread.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace gwdb;

namespace {

QString workerPath() { return QStringLiteral(GW_TEST_BINARY_DIR "/engine_storage_worker"); }

QList<FieldDef> workFields()
{
    return {{"WORKER", 'N', 3, 0}, {"SEQ", 'N', 8, 0}, {"HITS", 'N', 10, 0}};
}

struct ShortLockTimeout {
    int old = EngineSettings::lockTimeoutMs();
    explicit ShortLockTimeout(int ms) { EngineSettings::setLockTimeoutMs(ms); }
    ~ShortLockTimeout() { EngineSettings::setLockTimeoutMs(old); }
};

void startHolder(QProcess &p, const QString &path, const char *mode)
{
    p.start(workerPath(), {"hold", path, mode});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(p.waitForReadyRead(10000)) << p.readAllStandardError().toStdString();
    ASSERT_EQ(p.readLine().trimmed(), QByteArray("ready"));
}

} // namespace

TEST(Locks, TableObjectsOfOneProcessExcludeEachOther)
{
    ShortLockTimeout shortWait(200);
    QTemporaryDir dir;
    const QString path = dir.filePath("L.DBF");
    Table::create(path, workFields());
    Table a, b;
    a.open(path);
    b.open(path);
    a.appendBlank();
    a.setInteger(2, 1);
    a.unlock();

    a.lockRecord(1);
    b.go(1);
    try {
        b.lockRecord();
        FAIL() << "second lock granted";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::LockTimeout);
        EXPECT_FALSE(e.message().isEmpty());
    }
    // A posted change is visible to the other object once it locks.
    a.setInteger(2, 41);
    a.unlock();
    b.lockRecord();
    EXPECT_EQ(b.integer(2), 41);
    b.unlock();

    // The whole-table lock excludes record locks and the reverse.
    a.lockRecord(1);
    EXPECT_THROW(b.lockTable(), EngineError);
    a.unlock();
    b.lockTable();
    a.go(1);
    EXPECT_THROW(a.lockRecord(), EngineError);
    b.unlockTable();
    a.lockRecord();
    a.unlock();

    // Header lock serialises appends.
    a.lockHeader();
    EXPECT_THROW(b.appendBlank(), EngineError);
    a.unlockHeader();
    EXPECT_EQ(b.appendBlank(), 2u);
    b.unlock();
    EXPECT_EQ(a.refreshRecordCount(), 2u);

    // Exclusive opens fail cleanly while another object has the table.
    EXPECT_FALSE(Table::tryOpenExclusive(path));
    Table c;
    try {
        c.open(path, OpenMode::Exclusive);
        FAIL() << "exclusive open granted";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::FileLocked);
    }
    a.close();
    b.close();
    EXPECT_TRUE(Table::tryOpenExclusive(path));
    c.open(path, OpenMode::Exclusive);
    EXPECT_THROW(a.open(path), EngineError);
}

TEST(Locks, ExclusiveAndSharedOpensAcrossProcesses)
{
    ShortLockTimeout shortWait(300);
    QTemporaryDir dir;
    const QString path = dir.filePath("X.DBF");
    Table::create(path, workFields());
    {
        QProcess holder;
        startHolder(holder, path, "shared");
        EXPECT_FALSE(Table::tryOpenExclusive(path));
        Table shared;
        EXPECT_NO_THROW(shared.open(path));
        holder.closeWriteChannel();
        ASSERT_TRUE(holder.waitForFinished(10000));
    }
    {
        QProcess holder;
        startHolder(holder, path, "exclusive");
        Table t;
        try {
            t.open(path);
            FAIL() << "shared open granted while held exclusively";
        } catch (const EngineError &e) {
            EXPECT_EQ(e.kind(), ErrorKind::FileLocked);
        }
        holder.closeWriteChannel();
        ASSERT_TRUE(holder.waitForFinished(10000));
    }
    EXPECT_TRUE(Table::tryOpenExclusive(path));
}

TEST(Locks, ConcurrentProcessesLoseAndDoubleNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("W.DBF");
    Table::create(path, workFields());
    {
        Table t;
        t.open(path);
        t.appendBlank();   // record 1 carries the shared HITS counter
        t.setInteger(0, 0);
        t.unlock();
    }
    constexpr int kWorkers = 4, kAppends = 150, kHits = 60;
    QList<QProcess *> procs;
    for (int w = 1; w <= kWorkers; ++w) {
        auto *p = new QProcess;
        p->start(workerPath(), {"work", path, QString::number(w), QString::number(kAppends),
                                QString::number(kHits)});
        procs << p;
    }
    auto waitLine = [](QProcess *p, const QByteArray &what) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(60000))
                return false;
        return p->readLine().trimmed() == what;
    };
    for (QProcess *p : procs)
        ASSERT_TRUE(waitLine(p, "open")) << p->readAllStandardError().toStdString();
    // While others have it open, the table cannot be had exclusively.
    EXPECT_FALSE(Table::tryOpenExclusive(path));
    for (QProcess *p : procs)
        p->write("go\n");
    for (QProcess *p : procs)
        ASSERT_TRUE(waitLine(p, "done")) << p->readAllStandardError().toStdString();
    EXPECT_FALSE(Table::tryOpenExclusive(path));
    for (QProcess *p : procs) {
        p->closeWriteChannel();
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        delete p;
    }

    Table t;
    t.open(path);
    EXPECT_EQ(t.recordCount(), quint32(1 + kWorkers * kAppends));
    t.go(1);
    EXPECT_EQ(t.integer(2), kWorkers * kHits);   // no lost update
    // Every record write counted once: the initial append and post, then per
    // worker an append and a post per row and a post per hit.
    EXPECT_EQ(t.changeCounter(), quint32(2 + kWorkers * (2 * kAppends + kHits)));
    QSet<QPair<int, int>> seen;
    int live = 0;
    EngineSettings::setDeletedInvisible(false);
    for (bool ok = t.first(); ok; ok = t.skip()) {
        if (t.recno() == 1)
            continue;
        const QPair<int, int> key(int(t.integer(0)), int(t.integer(1)));
        EXPECT_FALSE(seen.contains(key)) << key.first << "/" << key.second;
        seen.insert(key);
        EXPECT_EQ(t.isDeleted(), key.second % 7 == 0);
        live += t.isDeleted() ? 0 : 1;
    }
    EngineSettings::setDeletedInvisible(true);
    EXPECT_EQ(seen.size(), kWorkers * kAppends);
    const QJsonObject j = testsupport::readDbf(path);
    ASSERT_TRUE(j["ok"].toBool()) << j["error"].toString().toStdString();
    EXPECT_EQ(j["records"].toArray().size(), live + 1);
    EXPECT_EQ(j["numrecords"].toInt(), 1 + kWorkers * kAppends);
}

TEST(Locks, ProcessKilledMidStreamLeavesAnOpenableTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("C.DBF");
    Table::create(path, workFields());
    QProcess p;
    p.start(workerPath(), {"crash", path});
    ASSERT_TRUE(p.waitForStarted(10000));
    quint32 reported = 0;
    while (reported < 400 && p.waitForReadyRead(10000)) {
        while (p.canReadLine())
            reported = p.readLine().trimmed().toUInt();
    }
    ASSERT_GE(reported, 400u);
    ::kill(pid_t(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(10000));
    while (p.canReadLine())
        reported = qMax(reported, p.readLine().trimmed().toUInt());

    Table t;
    ASSERT_NO_THROW(t.open(path));
    const quint32 count = t.recordCount();
    EXPECT_GE(count, reported);
    EXPECT_LE(count, reported + 1);   // at most the record in flight
    for (quint32 n = 1; n <= count; ++n) {
        t.go(n);
        const qint64 seq = t.integer(1), hits = t.integer(2);
        if (n == count && seq == 0)
            continue;   // appended, not yet filled when killed
        EXPECT_EQ(seq, qint64(n));
        EXPECT_TRUE(hits == 0 || hits == seq * 2) << n;
    }
    // The table keeps working after the crash.
    t.appendBlank();
    t.setInteger(1, count + 1);
    t.unlock();
    const QJsonObject j = testsupport::readDbf(path);
    ASSERT_TRUE(j["ok"].toBool()) << j["error"].toString().toStdString();
    EXPECT_EQ(j["numrecords"].toInt(), int(count + 1));
}

namespace {

// Stands for the program's watcher: runs `during` once the wait has gone
// on a little (as the program's events run while its question is on
// screen), then answers as told.
class WatcherRunning : public locks::WaitWatcher {
public:
    WatcherRunning() : m_previous(locks::setWaitWatcher(this)) {}
    ~WatcherRunning() override { locks::setWaitWatcher(m_previous); }
    void waitBegins() override {}
    bool keepWaiting(qint64 waitedMs) override
    {
        if (waitedMs < 50 || ran)
            return true;
        ran = true;
        if (during)
            during();
        return waitOn;
    }
    void waitEnds() override {}
    std::function<void()> during;
    bool waitOn = true;
    bool ran = false;

private:
    locks::WaitWatcher *m_previous;
};

// Another open of a .NSX holding its lock, as a writer of another
// workstation in the middle of its update does.
struct IndexLockHeld {
    int fd = -1;
    void hold(const QString &nsx)
    {
        fd = ::open(QFile::encodeName(nsx).constData(), O_RDWR);
        EXPECT_TRUE(locks::tryLock(fd, locks::kBase, 1, locks::Kind::Exclusive));
    }
    void release()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    ~IndexLockHeld() { release(); }
};

// H.DBF with an index on NAME and O.DBF, each holding KIM and LEE.
class WaitingWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("H.DBF");
        nsx = CompoundIndex::pathFor(path);
        other = dir.filePath("O.DBF");
    }
    void makeTables()
    {
        for (const QString &p : {path, other}) {
            Table::create(p, {{"NAME", 'C', 10, 0}});
            Table t;
            t.open(p, OpenMode::Exclusive);
            for (const char *name : {"KIM", "LEE"})
                t.appendRecord([&] { t.setText(0, name); });
            if (p == path)
                CompoundIndex::build(t, nsx, {{"NAME", "NAME", "", false}});
        }
    }
    QStringList names(const QString &p)
    {
        const QJsonObject j = testsupport::readDbf(p);
        EXPECT_TRUE(j["ok"].toBool()) << j["error"].toString().toStdString();
        QStringList out;
        for (const QJsonValue &r : j["records"].toArray())
            out << r.toObject()["NAME"].toString();
        return out;
    }

    QTemporaryDir dir;
    QString path, nsx, other;
};

} // namespace

// While a write waits for a lock another holder keeps, the program's events
// run (the question is on screen) and may start writes of their own: every
// write of this thread to that table, through the same open or another, is
// refused at once, so none moves the waiting write's record, gives back its
// locks or freezes waiting for them; another table takes writes. The
// waiting write then goes on as it began, and the table read back holds
// exactly its change.
TEST_F(WaitingWrite, HoldsEveryOtherWriteOfItsThreadToThatTable)
{
    ShortLockTimeout shortWait(5000);
    const auto edit = [](Table &a) {
        a.lockRecord(1);
        a.setText(0, "NEW");
        a.unlock();
    };
    struct Case {
        const char *name;
        std::function<void(Table &holder, IndexLockHeld &index)> hold, release;
    };
    const Case cases[] = {
        {"record lock", [](Table &h, IndexLockHeld &) { h.lockRecord(1); },
         [](Table &h, IndexLockHeld &) { h.unlock(); }},
        {"append lock", [](Table &h, IndexLockHeld &) { h.lockHeader(); },
         [](Table &h, IndexLockHeld &) { h.unlockHeader(); }},
        {"index lock", [this](Table &, IndexLockHeld &i) { i.hold(nsx); },
         [](Table &, IndexLockHeld &i) { i.release(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeTables();
        Table a, holder, b, elsewhere;
        a.open(path);
        auto index = CompoundIndex::open(a, nsx);
        holder.open(path);
        b.open(path);
        elsewhere.open(other);
        IndexLockHeld indexLock;
        c.hold(holder, indexLock);

        QStringList refused;
        bool elsewhereWritten = false;
        WatcherRunning watcher;
        watcher.during = [&] {
            const std::pair<const char *, std::function<void()>> writes[] = {
                {"move the waiting open", [&] { a.go(2); }},
                {"release its locks", [&] { a.unlock(); }},
                {"edit through another open", [&] { b.editRecord(2, [&] { b.setText(0, "OTHER"); }); }},
                {"append through another open", [&] { b.appendRecord([&] { b.setText(0, "OTHER"); }); }},
            };
            for (const auto &[what, write] : writes) {
                try {
                    write();
                } catch (const EngineError &e) {
                    EXPECT_EQ(e.kind(), ErrorKind::LockTimeout) << what;
                    if (e.message() == locks::heldMessage())
                        refused << QString::fromLatin1(what);
                }
            }
            elsewhere.editRecord(1, [&] { elsewhere.setText(0, "ELSEWHERE"); });
            elsewhereWritten = true;
            c.release(holder, indexLock);
        };
        ASSERT_NO_THROW(edit(a));
        EXPECT_TRUE(watcher.ran);
        EXPECT_EQ(refused, (QStringList{"move the waiting open", "release its locks", "edit through another open",
                                        "append through another open"}));
        EXPECT_TRUE(elsewhereWritten);
        // Nothing is held once the wait is over.
        b.editRecord(2, [&] { b.setText(0, "LATER"); });
        EXPECT_EQ(index->seek(1, "NEW").entry.recno, 1u);
        index.reset();
        a.close();
        holder.close();
        b.close();
        elsewhere.close();
        EXPECT_EQ(names(path), (QStringList{"NEW", "LATER"}));
        EXPECT_EQ(names(other), (QStringList{"ELSEWHERE", "LEE"}));
    }
}

// Work that an event from outside hands in runs at once while nothing
// waits; handed in while a write waits (the events run inside the wait), it
// is kept until that write has ended, then runs from the event loop in the
// order handed in, and work handed in after it does not overtake it.
TEST_F(WaitingWrite, OutsideWorkRunsAfterTheWaitingWriteInItsOrder)
{
    makeTables();
    Table a, holder;
    a.open(path);
    holder.open(path);
    QStringList ran;
    const auto note = [&](const char *what) { return [&ran, what] { ran << QString::fromLatin1(what); }; };
    locks::runAfterWaits(note("at once"));
    EXPECT_EQ(ran, QStringList{"at once"});

    holder.lockRecord(1);
    WatcherRunning watcher;
    watcher.during = [&] {
        locks::runAfterWaits(note("first"));
        locks::runAfterWaits(note("second"));
        holder.unlock();
    };
    a.editRecord(1, [&] {
        a.setText(0, "NEW");
        ran << "write";
    });
    EXPECT_TRUE(watcher.ran);
    locks::runAfterWaits(note("third"));
    EXPECT_EQ(ran, (QStringList{"at once", "write"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (QStringList{"at once", "write", "first", "second", "third"}));
    locks::runAfterWaits(note("later"));
    EXPECT_EQ(ran.last(), "later");
}

// The user's "no" ends the write there as an error of its own kind (the
// program says nothing more), with nothing written and no lock kept; a wait
// that runs out says the same words whatever it waited for, the index
// included, and never names a file.
TEST_F(WaitingWrite, AWaitGivenUpEndsTheWriteAndEveryWaitSaysTheSame)
{
    makeTables();
    Table a, holder;
    a.open(path);
    auto index = CompoundIndex::open(a, nsx);
    holder.open(path);
    holder.lockRecord(1);
    {
        ShortLockTimeout shortWait(5000);
        WatcherRunning watcher;
        watcher.waitOn = false;
        try {
            a.editRecord(1, [&] { a.setText(0, "NEW"); });
            ADD_FAILURE() << "the write went on";
        } catch (const EngineError &e) {
            EXPECT_EQ(e.kind(), ErrorKind::WaitGivenUp);
            EXPECT_EQ(e.message(), locks::busyMessage());
        }
        EXPECT_TRUE(watcher.ran);
        EXPECT_FALSE(a.isRecordLocked(1));
    }
    holder.unlock();

    ShortLockTimeout shortWait(200);
    QStringList messages;
    const auto timedOut = [&](const std::function<void()> &write) {
        try {
            write();
            ADD_FAILURE() << "no time-out";
        } catch (const EngineError &e) {
            EXPECT_EQ(e.kind(), ErrorKind::LockTimeout);
            messages << e.message();
        }
    };
    holder.lockRecord(2);
    timedOut([&] { a.editRecord(2, [&] { a.setText(0, "NEW"); }); });
    holder.unlock();
    {
        IndexLockHeld indexLock;
        indexLock.hold(nsx);
        timedOut([&] { a.editRecord(2, [&] { a.setText(0, "NEW"); }); });
    }
    EXPECT_EQ(messages, QStringList(2, locks::busyMessage()));
    index.reset();
    a.close();
    holder.close();
    EXPECT_EQ(names(path), (QStringList{"KIM", "LEE"}));
}
