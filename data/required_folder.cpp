/*
 * Makes a folder through EnsureFolder and turns its empty result into a UserError naming the path
 * in native separators, so callers of RequireFolder get a path or an exception.
 */
#include "data/required_folder.h"

#include "core/gw_error.h"
#include "core/paths.h"

#include <QDir>

namespace gw {

QString FolderFailedMessage(const QString &folder)
{
    return QStringLiteral("폴더를 만들 수 없어 작업을 중지하였습니다.\r\r")
        + QDir::toNativeSeparators(folder)
        + QStringLiteral("\r\r같은 이름의 화일이 있거나 폴더를 만들 권한이 없습니다.");
}

QString RequireFolder(const QString &base, const QString &relative)
{
    const QString folder = EnsureFolder(base, relative);
    if (folder.isEmpty())
        throw UserError(FolderFailedMessage(FindPath(base, relative)));
    return folder;
}

} // namespace gw
