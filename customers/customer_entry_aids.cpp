#include "customer_entry_aids.h"

namespace gw {

namespace {
CustomerEntryAids &slot()
{
    static CustomerEntryAids aids;
    return aids;
}
} // namespace

void SetCustomerEntryAids(const CustomerEntryAids &aids)
{
    slot() = aids;
}

const CustomerEntryAids &customerEntryAids()
{
    return slot();
}

} // namespace gw
