#include "core/gw_error.h"
#include "core/ini_file.h"
#include "core/server_folder.h"
#include "foundation/form_postcode.h"
#include "foundation/postcode_lookup.h"
#include "foundation/txpostcode.h"
#include "tests/foundation/postal_stand_in.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace gw;
using gw::test::PostalStandIn;
using gw::test::ScriptedPrompts;
using gw::test::TestFolders;

namespace {

const QByteArray kPath = "/postal/retrieveNewAdressService/retrieveNewAdressService/getNewAddressList";
// Already percent-encoded, and expected in the target exactly like this. Encoding it a second time
// would turn %2F into %252F.
const QString kKey = QStringLiteral("ab%2Fcd%3D%3D");

// The texts go into the XML unescaped, so an argument must not contain an ampersand or a less-than
// sign.
QByteArray element(const char *zip, const char *lot, const char *road)
{
    return QByteArray("<newAddressList><zipNo>") + zip + "</zipNo><lnmAdres>" + lot
           + "</lnmAdres><rnAdres>" + road + "</rnAdres></newAddressList>";
}

// With no elements and the default "Y" this is a successful answer that holds no rows; with "N"
// the parser returns false.
QByteArray answer(const QByteArray &elements, const char *ok = "Y")
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NewAddressListResponse>"
                      "<cmmMsgHeader><requestMsgId></requestMsgId><successYN>")
           + ok + "</successYN></cmmMsgHeader>" + elements + "</NewAddressListResponse>";
}

struct PostalLookupTest : ::testing::Test {
    TestFolders folders;
    ScriptedPrompts prompts;
    PostalStandIn server;

    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        IniFile ini(ProgramUserIniPath());
        // The fixture's members are constructed before SetUp runs, so the server's address is
        // already known here.
        ini.writeString("POSTAL", "HOST", server.base());
        ini.writeString("POSTAL", "SERVICEKEY", kKey);
        // A short limit, so that the test with the silent server ends well inside the 3000 ms it
        // allows.
        ini.writeString("POSTAL", "TIMEOUT", "700");
    }
    // Queues the answer to one request. A lookup that sends two requests needs two calls, in the
    // order of the requests.
    void reply(const QByteArray &body, int status = 200)
    {
        server.answers.enqueue({status, body});
    }
};

} // namespace

TEST(PostalQuery, TermIsFormEncodedWithLowerCaseHexAndKeyAsStored)
{
    // A space becomes a plus sign, and a Hangul syllable becomes its three UTF-8 bytes: 세 gives
    // %ec%84%b8.
    EXPECT_EQ(FormEncodeTerm("세종로 81-3"), QByteArray("%ec%84%b8%ec%a2%85%eb%a1%9c+81-3"));
    // A literal plus must be encoded because a bare one stands for a space; a bare ampersand or
    // equals sign would break up the query string.
    EXPECT_EQ(FormEncodeTerm("a!$'()*-.@_~+/&="), QByteArray("a!$'()*-.@_%7e%2b%2f%26%3d"));
    EXPECT_EQ(RoadAddressTarget("03154", "post", kKey),
              kPath + "?searchSe=post&srchwrd=03154&ServiceKey=ab%2Fcd%3D%3D");
}

TEST(PostalQuery, AnswerGivesTwoRowsPerElementEachWithItsOwnCode)
{
    QList<RoadAddressRow> rows;
    // Three elements carry a code and give two rows each, hence six: rows 0 and 1 are 03154, 2 and
    // 3 are 01000, 4 and 5 are 02000. The even row holds the lot-number address, the odd one the
    // road-name address.
    const QByteArray xml = answer(element("03154", "서울 종로구 세종로 81-3", "서울 종로구 세종대로 175 (세종로)")
                                  + element("01000", "A동 1", "A로 1")
                                  + element("", "무번지", "무도로") // no code: no row
                                  + element("02000", "B동 2", "B로 2"));
    EXPECT_TRUE(ParseRoadAddressReply(xml, rows));
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].zipCode, "03154");
    EXPECT_EQ(rows[0].address, "서울 종로구 세종로 81-3");
    EXPECT_EQ(rows[1].address, "서울 종로구 세종대로 175 (세종로)");
    EXPECT_EQ(rows[3].zipCode, "01000");
    EXPECT_EQ(rows[5].address, "B로 2");
    // The sort has to be stable, or the road-name row could come before the lot-number row of the
    // same code.
    SortRoadAddressRows(rows);
    EXPECT_EQ(rows[0].zipCode, "01000");
    EXPECT_EQ(rows[1].address, "A로 1"); // order within one code kept
    EXPECT_EQ(rows[5].zipCode, "03154");

    QList<RoadAddressRow> none;
    // A header that reports failure and text that is not XML both give false and leave the list
    // empty.
    EXPECT_FALSE(ParseRoadAddressReply(answer({}, "N"), none));
    EXPECT_FALSE(ParseRoadAddressReply("not xml <", none));
    EXPECT_TRUE(none.isEmpty());
}

