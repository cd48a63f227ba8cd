// The caller-ID log window over a real call log, offscreen.
#include "tests/callerid/callroad_fixture.h"

#include "callerid/cid_window.h"
#include "core/clock.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "data/tables_service.h"
#include "foundation/customer_services.h"
#include "tests/callerid/local_http_server.h"
#include "tests/support/focused.h"
#include "tests/support/minimise.h"

#include <QHeaderView>
#include <QLCDNumber>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// Feeds calls through CallerRoad into the log window and checks the window's widgets, the stored
// log rows and the prompts. WindowFixture supplies the data and the reception; a test hands its
// window over with setPopup(), and from then on call() logs a number and makes the window follow.
// The window is declared after the fixture and so goes first. Session rights, the clock and the
// registered customer form are shared by the whole process, so a test that changes them sets them
// back.
const QList<CustomerRow> kCustomers = {
    {"1", "홍길동", "길동상회", "01011112222", "0212345678", "", "단골 고객"},
};

const QByteArray kAnswer = QStringLiteral(
    R"({"status":"OK","total":1,"items":[{"name":"행복상사","address_name":"경기-성남시-12-3",)"
    R"("category_name":"도소매"}]})").toUtf8();

// The customers are added before the tables are opened, and the destructor closes the tables while
// data still exists. Some tests close them earlier themselves, so closeTables() has to bear a
// second call. The edition number selects the program variant, 1 unless a test asks for another.
struct WindowFixture {
    explicit WindowFixture(int edition = 1) : data(edition)
    {
        data.addCustomers(kCustomers);
        road.openTables();
    }
    ~WindowFixture() { road.closeTables(); }
    // A failing ASSERT leaves only this helper; the calling test carries on.
    void call(const QString &number) { ASSERT_TRUE(road.processCallerNumber("L1", number)); }

    CallRoadData data;
    CallerRoad road;
};

// ASSERT macros need a function returning void, so a missing child is reported with EXPECT_NE and
// its name, and the null pointer still goes back to the caller.
template <typename T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

bool enabled(QWidget &w, const char *name) { return child<QPushButton>(w, name)->isEnabled(); }

// The calls run one after another through the same window, so the buttons set for one caller have
// to be undone for the next. Checking a single kind of call would not show a state left over from
// the row before.
TEST(CallerIdWindow, RowDisplayFollowsTheKindOfCall)
{
    WindowFixture f;
    TFormGWCIDLOG w;
    // Makes the window behave as the active one without depending on real window activation, which
    // decides whether a row change updates the buttons.
    w.setTreatAsActive(true);
    f.road.setPopup(&w);
    EXPECT_EQ(w.windowTitle(), "발신자번호(Caller ID) 현황 - 인터넷 １１４ 전화번호부 제공");

    f.call("0212345678");   // a customer
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.rowCount(), 1);
    // Rows count from 0 and a new call becomes the current row: 0 here, 1 after the second call, 3
    // after the fourth.
    EXPECT_EQ(w.currentRow(), 0);
    EXPECT_TRUE(enabled(w, "btnCustomer"));
    EXPECT_FALSE(enabled(w, "btnNew"));
    EXPECT_FALSE(enabled(w, "btnMap"));
    EXPECT_TRUE(enabled(w, "btnHistory"));
    EXPECT_FALSE(enabled(w, "btnAddNumber"));
    EXPECT_FALSE(enabled(w, "btnSms"));   // a landline
    EXPECT_TRUE(enabled(w, "btnConsult"));
    EXPECT_TRUE(enabled(w, "btnReserve"));
    EXPECT_TRUE(child<QTextEdit>(w, "callerPanel")->toPlainText().contains("고객성명: 홍길동"));
    EXPECT_EQ(child<QTextEdit>(w, "notesPanel")->toPlainText(), "단골 고객");

    // This number is in no customer record, so entering a new customer is offered, while showing
    // the customer and the history are not.
    f.call("01055556666");   // an unknown mobile
    EXPECT_EQ(w.currentRow(), 1);
    EXPECT_TRUE(enabled(w, "btnNew"));
    EXPECT_FALSE(enabled(w, "btnCustomer"));
    EXPECT_FALSE(enabled(w, "btnHistory"));
    for (const char *b : {"btnAddNumber", "btnSms", "btnConsult", "btnReserve"})
        EXPECT_TRUE(enabled(w, b)) << b;
    EXPECT_TRUE(child<QTextEdit>(w, "notesPanel")->toPlainText().isEmpty());

    f.call("");   // withheld: only closing, the operator name and the row menu remain
    for (const char *b : {"btnNew", "btnAddNumber", "btnMap", "btnSms", "btnHistory", "btnConsult",
                          "btnReserve", "btnCustomer"})
        EXPECT_FALSE(enabled(w, b)) << b;
    EXPECT_TRUE(child<QPushButton>(w, "btnClose")->isEnabled());
    EXPECT_EQ(w.rowCount(), 3);

    // While not the active window, a move only empties the notes.
    w.setTreatAsActive(false);
    f.call("0212345678");
    // The caller is a customer, but the button keeps the state the withheld call left, because the
    // inactive window does not follow the new row.
    EXPECT_FALSE(enabled(w, "btnCustomer"));
    EXPECT_TRUE(child<QTextEdit>(w, "notesPanel")->toPlainText().isEmpty());
    w.setTreatAsActive(true);
    // Brings the display up to the newest row, whose buttons were left behind while the window was
    // inactive.
    w.ShowOrRefresh();
    EXPECT_EQ(w.currentRow(), 3);
    EXPECT_TRUE(enabled(w, "btnCustomer"));

    // Row menu lines.
    QMenu *menu = w.findChild<QMenu *>("rowMenu");
    ASSERT_NE(menu, nullptr);
    // The signal is sent by hand so that the lines are filled in without a popup being opened.
    emit menu->aboutToShow();
    // The menu writes the number with dashes and full-width digits, unlike the plain digits in the
    // log.
    EXPECT_EQ(menu->actions().at(1)->text(), "발신번호 : ０２-１２３４-５６７８");
}

