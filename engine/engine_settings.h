#pragma once
// Process-wide settings of the table engine (the engine environment). Set once
// when the main window starts; tests change the lock time-out.

#include <QByteArray>

namespace gwdb {

class EngineSettings {
public:
    // How long a record, header or table lock is tried before LockTimeout.
    static int lockTimeoutMs();               // default 60000
    static void setLockTimeoutMs(int ms);
    // Pause between two lock attempts.
    static int lockRetryMs();                 // default 25
    static void setLockRetryMs(int ms);
    // Records marked deleted are invisible to cursors, seeks, counts, queries.
    static bool deletedInvisible();           // default true
    static void setDeletedInvisible(bool on);
    // Exact text comparison switch of the engine environment (the condition
    // rule of text "=" does not depend on it).
    static bool exactComparison();            // default true
    static void setExactComparison(bool on);
    // A seek that misses lands on the next key.
    static bool softSeek();                   // default true
    static void setSoftSeek(bool on);
    // Two-digit years fall into epoch .. epoch+99.
    static int epochYear();                   // default 1910
    static void setEpochYear(int year);
};

} // namespace gwdb
