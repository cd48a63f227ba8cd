/*
 * Reads and writes the SMS dialog's remembered values in an INI file and keeps the last message in
 * a file of its own. Nothing is cached: each call opens the INI file anew, so a value written by
 * one call is there for the next. The setters make sure the LOG folder exists before they write.
 */
#include "sms/sms_settings.h"

#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/server_folder.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QString Member = QStringLiteral("Member");
const QString Service = QStringLiteral("SMSSERVICE");

gw::IniFile userIni()
{
    return gw::IniFile(SmsSettings::userIniPath());
}

} // namespace

QString SmsSettings::userIniPath()
{
    return gw::ProgramUserIniPath();
}

QString SmsSettings::memoPath()
{
    return gw::FindPath(gw::ProgramFolder(), QStringLiteral("LOG/SMSMEMO.INI"));
}

SmsServiceSettings SmsSettings::service()
{
    const gw::IniFile ini = userIni();
    SmsServiceSettings s;
    s.address = ini.readString(Service, QStringLiteral("ADDRESS")).trimmed();
    s.webSite = ini.readString(Service, QStringLiteral("WEB")).trimmed();
    s.supportTel = ini.readString(Service, QStringLiteral("TEL")).trimmed();
    s.affiliateCode = ini.readString(Service, QStringLiteral("AFFILIATE")).trimmed();
    s.makerId = ini.readString(Service, QStringLiteral("MAKERID"), QStringLiteral("velmora")).trimmed();
    // Keeps the time-out between 1 and 600 seconds: 0 becomes 1 and 1000 becomes 600.
    s.timeoutSeconds = qBound(1, ini.readInteger(Service, QStringLiteral("TIMEOUT"), 30), 600);
    return s;
}

// A missing key counts as on; a value other than "Y" or "y", blanks around it aside, counts as
// off.
bool SmsSettings::autoLogin()
{
    return userIni().readString(Member, QStringLiteral("SMSAUTO"), QStringLiteral("Y"))
               .trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

QString SmsSettings::memberId()
{
    return userIni().readString(Member, QStringLiteral("SMSID"));
}

QString SmsSettings::replyNumber()
{
    return userIni().readString(Member, QStringLiteral("SMSREQ"), QStringLiteral("01"));
}

// A file that cannot be opened gives the same empty text as one that was never written.
QString SmsSettings::lastMessage()
{
    QFile file(memoPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return cp949::decode(file.readAll());
}

// The value is read before its key is deleted, and a second call returns empty. The caller
// therefore holds the only copy and must store it if it is still needed.
QString SmsSettings::takeLegacyPassword()
{
    gw::IniFile ini = userIni();
    if (!ini.valueExists(Member, QStringLiteral("SMSPASS")))
        return {};
    const QString password = ini.readString(Member, QStringLiteral("SMSPASS"));
    ini.deleteKey(Member, QStringLiteral("SMSPASS"));
    return password;
}

void SmsSettings::setAutoLogin(bool on)
{
    gw::EnsureProgramLogFolder();
    userIni().writeString(Member, QStringLiteral("SMSAUTO"), on ? QStringLiteral("Y") : QStringLiteral("N"));
}

void SmsSettings::setMemberId(const QString &id)
{
    gw::EnsureProgramLogFolder();
    userIni().writeString(Member, QStringLiteral("SMSID"), id);
}

void SmsSettings::setReplyNumber(const QString &number)
{
    gw::EnsureProgramLogFolder();
    userIni().writeString(Member, QStringLiteral("SMSREQ"), number);
}

// The ID is the key and the value stays empty, so adding the same ID again makes no second entry.
void SmsSettings::addLogEntry(const QString &id)
{
    gw::EnsureProgramLogFolder();
    userIni().writeString(QStringLiteral("SMSLOG"), id, QString());
}

void SmsSettings::setLastMessage(const QString &text)
{
    gw::EnsureProgramLogFolder();
    // QSaveFile writes to a temporary file and replaces the old one only at commit(), so an
    // interrupted write leaves the previous message intact. Failures are not reported to the
    // caller.
    QSaveFile file(memoPath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(cp949::encode(text));
        file.commit();
    }
}
