#pragma once
// How the caller-ID windows and the listing overview reach the property
// listing form (edition 3) without depending on it. The customers module
// registers the form at start-up (not owned; nullptr unregisters); a caller
// finding nothing registered gets false back and tells its user the
// function is not available (FunctionNotAvailableMessage, customer_services.h).

#include <QString>

namespace gw {

// Implemented by listings/ (the listing form).
class ListingFormService {
public:
    virtual ~ListingFormService() = default;
    // Shows the form; with a listing key starts changing that listing, with
    // a blank key starts a new listing for the caller (after the "ADD"
    // check): a client's number goes into the first phone with the tag
    // "(거래처)" and the client name, otherwise a number beginning "01"
    // into the mobile, any other into the first phone. True when the form
    // took the call (the change or the new listing started); false when it
    // refused (an entry in progress, no right to add, no such listing).
    virtual bool bringUpListingForCaller(const QString &listingKey, const QString &callerNumber,
                                      const QString &clientName, bool hasClient) = 0;
    // Shows the form on the listing with this key ("검색자료"); a key that
    // no longer exists leaves the list where it was and says so.
    virtual void bringUpListing(const QString &listingKey) = 0;
};

namespace detail {
inline ListingFormService *&listingFormSlot()
{
    static ListingFormService *service = nullptr;
    return service;
}
} // namespace detail

inline void RegisterListingFormService(ListingFormService *s)
{
    detail::listingFormSlot() = s;
}

inline bool ListingFormAvailable()
{
    return detail::listingFormSlot() != nullptr;
}

// Entry points; false when no listing form is registered. OpenListingForCaller
// is true only when the form took the call.
inline bool OpenListingForCaller(const QString &listingKey, const QString &callerNumber,
                                 const QString &clientName, bool hasClient)
{
    auto *s = detail::listingFormSlot();
    return s && s->bringUpListingForCaller(listingKey, callerNumber, clientName, hasClient);
}

inline bool ShowListing(const QString &listingKey)
{
    auto *s = detail::listingFormSlot();
    if (s)
        s->bringUpListing(listingKey);
    return s != nullptr;
}

} // namespace gw
