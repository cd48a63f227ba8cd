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

class DataTable;

struct ArchivedCall {
    QString date;
    QString time;
};

PhoneKey MakePhoneKey2(const QString &typed);

// GWM66: building and unit, office address 2, address, office address 1.
QString AddressSearchKey2(const QString &m33, const QString &m23, const QString &m32, const QString &m22);

// The calls of the open call-log archive (CIDLOG1.DBF) whose TEL is one of
// the keys, whole numbers only (a blank key matches nothing), oldest first
// (date, time, record number); found by seeks on the TEL tag, the keys
// only ever as data. The archive's order and position are not kept.
QList<ArchivedCall> CustomerCalls(DataTable &archive, const QStringList &keys);

} // namespace gw
