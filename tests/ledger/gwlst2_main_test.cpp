// The monthly cash book driven by keys pressed into its focused fields:
// running balances across months, delete, the entry panel's arithmetic,
// F8, 64-bit amounts, refused days and the month totals; GWLST2.DBF read
// back by python3-dbfread.
#include "ledger/gwlst2_main.h"

#include "foundation/txedit.h"
#include "tests/ledger/gwl_fixture.h"
#include "tests/support/focused.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

class CashBookForm : public LedgerFixture {
protected:
    void TearDown() override
    {
        form.reset();
        LedgerFixture::TearDown();
    }
    void open(const QString &key = {}, int year = 2024, int month = 5)
    {
        form = std::make_unique<TFormGWLST2Main>();
        form->BookKey = key;
        ASSERT_TRUE(form->start(year, month));
        form->show();
        window = form.get();
    }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    QString label(const char *name) { return form->findChild<QLabel *>(QLatin1String(name))->text(); }
    void click(const char *name) { form->findChild<QPushButton *>(QLatin1String(name))->click(); }

    // F2, then the fields in Enter order up to the total, then F12.
    void addEntry(const QString &day, const QString &kind, const QString &total,
                  const QString &summary = QStringLiteral("매출"))
    {
        press(Qt::Key_F2);
        type(day);
        type(kind);
        type(QStringLiteral("N"));
        type(summary);
        type(QString());          // details
        type(QString());          // party: with flag "N" on to the total
        ASSERT_EQ(focus(), edit("xEdit26"));
        type(total);
        press(Qt::Key_F12);
    }
    QJsonArray book() { return sortedBy(records(QStringLiteral("GWLST2.DBF")), "GWLST02"); }

    std::unique_ptr<TFormGWLST2Main> form;
};

} // namespace

TEST_F(CashBookForm, BalancesRunPerMonthAndDeletingTheFirstEntryRecomputes)
{
    open();
    EXPECT_EQ(label("LabelMain"), QStringLiteral("거래내역"));
    addEntry(QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("120000"));
    addEntry(QStringLiteral("02"), QStringLiteral("1"), QStringLiteral("50000"), QStringLiteral("매입"));
    QJsonArray rows = book();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(text(rows, 0, "GWLST01"), QStringLiteral("XXXXXXXXXX"));
    EXPECT_EQ(text(rows, 0, "GWLST02"), QStringLiteral("2024.05.01"));
    EXPECT_EQ(text(rows, 0, "GWLST40"), QStringLiteral("√"));
    EXPECT_EQ(number(rows, 0, "GWLST27"), 120000);
    EXPECT_EQ(number(rows, 0, "GWLST26"), 0);
    EXPECT_EQ(number(rows, 0, "GWLST30"), 120000);
    EXPECT_EQ(number(rows, 1, "GWLST26"), 50000);
    EXPECT_EQ(number(rows, 1, "GWLST30"), 70000);
    EXPECT_EQ(label("LabelSum26"), QStringLiteral("50,000"));
    EXPECT_EQ(label("LabelSum27"), QStringLiteral("120,000"));
    EXPECT_EQ(label("StaticTextRec"), QStringLiteral("2 / 2"));

    click("SpeedButtonNextMonth");
    EXPECT_EQ(label("LabelYearMonth"), QStringLiteral("2024년 6월"));
    EXPECT_EQ(label("LabelSum27"), QStringLiteral("0"));
    addEntry(QStringLiteral("03"), QStringLiteral("2"), QStringLiteral("10000"));
    rows = book();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(text(rows, 2, "GWLST02"), QStringLiteral("2024.06.03"));
    EXPECT_EQ(number(rows, 2, "GWLST30"), 10000);

    // Back in May, the first entry goes: the next one holds its own total.
    click("SpeedButtonPrevMonth");
    form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0));
    prompts.answerYes();
    press(Qt::Key_F4);
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions()[0].startsWith(QStringLiteral("거래일자 : 2024.05.01\r거래내역 : 매출")));
    rows = book();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(number(rows, 0, "GWLST30"), -50000);
    const QJsonArray deleted = records(QStringLiteral("GWLST2.DBF"), true);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(text(deleted, 0, "GWLST02"), QStringLiteral("<삭제자료>"));
    EXPECT_EQ(number(deleted, 0, "GWLST27"), 0);
    EXPECT_EQ(label("LabelSum27"), QStringLiteral("0"));
}

