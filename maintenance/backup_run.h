#pragma once
// The backup itself, without its dialog: stages copies of the registered
// tables, the tables of COIN, TIME and DATA, every file of MONTH and IMAGE
// and the shared QNUSER.INI into a fresh temporary folder inside the data
// folder, then writes the archive from it (bzip2 members, paths relative to
// the staging folder) and removes the staging folder.
//
// Every table is copied while this backup holds it exclusively, so no copy
// is torn by a writer; each copy is read back and compared. A registered
// table that does not exist is only reported; a table held open elsewhere
// or a file that cannot be read fails the backup, with its name, and no
// archive is written then. Archives (*.ZIP2, *.ZIP) and "*.BAK" files are
// never packed.

#include <QString>
#include <QStringList>
#include <functional>

namespace gw {

struct BackupOutcome {
    QStringList missing;   // registered files that did not exist
    int memberCount = 0;   // files in the archive
};

class BackupRun {
public:
    QString dataFolder;
    QStringList tableFiles;   // "GWM.DBF/SMT", "QNEVENT.DBF", ...; first empty ends
    // Copy phase: position, maximum, file being copied.
    std::function<void(int, int, const QString &)> copyProgress;
    // Archive phase: fraction written.
    std::function<void(double)> archiveProgress;

    // Throws UserError: a file that failed (named), or the archive's error.
    BackupOutcome run(const QString &archivePath);
};

// The information box text after a backup.
QString BackupDoneMessage(const QString &archivePath, const QStringList &missing);

} // namespace gw
