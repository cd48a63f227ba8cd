#include "sms/sms_http_gateway.h"

#include "core/cp949.h"
#include "core/outside_wait.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

QString text(const QJsonObject &answer, const char *name)
{
    return cp949::replaceUnencodable(answer.value(QLatin1String(name)).toString());
}

void readInt(const QJsonObject &answer, const char *name, int &value)
{
    const QJsonValue v = answer.value(QLatin1String(name));
    if (v.isDouble())
        value = v.toInt(value);
}

} // namespace

SmsHttpGateway::SmsHttpGateway(const QString &address, int timeoutMs)
    : m_base(address.trimmed()), m_timeoutMs(timeoutMs)
{
    if (isLoopbackHost(m_base.host()))
        m_manager.setProxy(QNetworkProxy::NoProxy);
}

QString SmsHttpGateway::checkAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("문자메세지 서비스 주소가 설정되어 있지 않습니다. 설정후 이용 요망");
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QStringLiteral("문자메세지 서비스 주소가 올바르지 않습니다. 설정 확인 요망");
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return QStringLiteral("문자메세지 서비스 주소는 https:// 로 시작해야 합니다. 설정 확인 요망");
    return {};
}

QJsonObject SmsHttpGateway::post(const QString &call, const QJsonObject &body, int &code)
{
    const QString problem = checkAddress(m_base.toString());
    if (!problem.isEmpty())
        throw SmsGatewayError(problem);

    QUrl url = m_base;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + call);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/json; charset=utf-8"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);

    QNetworkReply *reply =
        m_manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        gw::WaitForOutside(loop);

    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray data = reply->isOpen() ? reply->readAll() : QByteArray();
    reply->deleteLater();

    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw SmsGatewayError(QStringLiteral("문자메세지 서비스 응답 시간 초과, 잠시후 재접속 요망"));
    if (error != QNetworkReply::NoError && status == 0)
        throw SmsGatewayError(QStringLiteral("문자메세지 서비스 연결 실패, 인터넷 회선 및 서버 연결 확인 요망"));
    if (status != 200)
        throw SmsGatewayError(QStringLiteral("문자메세지 서비스 응답 오류 (HTTP %1), 잠시후 재접속 요망")
                                  .arg(status));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    const QJsonValue codeValue = document.object().value(QLatin1String("code"));
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || !codeValue.isDouble())
        throw SmsGatewayError(QStringLiteral("문자메세지 서비스 응답 형식 오류, 서비스 업체문의"));
    code = codeValue.toInt();
    return document.object();
}

int SmsHttpGateway::login(const QString &memberId, const QString &password,
                          QString &affiliateCode, QString &memberName,
                          QString &text1, QString &text2, QString &text3,
                          int &balance, int &unitPrice)
{
    int code = 0;
    const QJsonObject answer = post(QStringLiteral("login"),
                                    {{"id", memberId}, {"password", password}}, code);
    affiliateCode = text(answer, "affiliateCode");
    memberName = text(answer, "memberName");
    text1 = text(answer, "text1");
    text2 = text(answer, "text2");
    text3 = text(answer, "text3");
    readInt(answer, "balance", balance);
    readInt(answer, "unitPrice", unitPrice);
    return code;
}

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
    readInt(answer, "balance", balance);
    readInt(answer, "unitPrice", unitPrice);
    textOut = text(answer, "text");
    readInt(answer, "number1", number1);
    readInt(answer, "number2", number2);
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
    readInt(answer, "balance", balance);
    readInt(answer, "unitPrice", unitPrice);
    return code;
}

int SmsHttpGateway::sendMms(const QString &kind, const QString &memberId,
                            const QString &affiliateCode, const QString &to,
                            const QString &from, const QString &title,
                            const QString &message, const QString &when,
                            int flag1, int flag2, int flag3)
{
    int code = 0;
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
