#pragma once
// The customer of a desk entry (the consultation and reservation desks and
// the caller-ID commands that start them): found by the caller-ID phone
// keys, made when a desk saves a caller who is not yet a customer, and kept
// up to date from what the desk typed. The phone keys (CIDnn, CIDnnN) and
// the search texts GWM65 / GWM66 are written by the customer form's own
// routines (customer_keys.h), so a customer a desk made or changed is found
// by every search as one entered on the customer form.

#include "data/record_guard.h"

#include <QString>
#include <QStringList>

#include <optional>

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
    // (the one the entry is for); not set: none was read.
    RecordSnapshot customer;
    // The desk's customer fields as the entry first showed them (from the
    // customer, or from the stored entry when an old one is edited).
    DeskCustomerUpdate shown;
    // A new entry: its date becomes the customer's last visit. An edited
    // one moves the last visit forward only (an old entry never takes back
    // a later visit).
    bool newEntry = false;
};

// The customer with the code as stored now (one seek, one read), for the
// start of an entry opened on a stored one. Not set when none has it.
RecordSnapshot NoteDeskCustomer(DataTable &gwm, const QString &code);

// What a write-back did.
struct DeskWriteBack {
    bool found = false;       // read under its lock: there, not deleted, same code
    QStringList keptTheirs;   // captions of the fields not written (below)
};

// Writes into the customer the fields of `typed` that differ from what the
// entry first showed (start.shown), under the customer's record lock: a
// field another workstation changed since the start (its stored bytes
// differ from start.customer's) keeps the other workstation's value and is
// named in keptTheirs, unless it already holds the typed one. Fields the
// user left as shown are never written, so neither another workstation's
// change made meanwhile nor a later change is reverted by an entry that
// shows an older copy. The customer is the start's record when noted
// (deleted or re-keyed meanwhile: found false, nothing written), else the
// one the code seeks. Whatever is written, GWM65 and GWM66 are set again
// from every phone and address the record then holds. A customer the save
// itself has just made: a start with nothing shown, so every typed field
// is written. Nothing to write: the customer is not read.
DeskWriteBack WriteBackDeskCustomer(DataTable &gwm, const QString &code, const DeskEntryStart &start,
                                    const DeskCustomerUpdate &typed);

// The message for fields a write-back kept as another workstation stored
// them; empty when there are none.
QString DeskWriteBackNotice(const DeskWriteBack &result);

} // namespace gw
