#pragma once
// What the maintenance dialogs (system check, backup, restore, delete-all)
// share: the registration of a table, the names derived from a registered
// entry, the server-only refusal, the system right and the installation
// codes.

#include "data/required_folder.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace gw {

class DataTable;

// One registered table: its entry ("GWM.DBF/SMT", "QNEVENT.DBF"; blanks
// around carry no meaning) and its three routines.
struct MaintTableEntry {
    QString entry;
    // Points the table at its own file in dataFolder, rebuilds a missing
    // index and opens it.
    std::function<void(DataTable &table, const QString &dataFolder)> opener;
    // Creates the empty current structure at path (replacing a file there).
    std::function<bool(DataTable &table, const QString &path)> creator;
    // Appends every record of the open old table to the open, empty new one.
    std::function<void(DataTable &newTable, DataTable &oldTable)> converter;
};

// The table file of an entry: without "/SMT" and without blanks.
QString EntryTableFile(const QString &entry);
// True for an entry announcing a memo file ("GWM.DBF/SMT").
bool EntryHasMemo(const QString &entry);
// NAME.DBF -> NAME.SMT / NAME.NSX; the ".DBF" is matched without regard to
// case, so a derived name never equals the table's own name (qn0001.dbf ->
// qn0001.SMT). A name without ".DBF" gets the extension appended.
QString MemoFileName(const QString &tableFile);
QString IndexFileName(const QString &tableFile);

// folder/name in the existing file's spelling when only its case differs.
QString FileInFolder(const QString &folder, const QString &name);

// The refusal shown on a network client; work is "시스템점검을",
// "백업작업을" or "복구작업을".
QString ServerOnlyMessage(const QString &work, const QString &dataFolder);
// True on a network client, after showing the refusal.
bool RefuseOnNetworkClient(const QString &work, const QString &dataFolder);

// The system right: true when the logged-in user holds "SYS" (or logins are
// off); otherwise shows the refusal and returns false.
bool RequireSystemRight();

// Installation codes, kept in the data folder's shared LOG/QNUSER.INI,
// section SERVER (TABLEKEY, CLEARCODE, SUPPORTURL), with the built-in
// values as defaults when blank; never shown or logged.
QString DeleteAllApprovalCode();
// The support web site named in the check's messages (empty when unset).
QString SupportSiteAddress();
// "홈페이지(address) 수리센터" with the configured address.
QString SupportCentreText();

// The first two letters of the program name the user started (argv[0], not
// the link-resolved file), upper-cased: "GW", "VO" or "VU".
QString ProgramNameLetters();

// Every "*.<ext>" (case-insensitive) file name in folder, sorted.
QStringList FilesWithExtension(const QString &folder, const QString &extension);
// Every file (no folders) in folder, sorted.
QStringList FilesInFolder(const QString &folder);

} // namespace gw
