// Helper process for the index's multi-process tests.
//   index_worker work  TABLE SEED COUNT - opens the table with its index,
//        prints "open", waits for a line, does COUNT random appends, edits and
//        delete marks, walks every tag both ways, prints "done"
//   index_worker crash TABLE SEED       - the same forever, printing "step"
//        after every change (the test kills it)
//   index_worker hold  TABLE SEED       - opens with the index, prints "open",
//        waits for stdin to close
//   index_worker stall TABLE SEED       - makes one change and stops inside it
//        (record and change counter written, the index marked, its keys not
//        yet written), prints "inside" and waits there (the test kills it)
//   index_worker batch TABLE SEED       - one batch that appends records named
//        "B<i>" and edits others, forever, printing "posted <recno> <i>" after
//        every append (the test kills it)
//   index_worker edit  TABLE SEED RECNO - with a lock time-out of one second,
//        sets the name of record RECNO to "EDITED" (lock, edit, post,
//        unlock); prints "edited", or the engine's message and exits 1
#include "tests/engine/index_support.h"

#include "engine/engine_settings.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <random>
#include <string>

using namespace gwdb;

namespace {

QByteArray randomText(std::mt19937 &rng, const char *alphabet, int maxLen)
{
    const int n = int(rng() % unsigned(maxLen + 1));
    const int a = int(std::strlen(alphabet));
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out.append(alphabet[rng() % unsigned(a)]);
    return out;
}

void fill(Table &t, std::mt19937 &rng)
{
    // Korean names too: two-byte CP949 characters in the keys.
    static const char *const names[] = {"KIM", "LEE", "PARK", "\xB1\xE8", "\xC0\xCC\xBC\xBA", "CHOI", ""};
    t.setText(0, QByteArray(names[rng() % 7]) + randomText(rng, "ABC", 3));
    t.setText(1, rng() % 4 == 0 ? QByteArray() : "01" + randomText(rng, "0123", 6));
    t.setNumber(2, double(int(rng() % 20001) - 10000) / 10.0);
    t.setLogical(3, rng() % 2 == 0);
}

void step(Table &t, std::mt19937 &rng)
{
    const unsigned what = rng() % 10;
    const quint32 count = t.refreshRecordCount();
    if (what < 4 || count == 0) {
        t.appendBlank();
        fill(t, rng);
        t.unlock();
    } else if (what < 8) {
        t.lockRecord(1 + rng() % count);
        fill(t, rng);
        t.unlock();
    } else {
        t.lockRecord(1 + rng() % count);
        t.markDeleted();
        t.unlock();
    }
}

// Stops a write after its record bytes are out and before the index's keys
// are: registered before the index, so its hook runs first.
struct Stall : TableObserver {
    void recordWritten(Table &, quint32, const QByteArray &, const QByteArray &) override
    {
        std::printf("inside\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
    }
    void tableRewritten(Table &) override {}
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const std::string mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    std::mt19937 rng(unsigned(std::atoi(argv[3])));
    try {
        Table t;
        t.open(path, OpenMode::Shared);
        Stall stall;
        if (mode == "stall")
            t.addObserver(&stall);
        auto idx = CompoundIndex::openOrBuild(t, CompoundIndex::pathFor(path), indextest::workerTags(),
                                              indextest::reopen);
        if (mode == "work") {
            const int n = argc > 4 ? std::atoi(argv[4]) : 100;
            std::printf("open\n");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
            for (int i = 0; i < n; ++i)
                step(t, rng);
            for (int o = 1; o <= idx->tagCount(); ++o) {
                const qint64 forward = qint64(indextest::walk(*idx, o).size());
                qint64 backward = 0;
                for (IndexEntry e = idx->last(o); e.isValid() && backward <= forward; e = idx->prev(o, e))
                    ++backward;
                if (forward != backward) {
                    std::fprintf(stderr, "tag %d: %lld forward, %lld backward\n", o,
                                 static_cast<long long>(forward), static_cast<long long>(backward));
                    return 1;
                }
            }
            std::printf("done\n");
            std::fflush(stdout);
        } else if (mode == "hold") {
            std::printf("open\n");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
        } else if (mode == "stall") {
            step(t, rng);
        } else if (mode == "batch") {
            t.runBatch([&] {
                for (int i = 0;; ++i) {
                    const quint32 n = t.appendRecord([&] {
                        fill(t, rng);
                        t.setText(0, "B" + QByteArray::number(i));
                    });
                    std::printf("posted %u %d\n", n, i);
                    std::fflush(stdout);
                    // An edit of an earlier record between the appends.
                    t.lockRecord(1 + rng() % (n - 1));
                    t.setNumber(2, double(int(rng() % 2001) - 1000) / 10.0);
                    t.unlock();
                }
            });
        } else if (mode == "edit") {
            EngineSettings::setLockTimeoutMs(1000);
            const quint32 n = quint32(argc > 4 ? std::atoi(argv[4]) : 0);
            t.editRecord(n, [&] { t.setText(0, "EDITED"); });
            std::printf("edited\n");
            std::fflush(stdout);
        } else if (mode == "crash") {
            for (;;) {
                step(t, rng);
                std::printf("step\n");
                std::fflush(stdout);
            }
        }
        idx.reset();
        t.close();
    } catch (const EngineError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
