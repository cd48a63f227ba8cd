#pragma once
// The SMS dialog for one recipient of a desk (a consultation, a
// reservation): the mobile number checked, the recipient handed to the
// dialog as a one-row source, the caller-ID pop-up held while the dialog is
// open, and the message when no SMS module is registered.

#include <QString>

namespace gw {

struct SingleSmsRecipient {
    QString name;
    QString number;       // the mobile number as stored
    QString nameField;    // the fields the dialog names in its fields list
    QString phoneField;
};

// Refuses (with its message) a number of four characters or fewer; opens
// the dialog with "[[성명]]귀하,메세지를 적으세요." otherwise. False when the
// dialog did not open.
bool OpenSingleSms(const SingleSmsRecipient &recipient);

} // namespace gw
