#pragma once
// The clock every routine that stamps "now" reads, so that tests can set
// the time. Main thread only.

#include <QDateTime>
#include <functional>

namespace gw {

// The current local date and time (the installed clock's, when one is set).
QDateTime currentDateTime();

// Installs a clock; an empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

} // namespace gw