TEST(CallerIdWindow, UnknownLandlineIsLookedUpOnceThenTakenFromTheCache)
{
    WindowFixture f;
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.body = kAnswer;
    TFormGWCIDLOG w;
    w.setTreatAsActive(true);
    DirectorySettings s;
    s.host = server.hostSetting();
    s.key = "key";
    // Set before the first call, since that call already starts a lookup. Host and key both have
    // to be given for a request to go out.
    w.setDirectorySettings(s);
    f.road.setPopup(&w);

    f.call("0317778888");
    // The answer arrives through the event loop, so the test waits for the cache entry and gives
    // up after five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.directoryCache().size() == 1; }, 5000));
    const QString panel = child<QTextEdit>(w, "callerPanel")->toPlainText();
    EXPECT_TRUE(panel.contains("상    호: 행복상사")) << panel.toStdString();
    EXPECT_TRUE(panel.contains("업    종: 도소매"));

    f.call("0317778888");   // from the cache now
    f.call("01012345678");  // mobile: never looked up
    f.call("07012345678");  // 070: never looked up
    // A request that should not happen can only be ruled out after the event loop has had time to
    // deliver it. Four calls were made, and one request is expected.
    QTest::qWait(50);
    EXPECT_EQ(server.targets.size(), 1);
    EXPECT_EQ(w.directoryLookup()->pendingCount(), 0);
}

TEST(CallerIdWindow, DeleteNeedsTheRightAndAYes)
{
    WindowFixture f;
    TFormGWCIDLOG w;
    w.setTreatAsActive(true);
    f.road.setPopup(&w);
    f.call("0212345678");
    f.call("01055556666");

    // This user has ADD and REP but no right to delete, so the refusal comes from the rights
    // check.
    session().setUser("kim", {"ADD", "REP"}, false);
    EXPECT_FALSE(w.deleteCurrentRow());
    // value(0) gives an empty string if there was no message, so a miss fails the check instead of
    // reading past the list.
    EXPECT_EQ(f.data.prompts.messages().value(0),
              "자료 삭제(취소) 권한이 없습니다. 관리자에게 확인요망");
    // With logins off the rights check no longer stops the deletion, and what follows depends on
    // the answer alone.
    session().setLoginsOff();

    f.data.prompts.answerNo();
    EXPECT_FALSE(w.deleteCurrentRow());
    EXPECT_EQ(w.rowCount(), 2);
    // The question lists the fields of the current row, one per \r, and then asks. The operator
    // field is empty because no command has stamped the row.
    EXPECT_TRUE(f.data.prompts.questions().value(0).endsWith(
        "처리담당 : \r\r현재 발신자 번호를 삭제하시겠습니까?"));
    EXPECT_TRUE(f.data.prompts.questions().value(0).contains("발신번호 : 010-5555-6666\r"));

    f.data.prompts.answerYes();
    // This time the deletion goes through the key on the grid, so its effect is read from the row
    // count and the log file.
    QTest::keyClick(w.findChild<QTableView *>("grid"), Qt::Key_Delete);
    EXPECT_EQ(w.rowCount(), 1);
    const QJsonArray rows = f.data.callLogRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).toObject().value("TEL").toString(), "0212345678");
}

TEST(CallerIdWindow, ArchiveKeepsTodayAndMovesOlderCalls)
{
    WindowFixture f;
    TFormGWCIDLOG w;
    w.setTreatAsActive(true);
    f.road.setPopup(&w);
    // The clock is fixed so that two calls fall on 4 March and one on 5 March. Archiving then runs
    // on the 5th, so only the third call counts as today's.
    setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
    f.call("0211110000");
    f.call("0222220000");
    setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0)); });
    f.call("0233330000");
    // The reception's own cursor is closed for the pack, as during maintenance.
    f.road.closeTables();
    EXPECT_TRUE(w.archiveOldCalls());
    // Cleared before the ASSERT lines below, which could leave the test with the fixed time still
    // set for later tests.
    setClock({});
    EXPECT_EQ(w.rowCount(), 1);
    EXPECT_EQ(w.currentRow(), 0);
    const QJsonArray kept = f.data.callLogRows();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.at(0).toObject().value("TEL").toString(), "0233330000");
    const QJsonArray archived =
        testsupport::readDbf(f.data.folders.dataFolder() + "CIDLOG1.DBF", true)
            .value("records")
            .toArray();
    // Two calls here and one in the live log make up the three received: older calls are moved,
    // not copied.
    ASSERT_EQ(archived.size(), 2);
    EXPECT_EQ(archived.at(0).toObject().value("TEL").toString(), "0211110000");
    // Archiving runs without asking the user anything.
    EXPECT_TRUE(f.data.prompts.questions().isEmpty());
}

TEST(CallerIdWindow, OperatorNameIsReadOnShowAndStampedByCommands)
{
    WindowFixture f;
    // Stands in for the customer form and only notes what it was asked for: the code of a customer
    // to show, or the number to start a new entry with.
    struct FakeCustomerForm : CustomerFormService {
        void bringUpCustomer(const QString &code, const QString &) override { shown = code; }
        void bringUpEntryForCaller(const QString &tel, const QString &, const QString &,
                                 const QString &, const QString &) override
        {
            started = tel;
        }
        QString shown, started;
    } form;
    // The service is held by address, so it is registered while form exists and taken out after
    // the window's block has ended.
    RegisterCustomerFormService(&form);
    {
        TFormGWCIDLOG w;
        w.setTreatAsActive(true);
        f.road.setPopup(&w);
        f.call("0212345678");
        auto *op = w.findChild<QLineEdit *>("edtOperator");
        ASSERT_NE(op, nullptr);
        // No name has been stored yet, so the window shows its default.
        EXPECT_EQ(op->text(), "접수자");
        op->setText("  이순신 ");
        // The button trims the name in the box and stores it. The ini file is checked for it at
        // the end.
        child<QPushButton>(w, "btnOperator")->click();
        EXPECT_EQ(op->text(), "이순신");
        QTest::keyClick(op, Qt::Key_F12);
        // The customer code arrives padded with blanks on the left, not as the "1" given in the
        // customer list.
        EXPECT_EQ(form.shown, "         1");
        f.call("01099990000");
        QTest::keyClick(op, Qt::Key_F12);   // disabled for an unknown caller
        QTest::keyClick(op, Qt::Key_F2);
        EXPECT_EQ(form.started.trimmed(), "01099990000");
    }
    RegisterCustomerFormService(nullptr);
    const QJsonArray rows = f.data.callLogRows();
    ASSERT_EQ(rows.size(), 2);
    // The command decides the stamp: showing a customer and starting a new entry leave different
    // texts in STAT, and the operator's name goes in with it.
    EXPECT_EQ(rows.at(0).toObject().value("STAT").toString(), "자료조회");
    EXPECT_EQ(rows.at(0).toObject().value("OPNAME").toString(), "이순신");
    EXPECT_EQ(rows.at(1).toObject().value("STAT").toString(), "신규입력");
    EXPECT_EQ(IniFile(f.data.folders.programLog() + "GWTYPE.INI").readString("SET", "OPNAME"),
              "이순신");
}

