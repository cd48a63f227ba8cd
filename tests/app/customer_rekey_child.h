#pragma once
// The other workstation of the re-key race tests: changes customer 1's
// code everywhere it is kept, or deletes customer 1, as the customer list
// does (args: "rekey" or anything else for the delete).

#include "customers/customer_records.h"
#include "data/tables_customer.h"
#include "data/tables_support.h"

#include <QStringList>

inline void RekeyOrDeleteCustomerOne(const QStringList &args, const QString &oldCode, const QString &newCode)
{
    gw::DataTable gwm, events;
    gw::OpenCustomerTable(gwm);
    gw::OpenEventLog(events);
    if (args.value(0) == QLatin1String("rekey"))
        gw::ChangeCustomerCode(gwm, 1, oldCode, newCode, events);
    else
        gw::DeleteCustomer(gwm, 1, events);
}
