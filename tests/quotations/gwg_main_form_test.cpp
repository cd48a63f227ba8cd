// The quotation entry form as a user fills it: rows typed into, marks
// clicked, saved with F12; lines reconciled on edit; copies keep their
// source; amounts too wide for their fields refused.
#include "quotations/gwg_main_form.h"

#include "tests/quotations/gwg_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/screen_fit.h"
#include "core/number_routines.h"
#include "data/query_routines.h"
#include "foundation/txedit.h"

#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

// Keeps one pair of table handles for the whole test, so several forms opened one after another
// work on the same two tables. The forms are locals of the test body and hold plain pointers to
// these members, which live until the fixture is destroyed, so the pointers stay valid for each
// form.
class QuoteForm : public QuoteFixture {
protected:
    std::unique_ptr<TFormGWGMainForm> open(const QString &mode, const QString &key = {})
    {
        return OpenQuoteForm(quotes, lines, mode, key);
    }
    void type(QWidget *form, const QString &name, const QString &text) { TypeIntoQuoteEdit(form, name, text); }

    QString text(QWidget *form, const QString &name) { return form->findChild<TxEdit *>(name)->Text(); }

    DataTable quotes;
    DataTable lines;
};

} // namespace

// Row 2 stays empty, so the save has a gap to close: rows 1, 3 and 4 become three consecutive
// lines, which fill rows 1 to 3 when the quotation is opened again.
TEST_F(QuoteForm, RowsOneThreeFourSaveAsThreeLinesAndReloadAsRowsOneToThree)
{
    auto form = open(QStringLiteral("ADD"));
    const QStringList problems = ScreenFitProblems(form.get());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("견적서 입력"));
    EXPECT_EQ(text(form.get(), QStringLiteral("xEditGWG02")), QStringLiteral("2026.12.17"));
    type(form.get(), QStringLiteral("xEditGWG04"), QStringLiteral("DAEHAN"));
    // Typed in small letters but stored and reloaded as BOLT, as the checks below expect.
    type(form.get(), QStringLiteral("EditA1"), QStringLiteral("bolt"));
    type(form.get(), QStringLiteral("EditB1"), QStringLiteral("3"));
    type(form.get(), QStringLiteral("EditD1"), QStringLiteral("1500"));
    EXPECT_EQ(StrToIntSafe(text(form.get(), QStringLiteral("EditE1"))), 4500);
    type(form.get(), QStringLiteral("EditA3"), QStringLiteral("NUT"));
    // Row 3 gets a price and no quantity, which counts as a quantity of 1, so its amount is 100.
    // Row 4 works the same way.
    type(form.get(), QStringLiteral("EditD3"), QStringLiteral("100"));
    type(form.get(), QStringLiteral("EditA4"), QStringLiteral("WASHER"));
    type(form.get(), QStringLiteral("EditD4"), QStringLiteral("1000"));
    // Rows 1, 3 and 4 add up: 4500 + 100 + 1000 = 5600.
    EXPECT_EQ(StrToIntSafe(text(form.get(), QStringLiteral("xEditGWG10"))), 5600);

    // Unmarking row 4 takes its amount out and closes its unit price.
    form->findChild<QPushButton *>(QStringLiteral("BtnX4"))->click();
    EXPECT_FALSE(form->findChild<TxEdit *>(QStringLiteral("EditD4"))->isEnabled());
    // The row's 1000 leaves the total, 5600 - 1000 = 4600, though the row itself stays and is
    // stored with mark N.
    EXPECT_EQ(StrToIntSafe(text(form.get(), QStringLiteral("xEditGWG10"))), 4600);
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F12);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The form was opened with an empty key; the save fills in the new one, a number right-aligned
    // to ten characters.
    const QString key = form->QuoteKey;
    EXPECT_EQ(key, QStringLiteral("         1"));
    EXPECT_EQ(items(key), (QStringList{QStringLiteral("BOLT:Y"), QStringLiteral("NUT:Y"), QStringLiteral("WASHER:N")}));

    auto edit = open(QStringLiteral("EDIT"), key);
    EXPECT_EQ(edit->windowTitle(), QStringLiteral("견적서 수정"));
    EXPECT_EQ(text(edit.get(), QStringLiteral("EditA1")), QStringLiteral("BOLT"));
    EXPECT_EQ(text(edit.get(), QStringLiteral("EditA2")), QStringLiteral("NUT"));
    EXPECT_EQ(text(edit.get(), QStringLiteral("EditA3")), QStringLiteral("WASHER"));
    EXPECT_EQ(edit->findChild<QPushButton *>(QStringLiteral("BtnX3"))->text(), QString());
    EXPECT_FALSE(edit->findChild<TxEdit *>(QStringLiteral("EditD3"))->isEnabled());
    EXPECT_EQ(text(edit.get(), QStringLiteral("EditA4")), QString());
    EXPECT_EQ(text(edit.get(), QStringLiteral("xEditGWG04")), QStringLiteral("DAEHAN"));
}