TEST_F(CashBookForm, EntryPanelArithmetic)
{
    open();
    struct Case {
        const char *field;   // where the figure is typed
        QString typed;
        QString amount, vat, total;
    };
    const Case cases[] = {
        {"xEdit26", QStringLiteral("110000"), QStringLiteral("100,000"), QStringLiteral("10,000"), QStringLiteral("110,000")},
        {"xEdit26", QStringLiteral("100"), QStringLiteral("91"), QStringLiteral("9"), QStringLiteral("100")},
        {"xEdit22", QStringLiteral("12345"), QStringLiteral("12,345"), QStringLiteral("1,234"), QStringLiteral("13,579")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        press(Qt::Key_F2);
        type(QStringLiteral("05"));
        type(QStringLiteral("2"));
        type(QStringLiteral("y"));
        EXPECT_EQ(edit("xEdit04")->Text(), QStringLiteral("Y"));
        type(QStringLiteral("판매"));
        type(QString());
        type(QString());
        // With the flag "Y" the party leads on to the price.
        while (focus() != edit(c.field) && focus() != edit("xEdit88"))
            press(Qt::Key_Return);
        ASSERT_EQ(focus(), edit(c.field));
        type(c.typed);
        if (QLatin1String(c.field) == QLatin1String("xEdit22"))
            press(Qt::Key_Return);   // leave the VAT for the total
        EXPECT_EQ(edit("xEdit22")->Text().trimmed(), c.amount);
        EXPECT_EQ(edit("xEdit23")->Text().trimmed(), c.vat);
        EXPECT_EQ(edit("xEdit26")->Text().trimmed(), c.total);
        press(Qt::Key_Escape);
        EXPECT_EQ(label("LabelMain"), QStringLiteral("거래내역"));
    }
    EXPECT_TRUE(records(QStringLiteral("GWLST2.DBF")).isEmpty());

    // Price x quantity above 9,000,000,000: the message, and no amount.
    press(Qt::Key_F2);
    for (int i = 0; i < 6; ++i)
        type(i == 3 ? QStringLiteral("x") : QString());
    ASSERT_EQ(focus(), edit("xEdit26"));
    edit("xEdit20")->setFocus();
    type(QStringLiteral("100000"));
    type(QStringLiteral("100000"));
    EXPECT_TRUE(prompts.messages().contains(QStringLiteral("계산불가, 단가/수량 변경 요망")));
    EXPECT_EQ(edit("xEdit22")->Text().trimmed(), QStringLiteral("0"));
    press(Qt::Key_Escape);
}

TEST_F(CashBookForm, F8MarksAndMovesOrClearsAndStays)
{
    open();
    addEntry(QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("1000"));
    addEntry(QStringLiteral("02"), QStringLiteral("2"), QStringLiteral("2000"));
    form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0));
    press(Qt::Key_F8);   // marked (typed entries are): cleared, stays
    EXPECT_EQ(form->grid()->currentIndex().row(), 0);
    EXPECT_EQ(text(book(), 0, "GWLST40"), QString());
    press(Qt::Key_F8);   // waiting: marked, on to the next
    EXPECT_EQ(form->grid()->currentIndex().row(), 1);
    EXPECT_EQ(text(book(), 0, "GWLST40"), QStringLiteral("√"));
}

TEST_F(CashBookForm, AmountsAreStoredAsTypedAndBadDaysAreRefused)
{
    open();
    addEntry(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("3000000000"));
    QJsonArray rows = book();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(number(rows, 0, "GWLST27"), 3000000000LL);
    EXPECT_EQ(number(rows, 0, "GWLST30"), 3000000000LL);
    EXPECT_EQ(label("LabelSum27"), QStringLiteral("3,000,000,000"));

    // A balance the field cannot hold: refused with the field's name before
    // anything is written, the entry still in the panel; a second F12 is
    // refused the same way and stores nothing either.
    addEntry(QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("9000000000"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("현재 잔액 값이 너무 큽니다")));
        EXPECT_EQ(label("LabelMain"), QStringLiteral("자료입력"));
        rows = book();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(number(rows, 0, "GWLST30"), 3000000000LL);
        prompts.clear();
        if (attempt == 0)
            press(Qt::Key_F12);
    }
    press(Qt::Key_Escape);

    for (const QString day : {QStringLiteral("0"), QStringLiteral("32"), QStringLiteral(" ")}) {
        SCOPED_TRACE(day.toStdString());
        prompts.clear();
        addEntry(day, QStringLiteral("2"), QStringLiteral("500"));
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("처리일자는 1일부터 31일까지 입력하십시오. 확인 요망")});
        EXPECT_EQ(label("LabelMain"), QStringLiteral("자료입력"));
        press(Qt::Key_Escape);
    }
    EXPECT_EQ(book().size(), 1);
}

