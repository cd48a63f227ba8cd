// The customer forms' and lists' commands with the real ledger,
// consultation and waybill modules over a temporary data folder: receipts
// set the customer's receivable (also when nothing changed and when another
// workstation holds the customer), the cash book opened from every form and
// list keeps the stored code, the consultation history shows only this
// customer's, and waybills write and remove their batch. Tables are read back
// by python3-dbfread; the windows are driven by keys and control names.
#include "ledger/gwl_service.h"
#include "waybills/krd_invoice.h"
#include "waybills/krd_templates.h"
#include "core/data_folder_initializer.h"
#include "customers/gwmain_sms2.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "engine/engine_settings.h"
#include "foundation/customer_services.h"
#include "foundation/txedit.h"
#include "consultations/gwtel_all.h"
#include "tests/ledger/gwl_fixture.h"
#include "tests/customers/customer_list_fixture.h"

#include <QProcess>
#include <QPushButton>
#include <QTableView>

using namespace gw;
using namespace gw::test;

namespace {

// Customer codes are stored right-aligned in ten characters, here seven blanks and three digits.
// The books are compared with this padded form, so a trimmed code written by a form would fail the
// tests.
const QString kCode = QStringLiteral("       123");
const QString kLockMessage = QStringLiteral("다른 사용자가 사용 중인 자료입니다. 잠시 후 다시 시도하십시오.");

// The fixture joins the customer windows to the real modules: the forms reach ledger,
// consultations and waybills through registered services, and SetUp registers the real ones over a
// fresh data folder. Tests queue an answer for the next modal window, press the button that opens
// it, then read the tables back from disk.
class CustomerCommandsE2E : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // The clock reads the member each time it is asked, so a test moves the program's date
        // just by assigning to now.
        setClock([this] { return now; });
        RegisterWaybillTemplates();
        DataFolderInitializer::run(data);
        RegisterLedgerService();
        RegisterConsultationHistory();
        RegisterWaybillForm();
        // Record 1 is the customer the tests open; the others are selected
        // beside it or must stay out of its books.
        appendRows(OpenCustomerTable, {{{"GWM05", kCode}, {"GWM01", QStringLiteral("홍길동")},
                                        {"GWM32", QStringLiteral("서울시 강남구")}, {"GWM58", QStringLiteral("5000")}},
                                       {{"GWM05", QStringLiteral("        10")}, {"GWM01", QStringLiteral("김철수")},
                                        {"GWM32", QStringLiteral("부산시 해운대구")}},
                                       {{"GWM05", QStringLiteral("        30")}, {"GWM01", QStringLiteral("이영희")}}});
    }
    void TearDown() override
    {
        // The registrations and the session's edition outlive the fixture. They are reset so that
        // a later test neither calls these modules unasked nor inherits edition 2.
        RegisterCustomerLedgerService(nullptr);
        RegisterCustomerConsultationService(nullptr);
        RegisterCustomerWaybillService(nullptr);
        session().edition = 1;
        LedgerFixture::TearDown();
    }

    // The assertion leaves only this helper, not the test that called it. It keeps a missing
    // button from being clicked through a null pointer, and the test goes on with the failure
    // recorded.
    static void click(QWidget *w, const char *name)
    {
        auto *b = w->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // Reads record 1 from the file, not from the form, so it shows what was really stored. The
    // blanks that pad the field are cut off.
    QString customerField(const char *field)
    {
        const QJsonArray rows = records(QStringLiteral("GWM.DBF"));
        return text(rows, 0, field).trimmed();
    }

    // The next modal window is the receipts form: each (date, amount, paid)
    // is entered by keys, then the window is left with Esc (a second Esc
    // when a refused save left it editing).
    void enterReceipts(const QList<std::tuple<QDate, QString, QString>> &entries)
    {
        // The handler runs later, when a click opens the form, and by then this method has
        // returned. The entries are therefore captured by value; a reference would point to a list
        // that is gone.
        prompts.answerDialog([this, entries](QDialog *d) {
            d->show();
            window = d;
            for (const auto &[date, amount, paid] : entries) {
                // The clock is set before F2 because the new entry offers the current date, which
                // the next Return accepts unchanged.
                now = QDateTime(date, QTime(9, 0));
                press(Qt::Key_F2);
                press(Qt::Key_Return);       // the date as offered
                type(QStringLiteral("세탁"));
                type(QString());             // price
                type(QString());             // quantity
                type(amount);
                type(paid);
                press(Qt::Key_F12);
            }
            press(Qt::Key_Escape);
            if (d->isVisible())
                press(Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
            return d->result();
        });
    }

    // The next modal window is the cash book: one entry on the day, by keys.
    void enterCashBookEntry(const QString &day)
    {
        // As with the receipts, the handler outlives this call, so the day is copied into it.
        prompts.answerDialog([this, day](QDialog *d) {
            d->show();
            window = d;
            press(Qt::Key_F2);
            // Only the day is typed; year and month come from the test clock. With now at 20 May
            // 2024, "02" is stored as 2024.05.02.
            type(day);
            type(QStringLiteral("2"));
            type(QStringLiteral("N"));
            type(QStringLiteral("매출"));
            type(QString());   // details
            type(QString());   // party
            type(QStringLiteral("10000"));
            press(Qt::Key_F12);
            press(Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
            return d->result();
        });
    }

    QDateTime now{QDate(2024, 5, 20), QTime(9, 0)};
};

// Makes a refused lock show after 300 ms instead of the usual time-out. The member initializer
// saves the old value before the constructor body changes it, and the destructor puts it back even
// when an assertion leaves the block early.
struct ShortLockWait {
    int old = gwdb::EngineSettings::lockTimeoutMs();
    ShortLockWait() { gwdb::EngineSettings::setLockTimeoutMs(300); }
    ~ShortLockWait() { gwdb::EngineSettings::setLockTimeoutMs(old); }
};

} // namespace

TEST_F(CustomerCommandsE2E, ReceiptsSetTheReceivableOfTheCustomerRecord)
{
    TFormGWMain form;
    form.show();
    form.ShowCustomer(kCode, QString());
    auto *balance = form.findChild<TxEdit *>(QStringLiteral("xEdit58"));

    // Opened and closed without a change: the preset balance stays.
    enterReceipts({});
    // The click returns only after the modal form has closed, so its answer must be queued
    // beforehand and the results can be checked right after it.
    click(&form, "SpeedButtonLST");
    EXPECT_EQ(customerField("GWM58"), QStringLiteral("5000"));

    // The first entry leaves 100000 - 30000 = 70000 open, the second has no amount and pays 50000,
    // so 20000 remains. The preset 5000 is replaced by the ledger's sum, not added to it;
    // otherwise the result would be 25000.
    enterReceipts({{QDate(2024, 5, 19), QStringLiteral("100000"), QStringLiteral("30000")},
                   {QDate(2024, 5, 20), QString(), QStringLiteral("50000")}});
    click(&form, "SpeedButtonLST");
    EXPECT_EQ(customerField("GWM58"), QStringLiteral("20000"));
    EXPECT_EQ(balance->Text().trimmed(), QStringLiteral("20,000"));
    const QJsonArray ledger = records(QStringLiteral("GWLST.DBF"));
    ASSERT_EQ(ledger.size(), 2);
    // Receipt rows carry the padded code with an M behind it, unlike the cash book, which keeps
    // the bare code.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(text(ledger, i, "GWLST01"), kCode + QStringLiteral("M"));
    EXPECT_EQ(customerField("GWM01"), QStringLiteral("홍길동"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
    EXPECT_TRUE(prompts.unanswered().isEmpty());

    // Another workstation holds the customer: the entry, written under the
    // customer's lock with the code it holds then, is refused with the
    // engine's message; the ledger and the balance stay as they were.
    QProcess holder;
    // The lock is held by a separate process, as another workstation would hold it. Its "ready"
    // line is awaited before the form is used; without that the entry could be saved before the
    // lock is taken.
    holder.start(QStringLiteral(GW_TEST_BINARY_DIR "/app_record_holder"), {data + QStringLiteral("GWM.DBF"), "1"});
    ASSERT_TRUE(holder.waitForStarted(10000));
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));
    {
        ShortLockWait shortWait;
        // Had this entry gone through, the ledger would have three rows and the balance would be
        // 30000. The checks below expect two rows and 20000, both in the file and on the form.
        enterReceipts({{QDate(2024, 5, 21), QStringLiteral("10000"), QStringLiteral("0")}});
        click(&form, "SpeedButtonLST");
    }
    // Closing its input tells the holder to end. This comes only after the receipts form has
    // closed, so the whole attempt ran against the lock.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(prompts.messages(), QStringList{kLockMessage});
    EXPECT_EQ(records(QStringLiteral("GWLST.DBF")).size(), 2);
    EXPECT_EQ(customerField("GWM58"), QStringLiteral("20000"));
    EXPECT_EQ(balance->Text().trimmed(), QStringLiteral("20,000"));
}

TEST_F(CustomerCommandsE2E, CashBookFromEveryFormAndListKeepsTheStoredCode)
{
    // The general book's own row must come through untouched.
    appendRows(OpenCashBookTable, {{{"GWLST01", QStringLiteral("XXXXXXXXXX")}, {"GWLST02", QStringLiteral("2024.05.01")},
                                    {"GWLST27", QStringLiteral("120000")}, {"GWLST30", QStringLiteral("120000")}}});
    // Taken before any window opens, so the row can be compared field by field at the end.
    const QJsonObject general = records(QStringLiteral("GWLST2.DBF")).at(0).toObject();

    // The cash book sits behind a different button in each edition's form, SpeedButtonLST2 in
    // edition 1 and SpeedButtonLST in edition 2. Each form enters its own day, 02 and 03.
    for (int edition : {1, 2}) {
        session().edition = edition;
        const std::unique_ptr<RecordForm> form = showCustomerForm(edition, kCode);
        enterCashBookEntry(edition == 1 ? QStringLiteral("02") : QStringLiteral("03"));
        click(form.get(), edition == 1 ? "SpeedButtonLST2" : "SpeedButtonLST");
    }
    auto all = showList<TFormGWMainALL>();
    auto sms = showList<TFormGWmainSMS>();
    auto sms2 = showList<TFormGWMainSMS2>();
    // The three lists go on with days 04, 05 and 06. As every entry has its own date, sorting by
    // date gives the rows in the order they were made and a wrong code can be traced to its
    // window.
    QString day = QStringLiteral("04");
    for (ListForm *list : {static_cast<ListForm *>(all.get()), static_cast<ListForm *>(sms.get()),
                           static_cast<ListForm *>(sms2.get())}) {
        SCOPED_TRACE(list->objectName().toStdString());
        // Record 1 is the customer with kCode, so the entry made from the list must carry that
        // code.
        list->goRecord(1);
        list->grid()->setFocus();
        enterCashBookEntry(day);
        QTest::keyClick(list->grid(), Qt::Key_F7);
        // Adding one drops the leading zero, so it is padded again: "04" becomes 5 and then "05".
        day = QString::number(day.toInt() + 1).rightJustified(2, QLatin1Char('0'));
    }

    const QJsonArray book = sortedBy(records(QStringLiteral("GWLST2.DBF")), "GWLST02");
    // One general row, two from the forms and three from the lists. The general row is dated
    // 2024.05.01 and so sorts first; row i of the others has day i + 1, from 02 to 06.
    ASSERT_EQ(book.size(), 6);
    EXPECT_EQ(book.at(0).toObject(), general);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(text(book, i, "GWLST01"), kCode) << i;
        EXPECT_EQ(text(book, i, "GWLST02"), QStringLiteral("2024.05.%1").arg(i + 1, 2, 10, QLatin1Char('0'))) << i;
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
    EXPECT_TRUE(prompts.unanswered().isEmpty());
}

TEST_F(CustomerCommandsE2E, ConsultationHistoryShowsOnlyThisCustomersClosedConsultations)
{
    // The middle row belongs to customer 10 and lies between two rows of the opened customer, so a
    // history that merely started at the first match and ran on would show it.
    appendRows(&OpenConsultArchiveTable,
               {{{"GWT05", kCode}, {"GWT07", QStringLiteral("2024.05.01")}, {"GWT01", QStringLiteral("홍길동")}},
                {{"GWT05", QStringLiteral("        10")}, {"GWT07", QStringLiteral("2024.05.02")},
                 {"GWT01", QStringLiteral("김철수")}},
                {{"GWT05", kCode}, {"GWT07", QStringLiteral("2024.05.03")}, {"GWT01", QStringLiteral("홍길동")}}});
    struct Case {
        int edition;
        QString caption;
    };
    for (const Case &c : {Case{1, QStringLiteral("고객 전화상담 현황 - 마감(보관)자료")},
                          Case{2, QStringLiteral("고객 전화상담 현황")}}) {
        SCOPED_TRACE(c.edition);
        session().edition = c.edition;
        QStringList names;
        QString caption;
        // Capturing by reference is enough here, because the dialog opens and closes within the
        // click further down, while these variables still exist.
        prompts.answerDialog([&](QDialog *d) {
            auto *history = qobject_cast<TFormGWTelALL *>(d);
            EXPECT_NE(history, nullptr);
            // The expectation above only records a failure, so the null case has to leave by
            // itself before the pointer is used.
            if (!history)
                return int(QDialog::Rejected);
            history->show();
            caption = history->windowTitle();
            // Every cell is searched rather than one column, so the test does not depend on the
            // column order. The other customer's name is collected too; a foreign row would then
            // show up in the list and break the comparison.
            const QAbstractItemModel *m = history->grid()->model();
            for (int row = 0; row < m->rowCount(); ++row)
                for (int col = 0; col < m->columnCount(); ++col)
                    if (const QString cell = m->index(row, col).data().toString().trimmed();
                        cell == QStringLiteral("홍길동") || cell == QStringLiteral("김철수"))
                        names << cell;
            QTest::keyClick(FocusedIn(history), Qt::Key_Escape);
            EXPECT_FALSE(history->isVisible());
            return history->result();
        });
        const std::unique_ptr<RecordForm> form = showCustomerForm(c.edition, kCode);
        click(form.get(), "SpeedButtonBPTEL");
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(names, (QStringList{QStringLiteral("홍길동"), QStringLiteral("홍길동")}));
    }
    // The other customer's row was only kept off the screen: all three archive rows are still in
    // the file.
    EXPECT_EQ(records(QStringLiteral("GWTLST.DBF")).size(), 3);
    EXPECT_TRUE(prompts.unanswered().isEmpty());
}

TEST_F(CustomerCommandsE2E, WaybillsOfTwoSelectedCustomersWriteAndRemoveTheirBatch)
{
    auto list = showList<TFormGWMainALL>();
    // Space marks records 1 and 2. The third customer stays unmarked and must not appear in the
    // printed text.
    for (quint32 recno : {1u, 2u}) {
        list->goRecord(recno);
        QTest::keyClick(list->grid(), Qt::Key_Space);
    }
    const QString out = data + QStringLiteral("waybills.txt");
    QStringList batchNames;
    prompts.answerDialog([&](QDialog *d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("FormKRDInvoice"));
        // The print dialog opens inside the click on BitBtnPrint, so its answer and the file name
        // are both queued first, from within the waybill form's own handler.
        d->show();
        // The print dialog comes while the batch is written.
        prompts.answerDialog([&](QDialog *print) {
            // The batch exists on disk only for a while: it is read here, with the print dialog
            // open, because the table is empty again once the form has closed.
            for (const auto &row : records(QStringLiteral("KRDEXT.DBF")))
                batchNames << row.toObject().value(QStringLiteral("KRD50")).toString().trimmed();
            print->findChild<QPushButton *>(QStringLiteral("BitBtnDoc"))->click();
            return print->result();
        });
        prompts.answerFile(out);
        d->findChild<QPushButton *>(QStringLiteral("BitBtnPrint"))->click();
        return d->result();
    });
    click(list.get(), "SpeedButtonKRInvoicePrt");

    // Sorted so that the order in which the batch was written does not matter; 김철수 comes before
    // 홍길동.
    batchNames.sort();
    EXPECT_EQ(batchNames, (QStringList{QStringLiteral("김철수"), QStringLiteral("홍길동")}));
    EXPECT_EQ(records(QStringLiteral("KRDEXT.DBF")).size(), 0);
    QFile printed(out);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QString text = cp949::decode(printed.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("홍길동")));
    EXPECT_TRUE(text.contains(QStringLiteral("김철수")));
    EXPECT_FALSE(text.contains(QStringLiteral("이영희")));
    // The list must not stay narrowed to the marked customers after printing.
    EXPECT_FALSE(list->scopeTable().cursor().hasFilter());
    EXPECT_TRUE(prompts.unanswered().isEmpty()) << prompts.unanswered().join('/').toStdString();
}
