// Receipts and receivables: the balance rule over a ledger (a back-dated
// entry, a middle delete, a close without change), the entry panel's rules
// driven by keys, and a figure wider than its field refused with nothing
// written; GWLST.DBF read back by python3-dbfread.
#include "ledger/gwlst_main.h"

#include "core/gw_error.h"

#include "foundation/txedit.h"
#include "tests/ledger/gwl_fixture.h"
#include "tests/support/focused.h"

#include <QLabel>
#include <QTableView>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

const QString kKey = QStringLiteral("        12M");

class Receipts : public LedgerFixture {
protected:
    void TearDown() override
    {
        // The window is destroyed before the base fixture takes down what it set up, so the form
        // does not outlive its surroundings.
        form.reset();
        LedgerFixture::TearDown();
    }
    void open()
    {
        form = std::make_unique<TFormGWLSTMain>();
        form->LedgerKey = kKey;
        ASSERT_TRUE(form->start());
        form->show();
        window = form.get();
    }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    QJsonArray ledger() { return sortedBy(records(QStringLiteral("GWLST.DBF")), "GWLST02"); }

    std::unique_ptr<TFormGWLSTMain> form;
};

// The credit is given by the case and not worked out from amount and paid, so an entry can hold 0,
// 9000 and 5000.
struct Entry {
    const char *date;
    qint64 amount, paid, credit;
};

} // namespace

TEST_F(Receipts, BalancesFollowTheRuleThroughAddsAndDeletes)
{
    struct Case {
        const char *name;
        QList<Entry> entries;
        int deleteIndex;                // -1: none (index in date order)
        // One pair for each row that is left, in date order: GWLST04, the balance carried in, then
        // GWLST08, the balance after the entry.
        QList<QPair<qint64, qint64>> carriedAndBalance;
        qint64 closing;
    };
    // A sale adds its credit to the carried balance, and its paid part is not taken off again; an
    // entry with neither amount nor credit takes its payment off. So the first case runs 0 + 70000
    // = 70000, then 70000 - 50000 = 20000. In the middle delete the 30000 drops out, so the last
    // row carries 100000 and closes at 100000 - 10000 = 90000.
    const QList<Case> cases = {
        {"sale then payment", {{"2024.05.01", 100000, 30000, 70000}, {"2024.05.02", 0, 50000, 0}}, -1,
         {{0, 70000}, {70000, 20000}}, 20000},
        {"credit without amount is a sale", {{"2024.05.01", 0, 9000, 5000}}, -1, {{0, 5000}}, 5000},
        {"back-dated entry", {{"2024.05.10", 100000, 0, 100000}, {"2024.05.03", 40000, 0, 40000}}, -1,
         {{0, 40000}, {40000, 140000}}, 140000},
        {"middle delete",
         {{"2024.05.01", 100000, 0, 100000}, {"2024.05.02", 30000, 0, 30000}, {"2024.05.03", 0, 10000, 0}}, 1,
         {{0, 100000}, {100000, 90000}}, 90000},
        {"delete the only entry", {{"2024.05.01", 100000, 0, 100000}}, 0, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table, or the rows of the one before would enter its
        // balances.
        ZapTable(data, QStringLiteral("GWLST"));
        DataTable table;
        OpenReceivableTable(table);
        ReceivableLedger book(table, kKey);
        for (const Entry &e : c.entries)
            book.save({QLatin1String(e.date), QStringLiteral("내용"), {}, 0, 0, e.amount, e.paid, e.credit}, 0);
        if (c.deleteIndex >= 0) {
            gwdb::Cursor &cursor = table.cursor();
            book.scopeLedger(cursor);
            // Positions count from 1 in the ledger's date order and are not record numbers: index
            // 1 becomes position 2, and recno() then gives remove() the record found there.
            cursor.goPosition(c.deleteIndex + 1);
            book.remove(cursor.recno());
        }
        EXPECT_TRUE(book.balanceChanged());
        EXPECT_EQ(book.closingBalance(), c.closing);
        // The table is closed first because ledger() reads the stored file and not this open
        // table.
        table.close();
        const QJsonArray rows = ledger();
        ASSERT_EQ(rows.size(), c.carriedAndBalance.size());
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(text(rows, i, "GWLST01"), kKey);
            EXPECT_EQ(number(rows, i, "GWLST04"), c.carriedAndBalance[i].first) << i;
            EXPECT_EQ(number(rows, i, "GWLST08"), c.carriedAndBalance[i].second) << i;
        }
    }
}

