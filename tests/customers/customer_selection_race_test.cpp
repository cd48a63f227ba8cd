// Two counters on one customer table: this process's list selects
// customers while another workstation (a second process on the same data
// folder, with its own list still open) takes one of them over. The other
// list asks before it takes a row this list is still at work on; every
// group command of this list names the row it lost before it prints,
// sends or exports anything, and goes on with the rest or stops; the
// waybill window checks again when its batch is made. Stamps read back by
// python3-dbfread.
#include "tests/customers/customer_list_fixture.h"

#include "foundation/customer_services.h"
#include "foundation/scope_dialog.h"
#include "tests/support/second_process.h"

#include <QCheckBox>

using namespace gw;
using namespace gw::test;

namespace {

const QString kTakeQuestion =
    QStringLiteral("다른 작업자가 선택하여 작업 중인 자료입니다.\r\r이 자료를 이 목록의 선택으로 가져오시겠습니까?");
const QString kOneOfTwoTaken = QStringLiteral("이 목록에서 선택한 2건 중 1건은 그사이 다른 작업자가 선택하거나 삭제하여 "
                                              "선택에서 빠졌습니다.\r\r남은 1건으로 계속하시겠습니까?");

// Stands in for the waybill window: walks its cursor as the window does,
// after running `meanwhile` and the list's check made when a batch is made.
struct Waybills : CustomerWaybillService {
    Waybills() { RegisterCustomerWaybillService(this); }
    ~Waybills() override { RegisterCustomerWaybillService(nullptr); }
    void openWaybills(WaybillRequest &r) override
    {
        if (meanwhile)
            meanwhile();
        if (r.confirmSelection && !r.confirmSelection())
            return;
        for (gwdb::Cursor &c = r.source->cursor(); !c.eof(); c.next())
            codes << cp949::decode(c.paddedText("GWM05")).trimmed();
    }
    std::function<void()> meanwhile;
    QStringList codes;
};

class SelectionRace : public CustomerListFixture {
protected:
    void SetUp() override
    {
        CustomerListFixture::SetUp();
        addCustomers({{{"GWM05", "1"}, {"GWM01", "가"}, {"GWM39", "2"}, {"CID12", "01011112222"}},
                      {{"GWM05", "2"}, {"GWM01", "나"}, {"GWM39", "2"}, {"CID12", "01022223333"}},
                      {{"GWM05", "3"}, {"GWM01", "다"}, {"GWM39", "2"}, {"CID12", "01033334444"}},
                      {{"GWM05", "4"}, {"GWM01", "라"}, {"GWM39", "2"}, {"CID12", "01044445555"}}});
        other = std::make_unique<SecondProcess>(QStringLiteral("SelectionRaceChild.OtherCounter"),
                                                QStringList{QStringLiteral("serve")});
        ASSERT_TRUE(other->waitForLine("ready")) << other->output().constData();
    }
    void TearDown() override
    {
        if (other) {
            other->send("end");
            EXPECT_TRUE(other->finish()) << other->output().constData();
        }
        CustomerListFixture::TearDown();
    }
    // The other counter toggles the customer (record number = code) in its
    // list, asked first or not (its question answered yes).
    void otherTakes(int code, bool asked)
    {
        other->send("take " + QByteArray::number(code) + (asked ? " asked" : " quiet"));
        EXPECT_TRUE(other->waitForLine("took", 20000)) << other->output().constData();
    }
    // A list of this workstation (a new second: a new key) selecting 1 and
    // 3, then the other counter taking 3 over.
    template <typename List>
    std::unique_ptr<List> selectOneAndThreeThenLoseThree()
    {
        now = now.addSecs(10);
        prompts.clear();
        auto list = openList<List>();
        list->goRecord(1);
        key(list->grid(), Qt::Key_Space);
        list->goRecord(3);
        prompts.answerYes();   // 3 carries the other counter's stamp
        key(list->grid(), Qt::Key_Space);
        EXPECT_EQ(prompts.questions(), QStringList{kTakeQuestion});
        EXPECT_EQ(stamped(list->SelectionKey), (QStringList{"1", "3"}));
        EXPECT_EQ(shownSelection(*list, 3), QStringLiteral("선택"));   // as the grid paints it
        otherTakes(3, true);
        EXPECT_EQ(stamped(list->SelectionKey), QStringList{"1"});
        prompts.clear();
        return list;
    }

    // The selection column of the customer (code = row in the code order).
    static QString shownSelection(CustomerListForm &list, int code)
    {
        return list.model()->data(list.model()->index(code - 1, 0), Qt::DisplayRole).toString();
    }

    std::unique_ptr<SecondProcess> other;
    Waybills waybills;
};

} // namespace

