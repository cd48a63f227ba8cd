// Amounts that follow from others, edited on two workstations at once (the
// other one a second process on the same data folder): a receivable's 외상
// follows from its 금액 and 입금, a cash-book entry's 합계금액 from its 금액,
// 부가세 and kind. Inputs changed on one side each are merged and the
// derived amount made again from the merged inputs before anything is
// written; an input changed on both sides is asked about by its caption,
// and no write stores an entry whose amounts do not follow from its
// inputs. The tables read back by python3-dbfread.
#include "ledger/gwlst2_main.h"
#include "ledger/gwlst_main.h"

#include "foundation/txedit.h"
#include "tests/ledger/gwl_fixture.h"
#include "tests/support/second_process.h"

#include <QLabel>
#include <QTableView>

using namespace gw;
using namespace gw::test;

namespace {

const QString kLedgerKey = QStringLiteral("         5M");

// F3 on the window's first entry, then each control given typed over and
// left with Enter, in order.
void editEntry(LedgerForm &form, const QList<QPair<const char *, QString>> &typed)
{
    form.grid()->setCurrentIndex(form.grid()->model()->index(0, 0));
    QTest::keyClick(FocusedIn(&form), Qt::Key_F3);
    for (const auto &[name, value] : typed) {
        auto *edit = form.findChild<TxEdit *>(QLatin1String(name));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, value);
        QTest::keyClick(edit, Qt::Key_Return);
    }
}

std::unique_ptr<LedgerForm> openForm(const QString &which)
{
    if (which == QLatin1String("receipts")) {
        auto form = std::make_unique<TFormGWLSTMain>();
        form->LedgerKey = kLedgerKey;
        EXPECT_TRUE(form->start());
        return form;
    }
    auto form = std::make_unique<TFormGWLST2Main>();
    EXPECT_TRUE(form->start(2024, 5));
    return form;
}

// What the other workstation types: "paid" 입금 50,000; "paid45" here;
// "kind" the cash entry made income.
QList<QPair<const char *, QString>> theirTyping(const QString &what)
{
    if (what == QLatin1String("paid"))
        return {{"xEdit06", QStringLiteral("50000")}};
    return {{"xEdit03", QStringLiteral("2")}};
}

class DerivedMerge : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        appendRows(OpenReceivableTable, {{{"GWLST01", kLedgerKey}, {"GWLST02", "2024.05.10"}, {"GWLST03", "sale"},
                                          {"GWLST05", "100000"}, {"GWLST06", "40000"}, {"GWLST07", "60000"},
                                          {"GWLST08", "60000"}}});
        appendRows(OpenCashBookTable, {{{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", "2024.05.10"}, {"GWLST03", "1"},
                                        {"GWLST04", "Y"}, {"GWLST05", "goods"}, {"GWLST22", "100000"},
                                        {"GWLST23", "10000"}, {"GWLST26", "110000"}, {"GWLST30", "-110000"},
                                        {"GWLST40", "√"}}});
    }
    void TearDown() override
    {
        form.reset();
        LedgerFixture::TearDown();
    }
    // The window, F3 and this side's typing, then the other workstation's
    // save of its own.
    void race(const char *which, const QList<QPair<const char *, QString>> &mine, const char *theirs)
    {
        form = openForm(QLatin1String(which));
        form->show();
        window = form.get();
        editEntry(*form, mine);
        SecondProcess other(QStringLiteral("DerivedMergeChild.OtherWorkstation"),
                            {QLatin1String(which), QLatin1String(theirs)});
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    QJsonArray stored(const char *file) { return records(QLatin1String(file)); }
    QString mode() { return form->findChild<QLabel *>(QStringLiteral("LabelMain"))->text(); }

    std::unique_ptr<LedgerForm> form;
};

} // namespace

TEST(DerivedMergeChild, OtherWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    ScriptedPrompts prompts;
    setClock([] { return QDateTime(QDate(2024, 5, 20), QTime(9, 0)); });
    {
        std::unique_ptr<LedgerForm> form = openForm(args.value(0));
        form->show();
        editEntry(*form, theirTyping(args.value(1)));
        QTest::keyClick(FocusedIn(form.get()), Qt::Key_F12);
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
    }
    setClock({});
}

