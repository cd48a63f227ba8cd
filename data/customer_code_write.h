#pragma once
// A write kept under a customer's code (a ledger entry, the receivable
// written back into the customer) made under the customer's record lock,
// the record read again, with the code the customer holds at that moment.
// Another workstation's change of the code (which writes the customer
// under the same lock before it re-keys the tables that keep the code)
// then either comes first, and the write goes under the new code, or finds
// the write done under the old one and re-keys it with the rest: nothing is
// left under a code no customer has. A customer deleted meanwhile gets
// nothing written.

#include "data/guarded_edit.h"

#include <QString>

#include <functional>

namespace gw {

class DataTable;

// The customer that holds code now (one seek, one read), noted for
// WriteUnderCustomerCode; not set when none holds it.
GuardedEdit NoteCustomerCode(DataTable &gwm, const QString &code);

enum class CustomerAtWrite {
    None,      // no customer was noted: written under the code given
    Same,      // the customer, under the code noted
    Rekeyed,   // the customer, under the code another workstation gave it
    Gone,      // deleted since it was noted (or its table made anew): nothing written
};

struct CustomerCodeWrite {
    CustomerAtWrite found = CustomerAtWrite::None;
    QString notedCode;   // as stored when noted
    QString code;        // as stored now, the one written under
};

// Runs write(code) under the noted customer's record lock with the code it
// holds now (note not set: write(code) without a lock, code as given).
// write may set fields of the customer's record (the table's current
// record under the lock): they are posted with it. Engine errors go on;
// nothing is written when write throws.
CustomerCodeWrite WriteUnderCustomerCode(DataTable &gwm, const GuardedEdit &note, const QString &code,
                                         const std::function<void(const QString &code)> &write);

// What the user is told of a write for a customer re-keyed meanwhile
// (empty: nothing to tell; Gone is told by the caller's refusal).
QString CustomerCodeNotice(const CustomerCodeWrite &write);

} // namespace gw
