// The caller-ID window's commands for the current caller, over a real call
// log, with recording stand-ins for the forms they hand the caller to.
#include "tests/callerid/callroad_fixture.h"

#include "callerid/cid_window.h"
#include "data/tables_service.h"
#include "engine/engine_settings.h"
#include "foundation/consultation_entry_service.h"
#include "foundation/customer_services.h"
#include "foundation/listing_service.h"
#include "foundation/reservation_entry_service.h"
#include "foundation/sms_dialog_service.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// One override serves both bases, so F8 consultations and F9 reservations land in the same list.
// Tests tell them apart by the order of the keys pressed, not by the entry itself.
struct Desk : ConsultationEntryService, ReservationEntryService {
    bool bringUpEntryForCaller(const QString &code, const QString &phone) override
    {
        calls << code + "|" + phone;
        // The window stamps the call row on true and leaves it alone on false, which is how an
        // entry still in progress keeps the row unhandled.
        return starts;
    }
    QStringList calls;
    bool starts = true;
};

struct Listings : ListingFormService {
    bool bringUpListingForCaller(const QString &key, const QString &number, const QString &client,
                              bool hasClient) override
    {
        // An empty field keeps its separator, so a caller known by a listing but not as a client
        // reads "U7        |01077778888||-".
        calls << QStringList{key, number, client, hasClient ? "client" : "-"}.join('|');
        return accepts;
    }
    void bringUpListing(const QString &) override {}
    QStringList calls;
    bool accepts = true;
};

// The two entry points share one list and are told apart by prefix: "show|" for an existing
// customer, "new|" for a fresh entry. Arguments left unnamed here are not recorded, so no test can
// check them.
struct CustomerForm : CustomerFormService {
    void bringUpCustomer(const QString &code, const QString &) override { calls << "show|" + code; }
    void bringUpEntryForCaller(const QString &tel, const QString &date, const QString &, const QString &,
                             const QString &) override
    {
        calls << "new|" + tel + "|" + date;
    }
    QStringList calls;
};

struct Sms : SmsDialogService {
    void openSmsDialog(const SmsDialogRequest &r) override
    {
        calls << QStringList{r.singleMode ? "single" : "bulk", r.messageText, r.directName, r.directNumber}.join('|');
    }
    QStringList calls;
};

// Every service registered for the test's lifetime.
struct Services {
    // The registry is given addresses of this object's own members, so the destructor has to
    // withdraw all five registrations before the members go.
    Services()
    {
        RegisterConsultationEntryService(&desk);
        RegisterReservationEntryService(&desk);
        RegisterListingFormService(&listings);
        RegisterCustomerFormService(&customers);
        RegisterSmsDialogService(&sms);
    }
    ~Services()
    {
        RegisterConsultationEntryService(nullptr);
        RegisterReservationEntryService(nullptr);
        RegisterListingFormService(nullptr);
        RegisterCustomerFormService(nullptr);
        RegisterSmsDialogService(nullptr);
    }
    Desk desk;
    Listings listings;
    CustomerForm customers;
    Sms sms;
};

struct Fixture {
    explicit Fixture(int edition = 1) : data(edition)
    {
        data.addCustomers({{"1", "홍길동", "길동상회", "01011112222", "0212345678", "", ""}});
        road.openTables();
    }
    ~Fixture() { road.closeTables(); }
    // A failed ASSERT leaves this helper but not the test that called it, so the lines after a
    // failed call still run.
    void call(const QString &number) { ASSERT_TRUE(road.processCallerNumber("L1", number)); }
    // Sets the state of the n-th call row, as an earlier action left it.
    void setState(int row, const QString &stat)
    {
        // Rows count from 0 here and records from 1, so row 0 is record 1. The record is locked
        // before the change and released after the post, or the window's own stamp would meet the
        // lock.
        gwdb::Table &t = road.callLog().table();
        t.lockRecord(quint32(row + 1));
        t.setText(t.fieldIndex(QStringLiteral("STAT")), cp949::encode(stat));
        t.post();
        t.unlock();
    }
    // Reads the stored log, not the window's grid. An index past the end gives an empty object,
    // whose fields all read as "", so a check for an empty field does not prove that the row
    // exists.
    QJsonObject row(int n) const { return data.callLogRows().at(n).toObject(); }

    CallRoadData data;
    CallerRoad road;
    Services services;
};

void setOperator(QWidget &w, const QString &name)
{
    w.findChild<QLineEdit *>("edtOperator")->setText(name);
}

TEST(CallerIdCommands, ConsultationAsksAgainOnlyForAHandledRow)
{
    struct Case {
        const char *state;
        bool asks;
        bool yes;
        const char *stampedState;
    };
    // Columns are the state before F8, whether a question is expected, whether it is answered yes,
    // and the state afterwards. For example "√" goes through unasked and becomes "전화접수", while
    // "번호추가" asks, is declined and stays.
    const Case cases[] = {
        {"전화접수", true, false, "전화접수"},   // declined: unchanged (was handled before)
        {"전화접수", true, true, "전화접수"},
        {"번호추가", true, false, "번호추가"},
        {"√", false, false, "전화접수"},
        {"", false, false, "전화접수"},
    };
    for (const Case &c : cases) {
        // A fresh fixture per case keeps row 0 the call under test and the recorded questions and
        // desk calls free of the previous case.
        Fixture f;
        TFormGWCIDLOG w;
        w.setTreatAsActive(true);
        f.road.setPopup(&w);
        f.call("0212345678");
        f.setState(0, QString::fromUtf8(c.state));
        setOperator(w, "김상담");
        if (c.yes)
            f.data.prompts.answerYes();
        QTest::keyClick(w.findChild<QTableView *>("grid"), Qt::Key_F8);
        // No answer is queued for these cases, and the unanswered question is expected to count as
        // No. Declined then means no desk call and no operator name.
        const bool declined = c.asks && !c.yes;
        EXPECT_EQ(f.data.prompts.questions().size(), c.asks ? 1 : 0) << c.state;
        if (c.asks)
            EXPECT_EQ(f.data.prompts.questions().value(0),
                      "접수처리한 자료입니다. 확인요망\r\r다시 접수처리 하시겠습니까?");
        // The customer code arrives right-aligned in ten characters, so code 1 is nine blanks and
        // the digit.
        EXPECT_EQ(f.services.desk.calls,
                  declined ? QStringList() : QStringList{"         1|0212345678"}) << c.state;
        EXPECT_EQ(f.row(0).value("STAT").toString(), QString::fromUtf8(c.stampedState)) << c.state;
        EXPECT_EQ(f.row(0).value("OPNAME").toString(), declined ? "" : "김상담") << c.state;
        // The road outlives the window, which is destroyed at the end of this pass, so it must let
        // go of the pointer first.
        f.road.setPopup(nullptr);
    }
}

TEST(CallerIdCommands, AStampThatCannotBeWrittenLeavesTheRowAsItWas)
{
    // The inner block ends the window's life before the last two checks, so they also see anything
    // written while it closes.
    Fixture f;
    {
        TFormGWCIDLOG w;
        w.setTreatAsActive(true);
        f.road.setPopup(&w);
        f.call("0212345678");
        setOperator(w, "김상담");
        // Another workstation holds the log's header lock: the stamp's write
        // cannot be made and is refused with the engine's message.
        gwdb::EngineSettings::setLockTimeoutMs(200);
        {
            // A second handle on the same log plays the other workstation. It unlocks before the
            // window goes away, so a stamp kept back for later could succeed and would show up in
            // the final checks.
            DataTable held;
            OpenCallLogTable(held);
            held.table().lockHeader();
            QTest::keyClick(w.findChild<QTableView *>("grid"), Qt::Key_F12);
            held.table().unlockHeader();
        }
        // The timeout is a static setting shared by the whole process. Left at 200 ms it would
        // make later tests give up on locks early.
        gwdb::EngineSettings::setLockTimeoutMs(60000);
        EXPECT_EQ(f.data.prompts.messages(),
                  QStringList{"다른 사용자가 사용 중인 자료입니다. 잠시 후 다시 시도하십시오."});
        f.road.setPopup(nullptr);
    }
    // The window closed its log: nothing of the refused stamp came later.
    EXPECT_EQ(f.row(0).value("STAT").toString(), "√");
    // The row still has the "√" it got when the call of a known customer came in, and the typed
    // operator name never reached it.
    EXPECT_EQ(f.row(0).value("OPNAME").toString(), "");
}