TEST_F(Receipts, PanelRulesByKeysAndACloseWithoutChange)
{
    open();
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("StaticTextRec"))->text(), QStringLiteral("0"));
    press(Qt::Key_F2);
    EXPECT_EQ(edit("xEdit02")->Text(), QStringLiteral("2024.05.20"));
    press(Qt::Key_Return);
    type(QStringLiteral("세탁"));
    type(QString());   // price
    type(QString());   // quantity
    // With price and quantity passed over, the amount is typed directly and is taken over as the
    // paid figure. Paying only 60000 then gives the credit 80000 - 60000 = 20000.
    type(QStringLiteral("80000"));
    EXPECT_EQ(edit("xEdit06")->Text().trimmed(), QStringLiteral("80,000"));
    type(QStringLiteral("60000"));
    EXPECT_EQ(edit("xEdit07")->Text().trimmed(), QStringLiteral("20,000"));
    press(Qt::Key_F12);
    EXPECT_TRUE(form->BalanceChanged);
    EXPECT_EQ(form->ClosingBalance, 20000);
    const QJsonArray rows = ledger();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(text(rows, 0, "GWLST02"), QStringLiteral("2024.05.20"));
    EXPECT_EQ(number(rows, 0, "GWLST06"), 60000);
    EXPECT_EQ(number(rows, 0, "GWLST08"), 20000);
    // The second half needs a new form, so that BalanceChanged is not still set from the entry
    // just saved.
    form.reset();

    // Opened and closed again without a change: nothing to hand back.
    open();
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("StaticTextRec"))->text(), QStringLiteral("1"));
    // Escape hides the window but the object lives on in the fixture, so its result can still be
    // read.
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->BalanceChanged);
}

TEST_F(Receipts, AFigureWiderThanItsFieldIsRefusedWithNothingWritten)
{
    open();
    press(Qt::Key_F2);
    press(Qt::Key_Return);
    type(QStringLiteral("대량"));
    // The price times the quantity is 99999999 x 99999 = 9999899900001, thirteen digits; the panel
    // shows it, and only saving refuses it.
    type(QStringLiteral("99999999"));
    type(QStringLiteral("99999"));
    EXPECT_EQ(edit("xEdit05")->Text().remove(u',').trimmed(), QStringLiteral("9999899900001"));
    press(Qt::Key_F12);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("금액 값이 너무 큽니다")));
    EXPECT_TRUE(form->isEditing());
    EXPECT_TRUE(records(QStringLiteral("GWLST.DBF")).isEmpty());
    press(Qt::Key_Escape);
}

TEST_F(Receipts, ABalanceTooWideForItsFieldIsRefusedBeforeAnythingIsWritten)
{
    {
        DataTable table;
        OpenReceivableTable(table);
        ReceivableLedger book(table, kKey);
        book.save({QStringLiteral("2024.05.01"), QStringLiteral("이월"), {}, 0, 0, 0, 0, 9000000000LL}, 0);
    }
    open();
    press(Qt::Key_F2);
    press(Qt::Key_Return);
    type(QStringLiteral("대량"));
    type(QString());   // price
    type(QString());   // quantity
    type(QStringLiteral("2000000000"));
    // The paid figure has to be typed as 0, since it would otherwise take over the amount and
    // leave no credit. The credit of 2000000000 on top of the carried 9000000000 then gives
    // 11000000000.
    type(QStringLiteral("0"));
    EXPECT_EQ(edit("xEdit07")->Text().remove(u',').trimmed(), QStringLiteral("2000000000"));
    // The new balance needs 11 digits: refused, the entry stays in the
    // panel, and a second F12 stores nothing either.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Cleared in each pass, so that the count of one message belongs to this F12 alone.
        prompts.clear();
        press(Qt::Key_F12);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("미수잔액 값이 너무 큽니다")));
        EXPECT_TRUE(form->isEditing());
        EXPECT_EQ(ledger().size(), 1);
    }
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->BalanceChanged);   // the customer's receivable stays as it is
    form.reset();
    const QJsonArray rows = ledger();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(number(rows, 0, "GWLST08"), 9000000000LL);

    // A delete that would leave a later balance too wide is refused the same
    // way: the payment stays, every balance as it was.
    ZapTable(data, QStringLiteral("GWLST"));
    DataTable table;
    OpenReceivableTable(table);
    ReceivableLedger book(table, kKey);
    book.save({QStringLiteral("2024.05.01"), QStringLiteral("외상"), {}, 0, 0, 0, 0, 9000000000LL}, 0);
    // The record number is kept for the delete below. The balances run 9000000000, 8000000000,
    // 9500000000; without this payment the last would be 10500000000, again eleven digits.
    const quint32 payment = book.save({QStringLiteral("2024.05.02"), QStringLiteral("입금"), {}, 0, 0, 0, 1000000000LL, 0}, 0);
    book.save({QStringLiteral("2024.05.03"), QStringLiteral("외상"), {}, 0, 0, 0, 0, 1500000000LL}, 0);
    EXPECT_THROW(book.remove(payment), UserError);
    table.close();
    const QJsonArray kept = ledger();
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(text(kept, 1, "GWLST02"), QStringLiteral("2024.05.02"));
    EXPECT_EQ(number(kept, 2, "GWLST08"), 9500000000LL);
}
