// The HTTPS/JSON gateway against the local stand-in service.
#include "sms/sms_answer.h"
#include "sms/sms_codes.h"
#include "sms/sms_http_gateway.h"
#include "tests/sms/sms_stand_in_service.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Exercises the HTTPS/JSON gateway over a real loopback connection and checks both ends: the codes
// and reference arguments the caller gets back, and the calls and balances the service recorded.
// Every fixture test starts with a new service holding one account, so charges and recorded calls
// do not carry over. Scripted answers must be queued before the call they are meant for, because
// the service takes them in order as requests arrive. The address and code tests need no service.
struct GatewayFixture : ::testing::Test {
    SmsStandInService service;
    void SetUp() override
    {
        // The service listens on any free port, so address() is usable only after this succeeds. A
        // fatal failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(service.start());
        service.addAccount("member1", {"secret", "AFF000001", QStringLiteral("홍길동"), 330, 20});
    }
};

} // namespace

TEST_F(GatewayFixture, LoginReturnsAccountValuesAndCodes)
{
    SmsHttpGateway gateway(service.address());
    QString affiliate, name, t1, t2, t3;
    int balance = 0, price = 0;
    EXPECT_EQ(gateway.login("member1", "secret", affiliate, name, t1, t2, t3, balance, price), 1);
    EXPECT_EQ(affiliate, "AFF000001");
    EXPECT_EQ(name, QStringLiteral("홍길동"));
    EXPECT_EQ(balance, 330);
    EXPECT_EQ(price, 20);

    // A known ID with a wrong password gives 99, while an ID without an account gives 41.
    EXPECT_EQ(gateway.login("member1", "wrong", affiliate, name, t1, t2, t3, balance, price), 99);
    EXPECT_EQ(gateway.login("nobody", "x", affiliate, name, t1, t2, t3, balance, price), 41);
    // Refused logins are recorded too, hence three. The fatal check also protects the index [0]
    // that follows.
    ASSERT_EQ(service.calls("login").size(), 3);
    EXPECT_EQ(service.calls("login")[0].body.value("password").toString(), "secret");
}

TEST_F(GatewayFixture, SendSmsPassesEveryArgumentAndReturnsBalance)
{
    SmsHttpGateway gateway(service.address());
    int balance = 330, price = 20;
    // The balance argument is both input and output: one message at price 20 turns 330 into 310.
    const int code = gateway.sendSms(0, "member1", QStringLiteral("홍길동"), "AFF000001", "DeptName",
                                     "010", "1234", "5678", QStringLiteral("김철수"),
                                     "02", "123", "4567", QStringLiteral("안녕\r\n"),
                                     "00000000", "000000", balance, price);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(balance, 310);
    const QJsonObject body = service.calls("sms").at(0).body;
    // The default of -1 tells a missing "kind" from a real 0, which plain toInt() would not.
    EXPECT_EQ(body.value("kind").toInt(-1), 0);
    EXPECT_EQ(body.value("to").toArray(), (QJsonArray{"010", "1234", "5678"}));
    EXPECT_EQ(body.value("from").toArray(), (QJsonArray{"02", "123", "4567"}));
    EXPECT_EQ(body.value("message").toString(), QStringLiteral("안녕\r\n"));
    EXPECT_EQ(body.value("dept").toString(), "DeptName");
    EXPECT_EQ(body.value("toName").toString(), QStringLiteral("김철수"));
}

TEST_F(GatewayFixture, TransportFailuresThrowInsteadOfReturningACode)
{
    service.script("sms", {{1, true, 0}});          // sent, answer lost

    // With 3000 ms of delay against a gateway limit of 300, the call has to give up before the
    // answer is written.
    service.script("account", {{1, false, 3000}}); // answer too late
    SmsHttpGateway gateway(service.address(), 300);
    int balance = 0, price = 0;
    EXPECT_THROW(gateway.sendSms(0, "member1", "", "", "DeptName", "010", "1", "2", "", "", "", "",
                                 "x", "00000000", "000000", balance, price),
                 SmsGatewayError);
    // A repeat of the lost request by the network layer never sends twice.
    EXPECT_EQ(service.calls("sms").size(), 1);
    // The service carries out and charges the message before it drops the connection, so 330 - 20
    // = 310 although the caller saw an exception. A caller must therefore treat the outcome as
    // unknown, not as unsent.
    EXPECT_EQ(service.account("member1").balance, 310);
    QString text;
    int n1 = 0, n2 = 0;
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(gateway.getAccountInfo("member1", "secret", "", "0", balance, price, text, n1, n2),
                 SmsGatewayError);
    // The bound lies below the scripted 3000 ms, so waiting for the late answer would fail here,
    // yet it leaves ample room above 300 for a slow machine.
    EXPECT_LT(timer.elapsed(), 2500);
}

