#pragma once
// The serial ports of this machine, for the port choice of the caller-ID
// device setup.

#include <QStringList>

namespace gw {

// Clears list and fills it with the device path of every serial port the
// system reports (/dev/ttyS0, /dev/ttyUSB0, ...), each once. A device path
// is a valid port setting.
void ListSerialPorts(QStringList &list);

} // namespace gw
