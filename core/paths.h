#pragma once
// Folders and file names.
//
// The program folder is GWCRM_HOME when set, else ~/.local/share/gwcrm; it is
// created when missing. Folder values returned here end with '/', so that
// ProgramFolder() + "LOG" names the LOG folder as the settings code expects.
// Names inside the program and data folders are looked up without regard to
// case (installations copied from other systems spell them in any case) and
// created in the spelling the caller gives ("LOG", "sys", "IMAGE", "MONTH").

#include <QString>

namespace gw {

// The program folder, with a trailing '/', created when missing.
QString ProgramFolder();

// The edition a program name selects: the base name of argv[0], upper-cased,
// with or without ".EXE": "VUVAD" -> 3, "VOVOZ" -> 2, anything else -> 1.
int EditionFromProgramName(const QString &argv0);

// a and b joined with exactly one '/' between them.
QString JoinPath(const QString &a, const QString &b);

// folder with a trailing '/' (unchanged when it has one or is empty).
QString WithTrailingSlash(const QString &folder);

// Resolves a relative path ("LOG/QNUSER.INI", "sys") inside base: each
// component that exists in another case is taken in its existing spelling;
// missing components keep the spelling given. Nothing is created.
QString FindPath(const QString &base, const QString &relative);

// Like FindPath for a folder, and creates what is missing (in the spelling
// given). Returns the folder with a trailing '/'; empty when it could not be
// created.
QString EnsureFolder(const QString &base, const QString &relative);

// The program folder's LOG folder (with '/'); nothing is created.
QString ProgramLogFolder();
// The same, created when missing.
QString EnsureProgramLogFolder();

} // namespace gw
