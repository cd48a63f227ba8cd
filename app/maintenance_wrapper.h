#pragma once
// Maintenance commands work on the data files themselves, so the main
// window lets go of them for the command's run: the caller-ID ports are
// disconnected and its customer and call-log tables closed; afterwards the
// tables open again and every port that was connected reconnects on its own.
// Every window registered as a table holder (foundation/table_holders.h)
// closes its tables for the run and reopens them after it.
#include <QStringList>
#include <functional>

namespace gw {

class TFormMain;

// Runs dialog between the release and the restore (the restore happens
// also when dialog throws; the exception then goes on). Each port that
// fails to reconnect is reported with its own message, and the ports after
// it are still tried. Returns the failure messages shown.
QStringList RunWithPortsReleased(TFormMain &main, const std::function<void()> &dialog);

} // namespace gw
