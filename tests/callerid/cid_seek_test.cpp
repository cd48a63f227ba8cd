// Adding a caller's number to a customer: the dialog's searches and slot
// choice over a real GWM.DBF, and the whole road from a call on a serial
// line (a pseudo-terminal) through F3 to the next call being recognised.
#include "tests/callerid/callroad_fixture.h"

#include "callerid/cid_seek.h"
#include "callerid/cid_serial_port.h"
#include "callerid/cid_window.h"
#include "core/ini_file.h"
#include "core/settings_files.h"
#include "engine/engine_settings.h"
#include "tests/support/pseudo_terminal.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

using Fields = QList<QPair<const char *, QString>>;

// Writes one record through the engine, with values encoded as CP949. A field the caller leaves
// out stays blank and nothing is derived here, so a test that searches by the last four digits
// must fill the CID..N key itself. Customer codes must come padded on the left to ten characters,
// as in "       123".
void appendCustomer(const Fields &fields)
{
    DataTable gwm;
    OpenCustomerTable(gwm);
    gwdb::Table &t = gwm.table();
    t.appendBlank();
    for (const auto &[f, v] : fields)
        t.setText(t.fieldIndex(QString::fromLatin1(f)), cp949::encode(v));
    t.post();
    t.unlock();
}

// Reads the table file back from disk, so a test sees what was stored and not what a dialog still
// shows. The index n is the record's position from 0, not the customer code; a position past the
// end gives an empty object whose values read as empty strings.
QJsonObject customer(const CallRoadData &data, int n)
{
    return testsupport::readDbf(data.folders.dataFolder() + "GWM.DBF", true).value("records").toArray().at(n).toObject();
}

// Types into the focused control as a keyboard does, Korean included.
void type(const QString &text)
{
    // ASCII characters get a real key code, taken from the upper-case letter because Qt numbers
    // its letter keys that way: "m" goes out as Key_M with the text "m". Korean has no such key
    // and travels as text on Key_unknown.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                            ch.unicode() < 128 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown,
                            QString(ch), Qt::NoModifier);
}

// The receiver is whichever widget has the focus at that moment, so a dialog must be shown and
// active before this is called.
void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, m);
}

