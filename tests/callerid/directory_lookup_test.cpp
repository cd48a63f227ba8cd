// Phone-directory lookup: the answer scan, the address tidying, the cache
// and the requests against a small HTTP server on 127.0.0.1.

#include "callerid/directory_lookup.h"
#include "core/ini_file.h"
#include "tests/callerid/local_http_server.h"
#include "tests/support/test_folders.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace gw;
using gw::test::LocalHttpServer;

namespace {

// Checks the text functions on fixed strings first, then runs DirectoryLookup against a local HTTP
// server. lookup() returns true when it starts a request; the answer comes in through the event
// loop, a usable one goes into DirectoryCache, and finished() reports the outcome in its second
// argument. Later lookups find the number in the cache and send nothing, while a failed one leaves
// no entry and can be asked again. The answer here has two results, and only the first is to be
// used.
const QByteArray kAnswer = QStringLiteral(
    R"({"status":"OK","total":2,"items":[{"name":"행복상사","address_name":"서울-중구-을지로2가-12-3",)"
    R"("category_name":"도소매😀"},{"name":"second","address_name":"x","category_name":"y"}]})").toUtf8();

TEST(DirectoryLookup, TidyAddressDashes)
{
    // A dash between two digits stays, as in 12-3; one between a letter and a digit, as in 가-12,
    // becomes a blank. At the start the next character decides: "-5" keeps its dash and "-x" does
    // not.
    const struct {
        const char *in, *out;
    } rows[] = {
        {"서울-중구-을지로2가-12-3", "서울 중구 을지로2가 12-3"},
        {"서울-중구-을지로-가", "서울 중구 을지로 가"},
        {"a-1-", "a 1-"},      // the last character is never scanned
        {"-5", "-5"},
        {"-x", " x"},
        {"-", "-"},
        {"", ""},
    };
    for (const auto &r : rows)
        EXPECT_EQ(TidyAddressDashes(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.in;
}

TEST(DirectoryLookup, AnswerIsScannedForTheFirstResult)
{
    // The same three strings are used for all the answers, so a value left over from an earlier
    // one would show.
    QString name, address, category;
    ASSERT_TRUE(ParseDirectoryReply(kAnswer, name, address, category));
    EXPECT_EQ(name, "행복상사");
    EXPECT_EQ(address, "서울-중구-을지로2가-12-3");
    EXPECT_EQ(category, "도소매?"); // a character CP949 cannot hold

    // Name only; no address after it.
    ASSERT_TRUE(ParseDirectoryReply(R"({"status":"OK","items":[{"name":"A상회"}]})", name, address,
                                    category));
    EXPECT_EQ(name, "A상회");
    // The answer before had filled the address, so the parser has to clear it when no address
    // follows the name.
    EXPECT_EQ(address, "");
    // No name, an empty name, a name key before the 20th character, nothing.
    EXPECT_FALSE(ParseDirectoryReply(R"({"status":"OK","items":[]})", name, address, category));
    EXPECT_FALSE(ParseDirectoryReply(R"({"status":"OK","items":[{"name":""}]})", name, address, category));
    // In the accepted answer above, the name key starts at the 26th character; here it starts at
    // the 2nd and is passed over.
    EXPECT_FALSE(ParseDirectoryReply(R"({"name":"early"})", name, address, category));
    EXPECT_FALSE(ParseDirectoryReply(QByteArray(), name, address, category));
    // Without the closing quote there is no complete name, so an answer cut off in the middle is
    // refused.
    EXPECT_FALSE(ParseDirectoryReply(R"({"status":"OK","items":[{"name":"unclosed)", name, address, category));
}

TEST(DirectoryLookup, CacheFindsTheFirstRowAndTidiesOnRequest)
{
    DirectoryCache cache;
    QSignalSpy posted(&cache, &DirectoryCache::posted);
    cache.post({"0212345678", "가게", "서울-중구-12-3", "식당"});
    // A second entry for the same number is added, not merged, and is announced too. The search
    // still returns the first one, so the older entry wins.
    cache.post({"0212345678", "second", "", ""});
    EXPECT_EQ(posted.count(), 2);
    // Filled in beforehand to show that a miss empties the output instead of leaving the old text.
    QString name = "x", address, category;
    EXPECT_FALSE(FindDirectoryCache(cache, "0311112222", true, name, address, category));
    EXPECT_EQ(name, "");
    ASSERT_TRUE(FindDirectoryCache(cache, "0212345678", false, name, address, category));
    EXPECT_EQ(name, "가게");
    EXPECT_EQ(address, "서울-중구-12-3");
    // The third argument asks for the tidied address; the row found is the same.
    ASSERT_TRUE(FindDirectoryCache(cache, "0212345678", true, name, address, category));
    EXPECT_EQ(address, "서울 중구 12-3");
    EXPECT_EQ(category, "식당");
    // The call log's padded TEL and the trimmed number are one key.
    cache.post({"0317778888    ", "padded", "", ""});
    EXPECT_TRUE(FindDirectoryCache(cache, "0317778888", false, name, address, category));
    EXPECT_TRUE(FindDirectoryCache(cache, "0212345678    ", false, name, address, category));
    EXPECT_EQ(name, "가게");
}

TEST(DirectoryLookup, SettingsAndRequestAddress)
{
    test::TestFolders folders;
    EXPECT_FALSE(LoadDirectorySettings().isSetUp());
    IniFile ini(folders.programLog() + "GWTYPE.INI");
    // The port is part of the host setting: the text after the colon becomes port 8443 of the
    // request address.
    ini.writeString("WEB114", "HOST", "dir.example:8443");
    ini.writeString("WEB114", "KEY", "ab+c/d==");
    // A lower-case y is enough to switch to https.
    ini.writeString("WEB114", "HTTPS", "y");
    const DirectorySettings s = LoadDirectorySettings();
    ASSERT_TRUE(s.isSetUp());
    // The number carries an & and an = that would start a parameter of its own if it were put in
    // as it stands. They come out as %26 and %3D, and the blank at the end is dropped.
    const QUrl url = DirectoryRequestUrl(s, "02&x=1 ");
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), "dir.example");
    EXPECT_EQ(url.port(), 8443);
    EXPECT_EQ(url.path(), "/free/v1/search");
    // Outside text stays data: every value is encoded, the keys keep their order.
    const QByteArray query = url.toEncoded(QUrl::FullyEncoded).mid(url.toEncoded().indexOf('?') + 1);
    // The + of the key has to become %2B, because a plain + in a query is commonly read as a
    // blank.
    EXPECT_EQ(query, "key=ab%2Bc%2Fd%3D%3D&query=02%26x%3D1&queryfield=nm&x=303802.6&y=543536.2"
                     "&coordtype=katech&range=92000&offset=1&limit=2&category=&addrcode=&callback="
                     "&type=json&sort=dis");
}

// A lookup wired to the local server, without proxy, with a short time-out.
struct LookupFixture {
    // The order matters: the spy goes first, then the lookup, then the cache it points to, and the
    // server last.
    LocalHttpServer server;
    DirectoryCache cache;
    std::unique_ptr<DirectoryLookup> lookup;
    std::unique_ptr<QSignalSpy> finished;

    // The host setting comes from the running server, so the lookup is created in the body once
    // the server exists. The key contains + and =, so a fault in the encoding would show in the
    // request.
    LookupFixture()
    {
        DirectorySettings s;
        s.host = server.hostSetting();
        s.key = QStringLiteral("k+ey=");
        lookup = std::make_unique<DirectoryLookup>(&cache, s);
        finished = std::make_unique<QSignalSpy>(lookup.get(), &DirectoryLookup::finished);
    }
    // The count runs from the start of the fixture, not from the last wait: after a third lookup
    // the caller waits for 3. Waiting also runs the event loop, without which no answer would
    // arrive.
    bool waitFinished(int count, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return finished->count() >= count; }, ms);
    }
};

