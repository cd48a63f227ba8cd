/*
 * Connects the table catalog to the maintenance dialogs. The registrations are turned into
 * MaintTableEntry values whose routines have the signatures the dialogs call, and each Run
 * function checks the system right, fills a dialog with folder and tables, and shows it. The
 * restore command is the exception, handing over to RunRestoreDialog after the check.
 */
#include "maintenance/maint_registrations.h"

#include "core/prompts.h"
#include "core/server_folder.h"
#include "data/attendance_tables.h"
#include "data/tables_registry.h"
#include "data/tables_support.h"
#include "maintenance/backup_dialog.h"
#include "maintenance/db_clear.h"
#include "maintenance/restore_dialog.h"
#include "maintenance/system_check_dialog.h"

namespace gw {

namespace {

// The catalog's openers work on the data folder (GetServerFolder()).
MaintTableEntry fromRegistration(const TableRegistration &r)
{
    MaintTableEntry e;
    e.entry = r.file;
    // Each routine is wrapped only when the catalog has one. A lambda around an empty routine
    // would itself test as set, so checks like the one on entry.opener in DeleteAllData would pass
    // and the call would fail.
    if (r.opener) {
        // Copied so that the lambda owns its routine and does not depend on the registration r
        // outliving this call.
        const TableOpener opener = r.opener;
        e.opener = [opener](DataTable &t, const QString &) { opener(t); };
    }
    if (r.creator)
        e.creator = r.creator;
    if (r.converter) {
        const TableConverter converter = r.converter;
        e.converter = [converter](DataTable &n, DataTable &o) { converter(n, o); };
    }
    return e;
}

} // namespace

QList<MaintTableEntry> SystemCheckEntries()
{
    QList<MaintTableEntry> out;
    for (const TableRegistration &r : SystemCheckRegistrations())
        out.append(fromRegistration(r));
    return out;
}

QList<MaintTableEntry> DeleteAllEntries()
{
    QList<MaintTableEntry> out;
    for (const TableRegistration &r : DeleteAllRegistrations())
        out.append(fromRegistration(r));
    return out;
}

SystemCheckRoutines StandardSystemCheckRoutines()
{
    SystemCheckRoutines r;
    // These adapters drop the folder argument but pass on what selects the table: the id for COIN,
    // the file name for a schedule.
    r.openPostCode = [](DataTable &t, const QString &) { OpenPostCodeTable(t); };
    r.createPostCode = CreatePostCodeStructure;
    r.convertPostCode = [](DataTable &n, DataTable &o) { ConvertPostCodeTable(n, o); };
    r.openCoin = [](DataTable &t, const QString &, const QString &id) { OpenCoinTable(t, id); };
    r.createCoin = CreateCoinStructure;
    r.convertCoin = [](DataTable &n, DataTable &o) { ConvertCoinTable(n, o); };
    r.openSchedule = [](DataTable &t, const QString &, const QString &file) {
        OpenScheduleTableFile(t, file);
    };
    r.createSchedule = CreateScheduleStructure;
    r.convertSchedule = [](DataTable &n, DataTable &o) { ConvertScheduleTable(n, o); };
    // Month hooks may be unset one by one; a missing hook leaves its routine empty, for the same
    // reason as in fromRegistration.
    const MonthFolderHooks month = MonthHooks();
    if (month.ensureTemplate) {
        auto f = month.ensureTemplate;
        r.ensureMonthTemplate = [f](DataTable &t) { f(t); };
    }
    if (month.pack) {
        auto f = month.pack;
        r.packMonth = [f](DataTable &t, const QString &name) { f(t, name); };
    }
    if (month.creator)
        r.createMonth = month.creator;
    if (month.converter) {
        auto f = month.converter;
        r.convertMonth = [f](DataTable &n, DataTable &o) { f(n, o); };
    }
    return r;
}

void RunSystemCheckDialog(QWidget *parent, const std::function<void()> &eventViewer)
{
    if (!RequireSystemRight())
        return;
    TFormSystem dialog(parent);
    dialog.DataFolder = GetServerFolder();
    dialog.TableFiles = SystemCheckEntries();
    dialog.Routines = StandardSystemCheckRoutines();
    dialog.EventViewer = eventViewer;
    prompts().execDialog(&dialog);
}

void RunDeleteAllDialog(QWidget *parent, const std::function<void()> &eventLogWriter)
{
    if (!RequireSystemRight())
        return;
    TFormDBClear dialog(parent);
    // Must be the server folder: the wrapped openers ignore the folder they are given, so with
    // another one DeleteAllData would open tables in one place and empty them in another.
    dialog.DataFolder = GetServerFolder();
    dialog.TableFiles = DeleteAllEntries();
    // An empty writer keeps the default set by the dialog's constructor; assigning it would switch
    // the log entry off.
    if (eventLogWriter)
        dialog.EventLogWriter = eventLogWriter;
    prompts().execDialog(&dialog);
}

void RunBackupDialog(QWidget *parent)
{
    if (!RequireSystemRight())
        return;
    TFormBackDiskette dialog(parent);
    dialog.DataFolder = GetServerFolder();
    dialog.TableFiles = BackupTableFiles();
    prompts().execDialog(&dialog);
}

bool RunRestoreCommand(QWidget *parent)
{
    // A refused right returns false without opening the restore dialog; otherwise the dialog's own
    // result is passed on.
    if (!RequireSystemRight())
        return false;
    return RunRestoreDialog(parent);
}

} // namespace gw
