#pragma once
// What every form and list does to a customer as a whole, in one place:
// deleting it with its ledger rows, and changing its code everywhere the
// code is kept.

#include <QString>

#include <functional>

namespace gwdb {
class Cursor;
class Table;
}

namespace gw {

class DataTable;

// The question every customer form and list asks before deleting the
// cursor's current customer.
QString CustomerDeleteQuestion(const gwdb::Cursor &customer);

// The next free customer code (right-aligned in 10) of an open GWM.DBF.
QString NextCustomerCode(DataTable &gwm);
// Whether a customer holds the code (trimmed, right-aligned in 10); a
// blank code is never taken.
bool CustomerCodeTaken(DataTable &gwm, const QString &code);
// Appends a customer in one step under the append lock, so that no other
// workstation stores the same code in between: a blank or taken code is
// replaced by the next free one (code tells which was stored), fill writes
// the fields and the record is posted. A failed write leaves no record
// under a code. Returns the record number.
quint32 AppendCustomer(DataTable &gwm, QString &code, const std::function<void(gwdb::Table &)> &fill);
// Moves the cursor to the customer with this code (as stored) through the
// key tag; its order is kept, and without such a customer its record too.
bool GoToCustomerCode(gwdb::Cursor &cursor, const QString &code);
// Marks the call-log row a new customer was started from: the last row of
// that date whose number is the whole number given (a withheld call marks
// a withheld one), with "√", "GWM" and the code. False when none matched.
bool MarkCustomerCallRow(DataTable &callLog, const QString &tel, const QString &date, const QString &code);

// Deletes the customer at recno of gwm (its cursor is not moved): the code
// field gets the delete marker and the record is marked deleted under its
// lock, an event-log row "삭제" is written with the code as stored, then
// the customer's receivables (GWLST.DBF, key code + "M") and cash-book rows
// (GWLST2.DBF) are deleted. Engine errors are raised.
void DeleteCustomer(DataTable &gwm, quint32 recno, DataTable &eventLog);

// Changes the code of the customer at recno from oldCode to newCode (both
// as stored, blank-padded to 10): the event-log row "변경", the customer
// record, then every table that holds the code (receivables, cash book,
// open and closed consultations, reservations, the call log and its
// archive), each row under its own lock, and the picture IMAGE/M<code>.JPG
// with its GWIMAGE.INI entry. A step that fails stops the run with a
// UserError saying what was re-keyed and what was not. Returns a note for
// the user (empty when there is nothing to say): a picture that was not
// moved because the new name is taken.
QString ChangeCustomerCode(DataTable &gwm, quint32 recno, const QString &oldCode, const QString &newCode,
                           DataTable &eventLog);

} // namespace gw
