// Answers and files from outside, run under AddressSanitizer and
// UndefinedBehaviorSanitizer: HTTP responses as the area-code download, the
// postal search, the phone-directory lookup and the SMS service receive them
// (byte by byte as they arrive, mutated and cut short), the answers of the
// phone directory and of the SMS service as their readers take them, and
// courier area-code files with their wildcard patterns, matched against
// addresses. Every case must end with an answer within the reader's limits
// and texts that CP949 holds, never a crash, a sanitizer report or a hang
// (an alarm ends a case that takes longer than kCaseSeconds).
//
//   outside_fuzz [CASES [SEED]]    defaults 20000 and 1; GW_FUZZ_CASES and
//                                  GW_FUZZ_SEED set them too
#include "callerid/directory_reply.h"
#include "core/cp949.h"
#include "foundation/http_reply.h"
#include "sms/sms_answer.h"
#include "waybills/krd_area_codes.h"

#include <QJsonObject>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <random>

#include <unistd.h>

using namespace gw;

namespace {

constexpr int kCaseSeconds = 10;

[[noreturn]] void fail(const char *what, const QByteArray &input)
{
    std::fprintf(stderr, "outside_fuzz: %s\n%s\n", what, input.left(400).toHex().constData());
    std::_Exit(1);
}

QByteArray mutate(QByteArray bytes, std::mt19937 &rng)
{
    const char pieces[][32] = {"\r\n", "7fffffffffffffff", "ffffffffffffffffff", "-1", "0\r\n\r\n", ";x=1",
                               "Content-Length: ", "Transfer-Encoding: chunked\r\n", "\r\n\r\n", "*", "?", "#",
                               "\"", "\\\"", "\"name\":", "\"address_name\":\"", "{\"code\":", "1e400",
                               "\xf0\x9f\x98\x80", "\xed\xa0\x80", "\xff\xfe", "\\ud83d"};
    for (int n = int(rng() % 4) + 1; n > 0; --n) {
        const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(rng() % quint32(bytes.size()));
        switch (rng() % 5) {
        case 0:
            if (!bytes.isEmpty())
                bytes[at] = char(rng());
            break;
        case 1:
            bytes.insert(at, pieces[rng() % std::size(pieces)]);
            break;
        case 2:
            bytes.truncate(at);
            break;
        case 3:
            bytes.remove(at, qsizetype(rng() % 16));
            break;
        default:
            bytes.insert(at, QByteArray(qsizetype(rng() % 64), char('0' + rng() % 10)));
        }
    }
    return bytes;
}

// Every text a reader hands on must survive the trip to CP949 and back.
void expectCp949(const QString &text, const char *what, const QByteArray &input)
{
    if (cp949::decode(cp949::encode(text)) != text)
        fail(what, input);
}

void directoryCase(const QByteArray &answer)
{
    QString name, address, category;
    const bool found = ParseDirectoryReply(answer, name, address, category);
    if (found == name.isEmpty())
        fail("a directory answer found without a name, or a name not found", answer);
    for (const QString &t : {name, address, category})
        expectCp949(t, "a directory text CP949 cannot hold", answer);
}

void smsCase(const QByteArray &answer)
{
    QJsonObject object;
    int code = 0;
    if (!sms::ParseAnswer(answer, object, code))
        return;
    if (answer.size() > sms::kMaxAnswerBytes)
        fail("an SMS answer read past its limit", answer);
    for (const char *name : {"affiliateCode", "memberName", "text1", "text", "code", "balance"})
        expectCp949(sms::AnswerText(object, name), "an SMS text CP949 cannot hold", answer);
    int value = 7;
    for (const char *name : {"balance", "unitPrice", "number1", "affiliateCode"})
        sms::ReadAnswerInt(object, name, value);
}

void httpCase(const QByteArray &data, std::mt19937 &rng)
{
    const HttpLimits limits{qint64(64 + rng() % 2048), qint64(rng() % 4096)};
    // As it arrives: every few bytes the reader looks at what it has.
    const qsizetype step = 1 + qsizetype(rng() % 64);
    for (qsizetype n = 0; n <= data.size(); n += step) {
        for (bool closed : {false, true}) {
            int status = 0;
            QByteArray body;
            const HttpParse state = ParseHttpResponse(data.left(n), closed, limits, status, body);
            if (state == HttpParse::Complete && (body.size() > limits.maxBody || status < 100 || status > 999))
                fail("a complete answer outside its limits", data);
            if (state == HttpParse::Incomplete && closed)
                fail("a closed answer left incomplete", data);
            if (state == HttpParse::Complete && closed) {
                // The body goes on to the readers of the services' answers.
                directoryCase(body);
                smsCase(body);
            }
        }
    }
}

QByteArray randomPattern(std::mt19937 &rng)
{
    static const QStringList units = {QStringLiteral("*"), QStringLiteral("?"), QStringLiteral("#"),
                                      QStringLiteral("가"), QStringLiteral("동"), QStringLiteral("1"),
                                      QStringLiteral("a")};
    QString p;
    for (int n = int(rng() % 24); n > 0; --n)
        p += units[int(rng() % units.size())];
    return cp949::encode(p);
}

void areaCase(const QByteArray &file, std::mt19937 &rng)
{
    const AreaCodeTable rows = ParseAreaCodes(file);
    static const QString letters = QStringLiteral("가동1a 구");
    QString address;
    for (int n = int(rng() % 300); n > 0; --n)
        address += letters[int(rng() % letters.size())];
    const QString code = FindAreaCode(rows, address);
    if (cp949::encode(code).size() > 3)
        fail("an area code wider than its field", file);
}

} // namespace