// 100,000 / 40,000 / 60,000: 10,000 more paid there, a 10,000 discount
// here. The entry becomes 90,000 / 50,000 / 40,000 and the receivable
// 40,000, without a question.
TEST_F(DerivedMerge, AReceivableTakesBothChangesAndItsCreditFollows)
{
    race("receipts", {{"xEdit05", QStringLiteral("90000")}, {"xEdit06", QString()}}, "paid");
    QJsonArray rows = stored("GWLST.DBF");
    ASSERT_EQ(rows.size(), 1);
    ASSERT_EQ(number(rows, 0, "GWLST06"), 50000);
    ASSERT_EQ(number(rows, 0, "GWLST07"), 50000);
    press(Qt::Key_F12);
    EXPECT_TRUE(prompts.questions().isEmpty()) << prompts.questions().join('/').toStdString();
    EXPECT_EQ(mode(), QStringLiteral("거래내역"));
    rows = stored("GWLST.DBF");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(number(rows, 0, "GWLST05"), 90000);
    EXPECT_EQ(number(rows, 0, "GWLST06"), 50000);
    EXPECT_EQ(number(rows, 0, "GWLST07"), 40000);
    EXPECT_EQ(number(rows, 0, "GWLST08"), 40000);
    auto *receipts = static_cast<TFormGWLSTMain *>(form.get());
    EXPECT_TRUE(receipts->BalanceChanged);
    EXPECT_EQ(receipts->ClosingBalance, 40000);
}

// 입금 changed on both sides: asked by its caption, nothing written; the
// second F12 writes this side's payment with the credit that follows.
TEST_F(DerivedMerge, APaymentChangedOnBothSidesIsAskedAndNeverStoredWithAWrongCredit)
{
    race("receipts", {{"xEdit06", QStringLiteral("45000")}}, "paid");
    prompts.answerNo();
    press(Qt::Key_F12);
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions().at(0).contains(QStringLiteral("함께 변경된 항목 : 입  금")))
        << prompts.questions().at(0).toStdString();
    QJsonArray rows = stored("GWLST.DBF");
    EXPECT_EQ(number(rows, 0, "GWLST06"), 50000);
    EXPECT_EQ(number(rows, 0, "GWLST07"), 50000);
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    press(Qt::Key_F12);
    rows = stored("GWLST.DBF");
    EXPECT_EQ(number(rows, 0, "GWLST05"), 100000);
    EXPECT_EQ(number(rows, 0, "GWLST06"), 45000);
    EXPECT_EQ(number(rows, 0, "GWLST07"), 55000);
    EXPECT_EQ(number(rows, 0, "GWLST08"), 55000);
}

// An expense of 100,000 + 10,000 VAT: made income there, its VAT taken
// back here. The entry is income of 100,000 (no total of 110,000 beside an
// amount and VAT of 100,000), and so is the balance.
TEST_F(DerivedMerge, ACashEntryTakesBothChangesAndItsTotalFollows)
{
    race("cash", {{"xEdit23", QStringLiteral("0")}}, "kind");
    QJsonArray rows = stored("GWLST2.DBF");
    ASSERT_EQ(text(rows, 0, "GWLST03"), QStringLiteral("2"));
    press(Qt::Key_F12);
    EXPECT_TRUE(prompts.questions().isEmpty()) << prompts.questions().join('/').toStdString();
    EXPECT_EQ(mode(), QStringLiteral("거래내역"));
    rows = stored("GWLST2.DBF");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(text(rows, 0, "GWLST03"), QStringLiteral("2"));
    EXPECT_EQ(number(rows, 0, "GWLST22"), 100000);
    EXPECT_EQ(number(rows, 0, "GWLST23"), 0);
    EXPECT_EQ(number(rows, 0, "GWLST26"), 0);
    EXPECT_EQ(number(rows, 0, "GWLST27"), 100000);
    EXPECT_EQ(number(rows, 0, "GWLST30"), 100000);
}
