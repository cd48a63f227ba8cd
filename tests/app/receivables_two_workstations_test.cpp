// Two workstations (this process and a second one on the same data folder)
// open 입금미수 of one customer from the customer form and each saves an
// entry; the window that closes last must not put its own, older recompute
// into the customer's receivable: GWM58 ends as the ledger's final balance.
// Tables read back by python3-dbfread.
#include "ledger/gwl_service.h"
#include "customers/form_gwmain.h"
#include "data/tables_customer.h"
#include "foundation/customer_services.h"
#include "foundation/txedit.h"
#include "tests/ledger/gwl_fixture.h"
#include "tests/support/second_process.h"

#include <QPushButton>

using namespace gw;
using namespace gw::test;

namespace {

const QString kCode = QStringLiteral("       123");

// Drives the receipts window shown in `d`: one entry by keys, then F12.
void enterReceipt(QWidget *d, const QString &amount, const QString &paid)
{
    auto press = [d](int key) { QTest::keyClick(FocusedIn(d), Qt::Key(key)); };
    auto type = [&](const QString &text) {
        QTest::keyClicks(FocusedIn(d), text);
        press(Qt::Key_Return);
    };
    press(Qt::Key_F2);
    press(Qt::Key_Return);   // the date as offered
    type(QStringLiteral("sale"));
    type(QString());         // price
    type(QString());         // quantity
    type(amount);
    type(paid);
    press(Qt::Key_F12);
}

void openReceipts(TFormGWMain &form)
{
    form.findChild<QPushButton *>(QStringLiteral("SpeedButtonLST"))->click();
}

class ReceivablesRace : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        RegisterLedgerService();
        appendRows(OpenCustomerTable, {{{"GWM05", kCode}, {"GWM01", QStringLiteral("홍길동")}}});
    }
    void TearDown() override
    {
        RegisterCustomerLedgerService(nullptr);
        LedgerFixture::TearDown();
    }
};

} // namespace

// The second workstation: its receipts window open on the customer, it
// saves a payment when told, closes the window and so writes GWM58.
TEST(ReceivablesChild, SecondWorkstation)
{
    if (SecondProcessArgs().isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    ScriptedPrompts prompts;
    setClock([] { return QDateTime(QDate(2024, 5, 20), QTime(9, 0)); });
    RegisterLedgerService();
    TFormGWMain form;
    form.show();
    form.ShowCustomer(kCode, QString());
    prompts.answerDialog([](QDialog *d) {
        d->show();
        TellParent("open");
        EXPECT_EQ(WaitForParent(), QByteArray("save"));
        enterReceipt(d, QString(), QStringLiteral("50000"));
        QTest::keyClick(FocusedIn(d), Qt::Key_Escape);
        return d->result();
    });
    openReceipts(form);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
    TellParent("closed");
    RegisterCustomerLedgerService(nullptr);
    setClock({});
}

TEST_F(ReceivablesRace, TwoWorkstationsLeaveTheLedgersFinalBalanceAsTheReceivable)
{
    TFormGWMain form;
    form.show();
    form.ShowCustomer(kCode, QString());
    SecondProcess other(QStringLiteral("ReceivablesChild.SecondWorkstation"), {QStringLiteral("second")});
    prompts.answerDialog([&](QDialog *d) {
        d->show();
        EXPECT_TRUE(other.waitForLine("open")) << other.output().constData();
        // A sale of 100,000 with 30,000 paid here (70,000), then a payment
        // of 50,000 there, whose window closes first (20,000).
        enterReceipt(d, QStringLiteral("100000"), QStringLiteral("30000"));
        other.send("save");
        EXPECT_TRUE(other.waitForLine("closed")) << other.output().constData();
        QTest::keyClick(FocusedIn(d), Qt::Key_Escape);
        return d->result();
    });
    openReceipts(form);
    ASSERT_TRUE(other.finish()) << other.output().constData();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();

    const QJsonArray ledger = records(QStringLiteral("GWLST.DBF"));
    ASSERT_EQ(ledger.size(), 2);
    EXPECT_EQ(number(ledger, 0, "GWLST08"), 70000);
    EXPECT_EQ(number(ledger, 1, "GWLST04"), 70000);
    EXPECT_EQ(number(ledger, 1, "GWLST08"), 20000);
    const QJsonArray customers = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(number(customers, 0, "GWM58"), 20000);
    EXPECT_EQ(form.findChild<TxEdit *>(QStringLiteral("xEdit58"))->Text().trimmed(), QStringLiteral("20,000"));
}