TEST(DirectoryLookup, AnswerIsCachedAndACachedNumberIsNotAskedAgain)
{
    LookupFixture f;
    ASSERT_TRUE(f.server.isListening());
    f.server.body = kAnswer;
    ASSERT_TRUE(f.lookup->lookup("0212345678"));
    ASSERT_TRUE(f.waitFinished(1));
    // The second argument of the signal is the success flag.
    EXPECT_EQ(f.finished->at(0).at(1).toBool(), true);
    ASSERT_EQ(f.server.targets.size(), 1);
    // The server keeps the address as it was sent, so decoding it here checks the encoding from
    // end to end.
    const QUrlQuery q(QUrl(QString::fromLatin1(f.server.targets.at(0))));
    EXPECT_EQ(q.queryItemValue("key", QUrl::FullyDecoded), "k+ey=");
    EXPECT_EQ(q.queryItemValue("query", QUrl::FullyDecoded), "0212345678");

    QString name, address, category;
    ASSERT_TRUE(FindDirectoryCache(f.cache, "0212345678", false, name, address, category));
    EXPECT_EQ(name, "행복상사");

    // False means that no request was started, as the number is already in the cache.
    EXPECT_FALSE(f.lookup->lookup("0212345678"));
    QTest::qWait(100);
    EXPECT_EQ(f.server.targets.size(), 1);
    EXPECT_EQ(f.cache.size(), 1);
}