TEST(PostalQuery, OutsideTextIsFittedToCp949Widths)
{
    QList<RoadAddressRow> rows;
    const QString longAddress = QString(40, QChar(0xAC00)); // 80 bytes
    ParseRoadAddressReply(answer(element("12345678", (longAddress.toUtf8() + "😀").constData(), "도로 😀 1")), rows);
    ASSERT_EQ(rows.size(), 2);
    // The eight digits sent are cut to seven.
    EXPECT_EQ(rows[0].zipCode, "1234567");
    // A Hangul syllable takes two bytes in CP949, so the 80 bytes are cut to 70, which is 35
    // syllables. The emoji lay behind the cut and leaves no trace.
    EXPECT_EQ(rows[0].address, QString(35, QChar(0xAC00)));
    // The emoji has no CP949 form and becomes one question mark, although it takes two QChars in a
    // QString.
    EXPECT_EQ(rows[1].address, "도로 ? 1");
}

TEST_F(PostalLookupTest, OneAnswerIsTakenAtOnceAndSplitAtTheParenthesis)
{
    reply(answer(element("03172", "세종대로 175 (세종로)", "")));
    // A lone lot-number element with an empty road-name gives one row.
    TxPostCode pc;
    // The blanks around the code are trimmed before the request is built, as the target below
    // shows.
    EXPECT_TRUE(pc.FindByZipCode(" 03172 ", ""));
    ASSERT_EQ(server.targets.size(), 1);
    EXPECT_EQ(server.targets[0], kPath + "?searchSe=post&srchwrd=03172&ServiceKey=ab%2Fcd%3D%3D");
    EXPECT_EQ(server.versions[0], "HTTP/1.1");
    EXPECT_EQ(pc.ZipCode, "03172");
    // The split falls right before the parenthesis, so the blank in front of it stays at the end
    // of Address1.
    EXPECT_EQ(pc.Address1, "세종대로 175 ");
    EXPECT_EQ(pc.Address2, "(세종로)");
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(PostalLookupTest, ZipLookupWithAnAddressAlreadyThereSendsNothing)
{
    TxPostCode pc;
    // The zip lookup runs only while the address is still empty; the next call shows that a blank
    // code is refused as well.
    EXPECT_FALSE(pc.FindByZipCode("03172", "서울"));
    EXPECT_FALSE(pc.FindByZipCode("  ", ""));
    EXPECT_TRUE(server.targets.isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(PostalLookupTest, SeveralAnswersAreShownInThePickerSortedByCode)
{
    server.answers.enqueue({200, answer(element("03154", "세종로 81-3", "세종대로 175 (세종로)")
                                        + element("01000", "가동 1", "가로 1")),
                            false, /*chunked=*/true});
    int shownRows = 0;
    // The handler runs inside FindByAddress while the picker is open. shownRows stays 0 if no
    // picker appears, so the check after the call also proves that one did.
    prompts.answerDialog([&](QDialog *d) {
        auto *grid = d->findChild<QTableWidget *>("DBGrid1");
        shownRows = grid->rowCount();
        EXPECT_EQ(grid->item(0, 0)->text(), "01000");
        // After sorting, rows 0 and 1 belong to 01000 and rows 2 and 3 to 03154, so row 3 is the
        // road-name address of 03154.
        grid->setCurrentCell(3, 0);
        d->findChild<QPushButton *>("BitBtnOK")->click();
        return d->result();
    });
    TxPostCode pc;
    EXPECT_TRUE(pc.FindByAddress("세종로 81-3"));
    EXPECT_EQ(shownRows, 4);
    EXPECT_EQ(server.targets.value(0),
              kPath + "?searchSe=dong&srchwrd=%ec%84%b8%ec%a2%85%eb%a1%9c+81-3&ServiceKey=ab%2Fcd%3D%3D");
    EXPECT_EQ(pc.ZipCode, "03154");
    EXPECT_EQ(pc.Address1, "세종대로 175 ");
    EXPECT_EQ(pc.Address2, "(세종로)");
}

TEST_F(PostalLookupTest, CancelledPickerTakesNothing)
{
    // One element with both addresses gives two rows, which is enough to open the picker.
    reply(answer(element("03154", "가", "나")));
    prompts.answerDialog([](QDialog *d) {
        d->findChild<QPushButton *>("BitBtnCancel")->click();
        return d->result();
    });
    TxPostCode pc;
    EXPECT_FALSE(pc.FindByZipCode("03154", ""));
    EXPECT_TRUE(pc.ZipCode.isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(PostalLookupTest, RoadSearchRunsWhenTheLotSearchFailsOrFindsNothing)
{
    // "N" is a failed search and "Y" without elements an empty one; both must lead on to the road
    // search.
    for (const char *firstHeader : {"N", "Y"}) {
        // Both rounds share one server, so the targets of the first would spoil the count of the
        // second.
        server.targets.clear();
        reply(answer({}, firstHeader));
        reply(answer(element("04524", "가", "")));
        TxPostCode pc;
        EXPECT_TRUE(pc.FindByAddress("세종대로")) << firstHeader;
        ASSERT_EQ(server.targets.size(), 2);
        EXPECT_TRUE(server.targets[0].contains("searchSe=dong"));
        EXPECT_TRUE(server.targets[1].contains("searchSe=road"));
        EXPECT_EQ(pc.ZipCode, "04524");
    }
}

TEST_F(PostalLookupTest, NoAnswerShowsTheLookupsMessage)
{
    reply(answer({}, "N"));
    TxPostCode pc;
    EXPECT_FALSE(pc.FindByZipCode("99999", ""));
    EXPECT_EQ(prompts.messages(), QStringList{"해당 우편번호가 없습니다. 확인요망"});

    prompts.clear();
    // An address lookup asks twice, by lot and then by road, so it needs two empty answers before
    // its single message appears.
    reply(answer({}));
    reply(answer({}));
    EXPECT_FALSE(pc.FindByAddress("없는동 1"));
    EXPECT_EQ(prompts.messages(), QStringList{TxPostCode::howToMessage()});
    EXPECT_FALSE(pc.FindByAddress("  "));
    // One request from the zip lookup and two from the address lookup; the blank term adds none.
    EXPECT_EQ(server.targets.size(), 3);
    EXPECT_TRUE(pc.ZipCode.isEmpty());
}

TEST_F(PostalLookupTest, ServerErrorAndTimeOutAreReportedWithinTheTimeLimit)
{
    reply("<html>oops</html>", 500);
    TxPostCode pc;
    EXPECT_FALSE(pc.FindByZipCode("03154", ""));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains("오류")) << prompts.messages()[0].toStdString();

    prompts.clear();
    // The server takes the request but never answers, so only the lookup's own time limit can end
    // the wait.
    server.answers.enqueue({200, {}, /*silent=*/true});
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(pc.FindByAddress("세종로 1"));
    EXPECT_LT(clock.elapsed(), 3000);
    // The count includes the zip request answered with status 500 above.
    EXPECT_EQ(server.targets.size(), 2); // no road search after a failed request
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains("응답")) << prompts.messages()[0].toStdString();
    EXPECT_TRUE(pc.ZipCode.isEmpty());
}

// A new installation has no postal service: an Enter in an address or zip
// field looks nothing up and says nothing.
TEST_F(PostalLookupTest, NotSetUpSendsNothingAndSaysNothing)
{
    // Overwrites the host that SetUp stored; the key and the time limit stay in place.
    IniFile(ProgramUserIniPath()).writeString("POSTAL", "HOST", "");
    TxPostCode pc;
    EXPECT_FALSE(pc.FindByZipCode("03154", ""));
    EXPECT_FALSE(pc.FindByAddress("세종로 81-3"));
    EXPECT_FALSE(pc.FindByAddress("  "));
    EXPECT_TRUE(server.targets.isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    // The request itself still refuses with its reason.
    QList<RoadAddressRow> rows;
    EXPECT_THROW(FetchRoadAddresses("03154", "post", rows), UserError);
}

TEST_F(PostalLookupTest, RefusedConnectionIsReported)
{
    QTcpServer closed;
    closed.listen(QHostAddress("127.0.0.1"), 0);
    // Listening on port 0 lets the system choose a free port. Its number must be read before
    // close, since serverPort gives 0 afterwards; once closed, nothing listens there and a
    // connection is refused.
    const quint16 port = closed.serverPort();
    closed.close();
    IniFile(ProgramUserIniPath()).writeString("POSTAL", "HOST", QString("http://127.0.0.1:%1").arg(port));
    TxPostCode pc;
    EXPECT_FALSE(pc.FindByZipCode("03154", ""));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains("연결"));
}