// Shows the dialog, picks the search item with Alt+n and searches text.
void search(TFormGWMainSeekCID &d, int item, const QString &text)
{
    auto *edit = d.findChild<QLineEdit *>("EditData");
    d.show();
    d.activateWindow();
    // The keys below go to the focused widget, so typing has to wait until the edit field has it.
    // A failed assertion here leaves this helper but not the test that called it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }, 2000));
    // Items count from 0 and the shortcuts from 1, so item 4 is Alt+5. The focus must be in the
    // edit field afterwards, or the text would go elsewhere.
    key(Qt::Key(Qt::Key_1 + item), Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    type(text);
    key(Qt::Key_Return);
}

// Codes are trimmed, so a stored "       123" compares as "123". A hidden grid gives an empty
// list, the same answer as a search without hits.
QStringList listedCodes(TFormGWMainSeekCID &d)
{
    auto *grid = d.findChild<QTableWidget *>("DBGrid1");
    QStringList codes;
    if (grid->isVisible())
        for (int r = 0; r < grid->rowCount(); ++r)
            codes << grid->item(r, 0)->text().trimmed();
    return codes;
}

// GoogleTest builds a new fixture object for each test, so customers are appended anew in each one
// and record positions can be counted from 0.
class CidSeek : public ::testing::Test {
protected:
    CallRoadData data;
};

TEST_F(CidSeek, SearchesMatchAsTheOperatorTypes)
{
    appendCustomer({{"GWM05", "       123"}, {"GWM01", "O'Neil"}, {"CID12", "01055556666"}, {"CID12N", "6666"},
                    {"GWM66", "서울 강남구 역삼동"}});
    // Shares the last-four key 6666 with the first customer, though in another slot (CID27 instead
    // of CID12). That is why "6666" must list both codes while the whole numbers find one each.
    appendCustomer({{"GWM05", "       124"}, {"GWM01", "김철수"}, {"GWM24", "철수상사"},
                    {"CID27", "0317776666"}, {"CID27N", "6666"}, {"GWM19", "M-7"}});
    struct Case {
        int item;
        const char *text;
        QStringList codes;
    };
    const Case cases[] = {
        {1, "6666", {"123", "124"}},               // four digits: the last-four keys
        {1, "010-5555-6666", {"123"}},             // dashes dropped, the whole key
        {1, "031 777 6666", {"124"}},
        {4, "123", {"123"}},                       // a code as typed, padded on the left
        {0, "O'Neil", {"123"}},                    // a quote stays a value
        {0, "상사", {"124"}},                       // contained in the company
        {2, "역삼", {"123"}},
        {5, "M-7", {"124"}},
        {0, "없는사람", {}},
    };
    for (const Case &c : cases) {
        TFormGWMainSeekCID d;
        d.CallerNumber = "01099998888";
        search(d, c.item, QString::fromUtf8(c.text));
        EXPECT_EQ(listedCodes(d), c.codes) << c.text;
        EXPECT_EQ(d.findChild<QPushButton *>("BitBtnOK")->isEnabled(), !c.codes.isEmpty()) << c.text;
        if (c.codes.isEmpty())
            EXPECT_EQ(d.findChild<QLabel *>("LabelRet")->text(), "해당자료가 없습니다. 찾을 자료를 다시 입력하세요");
        else
            EXPECT_EQ(d.height(), TFormGWMainSeekCID::kExpandedHeight);
        d.reject();
    }
    // A blank search text neither searches nor expands.
    TFormGWMainSeekCID d;
    search(d, 0, QString());
    EXPECT_EQ(d.findChild<QLabel *>("LabelRet")->text(), "찾을 자료가 공백입니다. 다시 입력하세요");
    EXPECT_FALSE(d.findChild<QTableWidget *>("DBGrid1")->isVisible());
    d.reject();
    // The item is remembered for the next time.
    EXPECT_EQ(ReadFoundOption("FormGWMainSeekCID", false), 0);
}

TEST_F(CidSeek, SlotIsPreselectedByTheCallerAndTheFreeSlots)
{
    // A filler for occupied slots. Customer 3 has both office and both home slots taken, which
    // leaves the office fax; customer 4 has the two fax slots taken as well, so a landline caller
    // ends on the home fax regardless.
    const QString full = "0311112222";
    appendCustomer({{"GWM05", "         1"}, {"GWM01", "고객1"}});
    appendCustomer({{"GWM05", "         2"}, {"GWM01", "고객2"}, {"CID12", "01011112222"}});
    appendCustomer({{"GWM05", "         3"}, {"GWM01", "고객3"}, {"CID27", full}, {"CID27B", full}, {"CID34", full}, {"CID34B", full}});
    appendCustomer({{"GWM05", "         4"}, {"CID27", full}, {"CID27B", full}, {"CID34", full}, {"CID34B", full},
                    {"CID28", full}, {"CID35", full}});
    struct Case {
        const char *code;
        const char *caller;
        // The index counts within the dialog in use, so the two dialogs differ: for customer 1 a
        // landline caller expects 1 in the general dialog but 0 in the delivery one, and a mobile
        // caller 0 and 2.
        int slot;
        bool delivery;
    };
    const Case cases[] = {
        {"1", "01055556666   ", 0, false},   // empty mobile, mobile caller
        {"1", "0315556666    ", 1, false},   // landline: the first empty office / home slot
        {"2", "01055556666   ", 1, false},   // mobile slot taken
        {"3", "0315556666    ", 5, false},   // office fax
        {"4", "0315556666    ", 6, false},   // home fax, even when it holds a number
        {"1", "01055556666   ", 2, true},
        {"1", "0315556666    ", 0, true},
        {"3", "0315556666    ", 1, true},
    };
    for (const Case &c : cases) {
        std::unique_ptr<TFormGWMainSeekCID> d;
        if (c.delivery)
            d = std::make_unique<TFormGWMainSeekCID2>();
        else
            d = std::make_unique<TFormGWMainSeekCID>();
        d->CallerNumber = c.caller;
        // By code in the general dialog; the delivery dialog has no code item.
        if (c.delivery)
            search(*d, 0, "고객" + QString::fromLatin1(c.code));
        else
            search(*d, 4, QString::fromLatin1(c.code));
        // The slot depends on the customer found, so a search without a hit stops the test before
        // the slot is compared.
        ASSERT_FALSE(listedCodes(*d).isEmpty()) << c.code;
        EXPECT_EQ(d->chosenSlot(), c.slot) << c.code << " " << c.caller << " " << c.delivery;
        d->reject();
    }
}

TEST_F(CidSeek, UnknownCallerGetsANumberAndIsRecognisedNextTime)
{
    data.addCustomers({{"7", "김철수", "철수상사", "", "0317776666", "", ""}});
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    // Maps COM1 to the slave side of the pseudo-terminal. It has to be written before the ports
    // start, since the settings below name the port just COM1.
    IniFile(data.folders.programLog() + "GWTYPE.INI").writeString("PORTMAP", "COM1", pty.slavePath());
    CallerRoad road;
    road.openTables();
    TFormGWCIDLOG w;
    w.setTreatAsActive(true);
    road.setPopup(&w);
    CidSettings settings;
    CidPortSettings &port = settings.ports[0];
    port.enabled = true;
    port.portName = QStringLiteral("COM1");
    port.deviceCode = QLatin1Char('A');
    CidLineLabel label;
    CidPortSet ports;
    ASSERT_TRUE(ports.start(settings, false, &label, &road).value(0).opened);
    // Sends one call as a 70-column line and waits for the popup to show it. Columns count from 1,
    // so column 14 is index 13, and text is replaced in place to keep the later columns where they
    // are. The rows argument is the total expected after the call, not an increase.
    auto ring = [&](const QByteArray &number, int rows) {
        QByteArray l(70, ' ');
        auto put = [&](int col, const QByteArray &text) { l.replace(col - 1, text.size(), text); };
        put(1, "  301");
        put(14, "L-07");
        put(27, "09:15:30");
        put(45, "IA");
        put(48, number + "\x08");
        ASSERT_TRUE(pty.write(l + "\n"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.rowCount() == rows; }, 3000));
    };
    ring("01055556666", 1);
    auto *grid = w.findChild<QTableView *>("grid");
    auto enabled = [&](const char *b) { return w.findChild<QPushButton *>(b)->isEnabled(); };
    ASSERT_TRUE(enabled("btnAddNumber"));
    w.findChild<QLineEdit *>("edtOperator")->setText("이순신");

    // Cancel first: nothing changes.
    data.prompts.answerDialog([&](QDialog *dlg) {
        auto *d = static_cast<TFormGWMainSeekCID *>(dlg);
        search(*d, 0, "김철수");
        key(Qt::Key_Escape);
        return d->result();
    });
    // The answer above must be registered before this key press, which brings up the dialog.
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(data.callLogRows().at(0).toObject().value("STAT").toString(), "");
    EXPECT_EQ(customer(data, 0).value("CID12").toString(), "");

    data.prompts.answerDialog([&](QDialog *dlg) {
        auto *d = static_cast<TFormGWMainSeekCID *>(dlg);
        EXPECT_EQ(d->windowTitle(), "빠른검색 - 선택한 고객의 지정번호에 발신번호를 저장합니다");
        search(*d, 0, "김철수");
        EXPECT_EQ(listedCodes(*d), QStringList{"7"});
        EXPECT_EQ(d->chosenSlot(), 0);
        key(Qt::Key_F12);
        return d->result();
    });
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_TRUE(data.prompts.unanswered().isEmpty());
    const QJsonObject row = data.callLogRows().at(0).toObject();
    EXPECT_EQ(row.value("STAT").toString(), "번호추가");
    EXPECT_EQ(row.value("OPNAME").toString(), "이순신");
    // The log keeps the code at its full ten characters, unlike the trimmed "7" from the list.
    EXPECT_EQ(row.value("CODE").toString(), "         7");
    EXPECT_EQ(row.value("DBNAME").toString(), "GWM");
    EXPECT_TRUE(data.callLogMemo(0, "MEMO").contains("김철수"));
    EXPECT_TRUE(enabled("btnCustomer"));
    EXPECT_TRUE(enabled("btnHistory"));
    EXPECT_FALSE(enabled("btnAddNumber"));
    // One stored number fills several fields: 01055556666 becomes 010-5555-6666 in GWM12, plain
    // digits in CID12 and 6666 in CID12N, and it also appears in the text of GWM65.
    const QJsonObject c = customer(data, 0);
    EXPECT_EQ(c.value("GWM12").toString(), "010-5555-6666");
    EXPECT_EQ(c.value("CID12").toString(), "01055556666");
    EXPECT_EQ(c.value("CID12N").toString(), "6666");
    EXPECT_TRUE(c.value("GWM65").toString().contains("01055556666")) << c.value("GWM65").toString().toStdString();
    EXPECT_EQ(c.value("CID27").toString(), "0317776666");   // the other slots untouched

    ring("01055556666", 2);   // the next call is recognised
    EXPECT_EQ(data.callLogRows().at(1).toObject().value("CODE").toString(), "         7");
    EXPECT_EQ(data.callLogRows().at(1).toObject().value("STAT").toString(), "√");
    // The ports close first so that no further call reaches the road. The popup is then detached
    // because w, declared after road, is destroyed before it.
    ports.closeAll();
    road.setPopup(nullptr);
    road.closeTables();
}