TEST(DirectoryLookup, OneRequestInFlightPerNumber)
{
    LookupFixture f;
    // The server holds back its answers until released, so the first request is certain to be
    // still open when the same number is asked for again.
    f.server.mode = LocalHttpServer::Mode::Hold;
    f.server.body = kAnswer;
    EXPECT_TRUE(f.lookup->lookup("0212345678"));
    // The cache is still empty here, so only the record of open requests can refuse the number.
    EXPECT_FALSE(f.lookup->lookup("0212345678"));
    EXPECT_TRUE(f.lookup->lookup("0311112222"));
    // Both requests must have reached the server before the answers are released.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.server.targets.size() == 2; }, 5000));
    EXPECT_TRUE(f.lookup->inFlight("0212345678"));
    f.server.releaseHeld();
    ASSERT_TRUE(f.waitFinished(2));
    EXPECT_EQ(f.server.targets.size(), 2);
    EXPECT_EQ(f.cache.size(), 2);
    EXPECT_EQ(f.lookup->pendingCount(), 0);
}

TEST(DirectoryLookup, FailedLookupsAreDroppedAndAskedAgain)
{
    LookupFixture f;
    // Error status.
    f.server.status = 500;
    // The body would be a good answer, so it is the status alone that makes this lookup fail.
    f.server.body = kAnswer;
    ASSERT_TRUE(f.lookup->lookup("0212345678"));
    ASSERT_TRUE(f.waitFinished(1));
    EXPECT_FALSE(f.finished->at(0).at(1).toBool());
    EXPECT_EQ(f.cache.size(), 0);
    // An answer without a name.
    f.server.status = 200;
    f.server.body = R"({"status":"OK","total":0,"items":[]})";
    ASSERT_TRUE(f.lookup->lookup("0212345678"));
    ASSERT_TRUE(f.waitFinished(2));
    EXPECT_EQ(f.cache.size(), 0);
    // Time-out: the server never answers.
    f.server.mode = LocalHttpServer::Mode::Hold;
    // Well below the five seconds waitFinished() allows, so the time-out ends the request before
    // the test gives up.
    f.lookup->setTimeout(300);
    ASSERT_TRUE(f.lookup->lookup("0212345678"));
    ASSERT_TRUE(f.waitFinished(3));
    EXPECT_FALSE(f.finished->at(2).at(1).toBool());
    EXPECT_EQ(f.cache.size(), 0);
    // The mark for an open request has to go after a failure too; otherwise lookup() would refuse
    // this number from then on.
    EXPECT_FALSE(f.lookup->inFlight("0212345678"));
    EXPECT_EQ(f.server.targets.size(), 3); // each failure was asked again
}

TEST(DirectoryLookup, AnOversizedAnswerStopsAtTheLimitAndIsDropped)
{
    // A whole answer followed by 5 MB of blanks, once announced by its
    // length and once running to the close: the reading stops at the limit,
    // nothing is read from it and the number is asked again next time.
    for (const bool sendLength : {true, false}) {
        SCOPED_TRACE(sendLength ? "with a length" : "to the close");
        LookupFixture f;
        // Long enough that the size limit ends the request and not the time-out, which would give
        // the same false result.
        f.lookup->setTimeout(30000);
        f.server.body = kAnswer + QByteArray(5 * 1024 * 1024, ' ');
        f.server.sendLength = sendLength;
        ASSERT_TRUE(f.lookup->lookup("0212345678"));
        ASSERT_TRUE(f.waitFinished(1, 30000));
        EXPECT_FALSE(f.finished->at(0).at(1).toBool());
        EXPECT_EQ(f.cache.size(), 0);
        EXPECT_FALSE(f.lookup->inFlight("0212345678"));
    }
    // Within the limit the same answer is read.
    LookupFixture f;
    // Padded to exactly kMaxDirectoryReply bytes, so the limit itself is still accepted.
    f.server.body = kAnswer + QByteArray(kMaxDirectoryReply - kAnswer.size(), ' ');
    f.server.sendLength = false;
    ASSERT_TRUE(f.lookup->lookup("0212345678"));
    ASSERT_TRUE(f.waitFinished(1));
    EXPECT_TRUE(f.finished->at(0).at(1).toBool());
    EXPECT_EQ(f.cache.size(), 1);
}

TEST(DirectoryLookup, NotSetUpSendsNothing)
{
    LocalHttpServer server;
    DirectoryCache cache;
    DirectorySettings s;
    s.host = server.hostSetting(); // host without key
    DirectoryLookup lookup(&cache, s);
    EXPECT_FALSE(lookup.lookup("0212345678"));
    // Gives a wrongly sent request time to reach the server before its list is checked.
    QTest::qWait(100);
    EXPECT_TRUE(server.targets.isEmpty());
}

} // namespace
