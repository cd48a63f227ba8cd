// The customer lookup before a reservation: searches by the four kinds with
// keys pressed into the search field, the three ways out.
#include "tests/reservations/gwr_fixture.h"

#include "reservations/gwmscan.h"

#include <QTableView>

using namespace gw;
using namespace gw::test;

namespace {

// Runs the lookup form over five customers and a table that the fixture itself opens, so a test
// can inspect that table's cursor afterwards. The rows go in one after another, which is why
// ChosenRecNo is compared with 1 to 5.
class GwmScan : public ReservationFixture {
protected:
    void SetUp() override
    {
        ReservationFixture::SetUp();
        // The rows are built to collide. Customers 2 and 3 share the tail 5678, and 3's digits
        // 8201012345678 end in 2's whole number 01012345678. Customers 1 and 5 both start with 김,
        // and 4 carries both quote characters in its name and one in GWM19.
        appendRows(OpenCustomerTable,
                   {{{"GWM05", "         1"}, {"GWM01", "김하나"}, {"GWM14", "서울12가3456"}, {"GWM35", "02-333-1234"},
                     {"CID35", "023331234"}, {"CID35N", "1234"}, {"GWM27", "02-700-0001"}, {"GWM04", "VIP"}},
                    {{"GWM05", "         2"}, {"GWM01", "이둘"}, {"GWM12", "010-1234-5678"}, {"CID12", "01012345678"},
                     {"CID12N", "5678"}},
                    {{"GWM05", "         3"}, {"GWM01", "박셋"}, {"CID27", "8201012345678"}, {"CID27N", "5678"}},
                    {{"GWM05", "         4"}, {"GWM01", "O'Ne\"il"}, {"GWM19", "M-'01"}},
                    {{"GWM05", "         5"}, {"GWM01", "김두리"}}});
        OpenCustomerTable(customers);
        scan = std::make_unique<TFormGWMScan>(customers);
        scan->show();
        QApplication::setActiveWindow(scan.get());
    }
    void TearDown() override
    {
        // The form was built on customers, so it has to go before that table is closed.
        scan.reset();
        customers.close();
        ReservationFixture::TearDown();
    }
    // kind counts from 0 while the shortcut counts from 1: kind 2 presses Alt+3. The closing
    // Return starts the search, so a further Return in a test acts on its result.
    void search(int kind, const QString &text)
    {
        QTest::keyClick(FocusedIn(scan.get()), Qt::Key(Qt::Key_1 + kind), Qt::AltModifier);
        QTest::keyClick(FocusedIn(scan.get()), Qt::Key_F8);
        scan->findChild<TxEdit *>(QStringLiteral("EditSeek"))->SetText(text);
        QTest::keyClick(FocusedIn(scan.get()), Qt::Key_Return);
    }
    QString line(int n) { return scan->findChild<QLabel *>(QStringLiteral("LabelResult%1").arg(n))->text(); }

    DataTable customers;
    std::unique_ptr<TFormGWMScan> scan;
};

} // namespace

TEST_F(GwmScan, EachKindFindsWhatItShould)
{
    struct Case {
        int kind;
        const char *text;
        quint32 recno; // the one match; 0: none
    };
    // The first case also guards against matching in the middle: customer 2's 010-1234-5678
    // contains 1234, yet the one match expected is customer 1, through CID35N.
    const Case cases[] = {
        {2, "1234", 1},          // the home fax's last four
        {2, "010-1234-5678", 2}, // exactly those digits, not a number ending in them
        {1, "12가", 1},           // vehicle containment
        {0, "O'Ne\"", 4},        // quotes are data
        {3, "M-'01", 4},
        {0, "없는사람", 0},
    };
    // The same form serves every case, so each search must replace the previous outcome. The last
    // case finds nothing right after a match, and the button must go back to disabled.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        search(c.kind, QString::fromUtf8(c.text));
        auto *found = scan->findChild<QPushButton *>(QStringLiteral("BitBtnFound"));
        EXPECT_EQ(found->isEnabled(), c.recno != 0);
        if (c.recno) {
            EXPECT_EQ(scan->ChosenRecNo, c.recno);
        } else {
            EXPECT_EQ(line(1), QStringLiteral("검색조건을 다시 입력하세요"));
            EXPECT_EQ(line(2), QStringLiteral("해당자료가 없습니다."));
        }
    }
    // Searched again because the last case left no match to take. Customer 1 has no GWM12, hence
    // the empty place after the second line's colon.
    search(2, QStringLiteral("1234"));
    EXPECT_EQ(line(1), QStringLiteral("김하나 ( 전화번호: 02-700-0001 )"));
    EXPECT_EQ(line(2), QStringLiteral("VIP ( 핸 드 폰:  )"));
    // A second Enter takes the one match.
    QTest::keyClick(FocusedIn(scan.get()), Qt::Key_Return);
    EXPECT_EQ(scan->Result, QStringLiteral("FOUND"));
    EXPECT_EQ(scan->result(), QDialog::Accepted);
    // The cursor belongs to the caller's table; a filter left on it would go on hiding the other
    // customers after the lookup has ended.
    EXPECT_FALSE(customers.cursor().hasFilter());
}

TEST_F(GwmScan, SeveralMatchesShowTheGridAndEnterTakesTheChosenRow)
{
    search(0, QStringLiteral("김"));
    auto *grid = scan->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(line(2), QStringLiteral("해당자료가 2개 존재합니다."));
    EXPECT_EQ(scan->height(), TFormGWMScan::kListHeight);
    // The matches are records 1 and 5. Down must lead to 5, so the grid starts at record 1; in
    // name order 김두리 would stand before 김하나.
    QTest::keyClick(FocusedIn(scan.get()), Qt::Key_Down);
    QTest::keyClick(FocusedIn(scan.get()), Qt::Key_Return);
    EXPECT_EQ(scan->Result, QStringLiteral("FOUND"));
    EXPECT_EQ(scan->ChosenRecNo, 5u);
}

TEST_F(GwmScan, NewCancelAndTheWindowButton)
{
    search(1, QStringLiteral("99하9999"));
    QTest::keyClick(FocusedIn(scan.get()), Qt::Key_F2);
    EXPECT_EQ(scan->Result, QStringLiteral("NEW"));
    // The text and kind stay readable after F2, so the caller can start a new entry from what was
    // searched.
    EXPECT_EQ(scan->SearchText, QStringLiteral("99하9999"));
    EXPECT_EQ(scan->SearchKind, 1);

    // The kind is remembered for the next lookup.
    TFormGWMScan again(customers);
    again.show();
    QApplication::setActiveWindow(&again);
    QTest::keyClick(FocusedIn(&again), Qt::Key_Escape);
    EXPECT_EQ(again.Result, QStringLiteral("CANCEL"));
    // The radio names count from 1, so RadioKind2 is the kind 1 searched above.
    EXPECT_TRUE(again.findChild<QAbstractButton *>(QStringLiteral("RadioKind2"))->isChecked());

    TFormGWMScan closed(customers);
    closed.show();
    closed.close();
    // Closing the window leaves Result empty where Escape sets CANCEL, so a caller that tests for
    // CANCEL alone misses this way out.
    EXPECT_TRUE(closed.Result.isEmpty());
    EXPECT_EQ(closed.result(), QDialog::Rejected);
}
