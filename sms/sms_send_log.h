#pragma once
// The send log of a bulk send: LOG/xSMS<YYYYMMDDHHMM>.TXT in the data
// folder, CP949, holding "<count>건 <reply number> <message>". A log of the
// same minute is replaced.

#include <QDateTime>
#include <QString>

// Writes the log and returns its path; throws gw::UserError
// ("Error writing to " + path) when it cannot be written.
QString WriteSmsSendLog(const QString &dataFolder, const QDateTime &now, int count,
                        const QString &replyNumber, const QString &message);
