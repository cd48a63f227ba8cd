#pragma once
// SmsGateway over HTTPS: a small JSON protocol of our own, spoken to one
// configurable service address (the message service or a relay in front of
// it).
//
// Protocol. Every call is one POST of a JSON object (UTF-8,
// "Content-Type: application/json") to <address>/<call>; the answer is HTTP
// 200 with a JSON object that always carries "code" (the call's result code)
// and returns the call's out- and var-values under the names below. A
// missing out-text is empty; a missing var-integer keeps the value sent.
//
//   POST /login    {"id","password"}
//               -> {"code","affiliateCode","memberName","text1","text2",
//                   "text3","balance","unitPrice"}
//   POST /account  {"id","password","affiliateCode","mode","balance",
//                   "unitPrice","number1","number2"}
//               -> {"code","balance","unitPrice","text","number1","number2"}
//   POST /sms      {"kind","id","memberName","affiliateCode","dept",
//                   "to":[p1,p2,p3],"toName","from":[p1,p2,p3],"message",
//                   "date","time","balance","unitPrice"}
//               -> {"code","balance","unitPrice"}
//   POST /mms      {"kind","id","affiliateCode","to","from","title",
//                   "message","when","flags":[f1,f2,f3]}
//               -> {"code"}
//
// Every /sms and /mms body also carries "requestId", a fresh UUID per
// message: a relay on the way may repeat a request whose connection closed
// before an answer, and the service answers a repeated requestId with its
// first answer instead of sending the message again.
//
// Integers travel as JSON numbers, everything else as strings. The address
// must be https://; plain http:// is accepted only for a loopback host
// (127.0.0.0/8, ::1, localhost); no proxy is used. Answers are read through
// the program's bounded HTTP reader: a header over 64 KB or a body over
// sms::kMaxAnswerBytes stops the reading there. An HTTP status other than
// 200, a body that is not such an object (or longer than the limit), a
// network error or a call that takes longer than the time-out throws
// SmsGatewayError. Texts received are cut to what CP949 can hold.
//
// While a call waits, the caller's window keeps painting but takes no user
// input (the call cannot be re-entered from the window).

#include "sms/sms_gateway.h"

#include <QJsonObject>

class SmsHttpGateway : public SmsGateway
{
public:
    explicit SmsHttpGateway(const QString &address, int timeoutMs = 30000);

    // Empty when the address is usable, else the Korean reason it is not.
    static QString checkAddress(const QString &address);

    int login(const QString &memberId, const QString &password,
              QString &affiliateCode, QString &memberName,
              QString &text1, QString &text2, QString &text3,
              int &balance, int &unitPrice) override;
    int getAccountInfo(const QString &memberId, const QString &password,
                       const QString &affiliateCode, const QString &mode,
                       int &balance, int &unitPrice,
                       QString &text, int &number1, int &number2) override;
    int sendSms(int kind, const QString &memberId, const QString &memberName,
                const QString &affiliateCode, const QString &dept,
                const QString &to1, const QString &to2, const QString &to3,
                const QString &toName,
                const QString &from1, const QString &from2, const QString &from3,
                const QString &message, const QString &date, const QString &time,
                int &balance, int &unitPrice) override;
    int sendMms(const QString &kind, const QString &memberId,
                const QString &affiliateCode, const QString &to,
                const QString &from, const QString &title,
                const QString &message, const QString &when,
                int flag1, int flag2, int flag3) override;

private:
    QJsonObject post(const QString &call, const QJsonObject &body, int &code);

    QString m_address;
    int m_timeoutMs;
};
