#pragma once
// The program's start, after the application object exists: one running
// copy, engine environment, data folder, splash, login, the long-lived
// windows in their order, the message loop. Returns the exit code (0 for
// every silent end).
namespace gw {

int RunProgram(const char *argv0);

// The database-engine environment of the whole process.
void ApplyEngineSettings();

// The data folder at start: it must hold the database and take writes.
// When it does not (the message says why), the user chooses between
// naming the folder again in the data-folder dialog (asked again until the
// folder will do) and ending the program. Nothing is created in a folder
// that is configured but missing. False: end the program.
bool OpenDataFolderAtStart();

// Before the application object: under a Wayland session the program runs
// through XWayland (the X11 platform), unless a platform was chosen.
void ChooseWindowSystem();

// Installs Qt's own Korean texts (standard buttons, file and print dialogs,
// edit menus) from Qt's translations (Debian qt6-translations-l10n); false
// when they are not installed (Qt's English texts stay then).
bool InstallQtTranslation();

} // namespace gw
