// The event-log viewer, driven offscreen by its control names.

#include "foundation/form_qnevent.h"

#include "core/clock.h"
#include "data/event_log.h"
#include "data/table_framework.h"
#include "data/tables_support.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;

namespace {

// Gives each test its own data folder, without an event log until createLog() makes one.
struct FormQNEventTest : ::testing::Test {
    test::TestFolders folders;
    test::ScriptedPrompts prompts;

    void SetUp() override { folders.useDataFolder(); }
    // The clock override is global, so it is reset here; otherwise the fixed time of the last
    // logged row would carry over into later tests.
    void TearDown() override { setClock({}); }

    QString logPath() const { return folders.dataFolder() + "QNEVENT.DBF"; }

    // Writes the given number of events through the real logging call, each with its own date and
    // time. Zero rows leaves a log that exists but is empty, which differs from having no log at
    // all.
    void createLog(int rows)
    {
        DataTable none;
        ASSERT_TRUE(CreateEventLogStructure(none, logPath()));
        DataTable log;
        OpenEventLog(log);
        for (int i = 0; i < rows; ++i) {
            // The day and the minute both grow with the row: row 0 is 2 January at 08:00 and row 2
            // is 4 January at 08:02.
            setClock([i] { return QDateTime(QDate(2026, 1, 2 + i), QTime(8, i)); });
            // The number is padded to ten characters, so row 2 logs 102 with seven leading spaces,
            // and the grid is expected to show those spaces.
            AppendEventLog("GWM", i ? "수정" : "입력", QString("%1").arg(100 + i, 10), "", log);
        }
        // The helper lets go of the file before the form opens it, so the exclusive-open check
        // later on tests the form alone.
        log.close();
    }

    static QString cell(QTableView *grid, int row, int column)
    {
        return grid->model()->index(row, column).data().toString();
    }
};

} // namespace

// Rows appear in the order they were logged, so the newest event is the last row, index 2 of 3,
// and the form must start there.
TEST_F(FormQNEventTest, ShowsEveryRowOnTheNewestAndClosesTheTableOnExit)
{
    createLog(3);
    TFormQNEvent form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "이벤트관리자");
    auto *grid = form.findChild<QTableView *>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->columnCount(), 6);
    QStringList titles;
    for (int c = 0; c < 6; ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({"eDate", "eTime", "eDB", "eJob", "eBefore", "eAfter"}));
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(cell(grid, 0, 0), "2026.01.02");
    EXPECT_EQ(cell(grid, 0, 1), "08:00");
    EXPECT_EQ(cell(grid, 0, 3), "입력");
    EXPECT_EQ(cell(grid, 2, 1), "08:02");
    EXPECT_EQ(cell(grid, 2, 2), "GWM");
    EXPECT_EQ(cell(grid, 2, 3), "수정");
    EXPECT_EQ(cell(grid, 2, 4), "       102");

    // On the newest event, whole rows selected, nothing editable.
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(form.isTableOpen());

    auto *exit = form.findChild<QPushButton *>("BitBtnExit");
    ASSERT_NE(exit, nullptr);
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isTableOpen());
    // An exclusive open succeeds only when no one else has the file open, which proves the table
    // was really released and not just flagged as closed.
    EXPECT_TRUE(TryOpenExclusive(logPath()));   // nobody holds the log any more
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// An empty log counts as a successful opening: the table is open with no rows, and Escape must
// close it just as the exit button does.
TEST_F(FormQNEventTest, EscapeClosesAndAnEmptyLogShowsAnEmptyGrid)
{
    createLog(0);
    TFormQNEvent form;
    form.show();
    auto *grid = form.findChild<QTableView *>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_TRUE(form.isTableOpen());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isTableOpen());
}

// With no file there is one message, yet the form still has a grid with a usable model. The failed
// opening must not stick.
TEST_F(FormQNEventTest, AMissingLogIsReportedAndTheFormStaysEmpty)
{
    TFormQNEvent form;
    form.show();
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(form.findChild<QTableView *>("DBGrid1")->model()->rowCount(), 0);
    EXPECT_FALSE(form.isTableOpen());
    // Shown again once the log exists, it opens it.
    form.hide();
    createLog(1);
    form.show();
    EXPECT_EQ(form.findChild<QTableView *>("DBGrid1")->model()->rowCount(), 1);
}
