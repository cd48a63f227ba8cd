#pragma once
// How the caller-ID window reaches the consultation desk without depending
// on its form. The consultation module registers its implementation at
// start-up (not owned; nullptr unregisters); a caller finding nothing
// registered tells its user the function is not available.

#include <QString>

namespace gw {

// Implemented by consultations/ (the consultation desk).
class ConsultationEntryService {
public:
    virtual ~ConsultationEntryService() = default;
    // Starts a new reception for a call: code is the matched customer's
    // code as the call log holds it (blank: no customer), phone the
    // caller's number, trimmed (blank: withheld). True when the entry
    // started; false when the user lacks the right to add or chose to keep
    // the reception he was typing, so the caller stamps nothing.
    virtual bool bringUpEntryForCaller(const QString &code, const QString &phone) = 0;
};

namespace detail {
inline ConsultationEntryService *&consultationEntrySlot()
{
    static ConsultationEntryService *service = nullptr;
    return service;
}
} // namespace detail

inline void RegisterConsultationEntryService(ConsultationEntryService *s)
{
    detail::consultationEntrySlot() = s;
}

inline bool ConsultationEntryAvailable()
{
    return detail::consultationEntrySlot() != nullptr;
}

// True when the entry started; false when nothing is registered or the
// desk did not start it.
inline bool StartConsultationEntryForCaller(const QString &code, const QString &phone)
{
    auto *s = detail::consultationEntrySlot();
    return s && s->bringUpEntryForCaller(code, phone);
}

} // namespace gw
