#pragma once
// Waiting for an answer from outside (a web service, a download) while the
// program stands still. Timers, sockets and repaints go on being delivered,
// but no key press or click is: they wait until the answer is in and are
// then handled in order. So no window can move on to another record, start
// another command or close while its caller waits, and an answer that
// arrives late can never land in a record other than the one it was asked
// for. The wait cursor shows meanwhile.

class QEventLoop;

namespace gw {

// Runs loop until it is exited; returns the exit code. Every HTTP wait of the
// program goes through here.
int WaitForOutside(QEventLoop &loop);

} // namespace gw
