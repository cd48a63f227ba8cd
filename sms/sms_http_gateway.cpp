/*
 * Carries the gateway's calls to the message service as JSON bodies over HTTP POST. Each call
 * packs its arguments into one object and gives it to post(), which checks the address, sends the
 * request and returns the parsed answer together with the service's result code. The call then
 * copies the answer's fields into its reference arguments and returns the code. Transport and
 * format failures leave post() as SmsGatewayError, so a returned code is always the service's own.
 * The calls share only the address and the time-out set at construction.
 */
#include "sms/sms_http_gateway.h"

#include "foundation/http_get.h"
#include "sms/sms_answer.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

using sms::AnswerText;
using sms::ReadAnswerInt;

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

} // namespace

// The address is trimmed but not checked here, so a bad one shows only when the first call throws.
SmsHttpGateway::SmsHttpGateway(const QString &address, int timeoutMs)
    : m_address(address.trimmed()), m_timeoutMs(timeoutMs)
{
}

// Returns an empty string for a usable address, otherwise the message to show the user.
QString SmsHttpGateway::checkAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("문자메세지 서비스 주소가 설정되어 있지 않습니다. 설정후 이용 요망");
    // Strict parsing reports malformed characters as invalid, where the default mode would try to
    // repair them.
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An address typed without its scheme, such as "host/path", parses as a relative path with an
    // empty host and is refused here.
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QStringLiteral("문자메세지 서비스 주소가 올바르지 않습니다. 설정 확인 요망");
    // Plain http would carry the password and the message texts unencrypted, so it is allowed only
    // within this machine.
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return QStringLiteral("문자메세지 서비스 주소는 https:// 로 시작해야 합니다. 설정 확인 요망");
    return {};
}

// A refusal by the service is a normal return with its code; only a call without a readable answer
// throws.
QJsonObject SmsHttpGateway::post(const QString &call, const QJsonObject &body, int &code)
{
    // Checked on every call and before the request is built, so no member data goes to an address
    // that fails.
    const QString problem = checkAddress(m_address);
    if (!problem.isEmpty())
        throw SmsGatewayError(problem);

    // The address's own path is the prefix of every call.
    const gw::HttpReply reply =
        gw::HttpPost(m_address, '/' + call.toUtf8(), "application/json; charset=utf-8",
                     QJsonDocument(body).toJson(QJsonDocument::Compact), m_timeoutMs, sms::kMaxAnswerBytes);
    // The failure outcomes throw here, before the status and body are used. After a time-out it is
    // unknown whether the service acted on the request, so a message may still have been sent.
    switch (reply.outcome) {
    case gw::HttpReply::TimedOut:
        throw SmsGatewayError(QStringLiteral("문자메세지 서비스 응답 시간 초과, 잠시후 재접속 요망"));
    case gw::HttpReply::ConnectFailed:
        throw SmsGatewayError(QStringLiteral("문자메세지 서비스 연결 실패, 인터넷 회선 및 서버 연결 확인 요망"));
    case gw::HttpReply::BadReply:   // malformed, or longer than any answer is
        throw SmsGatewayError(QStringLiteral("문자메세지 서비스 응답 형식 오류, 서비스 업체문의"));
    case gw::HttpReply::Ok:
        break;
    }
    // Other success statuses, such as 204, count as errors too.
    if (reply.status != 200)
        throw SmsGatewayError(QStringLiteral("문자메세지 서비스 응답 오류 (HTTP %1), 잠시후 재접속 요망")
                                  .arg(reply.status));
    QJsonObject answer;
    if (!sms::ParseAnswer(reply.body, answer, code))
        throw SmsGatewayError(QStringLiteral("문자메세지 서비스 응답 형식 오류, 서비스 업체문의"));
    return answer;
}

