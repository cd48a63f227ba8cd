// Table storage speed: appends (shared open, one locked append and post per
// record), a full natural-order scan, record-number scans through
// Table::skip and edits under record locks, on N records (default 200,000;
// first argument), against SQLite doing the same work on a table with the
// same columns in the same run (autocommit per row with synchronous=OFF for
// the single-row work, so neither side syncs to disk). Prints times and the
// engine/SQLite ratios.

#include "bench/bench_support.h"
#include "engine/table.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace gwdb;

using namespace gwbench;

namespace {

// Ratios above 1 mean the engine was slower: 300 ms against 200 ms prints 1.50. A SQLite time of
// zero prints 0.00 instead of dividing by it.
void report(const char *what, double engineMs, double sqliteMs)
{
    std::printf("%-28s engine %9.1f ms   sqlite %9.1f ms   ratio %5.2f\n", what, engineMs, sqliteMs,
                sqliteMs > 0 ? engineMs / sqliteMs : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0. Below 10 records the edit count n / 10 is 0, so the
    // modulo by n in the edit loops is not reached.
    const int n = argc > 1 ? std::atoi(argv[1]) : 200000;
    QTemporaryDir dir;

    // --- engine ---
    const QString path = dir.filePath("BENCH.DBF");
    // The column order fixes the field numbers used below: 0 is CODE, 1 NAME, 2 AMT and 3 RATE.
    Table::create(path, {{"CODE", 'C', 8, 0}, {"NAME", 'C', 30, 0}, {"AMT", 'N', 12, 0},
                         {"RATE", 'N', 5, 1}});
    Table t;
    t.open(path);
    auto start = Clock::now();
    // AMT holds i, so the column adds up to n * (n - 1) / 2, which is 19,999,900,000 for 200,000
    // records. The checksums printed at the end can be held against that.
    for (int i = 0; i < n; ++i) {
        t.appendBlank();
        t.setText(0, QByteArray::number(i));
        t.setText(1, "HONG GILDONG");
        t.setInteger(2, i);
        t.setNumber(3, 1.5);
        t.unlock();
    }
    const double eAppend = msSince(start);

    start = Clock::now();
    qint64 sum = 0;
    // The scanner is built after the clock starts, so its setup counts as scan time.
    RecordScanner scan(t);
    const Field amt = t.field(2);
    while (scan.next())
        if (!scan.isDeleted())
            sum += fieldcodec::integer(amt, scan.record());
    const double eScan = msSince(start);

    start = Clock::now();
    qint64 sum2 = 0;
    // This sums the same column as the scan above, but moves the table's own position record by
    // record. A false from first() or skip() ends it.
    for (bool ok = t.first(); ok; ok = t.skip())
        sum2 += t.integer(2);
    const double eSkip = msSince(start);

    const int edits = n / 10;
    start = Clock::now();
    for (int i = 0; i < edits; ++i) {
        // Record numbers start at 1, and the stride scatters the edits: with n = 200,000, i = 1
        // edits record 7920 and i = 26 wraps round to record 5895. The product is taken in 64 bits
        // because it outgrows an int once i passes about 271,000.
        t.lockRecord(quint32(1 + (qint64(i) * 7919) % n));
        t.setInteger(2, i);
        t.unlock();
    }
    const double eEdit = msSince(start);
    t.close();

    // --- SQLite ---
    sqlite3 *db = nullptr;
    sqlite3_open(dir.filePath("bench.sqlite").toUtf8().constData(), &db);
    exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;");
    exec(db, "CREATE TABLE b(code TEXT, name TEXT, amt INTEGER, rate REAL)");
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO b VALUES(?,?,?,?)", -1, &ins, nullptr);
    start = Clock::now();
    for (int i = 0; i < n; ++i) {
        const QByteArray code = QByteArray::number(i);
        // The code text dies at the end of each pass, so SQLite is told to take its own copy. The
        // literal below outlives the statement and needs none.
        sqlite3_bind_text(ins, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, "HONG GILDONG", -1, SQLITE_STATIC);
        sqlite3_bind_int64(ins, 3, i);
        sqlite3_bind_double(ins, 4, 1.5);
        sqlite3_step(ins);
        // New values can be bound only after a reset.
        sqlite3_reset(ins);
    }
    const double sAppend = msSince(start);
    sqlite3_finalize(ins);

    sqlite3_stmt *sel = nullptr;
    sqlite3_prepare_v2(db, "SELECT amt FROM b", -1, &sel, nullptr);
    start = Clock::now();
    qint64 sqlSum = 0;
    while (sqlite3_step(sel) == SQLITE_ROW)
        sqlSum += sqlite3_column_int64(sel, 0);
    const double sScan = msSince(start);
    sqlite3_finalize(sel);

    sqlite3_stmt *upd = nullptr;
    sqlite3_prepare_v2(db, "UPDATE b SET amt=? WHERE rowid=?", -1, &upd, nullptr);
    start = Clock::now();
    for (int i = 0; i < edits; ++i) {
        sqlite3_bind_int64(upd, 1, i);
        // The table declares no key of its own, so rowids run from 1 in insertion order and the
        // formula picks the same rows as the engine's edits.
        sqlite3_bind_int64(upd, 2, 1 + (qint64(i) * 7919) % n);
        sqlite3_step(upd);
        sqlite3_reset(upd);
    }
    const double sEdit = msSince(start);
    sqlite3_finalize(upd);
    sqlite3_close(db);

    // Each sum was taken before its side's edits, so the three agree when both sides stored and
    // read the same amounts.
    std::printf("%d records (checksums %lld %lld %lld)\n", n, static_cast<long long>(sum),
                static_cast<long long>(sum2), static_cast<long long>(sqlSum));
    report("append (locked, posted)", eAppend, sAppend);
    report("scan (chunked reads)", eScan, sScan);
    // Both engine scans are measured against the one SQLite scan.
    report("scan (Table::skip)", eSkip, sScan);
    report("edit by record number", eEdit, sEdit);
    return 0;
}