TEST(CallerIdCommands, ConsultationAndReservationStampOnlyWhenTheEntryStarted)
{
    Fixture f;
    TFormGWCIDLOG w;
    w.setTreatAsActive(true);
    f.road.setPopup(&w);
    f.call("01055556666");
    auto *grid = w.findChild<QTableView *>("grid");
    // Both keys must still reach the desk, giving two recorded calls, but the false result leaves
    // STAT empty.
    f.services.desk.starts = false;   // the desk kept the entry in progress
    QTest::keyClick(grid, Qt::Key_F8);
    QTest::keyClick(grid, Qt::Key_F9);
    EXPECT_EQ(f.services.desk.calls.size(), 2);
    EXPECT_EQ(f.row(0).value("STAT").toString(), "");
    f.services.desk.starts = true;
    QTest::keyClick(grid, Qt::Key_F9);
    // Index 2 is the third call, after the two refused ones. The code is ten blanks because this
    // number belongs to no customer in the fixture.
    EXPECT_EQ(f.services.desk.calls.value(2), "          |01055556666");
    EXPECT_EQ(f.row(0).value("STAT").toString(), "예약접수");
    // No operator was typed in this test, so the name comes from the window itself.
    EXPECT_EQ(f.row(0).value("OPNAME").toString(), "접수자");
    f.road.setPopup(nullptr);
}

TEST(CallerIdCommands, SmsAndNewCustomerHandOverTheNumber)
{
    Fixture f;
    TFormGWCIDLOG w;
    w.setTreatAsActive(true);
    f.road.setPopup(&w);
    f.call("01055556666");
    auto *grid = w.findChild<QTableView *>("grid");
    QTest::keyClick(grid, Qt::Key_F5);
    // The number is handed over padded to 14 characters, here 11 digits and three blanks, and
    // serves as both the direct name and the direct number.
    EXPECT_EQ(f.services.sms.calls,
              QStringList{"single|보내실 메세지를 적으세요.|01055556666   |01055556666   "});
    EXPECT_EQ(f.row(0).value("STAT").toString(), "");   // SMS stamps nothing
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_EQ(f.services.customers.calls.size(), 1);
    // Comparing the date only as far as "20" keeps the check independent of the day the test runs.
    EXPECT_TRUE(f.services.customers.calls.at(0).startsWith("new|01055556666   |20"));
    EXPECT_EQ(f.row(0).value("STAT").toString(), "신규입력");
    // Again: the handled row asks first; No leaves everything as it was.
    QTest::keyClick(grid, Qt::Key_F2);
    // The row now reads "신규입력", so the second F2 asks. With no answer queued the customer form is
    // not called again and its count stays at 1.
    EXPECT_EQ(f.data.prompts.questions().size(), 1);
    EXPECT_EQ(f.services.customers.calls.size(), 1);
    f.road.setPopup(nullptr);
}

