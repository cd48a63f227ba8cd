#pragma once
// What the user sees while this workstation waits for a record, table or
// index lock that another workstation keeps (it is saving, or it stopped
// in the middle of a save): the wait cursor at once, and after a few
// seconds a question whether to wait on. "예" waits on and asks again
// after a further while (up to the engine's lock time-out, which then
// ends the command with its message); "아니오" gives the wait up: the
// command ends there without another word, nothing is written and the
// entry stays on the screen.
//
// Only waits of the main thread are shown, and only the outermost of
// them asks (a wait that begins while the question is open does not ask
// again). While the question is open the program runs events; a write a
// command starts to the table the wait is for is refused by the engine
// (locks::WriteScope), while what comes from outside waits for the waiting
// write (RunOutsideEvent).

#include "engine/locks.h"

#include <QString>

namespace gw {

class LockWaitNotice : public gwdb::locks::WaitWatcher {
public:
    // askAfterMs: how long a wait runs before the question; askAgainAfterMs:
    // how much longer after each "예" before it comes again.
    explicit LockWaitNotice(int askAfterMs = 3000, int askAgainAfterMs = 10000);
    ~LockWaitNotice() override;
    LockWaitNotice(const LockWaitNotice &) = delete;
    LockWaitNotice &operator=(const LockWaitNotice &) = delete;

    void waitBegins() override;
    bool keepWaiting(qint64 waitedMs) override;
    void waitEnds() override;

    static QString question();

private:
    int m_askAfterMs;
    int m_askAgainAfterMs;
    int m_depth = 0;
    qint64 m_nextAskMs = 0;   // waited time at which the question comes
    bool m_cursor = false;
    gwdb::locks::WaitWatcher *m_previous = nullptr;
};

// The program's notice, installed for the life of the process.
void InstallLockWaitNotice();

} // namespace gw
