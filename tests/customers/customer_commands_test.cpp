// The customer forms' and lists' commands into the ledger, consultation and
// waybill modules, with recording stand-ins registered behind the three
// services: what each command hands over, what the receivables command
// writes back into GWM.DBF (the ledger's stored closing balance, read by
// python3-dbfread), and what a blank code,
// a missing right or a refused record lock open.
#include "customers/gwmain_sms2.h"
#include "data/tables_accounts.h"
#include "engine/engine_settings.h"
#include "engine/table.h"
#include "foundation/customer_services.h"
#include "foundation/record_form.h"
#include "foundation/txedit.h"
#include "tests/customers/customer_list_fixture.h"

#include <QPlainTextEdit>

using namespace gw;
using namespace gw::test;

namespace {

// Records every request; the receivables stand-in hands back a balance when
// told to, the waybill stand-in reads its cursor to the end as the waybill
// window does.
class RecordingServices : public CustomerLedgerService,
                          public CustomerConsultationService,
                          public CustomerWaybillService {
public:
    // One object stands behind all three services, so requests made through any of them land in
    // the same list, in the order they were made.
    RecordingServices()
    {
        RegisterCustomerLedgerService(this);
        RegisterCustomerConsultationService(this);
        RegisterCustomerWaybillService(this);
    }
    // Passing null takes the object out of each service before its members go, so no pointer to a
    // destroyed recorder is left for the next test.
    ~RecordingServices() override
    {
        RegisterCustomerLedgerService(nullptr);
        RegisterCustomerConsultationService(nullptr);
        RegisterCustomerWaybillService(nullptr);
    }

    void openReceivables(ReceivablesRequest &r) override
    {
        calls << QStringLiteral("receivables:") + r.ledgerKey;
        // An empty handBack means the window closed without a recomputation: balanceChanged is
        // false and the balance 0. With 70000 set, the caller gets true and 70000.
        r.balanceChanged = handBack.has_value();
        r.closingBalance = handBack.value_or(0);
        if (!ledgerEntry)
            return;
        // The ledger's last entry as another window left it.
        DataTable ledger;
        OpenReceivableTable(ledger);
        gwdb::Table &t = ledger.table();
        // The entry is filed under the key exactly as it was handed over, with its M suffix, so it
        // belongs to the ledger of the customer whose command is running.
        const quint32 recno = t.appendRecord([&] {
            t.setText(t.fieldIndexOrThrow(u"GWLST01"), cp949::encode(r.ledgerKey));
            t.setText(t.fieldIndexOrThrow(u"GWLST02"), QByteArrayLiteral("2024.05.02"));
            t.setInteger(t.fieldIndexOrThrow(u"GWLST08"), *ledgerEntry);
        });
        // Unlocked before control goes back to the command, which has yet to read the ledger.
        t.unlock(recno);
    }
    void openCashBook(CashBookRequest &r) override { calls << QStringLiteral("cashbook:") + r.bookKey; }
    void openConsultationHistory(ConsultationHistoryRequest &r) override
    {
        calls << QStringLiteral("history:") + r.customerCode;
        caption = r.caption;
        // The pointer belongs to the form; it is kept for comparing while that form lives and is
        // not to be dereferenced later.
        notesMemo = r.notesMemo;
    }
    void openWaybills(WaybillRequest &r) override
    {
        calls << QStringLiteral("waybills");
        // Reading starts wherever the cursor was handed over, with no step to the first row, so a
        // wrong starting position shows up as missing codes.
        gwdb::Cursor &c = r.source->cursor();
        // Taken while the request is open, because the command drops the filter again before the
        // test can look.
        filtered = c.hasFilter();
        for (; !c.eof(); c.next())
            waybillCodes << cp949::decode(c.paddedText("GWM05")).trimmed();
    }

    QStringList calls;
    std::optional<qint64> handBack;
    std::optional<qint64> ledgerEntry;   // a ledger entry with this balance is saved
    QString caption;
    QWidget *notesMemo = nullptr;
    bool filtered = false;
    QStringList waybillCodes;
};

const QString kNoCustomer = QStringLiteral("고객 자료가 존재하지 않습니다. 확인 요망");

// Shortens the engine's lock wait for one scope. The old value is read by the member initialiser,
// before the constructor body sets 200, and the destructor puts it back even when an ASSERT leaves
// the test early.
struct ShortLockWait {
    int old = gwdb::EngineSettings::lockTimeoutMs();
    ShortLockWait() { gwdb::EngineSettings::setLockTimeoutMs(200); }
    ~ShortLockWait() { gwdb::EngineSettings::setLockTimeoutMs(old); }
};

class CustomerCommands : public CustomerListFixture {
protected:
    // Record numbers follow the order of appending: code 123 is record 4 and the blank code record
    // 5, and the tests below go to them by those numbers. The base set-up must run first, since it
    // provides the data folder.
    void SetUp() override
    {
        CustomerListFixture::SetUp();
        // Natural order 30, 10, 20, 123 and a record with a blank code; the
        // lists show them by code.
        addCustomers({{{"GWM05", "30"}, {"GWM01", "가"}},
                       {{"GWM05", "10"}, {"GWM01", "나"}},
                       {{"GWM05", "20"}, {"GWM01", "다"}},
                       {{"GWM05", "123"}, {"GWM01", "홍길동"}, {"GWM58", "5000"}, {"GWM56", "3"}},
                       {{"GWM05", ""}, {"GWM01", "무코드"}}});
    }
    // The right checker and the edition outlive a single test, so they are reset here rather than
    // in the test bodies, where a failed ASSERT would skip it.
    void TearDown() override
    {
        RecordForm::setRightChecker({});
        session().edition = 1;
        CustomerListFixture::TearDown();
    }

