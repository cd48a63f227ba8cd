// A customer's receipts ledger and cash book, opened from the customer
// form, while another workstation (a second process on the same data
// folder) changes the customer's code 5 -> 55 with the real code change,
// or deletes the customer. A payment saved then goes under the code the
// customer holds (the user is told), and the receivable written back into
// the customer is that ledger's; for a deleted customer nothing is written
// and the user is told. Tables read back by python3-dbfread.
#include "core/session.h"
#include "customers/customer_records.h"
#include "customers/form_gwmain.h"
#include "data/tables_accounts.h"
#include "data/tables_customer.h"
#include "data/tables_support.h"
#include "foundation/txedit.h"
#include "ledger/gwl_form.h"
#include "ledger/gwl_service.h"
#include "tests/app/customer_rekey_child.h"
#include "tests/support/data_folder_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/second_process.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

const QString kOld = QStringLiteral("         5");
const QString kNew = QStringLiteral("        55");
const QString kRekeyed = QStringLiteral("다른 작업자가 이 고객의 관리번호를 5에서 55(으)로 변경하였습니다.\r"
                                        "입력한 내용은 변경된 관리번호로 저장되었습니다.");
const QString kGone = QStringLiteral("다른 작업자가 이 고객자료를 삭제하였습니다.\r입력한 내용은 저장되지 않았습니다.");

struct Case {
    const char *name;
    const char *button;   // on the customer form
    const char *file;     // the window's table
    const char *other;    // "rekey" or "delete"
};

const Case kCases[] = {
    {"ReceiptsFollowARekey", "SpeedButtonLST", "GWLST.DBF", "rekey"},
    {"ReceiptsRefuseADeletedCustomer", "SpeedButtonLST", "GWLST.DBF", "delete"},
    {"CashBookFollowsARekey", "SpeedButtonLST2", "GWLST2.DBF", "rekey"},
    {"CashBookRefusesADeletedCustomer", "SpeedButtonLST2", "GWLST2.DBF", "delete"},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class LedgerCustomerRekey : public DataFolderFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        session().setLoginsOff();
        session().clearCidPopupHolds();
        RecordForm::setRightChecker({});
        RegisterLedgerService();
    }
    void TearDown() override
    {
        RegisterCustomerLedgerService(nullptr);
        RecordForm::setRightChecker({});
    }
};

} // namespace

TEST(LedgerCustomerRekeyChild, OtherWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a ledger race test";
    RekeyOrDeleteCustomerOne(args, kOld, kNew);
}

TEST_P(LedgerCustomerRekey, APaymentGoesUnderTheCodeTheCustomerHolds)
{
    const Case &c = GetParam();
    const bool receipts = qstrcmp(c.file, "GWLST.DBF") == 0;
    const bool rekey = qstrcmp(c.other, "rekey") == 0;
    appendRows(&OpenCustomerTable, {{{"GWM05", kOld}, {"GWM01", "가나"}, {"GWM58", "100000"}}});
    appendRows(&OpenReceivableTable, {{{"GWLST01", kOld + QStringLiteral("M")}, {"GWLST02", "2024.05.01"},
                                       {"GWLST05", "100000"}, {"GWLST07", "100000"}, {"GWLST08", "100000"}}});
    appendRows(&OpenCashBookTable, {{{"GWLST01", kOld}, {"GWLST02", "2024.05.01"}, {"GWLST03", "2"},
                                     {"GWLST27", "100000"}, {"GWLST30", "100000"}}});

    TFormGWMain customers;
    customers.show();
    QApplication::setActiveWindow(&customers);
    prompts.answerDialog([&](QDialog *d) {
        auto *form = d->findChild<LedgerForm *>();
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        d->show();
        QTest::keyClick(FocusedIn(d), Qt::Key_F2);
        // A payment of 30,000 (an expense of 30,000 in the cash book).
        form->findChild<TxEdit *>(QLatin1String(receipts ? "xEdit06" : "xEdit26"))->SetText(QStringLiteral("30000"));
        {
            SecondProcess other(QStringLiteral("LedgerCustomerRekeyChild.OtherWorkstation"), {QLatin1String(c.other)});
            EXPECT_TRUE(other.finish()) << other.output().constData();
        }
        QTest::keyClick(FocusedIn(d), Qt::Key_F12);
        if (form->isEditing())
            QTest::keyClick(FocusedIn(d), Qt::Key_Escape);
        QTest::keyClick(FocusedIn(d), Qt::Key_Escape);
        return d->result();
    });
    customers.findChild<QAbstractButton *>(QLatin1String(c.button))->click();

    const QJsonArray entries = records(QString::fromLatin1(c.file));
    const QJsonArray customer = records(QStringLiteral("GWM.DBF"), !rekey);
    ASSERT_EQ(customer.size(), 1);
    if (rekey) {
        EXPECT_EQ(prompts.messages(), QStringList{kRekeyed});
        ASSERT_EQ(entries.size(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(field(entries, i, "GWLST01"), receipts ? kNew + QStringLiteral("M") : kNew);
        EXPECT_EQ(field(customer, 0, "GWM05"), kNew);
        EXPECT_EQ(field(customer, 0, "GWM58").trimmed(), receipts ? QStringLiteral("70000") : QStringLiteral("100000"));
    } else {
        EXPECT_EQ(prompts.messages(), QStringList{kGone});
        // Nothing under the old code: the customer's rows went with it.
        EXPECT_TRUE(entries.isEmpty());
        EXPECT_EQ(records(QString::fromLatin1(c.file), true).size(), 1);
        EXPECT_EQ(field(customer, 0, "GWM58").trimmed(), QStringLiteral("100000"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LedgerCustomerRekey, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });
