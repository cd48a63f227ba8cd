// Caller matching, the call-log row, the pop-up rule and calls that come
// while a write to the log waits.
#include "tests/callerid/callroad_fixture.h"

#include "core/action.h"
#include "core/clock.h"
#include "data/tables_service.h"
#include "engine/index.h"
#include "engine/locks.h"

#include <QFile>

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

struct CountingPopup : CallerPopup {
    void showLatestCall() override { ++shown; }
    int shown = 0;
};

const QList<CustomerRow> kCustomers = {
    {"1", "홍길동", "길동상회", "01011112222", "0212345678", "", "단골 고객"},
    {"2", "김철수", "철수상사", "01011112222", "", "0311234567", ""},
    {"3", "박영희", "영희네", "01099998888", "021234567", "", ""},
};

class CallerRoadTest : public ::testing::Test {
protected:
    void start(int edition, int layout = 1)
    {
        data = std::make_unique<CallRoadData>(edition);
        data->addCustomers(kCustomers);
        road.setPopup(&popup);
        road.setSummaryLayout(layout);
        road.openTables();
    }
    void TearDown() override
    {
        road.closeTables();
        data.reset();
    }
    std::unique_ptr<CallRoadData> data;
    CallerRoad road;
    CountingPopup popup;
};

TEST_F(CallerRoadTest, MatchesWholeKeysFirstEnteredCustomerAndWritesTheRow)
{
    start(1);
    setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 8, 7)); });
    // 9-digit caller: only the customer with exactly that number, never the
    // one whose number merely begins with it (0212345678).
    ASSERT_TRUE(road.processCallerNumber("L1", "021234567  "));
    ASSERT_TRUE(road.processCallerNumber("L2", "01011112222"));   // shared mobile
    ASSERT_TRUE(road.processCallerNumber("L3", "0212345678"));    // office phone
    ASSERT_TRUE(road.processCallerNumber("L4", "02123"));         // prefix of a key only
    ASSERT_TRUE(road.processCallerNumber("L1", ""));              // withheld
    ASSERT_TRUE(road.processCallerNumber("L1", "02\"1234567")); // quote in the number
    setClock({});

    const QJsonArray rows = data->callLogRows();
    ASSERT_EQ(rows.size(), 6);
    auto row = [&](int i) { return rows.at(i).toObject(); };
    EXPECT_EQ(row(0).value("DATE").toString(), "2026.03.05");
    EXPECT_EQ(row(0).value("TIME").toString(), "09:08:07");
    EXPECT_EQ(row(0).value("COM").toString(), "L1");
    EXPECT_EQ(row(0).value("TEL").toString(), "021234567");
    EXPECT_EQ(row(0).value("STAT").toString(), "√");
    EXPECT_EQ(row(0).value("DBNAME").toString(), "GWM");
    EXPECT_EQ(row(0).value("CODE").toString().trimmed(), "3");
    EXPECT_EQ(row(1).value("CODE").toString().trimmed(), "1");   // entered first
    EXPECT_EQ(row(2).value("CODE").toString().trimmed(), "1");
    for (int i : {3, 5}) {
        EXPECT_EQ(row(i).value("STAT").toString(), "") << i;
        EXPECT_EQ(row(i).value("CODE").toString(), "") << i;
        EXPECT_NE(row(i).value("NULL").toString(), "T") << i;
    }
    EXPECT_EQ(row(5).value("TEL").toString(), "02\"1234567");
    EXPECT_EQ(row(4).value("TEL").toString(), "");
    EXPECT_EQ(row(4).value("NULL").toString(), "T");
    EXPECT_EQ(row(4).value("STAT").toString(), "미표시");

    // The summary of the default layout and the notes, only where there are notes.
    const QString summary = data->callLogMemo(2, "MEMO");
    EXPECT_TRUE(summary.startsWith("직장상호: 길동상회")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("\r고객성명: 홍길동")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("직장전화: 0212345678")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("미수금액: 0")) << summary.toStdString();
    EXPECT_EQ(data->callLogMemo(2, "MEMO88"), "단골 고객");
    EXPECT_EQ(data->callLogMemo(0, "MEMO88"), "");
    EXPECT_EQ(popup.shown, 6);
    EXPECT_TRUE(data->prompts.messages().isEmpty());
}

TEST_F(CallerRoadTest, EditionTwoMatchesOnlyMobileAndHomePhones)
{
    start(2);
    road.processCallerNumber("L1", "0212345678");   // office phone: not a key here
    road.processCallerNumber("L1", "0311234567");   // home phone
    const QJsonArray rows = data->callLogRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toObject().value("CODE").toString(), "");
    EXPECT_EQ(rows.at(1).toObject().value("CODE").toString().trimmed(), "2");
    EXPECT_TRUE(data->callLogMemo(1, "MEMO").startsWith("접 수 일: "));
}

