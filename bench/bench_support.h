#pragma once
// Small helpers every benchmark uses: a monotonic clock in milliseconds and
// a SQLite statement that stops the run when it fails.

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace gwbench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

inline void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", err ? err : "?");
        std::exit(1);
    }
}

} // namespace gwbench
