#pragma once
// First-start creation of the tables of a data folder.

#include <QString>

namespace gw {

// Creates, in folder, every table the system keeps that is missing there
// (an existing table is never replaced), with the folders MONTH, COIN and
// TIME. The postal-code book, the mark of a usable data folder, comes last,
// so a run that stops half-way is repeated at the next start. Engine and
// file errors are raised.
void CreateMissingTables(const QString &folder);

// Registers CreateMissingTables with the data-folder initialiser. The main
// program calls it once at start-up, before the data folder is prepared.
void RegisterDataFolderSetup();

} // namespace gw
