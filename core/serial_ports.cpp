/*
 * Refills the caller's list in the order Qt enumerates the ports, skipping empty device paths and
 * ones already listed.
 */
#include "core/serial_ports.h"

#include <QSerialPortInfo>

namespace gw {

void ListSerialPorts(QStringList &list)
{
    list.clear();
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports) {
        const QString location = port.systemLocation();
        if (!location.isEmpty() && !list.contains(location))
            list.append(location);
    }
}

} // namespace gw