    // Looks up a live record by its code as stored, right-aligned to ten characters. A code that
    // isn't found gives an empty object, so two failed lookups would compare equal.
    QJsonObject customer(const QString &code)
    {
        for (const auto &r : records(QStringLiteral("GWM.DBF")))
            if (r.toObject().value(QStringLiteral("GWM05")).toString() == code)
                return r.toObject();
        return {};
    }

    // As a member it is registered before SetUp runs and unregistered after TearDown.
    RecordingServices services;
};

} // namespace

TEST_F(CustomerCommands, RecordFormHandsOverTheStoredCodeInEachEdition)
{
    const QString code = QStringLiteral("       123");
    struct Case {
        int edition;
        const char *cashBook;
        QString caption;
    };
    // The cash book sits behind a different button in each edition: SpeedButtonLST2 in edition 1,
    // where SpeedButtonLST opens the receivables, and SpeedButtonLST in edition 2.
    for (const Case &c : {Case{1, "SpeedButtonLST2", QStringLiteral("고객 전화상담 현황 - 마감(보관)자료")},
                          Case{2, "SpeedButtonLST", QStringLiteral("고객 전화상담 현황")}}) {
        SCOPED_TRACE(c.edition);
        session().edition = c.edition;
        const std::unique_ptr<RecordForm> form = showCustomerForm(c.edition, code);
        // The recorder is shared by both passes, so the first pass's two calls must go before the
        // second is counted.
        services.calls.clear();
        click(form.get(), c.cashBook);
        click(form.get(), "SpeedButtonBPTEL");
        EXPECT_EQ(services.calls, (QStringList{QStringLiteral("cashbook:       123"),
                                               QStringLiteral("history:       123")}));
        EXPECT_EQ(services.caption, c.caption);
        // Compares addresses: the history window must get the memo widget of this very form.
        EXPECT_EQ(services.notesMemo, form->findChild<QPlainTextEdit *>(QStringLiteral("Memo88")));
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
    }
}

TEST_F(CustomerCommands, ReceivablesWriteTheLedgersStoredBalance)
{
    TFormGWMain form;
    form.show();
    form.ShowCustomer(QStringLiteral("       123"), QString());
    // The whole record is kept, so the comparisons below notice a change in any field.
    const QJsonObject before = customer(QStringLiteral("       123"));
    auto *balance = form.findChild<TxEdit *>(QStringLiteral("xEdit58"));

    // Closed without a recomputation: the stored balance stays.
    click(&form, "SpeedButtonLST");
    // The receivables key is the ten-character code followed by M; the cash book in the test above
    // gets the code without it.
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("receivables:       123M")});
    EXPECT_EQ(customer(QStringLiteral("       123")), before);

    // The window's own last recompute (70,000) is stale: another window
    // saved after it, and the ledger's last entry holds 20,000.
    services.handBack = 70000;
    services.ledgerEntry = 20000;
    click(&form, "SpeedButtonLST");
    QJsonObject after = customer(QStringLiteral("       123"));
    EXPECT_EQ(after.value(QStringLiteral("GWM58")).toString().trimmed(), QStringLiteral("20000"));
    EXPECT_EQ(balance->Text().trimmed(), QStringLiteral("20,000"));
    // With the old GWM58 put back into the copy, equality covers all the remaining fields.
    after.insert(QStringLiteral("GWM58"), before.value(QStringLiteral("GWM58")));
    EXPECT_EQ(after, before);   // no other field written
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();

    // Another holder of the record: the engine's lock message, GWM58 as it was.
    ShortLockWait shortWait;
    // A second table object on the same file plays the other workstation and locks the record the
    // form stands on.
    gwdb::Table holder;
    holder.open(data + QStringLiteral("GWM.DBF"));
    holder.lockRecord(form.customerTable().cursor().recno());
    // handBack is still 70000, so the command does try to write; a balance of 1 afterwards would
    // mean it got past the lock.
    services.ledgerEntry = 1;
    prompts.clear();
    click(&form, "SpeedButtonLST");
    holder.unlock();
    // An ASSERT, because first() below needs a message to be there.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first(), QStringLiteral("다른 사용자가 사용 중인 자료입니다. 잠시 후 다시 시도하십시오."));
    EXPECT_EQ(customer(QStringLiteral("       123")).value(QStringLiteral("GWM58")).toString().trimmed(),
              QStringLiteral("20000"));
    EXPECT_EQ(balance->Text().trimmed(), QStringLiteral("20,000"));
}

