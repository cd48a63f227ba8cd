/*
 * Answers whether the current user may do something and who that user is, from the session and the
 * QNUSER.INI files. CheckUserRight asks the session and, on a refusal, shows the text from
 * RightRefusalMessage. The session must have been filled by the login before the answers mean
 * anything for a named user.
 */
#include "core/user_rights.h"

#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "core/session.h"

namespace gw {

QString SharedUserIniPath()
{
    return FindPath(GetServerFolder(), QStringLiteral("LOG/QNUSER.INI"));
}

QString RightRefusalMessage(const QString &code)
{
    if (code == QLatin1String("ADD"))
        return QStringLiteral("자료 입력(접수) 권한이 없습니다. 관리자에게 확인요망");
    if (code == QLatin1String("REP"))
        return QStringLiteral("자료 수정(변경) 권한이 없습니다. 관리자에게 확인요망");
    if (code == QLatin1String("DEL"))
        return QStringLiteral("자료 삭제(취소) 권한이 없습니다. 관리자에게 확인요망");
    if (code == QLatin1String("PRT"))
        return QStringLiteral("자료 출력(보고서/현황/파일저장) 권한이 없습니다. 관리자에게 확인요망");
    if (code == QLatin1String("SYS"))
        return QStringLiteral("시스템 권한이 없습니다. 관리자에게 확인요망\r\r"
                              "(사용자 등록, 사용자(암호)관리, 시스템점검, 자료 백업/복구)");
    return {};
}

bool CheckUserRight(const QString &code, bool show)
{
    if (!Session::rightCodes().contains(code))
        return true;
    if (session().hasRight(code))
        return true;
    // show affects only the message; a silent "SYS" refusal still returns false.
    if (code != QLatin1String("SYS") || show)
        ShowInfoMessage(RightRefusalMessage(code));
    return false;
}

QString GetCurrentUserName()
{
    // With logins off the session has no user, so the name comes from the workstation's own file,
    // read anew on each call.
    if (!session().loginsOff())
        return session().userName();
    return IniFile(ProgramUserIniPath()).readString(QStringLiteral("PASS"), QStringLiteral("USERNAME"));
}

QByteArray TableCipherKey()
{
    const QString key =
        IniFile(SharedUserIniPath()).readString(QStringLiteral("SERVER"), QStringLiteral("TABLEKEY")).trimmed();
    return key.isEmpty() ? QByteArrayLiteral("5287716") : key.toLatin1();
}

} // namespace gw
