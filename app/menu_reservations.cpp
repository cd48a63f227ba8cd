/*
 * Shows the shared desk, bringing it forward if it is already open.
 */
#include "app/menu_reservations.h"

#include "reservations/gwr_main.h"

namespace gw {

void ShowReservationDesk()
{
    TFormGWRMain *desk = FormGWRMain();
    desk->show();
    desk->raise();
    desk->activateWindow();
}

} // namespace gw