// The other counter: its own list open on the same data folder, toggling
// the customers the parent names ("take <record> asked|quiet"), its
// question answered yes; it stops at once when it was (not) asked against
// the parent's word.
TEST(SelectionRaceChild, OtherCounter)
{
    if (SecondProcessArgs().isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    ScriptedPrompts prompts;
    TFormGWMainALL list;
    list.show();
    TellParent("ready");
    for (QByteArray line = WaitForParent(); line.startsWith("take "); line = WaitForParent()) {
        const QList<QByteArray> words = line.split(' ');
        prompts.clear();
        prompts.answerYes();
        list.goRecord(words.value(1).toUInt());
        QTest::keyClick(list.grid(), Qt::Key_Space);
        const QStringList expected = words.value(2) == "asked" ? QStringList{kTakeQuestion} : QStringList{};
        if (prompts.questions() != expected) {
            ADD_FAILURE() << line.constData() << ": " << prompts.questions().join('|').toStdString();
            return;
        }
        TellParent("took");
    }
}

TEST_F(SelectionRace, EveryGroupCommandNamesTheRowTakenElsewhereAndStopsOnNo)
{
    otherTakes(3, false);   // a blank stamp is taken without a question
    struct Case {
        bool smsList;
        const char *button;
    };
    for (const Case &c : {Case{false, "SpeedButtonPrt"}, Case{false, "SpeedButtonMakeXLS"},
                          Case{false, "SpeedButtonDM"}, Case{false, "SpeedButtonKRInvoicePrt"},
                          Case{true, "SpeedButtonSMS"}}) {
        SCOPED_TRACE(c.button);
        std::unique_ptr<CustomerListForm> list;
        if (c.smsList)
            list = selectOneAndThreeThenLoseThree<TFormGWmainSMS>();
        else
            list = selectOneAndThreeThenLoseThree<TFormGWMainALL>();
        // The grid still shows 3 as selected until the command looks.
        EXPECT_EQ(shownSelection(*list, 3), QStringLiteral("선택"));
        prompts.answerNo();
        click(list.get(), c.button);
        // The question comes first, and after No nothing else opens.
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.shown().at(0).text, kOneOfTwoTaken);
        EXPECT_TRUE(waybills.codes.isEmpty());
        EXPECT_EQ(shownSelection(*list, 3), QString());
        EXPECT_EQ(shownSelection(*list, 1), QStringLiteral("선택"));
    }
}

TEST_F(SelectionRace, WaybillsGoOnWithTheRestAndCheckAgainWhenTheBatchIsMade)
{
    otherTakes(3, false);
    auto list = selectOneAndThreeThenLoseThree<TFormGWMainALL>();
    prompts.answerYes();
    click(list.get(), "SpeedButtonKRInvoicePrt");
    EXPECT_EQ(prompts.questions(), QStringList{kOneOfTwoTaken});
    EXPECT_EQ(waybills.codes, QStringList{"1"});
    // Asked once: the next command takes what is left without a question.
    waybills.codes.clear();
    prompts.clear();
    click(list.get(), "SpeedButtonKRInvoicePrt");
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(waybills.codes, QStringList{"1"});

    // The last selected customer taken while the waybill window is open: the
    // batch is not made, and the list says why.
    waybills.codes.clear();
    waybills.meanwhile = [this] { otherTakes(1, true); };
    click(list.get(), "SpeedButtonKRInvoicePrt");
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("이 목록에서 선택한 1건은 모두 그사이 다른 작업자가 선택하거나 삭제하여 "
                                         "선택에서 빠졌습니다. 확인요망")});
    EXPECT_TRUE(waybills.codes.isEmpty());
}

// The scope sets aside the customers another list still at work has
// selected and takes them only on yes.
TEST_F(SelectionRace, ScopeAsksBeforeTakingRowsOfAListStillAtWork)
{
    otherTakes(3, false);
    for (bool take : {false, true}) {
        SCOPED_TRACE(take);
        now = now.addSecs(10);
        auto list = openList<TFormGWMainALL>();
        prompts.clear();
        prompts.answerDialog([](QDialog *d) {
            d->show();
            for (QCheckBox *box : d->findChildren<QCheckBox *>())
                box->setChecked(false);
            QTest::keyClick(FocusedIn(d), Qt::Key_F12);
            return d->result();
        });
        prompts.answerYes();   // nothing ticked: every customer
        take ? prompts.answerYes() : prompts.answerNo();
        prompts.answerNo();    // show only the selected ones
        click(list.get(), "SpeedButtonScope");
        ASSERT_GE(prompts.questions().size(), 2);
        EXPECT_EQ(prompts.questions().at(1),
                  QStringLiteral("1개의 자료는 다른 작업자가 선택하여 작업 중입니다.\r\r이 자료도 선택하시겠습니까?"));
        const QStringList expected = take ? QStringList{"1", "2", "3", "4"} : QStringList{"1", "2", "4"};
        EXPECT_EQ(stamped(list->SelectionKey), expected);
    }
}
