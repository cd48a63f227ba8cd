#pragma once
// Login and rights.
//
// The shared switch (data folder's LOG/QNUSER.INI [SERVER] PASSUSER) says
// whether a login is required. With logins on, the rights are those of the
// user who logged in, held in the session (gw::session()); a missing right
// is refused. With logins off every right is granted. The workstation's
// LOG/QNUSER.INI [PASS] copy of name and rights is written for
// compatibility only; nothing reads the rights back from it.

#include "core/user_rights.h"

#include <QString>

namespace gw {

// At start-up: logins off grants every right without a dialog; logins on
// shows the login dialog and returns whether it closed with OK. From the
// menu: user management for the system right (or logins off), else the
// own-password dialog; returns true.
bool RunLogin(bool atStartup);

// Checks ID and password against every record of the users table (see the
// login rules); on success the user's name and rights go into the session
// (and the workstation's copy) and the ID is remembered as the last login.
// message receives the last failing record's verdict (empty when no record
// holds the ID).
bool CheckLogin(const QString &id, const QString &password, QString &message);

// The stored password can no longer be read: these replace reading it.
// True when the first record with that ID has a password.
bool UserHasPassword(const QString &id);
// True when password is the stored password of the first record with that ID.
bool CheckUserPassword(const QString &id, const QString &password);
// Stores a new password for the first record with that ID under its record
// lock; false when no record holds the ID.
bool SetUserPassword(const QString &id, const QString &newPassword);

// The shared login switch.
bool LoginsRequired();
void SetLoginsRequired(bool on);

// The last login ID of this workstation (QNSTRING.INI [PASS] USERID), lower case.
QString LastLoginId();

} // namespace gw
