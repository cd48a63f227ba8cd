#pragma once
// The restore itself, without its dialog. Every member of the archive is
// extracted into a fresh temporary folder inside the data folder; only when
// every member arrived, and every table the archive replaces is held
// exclusively (nobody else has it open), are the files moved into place one
// by one. A failure part-way moves back what was already replaced. Files
// the archive does not hold stay as they are. Index files of the tables
// replaced are removed while those tables are held (the opener rebuilds
// them); index files inside the archive are not restored.

#include <QString>
#include <QStringList>
#include <functional>

namespace gw {

struct RestoreOutcome {
    int memberCount = 0;      // members of the archive (files)
    QStringList restored;     // relative paths put into the data folder
};

// The password for an archive name: the table password for ".ZIP" (any
// case), none otherwise.
QByteArray ArchivePasswordFor(const QString &archivePath);

// Throws UserError: an archive that cannot be read, a wrong password, a
// member with an unsafe path, a table held open elsewhere (named), a file
// that could not be put into place. Nothing in the data folder changes then.
RestoreOutcome RestoreArchive(const QString &archivePath, const QByteArray &password,
                              const QString &dataFolder,
                              const std::function<void(int, int, const QString &)> &progress = {});

// Deletes every "*.NSX" of the data folder and of its COIN, TIME and DATA
// subfolders, each while its table is held exclusively (an index whose
// table is open elsewhere stays). True when every one was deleted.
bool DeleteAllIndexes(const QString &dataFolder);
bool DeleteAllIndexes();

} // namespace gw