TEST_F(CallerRoadTest, LayoutThreeKeepsCodeAndNotesWithoutSummary)
{
    start(1, 3);
    road.processCallerNumber("L1", "0212345678");
    const QJsonArray rows = data->callLogRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).toObject().value("STAT").toString(), "√");
    EXPECT_EQ(rows.at(0).toObject().value("CODE").toString().trimmed(), "1");
    EXPECT_EQ(data->callLogMemo(0, "MEMO"), "");
    EXPECT_EQ(data->callLogMemo(0, "MEMO88"), "단골 고객");
}

TEST_F(CallerRoadTest, PropertyEditionTakesTheLastListingAndTheCompany)
{
    start(3);
    {
        DataTable gwu;
        OpenListingTable(gwu);
        gwdb::Table &t = gwu.table();
        for (const char *key : {"U1", "U2"}) {
            t.appendBlank();
            t.setText(t.fieldIndex(QStringLiteral("GWU01")), key);
            t.setText(t.fieldIndex(QStringLiteral("GWU11")), cp949::encode("역삼동 아파트"));
            t.setText(t.fieldIndex(QStringLiteral("GWU90")), "Y");
            t.setMemo(t.fieldIndex(QStringLiteral("GWU12")), "84m2\r\n3rooms");
            t.setText(t.fieldIndex(QStringLiteral("CID34")), "0299990000");
            t.post();
            t.unlock();
        }
    }
    road.closeTables();
    road.openTables();
    road.processCallerNumber("L1", "0299990000");   // listing only
    road.processCallerNumber("L1", "0212345678");   // customer only
    const QJsonArray rows = data->callLogRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toObject().value("CODE").toString(), "");
    EXPECT_EQ(rows.at(0).toObject().value("CODE2").toString(), "U2");
    const QString listing = data->callLogMemo(0, "MEMO2");
    EXPECT_TRUE(listing.contains("부동산표시: 역삼동 아파트")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("(거래완료)"));
    EXPECT_TRUE(listing.contains("물건내역 : 84m2 3rooms"));
    EXPECT_EQ(rows.at(1).toObject().value("CODE").toString().trimmed(), "1");
    EXPECT_EQ(rows.at(1).toObject().value("CODE2").toString(), "");
    EXPECT_TRUE(data->callLogMemo(1, "NAME").startsWith("길동상회"));
}

TEST_F(CallerRoadTest, NoPopUpWhileHeldOrUnderAModalDialog)
{
    start(1);
    session().holdCidPopup(this);
    road.processCallerNumber("L1", "0212345678");
    EXPECT_EQ(popup.shown, 0);
    session().clearCidPopupHolds();

    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        road.processCallerNumber("L1", "0212345678");
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(popup.shown, 0);
    road.processCallerNumber("L1", "0212345678");
    EXPECT_EQ(popup.shown, 1);
    EXPECT_EQ(data->callLogRows().size(), 3);
}

TEST_F(CallerRoadTest, KeyphoneCallDetailIsLoggedWithItsExtension)
{
    start(1);
    KeyphoneCallRecord r;
    r.time = "10:20:00";
    r.extension = "201";
    r.line = "003";
    r.duration = "00:01:02";
    r.number = "0212345678";
    r.kind = "I0";
    road.keyphoneRecord(r);
    r.kind = "O";    // an outgoing call: not a call of this log
    road.keyphoneRecord(r);
    r.kind = "IA";   // the other keyphone make's incoming call: logged too
    r.duration.clear();
    road.keyphoneRecord(r);
    const QJsonArray rows = data->callLogRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1).toObject().value("EXT").toString(), "201");
    EXPECT_EQ(rows.at(1).toObject().value("CODE").toString().trimmed(), "1");
    const QJsonObject row = rows.at(0).toObject();
    EXPECT_EQ(row.value("TIME").toString(), "10:20:00");
    EXPECT_EQ(row.value("EXT").toString(), "201");
    EXPECT_EQ(row.value("OPNAME").toString(), "201");
    EXPECT_EQ(row.value("COM").toString(), "003");
    EXPECT_EQ(row.value("DURATION").toString(), "00:01:02");
    EXPECT_EQ(row.value("CODE").toString().trimmed(), "1");
    EXPECT_EQ(popup.shown, 2);
}

