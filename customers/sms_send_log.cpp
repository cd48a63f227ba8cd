/*
 * Writes one text file for an SMS send, holding the count, the reply number and the message in
 * CP949, and returns its path or throws a UserError.
 */
#include "sms_send_log.h"

#include "cp949.h"
#include "gw_error.h"
#include "paths.h"

#include <QFile>

QString WriteSmsSendLog(const QString &dataFolder, const QDateTime &now, int count,
                        const QString &replyNumber, const QString &message)
{
    const QString folder = gw::EnsureFolder(dataFolder, QStringLiteral("LOG"));
    // A send at 14:07 on 5 March 2024 gives xSMS202403051407.TXT; a file already of that name is
    // replaced. Without a folder the path is still built, for the error text.
    const QString path = (folder.isEmpty() ? gw::JoinPath(dataFolder, QStringLiteral("LOG")) + QLatin1Char('/')
                                           : folder)
        + QStringLiteral("xSMS") + now.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral(".TXT");
    const QByteArray bytes = cp949::encode(QString::number(count) + QStringLiteral("건 ") + replyNumber
                                           + QLatin1Char(' ') + message);
    QFile file(path);
    // The flush brings a late write error out here, while it can still be reported.
    if (folder.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size() || !file.flush())
        throw gw::UserError(QStringLiteral("Error writing to ") + path);
    return path;
}
