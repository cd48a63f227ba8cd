/*
 * Finds the data folder from the workstation's settings and decides whether it counts as a network
 * folder. Both answers read QNUSER.INI in the program folder, not in the data folder, so the
 * setting that locates the data never depends on it. IsNetworkClient feeds the result of
 * GetServerFolder into IsNetworkFolder.
 */
#include "core/server_folder.h"

#include "core/ini_file.h"
#include "core/paths.h"
#include "core/text_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/vfs.h>

namespace gw {

namespace {

constexpr unsigned long kNfsMagic = 0x6969;
constexpr unsigned long kSmbMagic = 0x517B;
constexpr unsigned long kCifsMagic = 0xFF534D42;
constexpr unsigned long kSmb2Magic = 0xFE534D42;

bool onNetworkFileSystem(const QString &folder)
{
    // The folder itself may be missing (an unmounted share); test the
    // nearest existing parent.
    QString path = QDir::cleanPath(folder);
    // A missing "/mnt/share/data" is tried as "/mnt/share", then "/mnt". The walk stops below the
    // root; if that path is missing too, statfs fails and the folder counts as local.
    while (!path.isEmpty() && !QFileInfo::exists(path)) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            break;
        path.truncate(slash);
    }
    struct statfs st = {};
    if (::statfs(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // f_type may be signed, so the mask removes sign extension before constants such as 0xFF534D42
    // are compared.
    const unsigned long type = static_cast<unsigned long>(st.f_type) & 0xFFFFFFFFul;
    return type == kNfsMagic || type == kSmbMagic || type == kCifsMagic || type == kSmb2Magic;
}

} // namespace

QString ProgramUserIniPath()
{
    return FindPath(ProgramFolder(), QStringLiteral("LOG/QNUSER.INI"));
}

QString GetServerFolder()
{
    const QString program = ProgramFolder();
    QString folder = program;
    const QString log = FindPath(program, QStringLiteral("LOG"));
    if (QFileInfo(log).isDir()) {
        const QString value =
            TrimText(IniFile(ProgramUserIniPath()).readString(QStringLiteral("SERVER"), QStringLiteral("ServerName"), program));
        // The read default covers a missing key; this covers one stored blank.
        if (!value.isEmpty())
            folder = value;
    }
    return WithTrailingSlash(folder);
}

bool IsNetworkFolder(const QString &folder)
{
    const QString flag =
        IniFile(ProgramUserIniPath()).readString(QStringLiteral("SERVER"), QStringLiteral("NetworkClient"));
    // The flag wins for whatever folder is passed and spares the file system query.
    if (TrimText(flag).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
        return true;
    return onNetworkFileSystem(folder);
}

bool IsNetworkClient()
{
    return IsNetworkFolder(GetServerFolder());
}

} // namespace gw
