/*
 * Keeps the engine settings in process-wide atomics, so threads can read and change them without a
 * lock. Settings are independent of one another: a reader may see one of two changes before the
 * other. A change takes effect at the next read.
 */
#include "engine/engine_settings.h"

#include <atomic>

namespace gwdb {

namespace {
std::atomic<int> g_lockTimeoutMs{60000};
std::atomic<int> g_lockRetryMs{25};
std::atomic<bool> g_deletedInvisible{true};
std::atomic<bool> g_exactComparison{true};
std::atomic<bool> g_softSeek{true};
std::atomic<int> g_epochYear{1910};
} // namespace

int EngineSettings::lockTimeoutMs() { return g_lockTimeoutMs.load(); }
// A negative time-out is stored as 0.
void EngineSettings::setLockTimeoutMs(int ms) { g_lockTimeoutMs = ms < 0 ? 0 : ms; }
int EngineSettings::lockRetryMs() { return g_lockRetryMs.load(); }
// The pause is kept at 1 ms or more, so 0 is stored as 1.
void EngineSettings::setLockRetryMs(int ms) { g_lockRetryMs = ms < 1 ? 1 : ms; }
bool EngineSettings::deletedInvisible() { return g_deletedInvisible.load(); }
void EngineSettings::setDeletedInvisible(bool on) { g_deletedInvisible = on; }
bool EngineSettings::exactComparison() { return g_exactComparison.load(); }
void EngineSettings::setExactComparison(bool on) { g_exactComparison = on; }
bool EngineSettings::softSeek() { return g_softSeek.load(); }
void EngineSettings::setSoftSeek(bool on) { g_softSeek = on; }
int EngineSettings::epochYear() { return g_epochYear.load(); }
void EngineSettings::setEpochYear(int year) { g_epochYear = year; }

} // namespace gwdb
