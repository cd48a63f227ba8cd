/*
 * Reads and writes the owner's six values as keys in section SET of an INI file. One shared writer
 * serves both the common file and the workstation's copy, while reading uses the common file
 * alone.
 */
#include "foundation/owner_info.h"

#include "core/ini_file.h"
#include "core/paths.h"
#include "core/server_folder.h"

namespace gw {

namespace {

const QString kSet = QStringLiteral("SET");

bool writeAll(const QString &path, const TUserInformation &info)
{
    // The six keys are set inside a single update of the file.
    return IniFile(path).update([&](IniDocument &doc) {
        doc.setValue(kSet, QStringLiteral("UserName"), info.name);
        doc.setValue(kSet, QStringLiteral("UserAddr1"), info.addr1);
        doc.setValue(kSet, QStringLiteral("UserAddr2"), info.addr2);
        doc.setValue(kSet, QStringLiteral("UserAddr3"), info.addr3);
        doc.setValue(kSet, QStringLiteral("UserCall"), info.call);
        doc.setValue(kSet, QStringLiteral("UserTele"), info.tele);
        return true;
    });
}

} // namespace

QString DefaultOwnerPhone()
{
    return QStringLiteral("02-000-0000");
}

void ReadOwnerInfo(TUserInformation &info)
{
    // Defaults come first, so nothing from the caller's earlier content survives when the file
    // does not exist.
    info = TUserInformation{};
    info.tele = DefaultOwnerPhone();
    const IniFile ini(SharedUserIniPath());
    if (!ini.exists())
        return;
    const IniDocument doc = ini.read();
    // Keys are asked for in capitals but written as UserName and the like, so reading depends on a
    // key lookup that ignores case.
    info.name = doc.value(kSet, QStringLiteral("USERNAME")).value_or(QString());
    info.addr1 = doc.value(kSet, QStringLiteral("USERADDR1")).value_or(QString());
    info.addr2 = doc.value(kSet, QStringLiteral("USERADDR2")).value_or(QString());
    info.addr3 = doc.value(kSet, QStringLiteral("USERADDR3")).value_or(QString());
    info.call = doc.value(kSet, QStringLiteral("USERCALL")).value_or(QString());
    info.tele = doc.value(kSet, QStringLiteral("USERTELE")).value_or(DefaultOwnerPhone());
}

bool WriteOwnerInfo(const TUserInformation &info)
{
    // For a network client leaving the shared file alone counts as success, so the caller has no
    // failure to report.
    if (IsNetworkClient())
        return true;
    // The LOG folder has to exist before the file is written; an empty path means it could not be
    // provided.
    if (EnsureFolder(GetServerFolder(), QStringLiteral("LOG")).isEmpty())
        return false;
    return writeAll(SharedUserIniPath(), info);
}

bool WriteOwnerInfoCopy(const TUserInformation &info)
{
    // There is no client check here, because the copy belongs to the workstation itself.
    if (EnsureProgramLogFolder().isEmpty())
        return false;
    return writeAll(ProgramUserIniPath(), info);
}

} // namespace gw