TEST_F(CidSeek, ANumberThatCannotBeStoredLeavesTheCustomerAsItWas)
{
    appendCustomer({{"GWM05", "         1"}, {"GWM01", "박영희"}});
    {
        TFormGWMainSeekCID d;
        d.CallerNumber = "01055556666   ";
        search(d, 0, "박영희");
        // Another workstation holds the customer table's header lock: the
        // store's write is refused, the dialog stays open with the message.
        gwdb::EngineSettings::setLockTimeoutMs(200);
        {
            DataTable held;
            OpenCustomerTable(held);
            // The lock is released after the key press returns, on this same thread, so waiting
            // for it cannot succeed. The short timeout keeps F12 from waiting out the full limit.
            held.table().lockHeader();
            key(Qt::Key_F12);
            held.table().unlockHeader();
        }
        // The timeout is a static setting that outlives this test, so it is raised again for
        // whatever runs next.
        gwdb::EngineSettings::setLockTimeoutMs(60000);
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(data.prompts.messages(),
                  QStringList{"다른 사용자가 사용 중인 자료입니다. 잠시 후 다시 시도하십시오."});
        d.reject();   // closes the dialog's table
    }
    // All three fields of the mobile slot must be blank: a refused store may not leave a number
    // without its key, or the reverse.
    const QJsonObject c = customer(data, 0);
    EXPECT_EQ(c.value("GWM12").toString(), "");
    EXPECT_EQ(c.value("CID12").toString(), "");
    EXPECT_EQ(c.value("CID12N").toString(), "");
}

TEST_F(CidSeek, ShortCallerNumberLeavesTheLastFourKeyEmpty)
{
    appendCustomer({{"GWM05", "         1"}, {"GWM01", "박영희"}});
    TFormGWMainSeekCID d;
    d.CallerNumber = "114           ";
    search(d, 0, "박영희");
    // Chooses the slot by hand, so the result does not rest on the preselection. The number then
    // belongs in CID34, and the mobile field GWM12 must stay empty.
    d.findChild<QRadioButton *>("RadioGroupPhoneItem4")->click();   // home (1)
    key(Qt::Key_F12);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.CustomerCode, "         1");
    const QJsonObject c = customer(data, 0);
    EXPECT_EQ(c.value("CID34").toString(), "114");
    // "114" has three digits, too few for a last-four key, so the key stays blank while the number
    // itself is stored.
    EXPECT_EQ(c.value("CID34N").toString(), "");
    EXPECT_EQ(c.value("GWM12").toString(), "");
}

} // namespace
