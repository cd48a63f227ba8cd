#pragma once
// Result codes of the SMS service and the texts the user sees for them.

#include <QString>

namespace sms {

inline constexpr int LoginOk = 1;

// The message for a failing login code, or an empty text when the code ends
// the login silently (and for code 1).
QString loginMessage(int code);

// True when the code asks to empty the password field and focus it.
bool loginWantsNewPassword(int code);

// A send succeeds when an SMS returns 1 or 79, an MMS 1.
bool isSendSuccess(bool mms, int code);

// The text for a send code: an MMS send looks in the MMS table first, then in
// the SMS table, whose fallback covers every other code.
QString sendMessage(bool mms, int code);

} // namespace sms
