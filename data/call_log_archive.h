#pragma once
// Moving old rows of the caller-ID log into its archive.

#include <QString>

namespace gw {

// Moves the rows of NAME.DBF in the data folder whose key field (its first
// as many characters as the cut-off has) sorts before the cut-off, walking
// the natural order from the top and stopping at the first row that does
// not, then packs the table. With the archive flag each row is first copied
// (DATE, TIME, EXT, TEL, DBNAME, CODE) into CIDLOG1.DBF, which is created
// when missing, so no row is ever deleted without its copy. False, with
// nothing deleted, on a network client, for a missing table or field, or
// when the archive cannot be created or opened; false also when another
// workstation keeps the log open for the pack (the moved rows then stay
// deleted until a later pack).
bool ArchiveCallLog(const QString &baseName, const QString &keyField, const QString &cutoff,
                    bool archive);

} // namespace gw