TEST(CallerIdWindow, ANameBeingTypedAndTheLogSurviveMinimiseAndRestore)
{
    WindowFixture f;
    TFormGWCIDLOG w;
    w.setTreatAsActive(true);
    f.road.setPopup(&w);
    f.call("0212345678");
    auto *op = w.findChild<QLineEdit *>("edtOperator");
    ASSERT_NE(op, nullptr);
    op->setFocus();
    op->selectAll();
    // QTest::keyClicks() maps 8-bit characters to keys, which does not work for Hangul, so the
    // name goes in through TypeText().
    TypeText(op, QStringLiteral("홍길동"));
    MinimiseAndRestore(&w);
    EXPECT_EQ(op->text(), QStringLiteral("홍길동"));
    // The log stayed open: the next call is shown at once.
    f.call("01099990000");
    EXPECT_EQ(f.data.callLogRows().size(), 2);
}

TEST(CallerIdWindow, NewCustomerWithoutTheAddRightLeavesTheCallRowAlone)
{
    WindowFixture f;
    // Here the fake matters for what it does not receive: started must stay empty when the right
    // is missing.
    struct FakeCustomerForm : CustomerFormService {
        void bringUpCustomer(const QString &, const QString &) override {}
        void bringUpEntryForCaller(const QString &tel, const QString &, const QString &,
                                 const QString &, const QString &) override
        {
            started = tel;
        }
        QString started;
    } form;
    RegisterCustomerFormService(&form);
    session().setUser(QStringLiteral("조회만"), {}, false); // logins on, no rights
    {
        TFormGWCIDLOG w;
        w.setTreatAsActive(true);
        f.road.setPopup(&w);
        f.call("01099990000");
        QTest::keyClick(w.findChild<QLineEdit *>("edtOperator"), Qt::Key_F2);
    }
    session().setLoginsOff();
    RegisterCustomerFormService(nullptr);
    EXPECT_TRUE(form.started.isEmpty());
    // The whole list is compared, so the refusal is the only message that may appear.
    EXPECT_EQ(f.data.prompts.messages(),
              QStringList{QStringLiteral("자료 입력(접수) 권한이 없습니다. 관리자에게 확인요망")});
    const QJsonArray rows = f.data.callLogRows();
    ASSERT_EQ(rows.size(), 1);
    // An empty STAT shows that the rights check comes before the row is stamped.
    EXPECT_EQ(rows.at(0).toObject().value("STAT").toString(), "");
}

TEST(CallerIdWindow, PropertyEditionShowsTheListingAndItsCommands)
{
    WindowFixture f(3);
    {
        DataTable gwu;
        // Writes the listing straight into the table: a blank record, its fields by index, then
        // post and unlock. The Hangul text is encoded to CP949 first, since setText() is given the
        // bytes as the table stores them. The block closes the table before the window is used.
        OpenListingTable(gwu);
        gwdb::Table &t = gwu.table();
        t.appendBlank();
        t.setText(t.fieldIndex(QStringLiteral("GWU01")), "U7");
        t.setText(t.fieldIndex(QStringLiteral("GWU11")), cp949::encode("상가"));
        t.setText(t.fieldIndex(QStringLiteral("CID12")), "01077778888");
        t.post();
        t.unlock();
    }
    f.road.closeTables();
    // The fixture opened the tables before the listing was written, so they are opened again now
    // that it is there.
    f.road.openTables();
    TFormGWCIDLOG3 w;
    w.setTreatAsActive(true);
    f.road.setPopup(&w);
    EXPECT_EQ(w.windowTitle(), "발신자번호(Caller ID) 현황 - 인터넷 １１４ 전화번호부");
    EXPECT_EQ(child<QPushButton>(w, "btnNew")->text(), "거래처/고객 입력[F2]");
    // isVisible() would also be false for a child of a window not yet shown; isHidden() is true
    // only if the button itself was hidden.
    EXPECT_TRUE(child<QPushButton>(w, "btnMap")->isHidden());

    f.call("01077778888");
    EXPECT_TRUE(child<QTextEdit>(w, "listingPanel")->toPlainText().contains("부동산표시: 상가"));
    // A matched listing is edited (F9), never entered anew (F8).
    EXPECT_FALSE(enabled(w, "btnConsult"));
    EXPECT_TRUE(enabled(w, "btnReserve"));
    f.call("01000001111");
    EXPECT_TRUE(child<QTextEdit>(w, "listingPanel")->toPlainText().isEmpty());
    EXPECT_TRUE(enabled(w, "btnConsult"));
    // For an unknown caller the two buttons swap: a new listing can be entered, but there is none
    // to edit.
    EXPECT_FALSE(enabled(w, "btnReserve"));
    EXPECT_TRUE(enabled(w, "btnNew"));
}

