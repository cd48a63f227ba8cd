/*
 * Parks the main window's ports and tables around a command and brings them back afterwards. The
 * list of ports found open links the two halves: only those are reopened, so a port that was
 * closed before stays closed.
 */
#include "app/maintenance_wrapper.h"

#include "app/form_main.h"
#include "callerid/cid_serial_port.h"
#include "core/prompts.h"
#include "engine/engine_error.h"
#include "foundation/table_holders.h"

namespace gw {

QStringList RunWithPortsReleased(TFormMain &main, const std::function<void()> &dialog)
{
    QList<CidSerialPort *> wasOpen;
    for (CidSerialPort *port : main.ports().ports()) {
        if (port->isOpen()) {
            wasOpen.append(port);
            port->close();
        }
    }
    main.callerRoad().closeTables();
    // Every other window that keeps tables open lets go of them too.
    ReleaseTableHolders();

    auto restore = [&]() {
        QStringList failures;
        try {
            main.callerRoad().openTables();
        } catch (const gwdb::EngineError &e) {
            // Drops whatever was opened before the failure, so the tables are not left half open.
            main.callerRoad().closeTables();
            failures.append(e.message());
        }
        failures += ReopenTableHolders();
        for (CidSerialPort *port : std::as_const(wasOpen))
            if (!port->open())
                failures.append(CidPortFailedMessage(port->displayName()));
        // Shown only once every table and port has had its turn.
        for (const QString &message : std::as_const(failures))
            ShowInfoMessage(message);
        return failures;
    };

    try {
        dialog();
    } catch (...) {
        // The returned list is dropped, as its messages were already shown.
        restore();
        throw;
    }
    return restore();
}

} // namespace gw