TEST(CallerIdCommands, AnEmptyLogStartsEntriesWithoutANumber)
{
    Fixture f;
    TFormGWCIDLOG w;
    w.setTreatAsActive(true);
    // Shown directly instead of through a call, so there is no current row for the commands to
    // work on.
    w.ShowOrRefresh();
    ASSERT_EQ(w.rowCount(), 0);
    auto *grid = w.findChild<QTableView *>("grid");
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_F8, Qt::Key_F9, Qt::Key_F12})
        QTest::keyClick(grid, k);
    // With no row, F2 passes an empty number and an empty date. F8 and F9 each reach the desk with
    // "|", while F5 does not open the SMS dialog.
    EXPECT_EQ(f.services.customers.calls, QStringList{"new||"});
    EXPECT_EQ(f.services.desk.calls, QStringList({"|", "|"}));
    EXPECT_TRUE(f.services.sms.calls.isEmpty());
    EXPECT_TRUE(f.data.prompts.shown().isEmpty());
    // The desk reports both entries as started, yet there is no row to stamp and none may be
    // added.
    EXPECT_EQ(f.data.callLogRows().size(), 0);
}

TEST(CallerIdCommands, PropertyEditionListingCommands)
{
    Fixture f(3);
    {
        DataTable gwu;
        OpenListingTable(gwu);
        gwdb::Table &t = gwu.table();
        t.appendBlank();
        t.setText(t.fieldIndex(QStringLiteral("GWU01")), "U7");
        t.setText(t.fieldIndex(QStringLiteral("CID12")), "01077778888");
        t.post();
        t.unlock();
    }
    // The fixture opened the tables before the listing was added. They are opened again so that
    // the listing is in place before the first call is looked up.
    f.road.closeTables();
    f.road.openTables();
    TFormGWCIDLOG3 w;
    w.setTreatAsActive(true);
    f.road.setPopup(&w);
    auto *grid = w.findChild<QTableView *>("grid");
    f.call("0212345678");   // a client customer without a listing
    QTest::keyClick(grid, Qt::Key_F8);
    f.call("01077778888");   // the listing's owner
    QTest::keyClick(grid, Qt::Key_F9);
    // F8 passes a blank listing key with the shop name of the matched customer. F9 passes the key
    // of the listing whose CID12 is the caller's number, with no client.
    EXPECT_EQ(f.services.listings.calls,
              QStringList({"          |0212345678|길동상회|client", "U7        |01077778888||-"}));
    EXPECT_EQ(f.row(0).value("STAT").toString(), "매물입력");
    EXPECT_EQ(f.row(1).value("STAT").toString(), "매물수정");
    // Handled rows ask with the listing wording; No changes nothing.
    QTest::keyClick(grid, Qt::Key_F9);
    // The second call is still the current row and already reads "매물수정", so F9 asks once and,
    // unanswered, stops there.
    EXPECT_EQ(f.data.prompts.questions(),
              QStringList{"처리한 자료입니다. 확인요망\r\r다시 처리 하시겠습니까?"});
    EXPECT_EQ(f.services.listings.calls.size(), 2);
    // In this window F8 and F9 go to the listing form, where the other window sends them to the
    // desk.
    EXPECT_TRUE(f.services.desk.calls.isEmpty());
    f.road.setPopup(nullptr);
}

TEST(CallerIdCommands, ListingRefusedByTheFormLeavesTheRowUnstamped)
{
    Fixture f(3);
    f.services.listings.accepts = false;   // busy, or no right to add
    TFormGWCIDLOG3 w;
    w.setTreatAsActive(true);
    f.road.setPopup(&w);
    setOperator(w, QStringLiteral("김중개"));
    auto *grid = w.findChild<QTableView *>("grid");
    // This number matches neither the fixture's customer nor a listing, so the row starts with an
    // empty STAT and any stamp would show.
    f.call("0311112222");
    for (Qt::Key key : {Qt::Key_F8, Qt::Key_F9}) {
        QTest::keyClick(grid, key);
        EXPECT_EQ(f.row(0).value("STAT").toString(), QString()) << key;
        EXPECT_EQ(f.row(0).value("OPNAME").toString(), QString()) << key;
    }
    // Asks for at least one recorded request, not one for each key. Without it the test would pass
    // even if the keys did nothing.
    EXPECT_FALSE(f.services.listings.calls.isEmpty());   // the form was asked, and refused
    f.road.setPopup(nullptr);
}

} // namespace