TEST(CallerIdWindow, EachWindowKeepsItsPlaceUnderItsOwnName)
{
    WindowFixture f(3);
    {
        TFormGWCIDLOG3 w;
        w.show();
        w.move(60, 170);
        // Closing is what stores the position, so the file is read only after this block.
        w.close();
    }
    const IniFile positions(f.data.folders.programLog() + "QNPOSITION.INI");
    EXPECT_TRUE(positions.valueExists("FormGWCIDLOG3", "TOP"));
    // The listing window must not write under the other window's section, or the two would move
    // each other.
    EXPECT_FALSE(positions.valueExists("FormGWCIDLOG", "TOP"));
    TFormGWCIDLOG3 again;
    EXPECT_EQ(again.objectName(), "FormGWCIDLOG3");
    // The position is already restored before show(), so it can be read from a window that was
    // only constructed.
    EXPECT_EQ(again.pos(), QPoint(60, 170));
}

TEST(CallerIdWindow, CommandsWithoutTheirFormStampNothing)
{
    // Nothing registers a customer form in this test, so the commands have nowhere to go. Edition
    // 2 also finds customers by their mobile number, which is how the first call becomes a known
    // caller.
    WindowFixture f(2);
    {
        TFormGWCIDLOG w;
        w.setTreatAsActive(true);
        f.road.setPopup(&w);
        f.call("01011112222");   // the customer's mobile, a key in this edition
        ASSERT_TRUE(enabled(w, "btnCustomer"));
        auto *grid = w.findChild<QTableView *>("grid");
        QTest::keyClick(grid, Qt::Key_F12);
        QTest::keyClick(grid, Qt::Key_F8);
        QTest::keyClick(grid, Qt::Key_F9);
        f.call("01099990000");
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(grid, Qt::Key_F5);
    }
    // Five keys were pressed, F12, F8, F9, F2 and F5, and each is answered by the same message.
    EXPECT_EQ(f.data.prompts.messages(), QStringList(5, FunctionNotAvailableMessage()));
    const QJsonArray rows = f.data.callLogRows();
    ASSERT_EQ(rows.size(), 2);
    // The customer's call still has the mark it was logged with, so a command has to look for its
    // form before it stamps the row.
    EXPECT_EQ(rows.at(0).toObject().value("STAT").toString(), "√");   // not stamped
    EXPECT_EQ(rows.at(1).toObject().value("STAT").toString(), "");
}

} // namespace

namespace {

TEST(CallerIdWindow, EveryColumnAndItsHeadingFitInTheGrid)
{
    WindowFixture f;
    TFormGWCIDLOG w;
    w.setTreatAsActive(true);
    f.road.setPopup(&w);
    f.call("0212345678");
    auto *grid = child<QTableView>(w, "grid");
    QHeaderView *header = grid->horizontalHeader();
    // Measured in the header's own font, which need not be the one used for the cells.
    const QFontMetrics heads(header->font());
    for (int c = 0; c < header->count(); ++c) {
        const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(caption.toStdString());
        // The right edge of a column has to lie inside the viewport: a column starting at 500 with
        // a width of 80 needs at least 580.
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), grid->viewport()->width());
        EXPECT_GE(header->sectionSize(c), heads.horizontalAdvance(caption));
    }
    // Pins the last column, so the loop cannot pass just because columns at the end are missing.
    EXPECT_EQ(grid->model()->headerData(header->count() - 1, Qt::Horizontal).toString(), QStringLiteral("처리담당"));
    // The reception was given the window's address, and w is destroyed before f.
    f.road.setPopup(nullptr);
}

} // namespace