TEST_F(QuoteForm, EditingReconcilesTheStoredLinesAndACopyKeepsItsSource)
{
    const QString key = store(QStringLiteral("갑"), {line("A", 1, 1), line("B", 1, 1), line("C", 1, 1),
                                                      line("D", 1, 1), line("E", 1, 1)});
    const QString other = store(QStringLiteral("을"), {line("X", 1, 1)});

    // Five lines down to two.
    auto edit = open(QStringLiteral("EDIT"), key);
    // Clearing the item name is what drops a line. Rows do not move up during the typing: EditA2,
    // EditA4 and EditA5 still mean B, D and E after each clearing, which leaves A and C.
    for (const char *row : {"EditA2", "EditA4", "EditA5"})
        type(edit.get(), QLatin1String(row), QString());
    QTest::keyClick(FocusedIn(edit.get()), Qt::Key_F12);
    EXPECT_EQ(items(key), (QStringList{QStringLiteral("A:Y"), QStringLiteral("C:Y")}));

    // Two grown to seven.
    auto grow = open(QStringLiteral("EDIT"), key);
    // The two remaining lines reload into rows 1 and 2, so rows 3 to 7 are free and the save ends
    // with 2 + 5 = 7 lines.
    for (int i = 3; i <= 7; ++i)
        type(grow.get(), QStringLiteral("EditA%1").arg(i), QStringLiteral("N%1").arg(i));
    QTest::keyClick(FocusedIn(grow.get()), Qt::Key_F12);
    EXPECT_EQ(items(key).size(), 7);
    EXPECT_EQ(records(QStringLiteral("GWGLST.DBF")).size(), 8);

    // A copy: a new key, today's date, the source untouched.
    auto copy = open(QStringLiteral("COPY"), other);
    EXPECT_EQ(text(copy.get(), QStringLiteral("xEditGWG02")), QStringLiteral("2026.12.17"));
    EXPECT_EQ(text(copy.get(), QStringLiteral("EditA1")), QStringLiteral("X"));
    QTest::keyClick(FocusedIn(copy.get()), Qt::Key_F12);
    // The form starts on the source's key, 2, and the save replaces it with the next one, since 1
    // and 2 are taken.
    EXPECT_EQ(copy->QuoteKey, QStringLiteral("         3"));
    EXPECT_EQ(items(other), QStringList{QStringLiteral("X:Y")});
    EXPECT_EQ(items(copy->QuoteKey), QStringList{QStringLiteral("X:Y")});
}

// F12 checks the focused date first: a day its month has not is refused
// there and nothing is stored; typed right, it is.
TEST_F(QuoteForm, F12RefusesAQuotationDateItsFieldRefuses)
{
    auto form = open(QStringLiteral("ADD"));
    type(form.get(), QStringLiteral("xEditGWG04"), QStringLiteral("DAEHAN"));
    type(form.get(), QStringLiteral("EditA1"), QStringLiteral("bolt"));
    auto *date = form->findChild<TxEdit *>(QStringLiteral("xEditGWG02"));
    // The helper type() does not fit here: its closing Tab would leave the field, and F12 has to
    // find the date still focused. Only digits are typed; the message shows the date with its
    // dots.
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("20260230"));
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F12);
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("2026.02.30 : 없는 날짜입니다.\r2026년 2월은 1일부터 28일까지 있습니다. 확인 요망")});
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(QApplication::focusWidget(), date);
    EXPECT_TRUE(records(QStringLiteral("GWG.DBF")).isEmpty());

    // Without this the refusal would still be in the list when the second save is checked for
    // messages.
    prompts.clear();
    date->selectAll();
    QTest::keyClicks(FocusedIn(form.get()), QStringLiteral("2026.02.27"));
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F12);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const QJsonArray gwg = records(QStringLiteral("GWG.DBF"));
    ASSERT_EQ(gwg.size(), 1);
    EXPECT_EQ(field(gwg, 0, "GWG02"), QStringLiteral("2026.02.27"));
}

// The product of 999,999,999 and 999,999,999 has 18 digits and still fits a qint64, so it can be
// refused for being wider than 12 digits without the multiplication overflowing.
TEST_F(QuoteForm, AnAmountWiderThanItsFieldIsRefused)
{
    auto form = open(QStringLiteral("ADD"));
    type(form.get(), QStringLiteral("EditA1"), QStringLiteral("BIG"));
    type(form.get(), QStringLiteral("EditB1"), QStringLiteral("999999999"));
    type(form.get(), QStringLiteral("EditD1"), QStringLiteral("999999999"));
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F12);
    EXPECT_TRUE(form->isVisible());
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_TRUE(prompts.messages().last().contains(QStringLiteral("범위")));
    EXPECT_EQ(records(QStringLiteral("GWG.DBF")).size(), 0);

    // 64 bits: 99,999 x 9,999,999 fits N12 although it is beyond 32 bits.
    qint64 amount = 0;
    // 99,999 x 10,000,000 - 99,999 = 999,989,900,001, which is exactly twelve digits.
    EXPECT_TRUE(LineAmount(99'999, 9'999'999, amount));
    EXPECT_EQ(amount, 999'989'900'001LL);
    EXPECT_FALSE(LineAmount(999'999'999, 999'999'999, amount));
}
