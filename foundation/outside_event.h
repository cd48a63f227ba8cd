#pragma once
// Work that an event from outside the program starts: a caller-ID frame or
// a keyphone line on a serial port, a notice of another workstation, a
// timer's write. Such an event may arrive while a write of this program
// waits for another workstation (the question whether to wait on is on
// screen and events run): a command the user gives then may be refused,
// but what comes from outside must not be lost. So its work runs inside
// the action handler at once when no write of this thread waits, and
// otherwise after that write has ended (done or given up), in the order the
// events came (gwdb::locks::runAfterWaits).
#include <QObject>

#include <functional>

namespace gw {

// context: the object the work belongs to; work kept past its end is let go
// (a port or receiver closed down with the program).
void RunOutsideEvent(const QObject *context, std::function<void()> work);

} // namespace gw
