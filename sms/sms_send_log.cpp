/*
 * Writes one text file per bulk send, named after the minute it is given.
 */
#include "sms/sms_send_log.h"

#include "core/dir_routines.h"
#include "core/paths.h"

QString WriteSmsSendLog(const QString &dataFolder, const QDateTime &now, int count,
                        const QString &replyNumber, const QString &message)
{
    // An empty result means there is no folder to use; the path is then put together by hand, so
    // that the write reports a full path when it fails.
    QString folder = gw::EnsureFolder(dataFolder, QStringLiteral("LOG"));
    if (folder.isEmpty())
        folder = gw::JoinPath(dataFolder, QStringLiteral("LOG")) + QLatin1Char('/');
    const QString path = folder + QStringLiteral("xSMS") + now.toString(QStringLiteral("yyyyMMddHHmm"))
        + QStringLiteral(".TXT");
    gw::SaveTextToFile(QString::number(count) + QStringLiteral("건 ") + replyNumber + QLatin1Char(' ') + message,
                       path);
    return path;
}