int SmsHttpGateway::login(const QString &memberId, const QString &password,
                          QString &affiliateCode, QString &memberName,
                          QString &text1, QString &text2, QString &text3,
                          int &balance, int &unitPrice)
{
    int code = 0;
    const QJsonObject answer = post(QStringLiteral("login"),
                                    {{"id", memberId}, {"password", password}}, code);
    // The texts are overwritten whatever the code says, so callers must test the code before using
    // them. If post() throws, they keep their old values.
    affiliateCode = AnswerText(answer, "affiliateCode");
    memberName = AnswerText(answer, "memberName");
    text1 = AnswerText(answer, "text1");
    text2 = AnswerText(answer, "text2");
    text3 = AnswerText(answer, "text3");
    ReadAnswerInt(answer, "balance", balance);
    ReadAnswerInt(answer, "unitPrice", unitPrice);
    return code;
}

// The four integers are sent as well as read back, so the caller must initialise them.
int SmsHttpGateway::getAccountInfo(const QString &memberId, const QString &password,
                                   const QString &affiliateCode, const QString &mode,
                                   int &balance, int &unitPrice,
                                   QString &textOut, int &number1, int &number2)
{
    int code = 0;
    const QJsonObject answer = post(QStringLiteral("account"),
                                    {{"id", memberId},
                                     {"password", password},
                                     {"affiliateCode", affiliateCode},
                                     {"mode", mode},
                                     {"balance", balance},
                                     {"unitPrice", unitPrice},
                                     {"number1", number1},
                                     {"number2", number2}},
                                    code);
    ReadAnswerInt(answer, "balance", balance);
    ReadAnswerInt(answer, "unitPrice", unitPrice);
    textOut = AnswerText(answer, "text");
    ReadAnswerInt(answer, "number1", number1);
    ReadAnswerInt(answer, "number2", number2);
    return code;
}

int SmsHttpGateway::sendSms(int kind, const QString &memberId, const QString &memberName,
                            const QString &affiliateCode, const QString &dept,
                            const QString &to1, const QString &to2, const QString &to3,
                            const QString &toName,
                            const QString &from1, const QString &from2, const QString &from3,
                            const QString &message, const QString &date, const QString &time,
                            int &balance, int &unitPrice)
{
    int code = 0;
    // Each call makes a new requestId, so sending the same message again after a failure goes out
    // under a different id. The number parts travel as arrays, for example ["010","1234","5678"],
    // without being checked here.
    const QJsonObject answer = post(QStringLiteral("sms"),
                                    {{"requestId", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                     {"kind", kind},
                                     {"id", memberId},
                                     {"memberName", memberName},
                                     {"affiliateCode", affiliateCode},
                                     {"dept", dept},
                                     {"to", QJsonArray{to1, to2, to3}},
                                     {"toName", toName},
                                     {"from", QJsonArray{from1, from2, from3}},
                                     {"message", message},
                                     {"date", date},
                                     {"time", time},
                                     {"balance", balance},
                                     {"unitPrice", unitPrice}},
                                    code);
    // A loop that passes the same two variables again sends the updated values with its next
    // message.
    ReadAnswerInt(answer, "balance", balance);
    ReadAnswerInt(answer, "unitPrice", unitPrice);
    return code;
}

int SmsHttpGateway::sendMms(const QString &kind, const QString &memberId,
                            const QString &affiliateCode, const QString &to,
                            const QString &from, const QString &title,
                            const QString &message, const QString &when,
                            int flag1, int flag2, int flag3)
{
    int code = 0;
    // The answer object is dropped and only the code is kept. No balance comes back, so a caller
    // needing the new one has to ask getAccountInfo().
    post(QStringLiteral("mms"),
         {{"requestId", QUuid::createUuid().toString(QUuid::WithoutBraces)},
          {"kind", kind},
          {"id", memberId},
          {"affiliateCode", affiliateCode},
          {"to", to},
          {"from", from},
          {"title", title},
          {"message", message},
          {"when", when},
          {"flags", QJsonArray{flag1, flag2, flag3}}},
         code);
    return code;
}
