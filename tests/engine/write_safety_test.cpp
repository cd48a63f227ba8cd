// A write that is refused, cancelled or cut short by a crash leaves what other
// workstations read exactly as it was: no record bytes before the index has
// said yes, no memo text under a pointer that is already posted.
#include "core/cp949.h"
#include "engine/engine_settings.h"
#include "engine/index.h"
#include "engine/locks.h"
#include "engine/table.h"
#include "tests/engine/memo_support.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

using namespace gwdb;

namespace {

QString workerPath() { return QStringLiteral(GW_TEST_BINARY_DIR "/engine_storage_worker"); }

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WriteSafety : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dbf = dir.filePath(QStringLiteral("SAFE.DBF"));
        nsx = CompoundIndex::pathFor(dbf);
        Table::create(dbf, {{"NAME", 'C', 10, 0}, {"NOTE", 'M', 10, 0}});
        Table t;
        t.open(dbf, OpenMode::Exclusive);
        for (const char *name : {"KIM", "LEE"}) {
            t.appendBlank();
            t.setText(0, name);
            t.setMemo(1, oldText);
            t.unlock();
        }
        CompoundIndex::build(t, nsx, {{"NAME", "NAME", "", false}});
    }
    void TearDown() override { EngineSettings::setLockTimeoutMs(60000); }

    // What another workstation reads as the memo of record n.
    QByteArray memoSeenElsewhere(quint32 n)
    {
        QProcess reader;
        reader.start(workerPath(), {"memo", dbf, QString::number(n)});
        EXPECT_TRUE(reader.waitForFinished(30000));
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().constData();
        return QByteArray::fromHex(reader.readAllStandardOutput().trimmed());
    }

    // Holds the index lock from another open of the .NSX, as a writer of
    // another workstation in the middle of its update does.
    struct IndexLockHeld {
        int fd;
        explicit IndexLockHeld(const QString &nsx) : fd(::open(QFile::encodeName(nsx).constData(), O_RDWR))
        {
            EXPECT_TRUE(locks::tryLock(fd, locks::kBase, 1, locks::Kind::Exclusive));
        }
        ~IndexLockHeld() { ::close(fd); }
    };

    const QByteArray oldText = cp949::encode(QStringLiteral("짧은 메모"));
    QTemporaryDir dir;
    QString dbf;
    QString nsx;
};

} // namespace

TEST_F(WriteSafety, RefusedPostAndAppendLeaveTheTableAsItWas)
{
    Table t;
    t.open(dbf);
    auto idx = CompoundIndex::open(t, nsx);
    EngineSettings::setLockTimeoutMs(200);
    const QByteArray before = fileBytes(dbf);
    {
        IndexLockHeld held(nsx);
        t.lockRecord(1);
        t.setText(0, "PARK");
        t.setMemo(1, "XY");
        EXPECT_THROW(t.post(), EngineError);
        EXPECT_EQ(fileBytes(dbf), before);
        EXPECT_EQ(memoSeenElsewhere(1), oldText);
        EXPECT_THROW(t.appendBlank(), EngineError);   // posts the pending edit first
        t.cancel();
        EXPECT_THROW(t.appendBlank(), EngineError);
        EXPECT_EQ(fileBytes(dbf), before);
        EXPECT_EQ(t.refreshRecordCount(), 2u);
        t.unlock();
    }
    // Once the index says yes the same writes go through, keys and all.
    t.lockRecord(1);
    t.setText(0, "PARK");
    t.setMemo(1, "XY");
    t.unlock();
    t.appendBlank();
    t.setText(0, "CHOI");
    t.unlock();
    EXPECT_EQ(memoSeenElsewhere(1), QByteArray("XY"));
    EXPECT_EQ(idx->seek(1, "PARK").entry.recno, 1u);
    EXPECT_EQ(idx->seek(1, "CHOI").entry.recno, 3u);
    EXPECT_EQ(idx->count(1), 3);
}

TEST_F(WriteSafety, MemoUnderAPostedRecordChangesOnlyWithThePost)
{
    Table t;
    t.open(dbf);
    auto idx = CompoundIndex::open(t, nsx);
    // A shorter text fits the old blocks: it still goes elsewhere until the post.
    t.lockRecord(1);
    t.setMemo(1, "XY");
    EXPECT_EQ(memoSeenElsewhere(1), oldText);
    t.setMemo(1, "XYZ");   // a second text before the post
    EXPECT_EQ(memoSeenElsewhere(1), oldText);
    t.cancel();
    EXPECT_EQ(t.memo(1), oldText);
    EXPECT_EQ(memoSeenElsewhere(1), oldText);
    t.setMemo(1, "XY");
    t.post();
    EXPECT_EQ(memoSeenElsewhere(1), QByteArray("XY"));
    EXPECT_EQ(memoSeenElsewhere(2), oldText);
    t.unlock();

    // Texts written again and again before one post take no new room each time.
    const qint64 size = QFileInfo(t.memoPath()).size();
    t.lockRecord(2);
    for (int i = 0; i < 50; ++i)
        t.setMemo(1, QByteArray(100, 'a' + i % 26));
    t.unlock();
    EXPECT_LE(QFileInfo(t.memoPath()).size(), size + 4 * 32);
    EXPECT_EQ(memoSeenElsewhere(2), QByteArray(100, 'a' + 49 % 26));

    // A record edited and posted again and again takes turns between two
    // places rather than growing the file by a text each time.
    for (int i = 0; i < 30; ++i) {
        t.lockRecord(2);
        t.setMemo(1, QByteArray(100 + i % 3, 'a' + i % 26));
        t.unlock();
    }
    EXPECT_LE(QFileInfo(t.memoPath()).size(), size + 3 * 4 * 32);
    EXPECT_EQ(memoSeenElsewhere(2), QByteArray(100 + 29 % 3, 'a' + 29 % 26));
}

TEST_F(WriteSafety, MemoOfAWriterKilledMidWriteIsTheOldOrTheNew)
{
    // Killed after the memo text and before the record: the old text.
    {
        QProcess writer;
        writer.start(workerPath(), {"memoset", dbf, "1", QString::fromLatin1(QByteArray("XY").toHex())});
        ASSERT_TRUE(writer.waitForReadyRead(30000)) << writer.readAllStandardError().constData();
        ASSERT_EQ(writer.readLine().trimmed(), "set");
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished(10000);
    }
    EXPECT_EQ(memoSeenElsewhere(1), oldText);

    // Killed at any moment of a stream of memo posts: the last text posted or
    // the one being written, whole.
    for (int round = 0; round < 8; ++round) {
        QProcess writer;
        writer.start(workerPath(), {"memoloop", dbf, "2"});
        quint32 last = 0;
        auto readPosted = [&] {
            for (const QByteArray &line : writer.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    last = line.trimmed().toUInt();
        };
        while (last < quint32(5 + round * 7)) {
            ASSERT_TRUE(writer.waitForReadyRead(30000)) << writer.readAllStandardError().constData();
            readPosted();
        }
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished(10000);
        readPosted();
        const QByteArray seen = memoSeenElsewhere(2);
        EXPECT_TRUE(seen == memotest::loopText(last) || seen == memotest::loopText(last + 1))
            << "round " << round << ": " << seen.constData() << " after " << last;
    }
}
