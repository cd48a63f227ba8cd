// Helper process for the engine's multi-process tests.
//   storage_worker work  TABLE WORKER APPENDS HITS  - appends (WORKER, SEQ) rows,
//        deletes its rows whose SEQ is a multiple of 7, adds 1 to HITS of
//        record 1 HITS times under its record lock
//   storage_worker hold  TABLE shared|exclusive     - opens, prints "ready", waits for stdin EOF
//   storage_worker crash TABLE                      - appends and edits forever,
//        printing the record count after every posted change
//   storage_worker memo TABLE RECNO                 - prints the NOTE memo of RECNO in hex
//   storage_worker memoset TABLE RECNO HEX          - locks RECNO, sets its NOTE memo
//        without posting, prints "set", waits for stdin EOF
//   storage_worker memoloop TABLE RECNO             - posts memotest::loopText(n) into
//        RECNO for n = 1, 2, ... forever, printing n after every post
#include "engine/engine_settings.h"
#include "engine/table.h"
#include "tests/engine/memo_support.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

using namespace gwdb;

static int work(const QString &path, int worker, int appends, int hits)
{
    Table t;
    t.open(path);
    const int w = t.fieldIndexOrThrow(u"WORKER"), s = t.fieldIndexOrThrow(u"SEQ"),
              h = t.fieldIndexOrThrow(u"HITS");
    // Handshake with the test: "open", wait for a line, work, "done", wait for EOF.
    std::printf("open\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    int done = 0;
    for (int i = 1; i <= appends || done < hits; ++i) {
        if (i <= appends) {
            t.appendBlank();
            t.setInteger(w, worker);
            t.setInteger(s, i);
            if (i % 7 == 0)
                t.markDeleted();
            t.unlock();
        }
        if (done < hits && (i % 2 == 0 || i > appends)) {
            t.lockRecord(1);
            const qint64 v = t.integer(h);
            QThread::usleep(50);   // widen the window a lost update would need
            t.setInteger(h, v + 1);
            t.unlock();
            ++done;
        }
    }
    std::printf("done\n");
    std::fflush(stdout);
    std::getline(std::cin, line);
    t.close();
    return 0;
}

static int hold(const QString &path, bool exclusive)
{
    Table t;
    t.open(path, exclusive ? OpenMode::Exclusive : OpenMode::Shared);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

static int crash(const QString &path)
{
    Table t;
    t.open(path);
    const int s = t.fieldIndexOrThrow(u"SEQ"), h = t.fieldIndexOrThrow(u"HITS");
    for (quint32 i = 1;; ++i) {
        const quint32 n = t.appendBlank();
        t.setInteger(s, n);
        t.setInteger(h, 0);
        t.unlock();
        // Edit an earlier record: HITS always equals SEQ * 2 once written.
        const quint32 e = 1 + (i * 7919u) % n;
        t.lockRecord(e);
        t.setInteger(h, qint64(t.integer(s)) * 2);
        t.unlock();
        std::printf("%u\n", n);
        std::fflush(stdout);
    }
}

static int memo(const QString &path, quint32 recno, const QString &mode, const QByteArray &text)
{
    Table t;
    t.open(path);
    const int note = t.fieldIndexOrThrow(u"NOTE");
    if (mode == "memo") {
        t.go(recno);
        std::printf("%s\n", t.memo(note).toHex().constData());
        return 0;
    }
    if (mode == "memoset") {
        t.lockRecord(recno);
        t.setMemo(note, text);
        std::printf("set\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        return 0;
    }
    for (quint32 n = 1;; ++n) {
        t.lockRecord(recno);
        t.setMemo(note, memotest::loopText(n));
        t.unlock();
        std::printf("%u\n", n);
        std::fflush(stdout);
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    EngineSettings::setLockTimeoutMs(30000);
    EngineSettings::setLockRetryMs(2);
    try {
        if (a.size() >= 6 && a[1] == "work")
            return work(a[2], a[3].toInt(), a[4].toInt(), a[5].toInt());
        if (a.size() >= 4 && a[1] == "hold")
            return hold(a[2], a[3] == "exclusive");
        if (a.size() >= 3 && a[1] == "crash")
            return crash(a[2]);
        if (a.size() >= 4 && a[1].startsWith("memo"))
            return memo(a[2], a[3].toUInt(), a[1], QByteArray::fromHex(a.value(4).toLatin1()));
    } catch (const EngineError &e) {
        std::fprintf(stderr, "engine error: %s\n", e.message().toUtf8().constData());
        return 2;
    }
    std::fprintf(stderr, "bad arguments\n");
    return 1;
}
