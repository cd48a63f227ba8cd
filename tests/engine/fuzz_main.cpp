// Damaged-file run of the table engine, built with AddressSanitizer and
// UndefinedBehaviorSanitizer. A sound table (.DBF, .SMT, .NSX) is mutated
// and truncated case by case and then used as the program uses it: opened
// with its index, walked in natural order and along every tag both ways,
// sought, edited, appended to. Every case must end in a result or a clear
// engine error: never a crash, a sanitizer report, a hang (each case has a
// time limit), a walk that does not end, or a file grown out of all measure.
//
//   engine_fuzz [CASES [SEED]]    defaults 2000 and 1; the environment
//                                 variables GW_FUZZ_CASES and GW_FUZZ_SEED
//                                 set them too (a long run by hand:
//                                 GW_FUZZ_CASES=200000 engine_fuzz)
#include "engine/engine_error.h"
#include "engine/engine_settings.h"
#include "engine/index.h"
#include "engine/table.h"
#include "tests/support/fuzz_child.h"
#include "tests/support/file_bytes.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>


using namespace gwdb;

namespace {

constexpr int kCaseSeconds = 10;   // one case longer than this is a hang
constexpr int kBatch = 100;        // cases per child process

const QList<TagDef> &tags()
{
    static const QList<TagDef> t = {{"NAME", "NAME", "", false},
                                    {"AMT", "AMT", "", false},
                                    {"NAMED", "NAME+STR(AMT)", "", true},
                                    {"OKS", "NAME", "OK", false}};
    return t;
}

void reopen(Table &t, bool exclusive)
{
    const QString p = t.path();
    t.close();
    t.open(p, exclusive ? OpenMode::Exclusive : OpenMode::Shared);
}

[[noreturn]] void fail(quint64 seed, int c, const char *what)
{
    std::fprintf(stderr, "engine_fuzz: seed %llu case %d: %s\n", static_cast<unsigned long long>(seed), c, what);
    std::fflush(stderr);
    std::_Exit(1);
}

using testsupport::readAll;


struct Sound {
    QByteArray dbf, smt, nsx;
};

// The sound table every case starts from: texts (Korean too), numbers,
// logicals, memos of several lengths, deleted records.
Sound makeSound(const QString &folder)
{
    const QString dbf = folder + QStringLiteral("/BASE.DBF");
    Table::create(dbf, {{"NAME", 'C', 12, 0}, {"AMT", 'N', 9, 1}, {"OK", 'L', 1, 0}, {"NOTE", 'M', 10, 0}});
    {
        Table t;
        t.open(dbf, OpenMode::Exclusive);
        std::mt19937 rng(7);
        static const char *const names[] = {"KIM", "LEE", "PARK", "\xB1\xE8", "\xC0\xCC\xBC\xBA", ""};
        for (int i = 0; i < 60; ++i) {
            t.appendBlank();
            t.setText(0, QByteArray(names[rng() % 6]) + QByteArray::number(int(rng() % 100)));
            t.setNumber(1, double(int(rng() % 20001) - 10000) / 10.0);
            t.setLogical(2, rng() % 2 == 0);
            if (i % 3 != 0)
                t.setMemo(3, QByteArray(int(1 + rng() % 90), char('a' + i % 26)));
            if (i % 9 == 4)
                t.markDeleted();
            t.unlock();
        }
        CompoundIndex::build(t, CompoundIndex::pathFor(dbf), tags());
    }
    return {readAll(dbf), readAll(Table::memoPathFor(dbf)), readAll(CompoundIndex::pathFor(dbf))};
}

// One damage: bytes flipped, a 32-bit field set to an extreme value (the
// engine's counts, pointers and sizes), or the file cut short.
void damage(QByteArray &b, std::mt19937 &rng)
{
    if (b.isEmpty())
        return;
    const auto at = [&](int limit) { return int(rng() % quint32(std::max(1, std::min<int>(limit, int(b.size()))))); };
    switch (rng() % 6) {
    case 0: {
        const int n = 1 + int(rng() % 8);
        for (int i = 0; i < n; ++i)
            b[at(int(b.size()))] = char(rng());
        break;
    }
    case 1:   // the headers and the first page of every file
        b[at(600)] = char(rng());
        break;
    case 2: {
        static const quint32 extremes[] = {0u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFu, 0x10000u};
        const int pos = at(int(b.size()) - 4) & ~3;
        const quint32 v = extremes[rng() % 7];
        for (int i = 0; i < 4 && pos + i < b.size(); ++i)
            b[pos + i] = char((v >> (8 * i)) & 0xFF);
        break;
    }
    case 3: {   // a count or length one off (entry counts, record counts)
        const int pos = at(int(b.size()) - 2);
        b[pos] = char(quint8(b[pos]) + (rng() % 2 ? 1 : -1));
        break;
    }
    case 4:   // an index page's header: kind, entry count, neighbours
        if (b.size() > CompoundIndex::kPageSize) {
            const int page = 1 + int(rng() % quint32(b.size() / CompoundIndex::kPageSize - 1 + (b.size() % CompoundIndex::kPageSize ? 1 : 0)));
            const int pos = page * CompoundIndex::kPageSize + int(rng() % 16);
            if (pos < b.size())
                b[pos] = char(quint8(b[pos]) + 1 + rng() % 3);
        } else {
            b[at(int(b.size()))] ^= char(1 << (rng() % 8));
        }
        break;
    default:
        b.truncate(at(int(b.size())));
        break;
    }
}

// Walks one tag from an end to the other; a walk that takes more steps than
// the tag can hold has looped.
void walkTag(const CompoundIndex &idx, int order, bool forward, quint64 seed, int c)
{
    const qint64 limit = idx.count(order) + 2;
    qint64 steps = 0;
    for (IndexEntry e = forward ? idx.first(order) : idx.last(order); e.isValid();
         e = forward ? idx.next(order, e) : idx.prev(order, e)) {
        if (++steps > limit)
            fail(seed, c, forward ? "a forward walk along a tag did not end"
                                  : "a backward walk along a tag did not end");
    }
}

void useTable(const QString &dbf, std::mt19937 &rng, quint64 seed, int c)
{
    Table t;
    try {
        t.open(dbf);
    } catch (const EngineError &) {
        return;
    }
    const quint32 count = t.recordCount();
    quint32 seen = 0;
    try {
        for (bool ok = t.first(); ok; ok = t.skip()) {
            if (++seen > count + 1)
                fail(seed, c, "a natural-order walk did not end");
            for (int f = 0; f < t.fieldCount(); ++f) {
                t.text(f);
                t.number(f);
                t.logical(f);
                try {
                    t.memo(f);
                } catch (const EngineError &) {
                }
            }
        }
    } catch (const EngineError &) {
    }
    std::unique_ptr<CompoundIndex> idx;
    try {
        idx = CompoundIndex::openOrBuild(t, CompoundIndex::pathFor(dbf), tags(), reopen);
    } catch (const EngineError &) {
    }
    if (idx) {
        for (int o = 1; o <= idx->tagCount(); ++o) {
            try {
                walkTag(*idx, o, true, seed, c);
                walkTag(*idx, o, false, seed, c);
                idx->seek(o, "KIM");
                idx->seek(o, QByteArray(1, char(rng())));
                idx->entryAt(o, qint64(rng() % 80));
            } catch (const EngineError &) {
            }
        }
    }
    // Writes: an edit with a memo, a delete mark, an append.
    try {
        const quint32 n = t.refreshRecordCount();
        if (n > 0) {
            t.lockRecord(1 + rng() % n);
            t.setText(0, "EDIT" + QByteArray::number(int(rng() % 1000)));
            t.setMemo(3, QByteArray(int(rng() % 200), 'm'));
            t.unlock();
            t.lockRecord(1 + rng() % n);
            t.markDeleted();
            t.unlock();
        }
        t.appendBlank();
        t.setText(0, "NEW");
        t.setMemo(3, "new memo");
        t.unlock();
        if (idx)
            walkTag(*idx, 1, false, seed, c);
    } catch (const EngineError &) {
    }
}

void runCase(const QString &folder, const Sound &sound, quint64 seed, int c)
{
    std::mt19937 rng(quint32(seed * 1000003u + quint64(c)));
    QByteArray files[3] = {sound.dbf, sound.smt, sound.nsx};
    const int damages = 1 + int(rng() % 3);
    for (int i = 0; i < damages; ++i)
        damage(files[rng() % 3], rng);
    const QString dbf = folder + QStringLiteral("/CASE.DBF");
    const QString paths[3] = {dbf, Table::memoPathFor(dbf), CompoundIndex::pathFor(dbf)};
    for (int i = 0; i < 3; ++i)
        testsupport::writeAllOrExit(paths[i], files[i]);
    useTable(dbf, rng, seed, c);
    // Nothing may grow out of all measure (a text written gigabytes out).
    for (int i = 0; i < 3; ++i) {
        const qint64 size = QFileInfo(paths[i]).size();
        if (size > 4 * qint64(std::max(files[i].size(), sound.nsx.size())) + (1 << 20))
            fail(seed, c, qPrintable(QStringLiteral("%1 grew to %2 bytes").arg(paths[i]).arg(size)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    const int cases = int(gw::test::FuzzSetting(argc, argv, 1, "GW_FUZZ_CASES", 2000));
    const quint64 seed = gw::test::FuzzSetting(argc, argv, 2, "GW_FUZZ_SEED", 1);
    EngineSettings::setLockTimeoutMs(500);
    EngineSettings::setLockRetryMs(1);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 3;
    const Sound sound = makeSound(dir.path());
    gw::test::FuzzChildren children("engine_fuzz", seed);
    children.runCases(cases, kBatch, kCaseSeconds, [&](int c) { runCase(dir.path(), sound, seed, c); });
    std::printf("engine_fuzz: %d cases, seed %llu: no crash, hang or runaway file\n", cases,
                static_cast<unsigned long long>(seed));
    return 0;
}
