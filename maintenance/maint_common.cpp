/*
 * Supplies the small shared pieces of the maintenance dialogs. An entry such as "GWM.DBF/SMT" is
 * first reduced to its table file, from which the memo and index names are derived. The settings
 * are read from the shared ini file on request, and the two checks show their own message, so
 * callers just stop when refused.
 */
#include "maintenance/maint_common.h"

#include "core/user_rights.h"

#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "core/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace gw {

namespace {

QString replaceDbfExtension(const QString &tableFile, const QString &extension)
{
    if (tableFile.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive))
        return tableFile.left(tableFile.size() - 4) + extension;
    return tableFile + extension;
}

IniFile sharedIni()
{
    return IniFile(FindPath(GetServerFolder(), QStringLiteral("LOG/QNUSER.INI")));
}

} // namespace

QString EntryTableFile(const QString &entry)
{
    QString name = entry.trimmed();
    if (name.endsWith(QLatin1String("/SMT"), Qt::CaseInsensitive))
        name.chop(4);
    // The second trim matters for "GWM.DBF /SMT", where cutting the suffix leaves a blank at the
    // end.
    return name.trimmed();
}

bool EntryHasMemo(const QString &entry)
{
    return entry.trimmed().endsWith(QLatin1String("/SMT"), Qt::CaseInsensitive);
}

QString MemoFileName(const QString &tableFile)
{
    return replaceDbfExtension(tableFile, QStringLiteral(".SMT"));
}

QString IndexFileName(const QString &tableFile)
{
    return replaceDbfExtension(tableFile, QStringLiteral(".NSX"));
}

QString FileInFolder(const QString &folder, const QString &name)
{
    return FindPath(folder, name);
}

QString ServerOnlyMessage(const QString &work, const QString &dataFolder)
{
    return QStringLiteral("이 작업은 서버(Server)에서만 가능합니다.  클라이언트(Client)에서\r"
                          "관리프로그램을 완전히 종료하고 서버 컴퓨터위치에서 ")
        + work + QStringLiteral("\r다시 시도하십시오\r\r") + QDir::toNativeSeparators(dataFolder);
}

bool RefuseOnNetworkClient(const QString &work, const QString &dataFolder)
{
    // True means refused, the reverse of RequireSystemRight, where true means go on.
    if (!IsNetworkFolder(dataFolder))
        return false;
    ShowInfoMessage(ServerOnlyMessage(work, dataFolder));
    return true;
}

bool RequireSystemRight()
{
    return CheckUserRight(QStringLiteral("SYS"), true);
}

QString DeleteAllApprovalCode()
{
    // The configured code is trimmed, but the dialog compares the typed text as it is, so blanks
    // typed around the code do not match.
    const QString code =
        sharedIni().readString(QStringLiteral("SERVER"), QStringLiteral("CLEARCODE")).trimmed();
    return code.isEmpty() ? QStringLiteral("80246135") : code;
}

QString SupportSiteAddress()
{
    return sharedIni().readString(QStringLiteral("SERVER"), QStringLiteral("SUPPORTURL")).trimmed();
}

QString SupportCentreText()
{
    return QStringLiteral("홈페이지(") + SupportSiteAddress() + QStringLiteral(") 수리센터");
}

QString ProgramNameLetters()
{
    const QStringList args = QCoreApplication::arguments();
    // The folder part is cut off first, so "/opt/gwm" yields "GW"; without a usable name the
    // fallback gives the same letters.
    QString name = args.isEmpty() ? QString() : QFileInfo(args.first()).fileName();
    if (name.isEmpty())
        name = QStringLiteral("GW");
    return name.left(2).toUpper();
}

QStringList FilesWithExtension(const QString &folder, const QString &extension)
{
    QStringList out;
    const QDir dir(folder);
    if (!dir.exists())
        return out;
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        // The dot is added here, so pass "DBF", not ".DBF"; a name like "XDBF" does not match. A
        // missing folder gives an empty list, the same as a folder without matches.
        if (fi.fileName().endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
            out.append(fi.fileName());
    }
    return out;
}

QStringList FilesInFolder(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    return dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace gw
