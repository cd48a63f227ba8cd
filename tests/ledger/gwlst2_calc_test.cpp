// The month's totals by summary text, opened from the cash book: groups in
// order with their counts and sums, the footer, the .xlsx read back by
// openpyxl after the "PRT" check, and every group text whole in its cell
// (measured with the font it is drawn in) on a 1024 x 768 screen.
#include "ledger/gwlst2_calc.h"
#include "ledger/gwlst2_main.h"

#include "foundation/grid_models.h"
#include "foundation/grid_view.h"
#include "tests/ledger/gwl_fixture.h"
#include "tests/support/minimise.h"
#include "tests/support/xlsxread.h"

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using namespace gw;
using namespace gw::test;

namespace {

// Each test appends its rows first and calls openSummary afterwards, because the cash book is
// started and the summary opened inside that one call. The checks on the dialog then run inside
// the look callback.
class MonthSummary : public LedgerFixture {
protected:
    // Opens the summary of May 2024 from the cash book's button; `look`
    // sees it while it is shown.
    void openSummary(const std::function<void(TFormGWLST2Calc &)> &look)
    {
        TFormGWLST2Main book;
        ASSERT_TRUE(book.start(2024, 5));
        book.show();
        // Set only once look has run on a dialog of the right class. Without it, a button that
        // opened nothing would let the test pass with no expectation in look ever tried.
        bool seen = false;
        // Registered before the click, since the check on seen right after click() expects the
        // dialog to have come and gone by then. The lambda holds references to look and seen,
        // which live until this function returns.
        prompts.answerDialog([&](QDialog *d) {
            auto *calc = qobject_cast<TFormGWLST2Calc *>(d);
            EXPECT_NE(calc, nullptr);
            if (calc) {
                EXPECT_EQ(calc->windowTitle(), QStringLiteral("적요별 금액 내역 - 2024년 05월"));
                look(*calc);
                seen = true;
            }
            return int(QDialog::Rejected);
        });
        book.findChild<QPushButton *>(QStringLiteral("SpeedButtonCalc"))->click();
        EXPECT_TRUE(seen);
    }
};

} // namespace

