#pragma once
// The customer of a desk entry (the consultation and reservation desks and
// the caller-ID commands that start them): found by the caller-ID phone
// keys, made when a desk saves a caller who is not yet a customer, and kept
// up to date from what the desk typed. The phone keys (CIDnn, CIDnnN) and
// the search texts GWM65 / GWM66 are written by the customer form's own
// routines (customer_keys.h), so a customer a desk made or changed is found
// by every search as one entered on the customer form.

#include <QString>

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

// What a desk changes in its customer; a field left unset keeps its value.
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

// Writes the update into the customer with the code under its record lock
// (lock, write, post or discard, unlock) and sets GWM65 and GWM66 from
// every phone and address the record then holds. False when no customer
// has the code.
bool UpdateDeskCustomer(DataTable &gwm, const QString &code, const DeskCustomerUpdate &update);

} // namespace gw