TEST_F(CashBookForm, MonthTotalsAreTheSumsOfTheShownMonthsKinds)
{
    appendRows(OpenCashBookTable,
               {{{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", "2024.05.03"}, {"GWLST03", "1"}, {"GWLST26", "700"}},
                {{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", "2024.05.09"}, {"GWLST03", "2"}, {"GWLST27", "900"}},
                {{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", "2024.05.31"}, {"GWLST03", "1"}, {"GWLST26", "50"}},
                {{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", "2024.05.04"}, {"GWLST03", "3"}, {"GWLST26", "9999"}},
                {{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", "2024.06.01"}, {"GWLST03", "1"}, {"GWLST26", "8000"}},
                {{"GWLST01", "         7"}, {"GWLST02", "2024.05.05"}, {"GWLST03", "2"}, {"GWLST27", "6000"}}});
    open();
    EXPECT_EQ(label("LabelSum26"), QStringLiteral("750"));
    EXPECT_EQ(label("LabelSum27"), QStringLiteral("900"));
    EXPECT_EQ(label("StaticTextRec"), QStringLiteral("4 / 4"));
    // The pop-up's recompute: kind "3" keeps its stored balance.
    form->grid()->actions().first()->trigger();
    const QJsonArray rows = book();
    // Sorted by date: 05.03, 05.04 (kind "3"), 05.05 (another book), 05.09, 05.31.
    EXPECT_EQ(number(rows, 0, "GWLST30"), -700);
    EXPECT_EQ(number(rows, 1, "GWLST30"), 0);
    EXPECT_EQ(number(rows, 3, "GWLST30"), 200);
    EXPECT_EQ(number(rows, 4, "GWLST30"), 150);
}

TEST_F(CashBookForm, FixedItemsFillAnEmptyMonthOnce)
{
    appendRows(OpenFixedItemTable,
               {{{"GWLST01", "         7"}, {"GWLST02", "31"}, {"GWLST03", "1"}, {"GWLST05", "월세"}, {"GWLST26", "300000"}},
                {{"GWLST01", "         7"}, {"GWLST02", " 5"}, {"GWLST03", "2"}, {"GWLST05", "회비"}, {"GWLST27", "50000"}},
                {{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", " 1"}, {"GWLST03", "1"}, {"GWLST05", "다른 장부"}}});
    open(QStringLiteral("         7"), 2024, 6);
    QJsonArray rows = book();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(text(rows, 0, "GWLST02"), QStringLiteral("2024.06.05"));
    EXPECT_EQ(text(rows, 0, "GWLST40"), QString());
    EXPECT_EQ(text(rows, 0, "GWLST04"), QString());
    EXPECT_EQ(number(rows, 0, "GWLST30"), 50000);
    // Day 31 of a 30-day month is its last day.
    EXPECT_EQ(text(rows, 1, "GWLST02"), QStringLiteral("2024.06.30"));
    EXPECT_EQ(number(rows, 1, "GWLST30"), -250000);

    // Shown again, by this window and by another workstation's: no copy.
    click("SpeedButtonNextMonth");
    click("SpeedButtonPrevMonth");
    DataTable other;
    OpenCashBookTable(other);
    CashBook otherBook(other, QStringLiteral("         7"));
    otherBook.setMonth(2024, 6);
    EXPECT_EQ(otherBook.copyFixedItems(), 0);
    other.close();
    rows = book();
    EXPECT_EQ(rows.size(), 4);   // June twice, and July once
    EXPECT_EQ(text(rows, 2, "GWLST02"), QStringLiteral("2024.07.05"));
    EXPECT_EQ(text(rows, 3, "GWLST02"), QStringLiteral("2024.07.31"));

    // In February the item of day 31 falls on the 28th, in a leap year on the 29th.
    for (const auto &[year, last] : {std::pair{2027, "2027.02.28"}, std::pair{2028, "2028.02.29"}}) {
        OpenCashBookTable(other);
        CashBook february(other, QStringLiteral("         7"));
        february.setMonth(year, 2);
        EXPECT_EQ(february.copyFixedItems(), 2);
        other.close();
        EXPECT_EQ(text(book(), int(book().size()) - 1, "GWLST02"), QString::fromLatin1(last));
    }
}

// The day typed into the panel is a day of the shown month or is refused
// with a word on the month's last day; nothing is stored then.
TEST_F(CashBookForm, ADayTheShownMonthHasNotIsRefused)
{
    open({}, 2026, 2);
    for (const char *day : {"30", "29"}) {
        SCOPED_TRACE(day);
        prompts.clear();
        addEntry(QString::fromLatin1(day), QStringLiteral("2"), QStringLiteral("500"));
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("2026.02.%1 : 없는 날짜입니다.\r"
                                                                 "2026년 2월은 1일부터 28일까지 있습니다. 확인 요망")
                                                      .arg(QLatin1String(day))});
        EXPECT_EQ(label("LabelMain"), QStringLiteral("자료입력"));
        press(Qt::Key_Escape);
    }
    EXPECT_TRUE(book().isEmpty());
    addEntry(QStringLiteral("28"), QStringLiteral("2"), QStringLiteral("500"));
    ASSERT_EQ(book().size(), 1);
    EXPECT_EQ(text(book(), 0, "GWLST02"), QStringLiteral("2026.02.28"));
}

// Price and quantity reached by clicking the fields (the Enter path's
// leaving rules skipped): F12 stores the total the panel's amount and VAT
// add up to, unless a total was typed after them; a price x quantity too
// large to work out is refused with its reason.
TEST_F(CashBookForm, AClickedEntrySavesTheTotalItsAmountsAddUpTo)
{
    open();
    struct Case {
        QString flag;
        QList<QPair<const char *, QString>> clicks;   // field clicked, then typed into
        qint64 total;     // stored in GWLST27; -1: refused
        qint64 amount, vat;
    };
    const Case cases[] = {
        {QStringLiteral("N"), {{"xEdit20", "1000"}, {"xEdit21", "10"}}, 11000, 10000, 1000},
        {QStringLiteral("Y"), {{"xEdit20", "2000"}, {"xEdit21", "3"}}, 6600, 6000, 600},
        {QStringLiteral("N"), {{"xEdit26", "500"}, {"xEdit20", "300"}, {"xEdit21", "2"}}, 660, 600, 60},
        {QStringLiteral("N"), {{"xEdit20", "300"}, {"xEdit21", "2"}, {"xEdit26", "600"}}, 600, 600, 60},
        {QStringLiteral("N"), {{"xEdit20", "100000"}, {"xEdit21", "100000"}}, -1, 0, 0},
    };
    int stored = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flag.toStdString() + " " + c.clicks.last().second.toStdString());
        prompts.clear();
        press(Qt::Key_F2);
        type(QStringLiteral("05"));
        type(QStringLiteral("2"));
        type(c.flag);
        type(QStringLiteral("판매"));
        for (const auto &[name, typed] : c.clicks) {
            QTest::mouseClick(edit(name), Qt::LeftButton);
            ASSERT_EQ(focus(), edit(name));
            QTest::keyClick(focus(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focus(), typed);
        }
        press(Qt::Key_F12);
        const QJsonArray rows = book();
        if (c.total < 0) {
            EXPECT_EQ(prompts.messages().last(),
                      QStringLiteral("거래단가 × 수량이 너무 커서 합계금액을 계산할 수 없습니다. 단가/수량 변경 요망"));
            EXPECT_EQ(label("LabelMain"), QStringLiteral("자료입력"));
            EXPECT_EQ(rows.size(), stored);
            press(Qt::Key_Escape);
            continue;
        }
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
        ASSERT_EQ(rows.size(), ++stored);
        const int last = stored - 1;   // same day: in the order saved
        EXPECT_EQ(number(rows, last, "GWLST27"), c.total);
        EXPECT_EQ(number(rows, last, "GWLST22"), c.amount);
        EXPECT_EQ(number(rows, last, "GWLST23"), c.vat);
        EXPECT_EQ(edit("xEdit26")->Text().trimmed(), GroupedAmount(c.total));
    }
    EXPECT_EQ(label("LabelSum27"), QStringLiteral("18,860"));
}