// The match follows deletions and key changes made after the road opened its
// tables, whether the phone-key tags answer or (with an index that lacks
// them, as an older installation's may) the records are walked.
TEST_F(CallerRoadTest, MatchFollowsLaterDeletionsAndKeyChanges)
{
    for (const bool phoneTags : {true, false}) {
        SCOPED_TRACE(phoneTags ? "phone-key tags" : "index without phone-key tags");
        data = std::make_unique<CallRoadData>(1);
        data->addCustomers(kCustomers);
        if (!phoneTags) {
            const QString gwm = data->folders.dataFolder() + QStringLiteral("GWM.DBF");
            ASSERT_TRUE(QFile::remove(gwdb::CompoundIndex::pathFor(gwm)));
            QList<gwdb::TagDef> tags;
            for (const gwdb::TagDef &t : CustomerTags())
                if (!t.name.startsWith("CID"))
                    tags.append(t);
            DataTable old;
            old.setFolder(data->folders.dataFolder());
            old.setTableName(QStringLiteral("GWM.DBF"));
            old.openWithIndex(tags);
            ASSERT_EQ(old.index()->orderOf("CID12"), 0);
        }
        road.openTables();
        {
            // Another holder deletes the first customer of the shared
            // mobile and moves the second's home phone.
            DataTable gwm;
            OpenCustomerTable(gwm);
            gwdb::Table &t = gwm.table();
            t.lockRecord(1);
            t.markDeleted();
            t.unlock();
            t.editRecord(2, [&] { t.setText(t.fieldIndex(QStringLiteral("CID34")), "0317654321"); });
        }
        road.processCallerNumber("L1", "01011112222");   // now only the second's
        road.processCallerNumber("L1", "0212345678");    // only the deleted one's
        road.processCallerNumber("L1", "0311234567");    // the old home phone
        road.processCallerNumber("L1", "0317654321");    // the new one
        road.closeTables();
        const QJsonArray rows = data->callLogRows();
        ASSERT_EQ(rows.size(), 4);
        const QStringList codes = {"2", "", "", "2"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rows.at(i).toObject().value("CODE").toString().trimmed(), codes[i]) << i;
        data.reset();
    }
}

} // namespace

namespace {

// Runs `during` once a wait has begun, as the program's events run while
// its question is on screen.
struct EventsDuringWait : gwdb::locks::WaitWatcher {
    EventsDuringWait() : previous(gwdb::locks::setWaitWatcher(this)) {}
    ~EventsDuringWait() override { gwdb::locks::setWaitWatcher(previous); }
    void waitBegins() override {}
    bool keepWaiting(qint64) override
    {
        if (during)
            std::exchange(during, {})();
        return true;
    }
    void waitEnds() override {}
    std::function<void()> during;
    gwdb::locks::WaitWatcher *previous;
};

} // namespace

// Another open holds call row 1 (as another workstation would) while a
// command writes it; a terminal's call and a keyphone line reported while
// that write waits are not refused: once it is done they are logged, in the
// order they came, with the time they came.
TEST_F(CallerRoadTest, CallsDuringAWaitForTheLogAreLoggedAfterItInTheirOrder)
{
    start(1);
    road.callerNumber("L1", "0311234567");
    ASSERT_EQ(data->callLogRows().size(), 1);
    DataTable other, stamp;
    OpenCallLogTable(other);
    OpenCallLogTable(stamp);
    other.table().lockRecord(1);
    // time, extension, outside line, duration, number, kind
    const KeyphoneCallRecord line{"09:00:02", "201", "003", "", "01099998888", "I0"};
    EventsDuringWait events;
    events.during = [&] {
        setClock([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 0, 1)); });
        road.callerNumber("L2", "0212345678");
        setClock([] { return QDateTime(QDate(2024, 5, 2), QTime(9, 0, 2)); });
        road.keyphoneRecord(line);
        setClock({});
        other.table().unlock();
    };
    gwdb::Table &t = stamp.table();
    EXPECT_TRUE(RunAction([&] { t.editRecord(1, [&] { t.setText(t.fieldIndexOrThrow(u"OPNAME"), "OP"); }); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return data->callLogRows().size() == 3; }, 5000));
    QTest::qWait(100);
    const QJsonArray rows = data->callLogRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).toObject().value("OPNAME").toString(), "OP");
    const QJsonObject call = rows.at(1).toObject(), keyphone = rows.at(2).toObject();
    EXPECT_EQ(call.value("TEL").toString(), "0212345678");
    EXPECT_EQ(call.value("COM").toString(), "L2");
    EXPECT_EQ(call.value("DATE").toString(), "2024.05.01");
    EXPECT_EQ(call.value("TIME").toString(), "09:00:01");
    EXPECT_EQ(call.value("CODE").toString().trimmed(), "1");
    EXPECT_EQ(keyphone.value("TEL").toString(), "01099998888");
    EXPECT_EQ(keyphone.value("EXT").toString(), "201");
    EXPECT_EQ(keyphone.value("DATE").toString(), "2024.05.02");
    EXPECT_EQ(keyphone.value("TIME").toString(), "09:00:02");
    EXPECT_TRUE(data->prompts.messages().isEmpty()) << data->prompts.messages().join('|').toStdString();
    EXPECT_EQ(popup.shown, 3);
}
