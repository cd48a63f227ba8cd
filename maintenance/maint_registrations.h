#pragma once
// The maintenance dialogs set up the way the main window's commands hand
// them over: the registered tables of the catalog with their routines, the
// postal-code, COIN, TIME and MONTH routines, and the dialogs' runners.
// The main window's wrapper (caller-ID window, ports, its own tables)
// stays in the main program; these run between its release and restore.

#include "maintenance/maint_common.h"
#include "maintenance/system_check.h"

#include <QList>

class QWidget;

namespace gw {

// The system check's eighteen positions with opener, creator, converter.
QList<MaintTableEntry> SystemCheckEntries();
// The delete-all command's seventeen positions with their openers.
QList<MaintTableEntry> DeleteAllEntries();
// The postal-code, COIN, TIME and MONTH routines of the check.
SystemCheckRoutines StandardSystemCheckRoutines();

// Each shows its dialog modally (after the "SYS" right), filled as above.
// eventLogWriter: the delete-all entry of the event log; eventViewer: the
// event-log viewer of the check dialog (both may be empty).
void RunSystemCheckDialog(QWidget *parent, const std::function<void()> &eventViewer = {});
void RunDeleteAllDialog(QWidget *parent, const std::function<void()> &eventLogWriter = {});
void RunBackupDialog(QWidget *parent);
// The restore: see RunRestoreDialog (restore_dialog.h); true when it ran
// and the index files were deleted.
bool RunRestoreCommand(QWidget *parent);

} // namespace gw