TEST_F(GatewayFixture, AnOversizedAnswerStopsAtTheLimitAndNothingIsRead)
{
    // A whole, valid answer followed by 5 MB of blanks: the reader stops at
    // its limit and the call fails with the service's format message; no
    // value of the answer reaches the caller.
    service.script("login", {{1, false, 0, 5 * 1024 * 1024}});
    SmsHttpGateway gateway(service.address());
    QString affiliate, name, t1, t2, t3;
    // The account holds 330 and 20, so a -1 that survives proves the output was not written.
    int balance = -1, price = -1;
    try {
        gateway.login("member1", "secret", affiliate, name, t1, t2, t3, balance, price);
        // Reached only when login() returns normally. The try block replaces EXPECT_THROW because
        // the text of the exception is checked as well.
        ADD_FAILURE() << "an oversized answer was read";
    } catch (const SmsGatewayError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("문자메세지 서비스 응답 형식 오류, 서비스 업체문의"));
    }
    EXPECT_TRUE(affiliate.isEmpty());
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(balance, -1);
    EXPECT_EQ(price, -1);
    // An answer within the limit still arrives whole.
    service.script("login", {{1, false, 0, int(sms::kMaxAnswerBytes) - 200}});
    // The 200 bytes held back leave room for the JSON object itself, about 90 bytes here. A much
    // longer account name would need a wider margin to stay within the limit.
    EXPECT_EQ(gateway.login("member1", "secret", affiliate, name, t1, t2, t3, balance, price), 1);
    EXPECT_EQ(affiliate, "AFF000001");
    EXPECT_EQ(balance, 330);
}

TEST(SmsGatewayAddress, OnlyHttpsOrLoopbackHttpIsAccepted)
{
    // checkAddress() returns an empty text for an accepted address, so EXPECT_FALSE on isEmpty()
    // means refused.
    EXPECT_FALSE(SmsHttpGateway::checkAddress("").isEmpty());
    EXPECT_FALSE(SmsHttpGateway::checkAddress("http://sms.example.com/api").isEmpty());
    // A loopback host does not rescue another scheme: scheme and host are judged together.
    EXPECT_FALSE(SmsHttpGateway::checkAddress("ftp://127.0.0.1/").isEmpty());
    EXPECT_TRUE(SmsHttpGateway::checkAddress("https://sms.example.com/api").isEmpty());
    EXPECT_TRUE(SmsHttpGateway::checkAddress("http://127.0.0.1:8080").isEmpty());
    EXPECT_TRUE(SmsHttpGateway::checkAddress("http://localhost:8080").isEmpty());
    EXPECT_TRUE(SmsHttpGateway::checkAddress("http://[::1]:8080").isEmpty());

    // Constructing a gateway without an address is allowed; the error comes with the first call.
    SmsHttpGateway unset("");
    QString a, b, c, d, e;
    int balance = 0, price = 0;
    EXPECT_THROW(unset.login("x", "y", a, b, c, d, e, balance, price), SmsGatewayError);
}

TEST(SmsCodes, SuccessAndTexts)
{
    // The first argument selects MMS. Code 79 counts as sent for SMS but is a file error for MMS,
    // so the code alone does not decide success.
    EXPECT_TRUE(sms::isSendSuccess(false, 79));
    EXPECT_FALSE(sms::isSendSuccess(true, 79));
    EXPECT_EQ(sms::sendMessage(true, 79), QStringLiteral("[코드:79] MMS 파일열기오류, 확인요망"));
    EXPECT_EQ(sms::sendMessage(true, 11), QStringLiteral("[코드:11] 전화번호 이상, 번호 확인요망"));
    EXPECT_EQ(sms::sendMessage(false, 12345), QStringLiteral("해당 오류코드 없음, 서비스 업체문의"));
    EXPECT_EQ(sms::loginMessage(99), QStringLiteral("암호 이상, 확인후 재입력 요망"));
    // Unlike sendMessage(), which has a fallback text, loginMessage() gives an empty string for
    // this code.
    EXPECT_TRUE(sms::loginMessage(5).isEmpty());
}
