#pragma once
// The customer of a desk entry (the consultation and reservation desks and
// the caller-ID commands that start them): found by the caller-ID phone
// keys, made when a desk saves a caller who is not yet a customer, and kept
// up to date from what the desk typed. The phone keys (CIDnn, CIDnnN) and
// the search texts GWM65 / GWM66 are written by the customer form's own
// routines (customer_keys.h), so a customer a desk made or changed is found
// by every search as one entered on the customer form.

#include "data/guarded_edit.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace gwdb {
class Table;
}

namespace gw {

class DataTable;

// Whether a customer (not deleted) carries the typed number in one of its
// five phone keys (mobile, office 1 and 2, home 1 and 2). A number of six
// digits or fewer is never taken for a customer's.
bool CustomerHasPhoneKey(DataTable &gwm, const QString &typed);

// What a desk writes into a customer it makes.
struct NewDeskCustomer {
    QString date;                 // GWM07, the entry's date
    QString group;                // GWM04
    int dmTarget = 1;             // GWM39
    QString note;                 // GWM10 (memo), left empty when blank
};

// Takes the next free customer code and appends the customer in one step
// under the table's append lock (no other workstation gets the same code
// in between). Returns the code, blank-padded on the left to 10.
QString AppendDeskCustomer(DataTable &gwm, const NewDeskCustomer &customer);

// The desk's fields of its customer; a field left unset is not the desk's.
// The phones are stored formatted with their caller-ID keys.
struct DeskCustomerUpdate {
    std::optional<QString> group;           // GWM04
    std::optional<QString> name;            // GWM01
    std::optional<QString> carNumber;       // GWM14
    std::optional<QString> mobile;          // GWM12 (CID12)
    std::optional<QString> homePhone;       // GWM34 (CID34)
    std::optional<QString> officePhone;     // GWM27 (CID27)
    std::optional<QString> homeAddress1;    // GWM32
    std::optional<QString> homeAddress2;    // GWM33
    std::optional<QString> officeAddress1;  // GWM22
    std::optional<QString> officeAddress2;  // GWM23
    QString visitDate;                      // GWM70, the last desk entry
};

// What a desk entry began from, so that its save writes back into the
// customer only what the user changed in this entry.
struct DeskEntryStart {
    // The customer's record as read when the entry picked it or was opened
    // (the one the entry is for), noted for the guarded edit of the desk's
    // fields; not set: none was read.
    GuardedEdit customer;
    // The desk's customer fields as the entry first showed them (from the
    // customer, or from the stored entry when an old one is edited).
    DeskCustomerUpdate shown;
    // A new entry: its date becomes the customer's last visit. An edited
    // one moves the last visit forward only (an old entry never takes back
    // a later visit).
    bool newEntry = false;
};

// Notes the customer record recno as the entry read it (image), for the
// start of an entry on a customer picked by a lookup or a call. Not set
// when the image is of a deleted record.
GuardedEdit NoteDeskCustomer(const gwdb::Table &gwm, quint32 recno, const QByteArray &image);
// The customer with the code as stored now (one seek, one read), for the
// start of an entry opened on a stored one. Not set when none has it.
GuardedEdit NoteDeskCustomer(DataTable &gwm, const QString &code);

// What a desk's save found of its customer, under the customer's lock.
enum class DeskCustomerFound {
    None,      // no customer: a blank code, or none holds it
    Same,      // the customer, under the code the entry began with
    Rekeyed,   // the customer, under the code another workstation gave it
    Gone,      // deleted since the entry began (or its table made anew
               // and the customer not found there)
};

// What a desk's save did.
struct DeskSave {
    DeskCustomerFound customer = DeskCustomerFound::None;
    QString code;             // the code the entry was saved under
    QString notedCode;        // the code the entry began with
    QStringList keptTheirs;   // captions of the fields not written back (below)
    bool found() const { return customer == DeskCustomerFound::Same || customer == DeskCustomerFound::Rekeyed; }
};

// Saves a desk entry for its customer. The customer is the start's noted
// record (none noted: the one that holds code now, noted afresh). Under
// the customer's record lock, the record read again, the code the entry is
// saved under is settled, and writeEntry writes the entry with it while
// the lock is held: another workstation's change of the code either comes
// first (the entry is written under the new code) or finds the entry
// already written under the old one and re-keys it with the others, so no
// entry is left under a code no customer has.
//   live, same code     -> the code;
//   live, another code  -> the customer's code as stored now (Rekeyed);
//   deleted             -> the code the entry holds; the customer is left
//                          as it is (Gone);
//   no customer         -> the code the entry holds, without a lock.
// Then, when typed is given (the desk's customer fields as they stand) and
// the customer is live, the fields of typed that differ from what the
// entry first showed (start.shown) are written into it through the
// guarded edit (TheirsWin): a field another workstation changed since the
// start keeps that value and, unless it already holds the typed one, is
// named in keptTheirs.
// Fields the user left as shown are never written, so neither another
// workstation's change made meanwhile nor a later change is reverted by an
// entry that shows an older copy. The phone keys of every phone written,
// and GWM65 / GWM66, are set again from the record as then stored; the
// last visit (GWM70) follows DeskEntryStart::newEntry. A customer the save
// itself has just made: a start with nothing shown, so every typed field
// is written. Exceptions of writeEntry leave the customer unwritten.
DeskSave SaveDeskEntry(DataTable &gwm, const QString &code, const DeskEntryStart &start,
                       const std::function<void(const QString &code)> &writeEntry,
                       const DeskCustomerUpdate *typed);

// The message for what the user is to know of a save (the customer
// re-keyed or deleted meanwhile, fields kept as another workstation stored
// them); empty when there is nothing to say.
QString DeskSaveNotice(const DeskSave &save);

} // namespace gw