int main(int argc, char **argv)
{
    const int cases = argc > 1 ? std::atoi(argv[1]) : qEnvironmentVariableIntValue("GW_FUZZ_CASES") ?: 20000;
    const unsigned seed = argc > 2 ? unsigned(std::atoi(argv[2])) : unsigned(qEnvironmentVariableIntValue("GW_FUZZ_SEED") ?: 1);
    std::mt19937 rng(seed);

    const QByteArray http[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3;x=y\r\nabc\r\n0\r\n\r\n",
        "HTTP/1.0 404 Not Found\r\nX-A: b\r\n\r\nno body length",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\nab",
        "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\nab",
        "HTTP/1.1 200 OK\r\nContent-Length: 41\r\n\r\n{\"code\":1,\"memberName\":\"\xed\x99\x8d\",\"balance\":3}",
        "HTTP/1.1 200 OK\r\n\r\n{\"status\":\"OK\",\"items\":[{\"name\":\"a\",\"address_name\":\"b\"}]}",
    };
    const QByteArray directory = QStringLiteral(
        R"({"status":"OK","total":2,"items":[{"name":"행복\"상사","address_name":"서울-중구-12-3",)"
        R"("category_name":"도소매😀"},{"name":"second","address_name":"x","category_name":"y"}]})").toUtf8();
    const QByteArray smsAnswer = QStringLiteral(
        R"({"code":1,"affiliateCode":"AFF000001","memberName":"홍길동😀","text1":"\ud83d","balance":330,)"
        R"("unitPrice":20.5,"number1":1e300})").toUtf8();
    const QByteArray area = cp949::encode(QStringLiteral(
        "PART\tCOMMON\tSTEP\r\n강남*동\tA01\t2\r\n*구*동*\tB2\t3\r\n??시#\t가나다라\t1\r\n"));

    // Crafted first: the stars that made the old matcher backtrack for
    // minutes, against a long address.
    alarm(kCaseSeconds);
    const AreaCodeTable starry = ParseAreaCodes(cp949::encode(QStringLiteral("PART\tCOMMON\r\n*가*가*가*가*가*나\tX\r\n")));
    if (!FindAreaCode(starry, QString(3000, u'가')).isEmpty())
        fail("a starred pattern matched what it cannot", {});
    for (const QByteArray &h : http)
        httpCase(h, rng);
    directoryCase(directory);
    smsCase(smsAnswer);
    // An answer one byte past the SMS limit is refused unread.
    QByteArray large = "{\"code\":1}" + QByteArray(sms::kMaxAnswerBytes, ' ');
    QJsonObject object;
    int code = 0;
    if (sms::ParseAnswer(large, object, code))
        fail("an SMS answer past its limit was read", large);
    alarm(0);

    for (int n = 0; n < cases; ++n) {
        alarm(kCaseSeconds);
        if (n % 4 == 0) {
            httpCase(mutate(http[rng() % std::size(http)], rng), rng);
        } else if (n % 4 == 2) {
            directoryCase(mutate(directory, rng));
            smsCase(mutate(smsAnswer, rng));
        } else {
            QByteArray file = area;
            for (int rows = int(rng() % 6); rows > 0; --rows)
                file += randomPattern(rng) + '\t' + randomPattern(rng).left(8) + "\r\n";
            areaCase(rng() % 3 == 0 ? mutate(file, rng) : file, rng);
        }
        alarm(0);
    }
    std::printf("outside_fuzz: %d cases, seed %u: passed\n", cases, seed);
    return 0;
}
