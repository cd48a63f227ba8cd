#pragma once
// Settings of the SMS dialog, all in the program folder's LOG:
//
//   QNUSER.INI [Member]      SMSAUTO  "Y"/"N" automatic login (default "Y")
//                            SMSID    member ID
//                            SMSREQ   reply number (default "01")
//                            SMSPASS  never written; a value left by an
//                                     earlier installation is taken once and
//                                     removed (see takeLegacyPassword)
//   QNUSER.INI [SMSLOG]      one key per member ID used in bulk mode, empty
//   QNUSER.INI [SMSSERVICE]  ADDRESS   gateway address (https://, or http://
//                                      on loopback); empty = not set up
//                            WEB       service web site (scheme and host)
//                            TEL       support telephone number (caption)
//                            AFFILIATE the installation's 9-character
//                                      affiliate code (charge page)
//                            MAKERID   the maker's own service account,
//                                      whose use is never remembered
//                                      (default "velmora")
//                            TIMEOUT   seconds a call may take (default 30)
//   SMSMEMO.INI              the plain CP949 text of the last message
//
// The password itself lives in SmsPasswordStore.

#include <QString>

struct SmsServiceSettings {
    QString address;
    QString webSite;
    QString supportTel;
    QString affiliateCode;
    QString makerId;
    int timeoutSeconds = 30;
};

class SmsSettings
{
public:
    // QNUSER.INI and SMSMEMO.INI of the program folder's LOG.
    static QString userIniPath();
    static QString memoPath();

    static SmsServiceSettings service();

    static bool autoLogin();
    static QString memberId();
    static QString replyNumber();
    // The last message; empty when none was kept.
    static QString lastMessage();

    // Returns a plain SMSPASS an earlier installation left in QNUSER.INI
    // (empty when none) and removes it from the file.
    static QString takeLegacyPassword();

    static void setAutoLogin(bool on);
    static void setMemberId(const QString &id);
    static void setReplyNumber(const QString &number);
    static void addLogEntry(const QString &id);
    static void setLastMessage(const QString &text);
};
