#pragma once
// The data folder: the folder that holds the tables, chosen per
// workstation in the program folder's LOG/QNUSER.INI, section SERVER, key
// ServerName; blank (or no LOG folder) means the program folder.

#include <QString>

namespace gw {

// The data folder, ending with '/'. Its case is kept as stored. Read from
// the settings on every call, so a change takes effect at the next call.
QString GetServerFolder();

// The program folder's LOG/QNUSER.INI (whether it exists or not).
QString ProgramUserIniPath();

// True when the data folder lies on a network file system (CIFS/SMB, NFS)
// or the program folder's QNUSER.INI says NetworkClient=Y in section
// SERVER. A network client runs no maintenance and never initialises a
// data folder.
bool IsNetworkClient();
// The same test for a given folder (the settings flag included).
bool IsNetworkFolder(const QString &folder);

} // namespace gw
