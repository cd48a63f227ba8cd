#pragma once
// The main menu's reservation command "&4. 고객예약 접수관리".

namespace gw {

// Shows the reservation desk (the one long-lived instance).
void ShowReservationDesk();

} // namespace gw