TEST_F(CustomerCommands, BlankCodeOpensNothing)
{
    TFormGWMain form;
    form.show();
    form.goRecord(5);
    TFormGWMain2 form2;
    form2.show();
    form2.goRecord(5);
    // The delivery form has no receivables button to try, hence three buttons for the first form
    // and two for the second.
    const QList<QPair<QWidget *, const char *>> buttons = {
        {&form, "SpeedButtonLST"}, {&form, "SpeedButtonLST2"}, {&form, "SpeedButtonBPTEL"},
        {&form2, "SpeedButtonLST"}, {&form2, "SpeedButtonBPTEL"}};
    for (const auto &[window, button] : buttons) {
        SCOPED_TRACE(button);
        // Cleared in each pass so that the comparison proves exactly one message per click.
        prompts.clear();
        click(window, button);
        EXPECT_EQ(prompts.messages(), QStringList{kNoCustomer});
    }
    EXPECT_TRUE(services.calls.isEmpty()) << services.calls.join('/').toStdString();

    auto list = openList<TFormGWMainALL>();
    list->goRecord(5);
    prompts.clear();
    key(list->grid(), Qt::Key_F7);
    EXPECT_EQ(prompts.messages(), QStringList{kNoCustomer});
    EXPECT_TRUE(services.calls.isEmpty());
}

TEST_F(CustomerCommands, ListsOpenTheCurrentCustomersCashBookWithF7)
{
    auto all = openList<TFormGWMainALL>();
    // A list's selection key comes from the clock, so lists opened within the same second would
    // share it.
    now = now.addSecs(1);
    auto sms = openList<TFormGWmainSMS>();
    now = now.addSecs(1);
    session().edition = 2;
    auto sms2 = openList<TFormGWMainSMS2>();
    const QList<ListForm *> lists = {all.get(), sms.get(), sms2.get()};
    for (ListForm *list : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        services.calls.clear();
        // Record 4 is the customer with code 123.
        list->goRecord(4);
        // Three lists are open at once, so the one under test is made active before its grid takes
        // the key.
        list->activateWindow();
        list->grid()->setFocus();
        QTest::keyClick(list->grid(), Qt::Key_F7);
        EXPECT_EQ(services.calls, QStringList{QStringLiteral("cashbook:       123")});
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
}

TEST_F(CustomerCommands, WaybillsGetTheSelectionInListOrderAndTheFilterIsClearedAfterwards)
{
    for (bool smsList : {false, true}) {
        SCOPED_TRACE(smsList);
        // A new second gives the second list its own key, and the stamps left by the first pass
        // don't count as its selection.
        now = now.addSecs(1);
        std::unique_ptr<ListForm> list;
        if (smsList)
            list = openList<TFormGWmainSMS>();
        else
            list = openList<TFormGWMainALL>();
        // The customers are stamped as 30, then 10, which is also their natural order, so the
        // expected 10, 30 can come only from the list's code order.
        for (quint32 recno : {1u, 2u}) {   // codes 30 and 10
            list->goRecord(recno);
            key(list->grid(), Qt::Key_Space);
        }
        services.calls.clear();
        services.waybillCodes.clear();
        click(list.get(), "SpeedButtonKRInvoicePrt");
        EXPECT_EQ(services.calls, QStringList{QStringLiteral("waybills")});
        EXPECT_TRUE(services.filtered);
        EXPECT_EQ(services.waybillCodes, (QStringList{QStringLiteral("10"), QStringLiteral("30")}));
        EXPECT_FALSE(list->scopeTable().cursor().hasFilter());

        // Without the print right nothing opens.
        RecordForm::setRightChecker([](const QString &right) { return right != QLatin1String("PRT"); });
        services.calls.clear();
        click(list.get(), "SpeedButtonKRInvoicePrt");
        EXPECT_TRUE(services.calls.isEmpty());
        // The next pass expects the waybills to open again.
        RecordForm::setRightChecker({});
    }
}
