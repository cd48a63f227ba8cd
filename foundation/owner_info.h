#pragma once
// The owner information: the business that runs the installation (name,
// three address lines, call number, phone). Stored once for all
// workstations in the data folder's LOG/QNUSER.INI, section SET; readers
// take it fresh on every call. A network client never writes the shared
// record.

#include "core/user_rights.h"
#include <QString>

namespace gw {

struct TUserInformation {
    QString name;
    QString addr1;
    QString addr2;
    QString addr3;
    QString call;
    QString tele;
};

// The phone shown while USERTELE is missing.
QString DefaultOwnerPhone();


// The six keys of SET in the data folder's QNUSER.INI; the defaults (all
// empty, the phone DefaultOwnerPhone()) when the file does not exist.
void ReadOwnerInfo(TUserInformation &info);

// A network client writes nothing and returns true; otherwise the six keys
// are written into SET of the data folder's QNUSER.INI (LOG created when
// missing). True unless the write failed.
bool WriteOwnerInfo(const TUserInformation &info);

// Writes the six keys into the program folder's LOG/QNUSER.INI, section SET
// (the workstation's own copy).
bool WriteOwnerInfoCopy(const TUserInformation &info);

} // namespace gw
