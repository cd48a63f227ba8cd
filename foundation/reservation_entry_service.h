#pragma once
// How the caller-ID window reaches the reservation desk without depending on
// it: the reservation module registers its implementation at start-up (not
// owned; nullptr unregisters); a caller finding nothing registered gets
// false back and tells its user the function is not available.

#include "foundation/customer_services.h"

#include <QString>

namespace gw {

// Implemented by reservations/ (the reservation desk).
class ReservationEntryService {
public:
    virtual ~ReservationEntryService() = default;
    // Shows the desk and starts a new reservation for a call: code is the
    // matched customer code of the call-log row (may be blank), phone the
    // caller's number as logged. Checks the "ADD" right first and asks
    // before dropping an entry in progress. True when the entry started;
    // false (refused, or the user kept the entry in progress) tells the
    // caller to stamp nothing.
    virtual bool bringUpEntryForCaller(const QString &code, const QString &phone) = 0;
};

inline void RegisterReservationEntryService(ReservationEntryService *s)
{
    detail::serviceSlot<ReservationEntryService>() = s;
}

inline bool ReservationEntryAvailable()
{
    return detail::serviceSlot<ReservationEntryService>() != nullptr;
}

// Entry point; false when no implementation is registered. started tells
// whether the entry began.
inline bool StartReservationEntryForCaller(const QString &code, const QString &phone, bool &started)
{
    auto *s = detail::serviceSlot<ReservationEntryService>();
    started = s && s->bringUpEntryForCaller(code, phone);
    return s != nullptr;
}

} // namespace gw
