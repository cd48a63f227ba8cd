#pragma once
// The keys the delivery / laundry edition's customer form writes, and the
// customer's archived calls beside the record.
//
// Its phone keys differ from the general edition's: a full key only for more
// than six digits, a four-digit tail from four digits on. Its address search
// text joins the four address texts with every blank removed.

#include "data/customer_keys.h"

#include <QStringList>

namespace gw {

class SqlQuery;

PhoneKey MakePhoneKey2(const QString &typed);

// GWM66: building and unit, office address 2, address, office address 1.
QString AddressSearchKey2(const QString &m33, const QString &m23, const QString &m32, const QString &m22);

// DATE and TIME of the CIDLOG1.DBF rows whose TEL is one of the keys (whole
// numbers; a blank key matches nothing), oldest first, through the TEL tag.
// Returns the row count; the query stays on its first row.
int QueryCustomerCalls(SqlQuery &query, const QStringList &keys);

} // namespace gw
