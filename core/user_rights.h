#pragma once
// Rights checks and the installation's table key, used from every layer
// (the maintenance dialogs in the data layer as well as the forms).

#include <QByteArray>
#include <QString>

namespace gw {

// The data folder's shared LOG/QNUSER.INI (login switch, owner record,
// installation codes).
QString SharedUserIniPath();

// The refusal message of a right code (empty for other codes).
QString RightRefusalMessage(const QString &code);

// True when the session holds the right (any code other than ADD, REP,
// DEL, PRT and SYS is true). A refusal shows its message: always for the
// first four, for "SYS" only when show is true.
bool CheckUserRight(const QString &code, bool show);

// The user working on this workstation: the logged-in user, or with logins
// off the workstation's own user (its QNUSER.INI [PASS] USERNAME, the last
// user who logged in here).
QString GetCurrentUserName();

// The legacy table cipher's key, which is also the password of old .ZIP
// backups: setting TABLEKEY in [SERVER] of the shared QNUSER.INI, with the
// installations' built-in value as default. Never shown or logged.
QByteArray TableCipherKey();

} // namespace gw
