#pragma once
// A folder a routine writes into, made when missing. EnsureFolder gives an
// empty path when the folder cannot be made (a file of that name in the
// way, no right to write); a path built on it would fall back on the folder
// the program was started from, which can be the data folder itself. These
// stop the work with a message naming the folder instead.

#include <QString>

namespace gw {

// The message of a folder that could not be made.
QString FolderFailedMessage(const QString &folder);
// base/relative (existing spelling kept), made when missing, with a
// trailing "/"; raises UserError(FolderFailedMessage) when it cannot be made.
QString RequireFolder(const QString &base, const QString &relative);

} // namespace gw
