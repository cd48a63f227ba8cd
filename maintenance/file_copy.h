#pragma once
// The file copies and renames of the maintenance work (system check,
// backup, restore) go through one small layer, so that a test can make a
// copy fail or arrive damaged and see that nothing is changed then.
//
// The default layer copies through a temporary file beside the target that
// is renamed into place, so a failed copy never leaves half a file under the
// target's name; the source's modification time is kept.

#include <QString>

namespace gw {

class FileCopyLayer {
public:
    virtual ~FileCopyLayer();
    // Copies source to target, replacing target. False with *error set when
    // the source cannot be read or the target cannot be written.
    virtual bool copy(const QString &source, const QString &target, QString *error);
    // Moves source to target on the same file system, replacing target.
    virtual bool rename(const QString &source, const QString &target, QString *error);
};

// The installed layer (the default one unless a test set another).
FileCopyLayer &fileCopyLayer();
// Installs layer (not owned); nullptr restores the default. Returns the
// previously installed one (nullptr for the default).
FileCopyLayer *setFileCopyLayer(FileCopyLayer *layer);

// Copies through the layer, then reads the target back and compares it
// with the source byte for byte. On any failure the target is removed and
// *error names the file.
bool CopyFileVerified(const QString &source, const QString &target, QString *error);

// True when both files exist and hold the same bytes.
bool SameFileContent(const QString &a, const QString &b);

// Removes a file when present; true when it is gone afterwards.
bool RemoveFileIfPresent(const QString &path);

} // namespace gw