TEST_F(MonthSummary, GroupsCountsSumsAndTheWorkbook)
{
    // The caller pairs kind and field: "1" goes with GWLST26, the expense, and "2" with GWLST27,
    // the income. Everything else but the date and the summary is the same in each row.
    const auto entry = [](const char *date, const char *kind, const char *summary, const char *field,
                          const char *amount) {
        return QList<QPair<QString, QString>>{{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", date}, {"GWLST03", kind},
                                              {"GWLST05", QString::fromUtf8(summary)}, {field, amount},
                                              {"GWLST40", "√"}};
    };
    // The expenses come to 1000 + 2000 + 3000 = 6,000. The June row shares book and summary with
    // the 500 of May, so a summary that ignored the month would show 2 entries and 10,499 there.
    // 식대 is appended first yet expected second, which shows that groups are ordered by their text.
    appendRows(OpenCashBookTable, {entry("2024.05.02", "1", "식대", "GWLST26", "1000"),
                                   entry("2024.05.03", "1", "식대", "GWLST26", "2000"),
                                   entry("2024.05.04", "1", "식대", "GWLST26", "3000"),
                                   entry("2024.05.05", "2", "교통", "GWLST27", "500"),
                                   entry("2024.06.01", "2", "교통", "GWLST27", "9999")});
    // Given without an extension; the workbook is read back below as month.xlsx, so the export has
    // to add it.
    const QString file = folders.programFolder() + QStringLiteral("month");
    openSummary([&](TFormGWLST2Calc &calc) {
        GridTableView *view = calc.view();
        GridRowsModel *rows = view->rowsModel();
        ASSERT_EQ(rows->groupCount(), 2);
        // The count under "날짜" follows the group's value; sums as subtotals.
        EXPECT_EQ(rows->index(0, 0).data().toString(), QStringLiteral("적요 : 교통 - 1 건"));
        EXPECT_EQ(rows->index(1, 0).data().toString(), QStringLiteral("적요 : 식대 - 3 건"));
        // Compared exactly: the expense subtotal ends in a space, the income subtotal does not.
        EXPECT_EQ(rows->index(1, TFormGWLST2Calc::Expense).data().toString(), QStringLiteral("소계 6,000 "));
        EXPECT_EQ(rows->index(0, TFormGWLST2Calc::Income).data().toString(), QStringLiteral("소계 500"));
        // A group without income (a sum of 0) shows no income subtotal.
        EXPECT_EQ(rows->index(1, TFormGWLST2Calc::Income).data().toString(), QString());
        EXPECT_EQ(rows->index(0, TFormGWLST2Calc::Expense).data().toString(), QString());
        // The footer counts entries, 3 + 1 = 4, not the two groups.
        EXPECT_EQ(view->footerText(TFormGWLST2Calc::Date), QStringLiteral("4 건"));
        EXPECT_EQ(view->footerText(TFormGWLST2Calc::Expense), QStringLiteral("6,000"));
        EXPECT_EQ(view->footerText(TFormGWLST2Calc::Income), QStringLiteral("500"));

        // The file answer has to be waiting before the click that starts the export.
        prompts.answerFile(file);
        calc.findChild<QPushButton *>(QStringLiteral("BitBtnExcel"))->click();
    });
    const QJsonObject sheet = testsupport::readXlsx(file + QStringLiteral(".xlsx"));
    ASSERT_TRUE(sheet["ok"].toBool()) << sheet["error"].toString().toStdString();
    const QJsonArray rows = sheet["rows"].toArray();
    // The heading and the four entries of May make five; group and footer rows come on top. The
    // check also guards the rows[0] and last() reads that follow.
    ASSERT_GE(rows.size(), 5);
    EXPECT_EQ(rows[0].toArray()[0].toObject()["v"].toString(), QStringLiteral("날짜"));
    QStringList dates;
    for (const auto &row : rows)
        dates << row.toArray()[0].toObject()["v"].toString();
    // The entries must be in the workbook although nothing here has expanded their groups in the
    // grid.
    for (const char *date : {"2024.05.02", "2024.05.03", "2024.05.04", "2024.05.05"})
        EXPECT_TRUE(dates.contains(QLatin1String(date))) << date;
    EXPECT_FALSE(dates.contains(QStringLiteral("2024.06.01")));
    // The groups and the footer as the grid shows them.
    EXPECT_TRUE(dates.contains(QStringLiteral("적요 : 식대 - 3 건")));
    const QJsonArray footer = rows.last().toArray();
    EXPECT_EQ(footer[0].toObject()["v"].toString(), QStringLiteral("4 건"));
    EXPECT_EQ(footer[2].toObject()["v"].toString(), QStringLiteral("6,000"));
}

TEST_F(MonthSummary, GroupTextsFitTheirCellsOnTheSmallestScreen)
{
    // The longest summary a field holds (30 bytes), a two-digit count and
    // subtotals of every width, each group collapsed as the window opens.
    const QString longest = QStringLiteral("가나다라마바사아자차카타파하거");
    QList<QList<QPair<QString, QString>>> rows;
    // Even i gives an income and odd i an expense, six of each, so both subtotals of this group
    // reach 6 x 999,999,999 = 5,999,999,994, more than 32 bits hold.
    for (int i = 0; i < 12; ++i)
        rows.append({{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", QStringLiteral("2024.05.%1").arg(i + 1, 2, 10, QLatin1Char('0'))},
                     {"GWLST03", i % 2 ? "1" : "2"}, {"GWLST05", longest}, {"GWLST06", QStringLiteral("상세 내역")},
                     {i % 2 ? "GWLST26" : "GWLST27", "999999999"}});
    rows.append({{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", "2024.05.20"}, {"GWLST03", "2"},
                 {"GWLST05", QStringLiteral("식대")}, {"GWLST27", "500"}});
    appendRows(OpenCashBookTable, rows);
    openSummary([&](TFormGWLST2Calc &calc) {
        calc.show();
        // Lets the pending show and layout events run, so that the frame and cell rectangles
        // measured below are the final ones.
        QCoreApplication::processEvents();
        const QRect screen = calc.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(calc.frameGeometry())) << calc.frameGeometry().width() << "x"
                                                             << calc.frameGeometry().height();
        GridTree *tree = calc.view()->tree();
        GridRowsModel *model = calc.view()->rowsModel();
        ASSERT_EQ(model->groupCount(), 2);
        // Qt's common style insets item text by the focus frame margin plus one pixel on both
        // sides; a margin of 2 gives 2 x (2 + 1) = 6 pixels.
        const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        // rowCount() without a parent counts the top-level rows, which are the groups, so the
        // entries beneath them are not measured.
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column : {TFormGWLST2Calc::Date, TFormGWLST2Calc::Expense, TFormGWLST2Calc::Income}) {
                const QModelIndex cell = model->index(row, column);
                const QString text = cell.data().toString();
                // A cell font that sets only some attributes, or none, takes the rest from the
                // tree's font.
                const QFont font = cell.data(Qt::FontRole).value<QFont>().resolve(tree->font());
                const int needed = QFontMetrics(font).horizontalAdvance(text) + margin;
                // visualRect can reach past the viewport, so only the visible part counts. A cell
                // scrolled out of view has width 0 and fails even when its text is empty, because
                // the margin alone is wider.
                const QRect shown = tree->visualRect(cell).intersected(tree->viewport()->rect());
                EXPECT_LE(needed, shown.width()) << text.toStdString() << " in column " << column;
            }
        }
    });
}

TEST_F(MonthSummary, AnOpenedGroupStaysOpenAcrossARestoreFromMinimised)
{
    appendRows(OpenCashBookTable, {{{"GWLST01", "XXXXXXXXXX"}, {"GWLST02", "2024.05.02"}, {"GWLST03", "1"},
                                    {"GWLST05", QStringLiteral("식대")}, {"GWLST26", "1000"}, {"GWLST40", "√"}}});
    openSummary([&](TFormGWLST2Calc &calc) {
        calc.show();
        GridTree *tree = calc.view()->tree();
        const QModelIndex group = tree->model()->index(0, 0);
        ASSERT_TRUE(group.isValid());
        // Starting closed matters: only the expand() below can then account for the group being
        // open at the end.
        EXPECT_FALSE(tree->isExpanded(group));   // groups open closed
        tree->expand(group);
        MinimiseAndRestore(&calc);
        // The index is fetched anew because a plain QModelIndex need not stay valid if the model
        // was rebuilt during the restore.
        EXPECT_TRUE(tree->isExpanded(tree->model()->index(0, 0)));
    });
}
