// The grid layer driven through its keys and controls: header value
// filters, the wildcard filter row, detail views, ticked rows counted under
// a filter, grouping, the Korean header menu, and saving to Excel.
#include "foundation/grid_look.h"
#include "foundation/grid_view.h"
#include "foundation/korean_texts.h"
#include "tests/support/focused.h"
#include "tests/support/screen_fit.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"
#include "tests/support/xlsxread.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace gw;

namespace {

// The numbers double as positions throughout: they index the model's columns, pick the cell within
// an exported Excel row, and match the digit in the object names of the filter row's edits, so
// FilterRow0 filters Name and FilterRow1 filters Region. ColumnCount has to stay last because it
// gives the model its width, and the header labels and the items of each row must follow the same
// order.
enum Column { Name, Region, Amount, Ticked, Action, ColumnCount };

// 80 customers: 40 regions, each twice; amounts 1000, 2000, ...
std::unique_ptr<QStandardItemModel> customers(int rows = 80)
{
    auto model = std::make_unique<QStandardItemModel>(0, ColumnCount);
    model->setHorizontalHeaderLabels({QStringLiteral("성명"), QStringLiteral("지역"), QStringLiteral("금액"),
                                      QStringLiteral("선택"), QStringLiteral("보기")});
    // Names depend on i % 3 and regions on i % 40, so the expected counts can be worked out by
    // hand. Row 40 is 이영희40 (40 % 3 = 1) in 지역01 with amount 41000, and shares that region with
    // row 0, 김철수0. Changing either divisor or the default of 80 rows shifts expectations in nearly
    // all the grid tests.
    for (int i = 0; i < rows; ++i) {
        QList<QStandardItem *> row;
        row << new QStandardItem(i % 3 == 0 ? QStringLiteral("김철수%1").arg(i) : QStringLiteral("이영희%1").arg(i));
        row << new QStandardItem(QStringLiteral("지역%1").arg(i % 40 + 1, 2, 10, QLatin1Char('0')));
        auto *amount = new QStandardItem;
        // Stored as a number rather than text, so that sums, ">=" filters and the numeric cell in
        // the Excel file work on the value. QStandardItem keeps EditRole and DisplayRole as one,
        // so display text read straight from this model has no thousands separator.
        amount->setData(qint64(1000 * (i + 1)), Qt::EditRole);
        row << amount;
        auto *ticked = new QStandardItem;
        ticked->setData(false, Qt::EditRole);
        row << ticked;
        row << new QStandardItem(QStringLiteral("보기"));
        // The model takes ownership of the items here; until then they are bare pointers.
        model->appendRow(row);
    }
    return model;
}

// Shared fixture: a shown and focused grid over 80 customers, with helpers that send keys to the
// focused widget and read back the filtered rows. GoogleTest builds a new fixture for each test,
// so filters, groups, ticks and scripted answers do not carry over from one to the next.
class GridLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallKoreanTexts();
        model = customers();
        grid = std::make_unique<GridControl>();
        // Held by a raw pointer that the fixture does not delete; it is handed to the grid by
        // addView below.
        view = new GridTableView(GridViewKind::BandedTable);
        view->setDataModel(model.get());
        view->setColumnKind(Ticked, ColumnKind::CheckBox);
        view->setColumnKind(Action, ColumnKind::Button);
        grid->addView(view);
        SetGridLook(*grid, true, true);
        grid->resize(900, 600);
        grid->show();
        // QApplication::focusWidget() answers only for the active window, so the grid must be
        // shown and activated before the tree takes focus. Without this the key helpers would have
        // no widget to send to.
        QApplication::setActiveWindow(grid.get());
        view->tree()->setFocus();
        // The current cell's column decides which header list Alt+Down opens, so tests begin on
        // Region unless they move the current index first.
        view->tree()->setCurrentIndex(view->rowsModel()->index(0, Region));
    }

    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The target is looked up at each key. Once Alt+Down has opened the header list and the
        // list has taken focus, the same helper drives the list instead of the tree.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // Typed characters, Hangul included, as key events carrying their text.
    static void type(const QString &text)
    {
        for (QChar c : text) {
            // The key code stays unknown because Hangul has no key of its own; a line edit inserts
            // the text the event carries. sendEvent delivers before it returns, so events on the
            // stack are enough and the result can be read right after typing.
            QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &down);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &up);
        }
    }

    QStringList shownColumn(int column) const
    {
        QStringList values;
        // Reads the filter model and not the rows model, so group rows do not appear, and amounts
        // come as plain digits such as "79000".
        for (int r = 0; r < view->filterModel()->rowCount(); ++r)
            values << view->filterModel()->index(r, column).data().toString();
        return values;
    }

    // Declared before the grid so that it is destroyed after it: members go in reverse order, and
    // the view works on this model through a plain pointer.
    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<GridControl> grid;
    GridTableView *view = nullptr;
    test::ScriptedPrompts prompts;
    test::TestFolders folders;
};

} // namespace

TEST_F(GridLayer, HeaderFilterListsEveryDistinctValueAndScrollsPast31Rows)
{
    press(Qt::Key_Down, Qt::AltModifier);
    auto *list = qobject_cast<QListWidget *>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("HeaderFilterList"));
    // Four fixed entries come first, then one entry for each distinct region: 80 rows, but 40
    // values because each region occurs twice.
    ASSERT_EQ(list->count(), 4 + 40);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("(모두).."));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("(사용자 지정).."));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("필드 값 없음"));
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("필드 값 있음"));
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(list->item(3 + i)->text(), QStringLiteral("지역%1").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(list->property("visibleRows").toInt(), 31);
    // The bound is 33 row heights, two more than the 31 visible rows, which leaves room for the
    // frame while still failing if the list grew to hold its 44 entries.
    EXPECT_LT(list->height(), list->sizeHintForRow(0) * 33);

    // Down to "지역03" and Enter: the two customers of that region remain.
    for (int i = 0; i < 6; ++i)
        press(Qt::Key_Down);
    // The list opens on entry 0 and the regions start at entry 4, so six steps down reach entry 6,
    // 지역03. Its customers are source rows 2 and 42.
    press(Qt::Key_Return);
    EXPECT_EQ(view->headerFilterPopup(), nullptr);
    EXPECT_EQ(shownColumn(Region), QStringList({QStringLiteral("지역03"), QStringLiteral("지역03")}));

    // "(모두).." lifts the filter again.
    press(Qt::Key_Down, Qt::AltModifier);
    // Enter with no Down before it: the reopened list must start on "(모두).." again, even though a
    // value filter is in force.
    press(Qt::Key_Return);
    EXPECT_EQ(view->filteredRowCount(), 80);
}

TEST_F(GridLayer, CustomHeaderFilterWithKoreanOperators)
{
    // The answer is scripted before the keys are pressed, because the dialog opens and closes
    // inside the Enter key press further down.
    prompts.answerDialog([](QDialog *d) {
        auto *op = d->findChild<QComboBox *>(QStringLiteral("ComboBoxOperator"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("사용자필터"));
        EXPECT_EQ(op->itemText(0), QStringLiteral("=(같다)"));
        EXPECT_EQ(test::ScreenFitProblems(d), QStringList());
        op->setCurrentText(QStringLiteral(">=(크거나같다)"));
        // The value typed into its field, F12 confirms from there.
        d->findChild<QLineEdit *>(QStringLiteral("EditValue"))->setFocus();
        // Typed with the thousands separator, which has to be read as part of the number.
        QTest::keyClicks(test::FocusedIn(d), QStringLiteral("79,000"));
        QTest::keyClick(test::FocusedIn(d), Qt::Key_F12);
        return d->result();
    });
    view->tree()->setCurrentIndex(view->rowsModel()->index(0, Amount));
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    // Two rows prove a numeric comparison. Compared as text, "8000" and "9000" would also pass as
    // not less than "79000".
    EXPECT_EQ(shownColumn(Amount), QStringList({QStringLiteral("79000"), QStringLiteral("80000")}));
}

TEST_F(GridLayer, FilterRowTakesWildcardsAndBeginnings)
{
    auto *edit = view->findChild<QLineEdit *>(QStringLiteral("FilterRow0"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    edit->setFocus();
    struct Case {
        QString typed;
        int rows;
    } cases[] = {
        {QStringLiteral("김*5"), 3},     // 김철수15, 45, 75
        {QStringLiteral("김철수?"), 4},  // 김철수0, 3, 6, 9
        {QStringLiteral("*영희7?"), 7},  // 이영희70..79 not divisible by 3
        {QStringLiteral("이영희1"), 8},  // begins with: 1, 10, 11, 13, 14, 16, 17, 19
    };
    // A pattern with a wildcard must match the whole name: "김철수?" leaves out 김철수12, and "*영희7?"
    // leaves out 이영희7 because "?" stands for exactly one character. Text without a wildcard
    // matches beginnings, so "이영희1" also finds 이영희10. The count is read with no event loop in
    // between, so the filter has to apply as the text changes.
    for (const Case &c : cases) {
        edit->selectAll();
        press(Qt::Key_Backspace);
        type(c.typed);
        EXPECT_EQ(view->filteredRowCount(), c.rows) << c.typed.toStdString();
    }
    edit->selectAll();
    press(Qt::Key_Backspace);
    EXPECT_EQ(view->filteredRowCount(), 80);
}

TEST_F(GridLayer, DetailViewHasNoFilterRowNorHeaderFilters)
{
    auto detailModel = customers(5);
    auto *detail = new GridTableView(GridViewKind::Table);
    detail->setDetail(true);
    detail->setDataModel(detailModel.get());
    grid->addView(detail);
    // The look was applied in SetUp before the detail view existed, so it is applied again with
    // the same switches. The master must keep its filter row and header filters while the detail,
    // marked by setDetail beforehand, gets neither.
    SetGridLook(*grid, true, true);
    EXPECT_TRUE(view->filterRowVisible());
    EXPECT_TRUE(view->columnFiltering());
    EXPECT_FALSE(detail->filterRowVisible());
    EXPECT_FALSE(detail->columnFiltering());
    EXPECT_FALSE(detail->filterBoxVisible());

    detail->tree()->setFocus();
    detail->tree()->setCurrentIndex(detail->rowsModel()->index(0, Region));
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(detail->headerFilterPopup(), nullptr);
}

TEST_F(GridLayer, LookOfHeadersColumnsAndButtons)
{
    EXPECT_EQ(view->tree()->header()->defaultAlignment(), Qt::AlignCenter);
    EXPECT_FALSE(view->gridLines());
    EXPECT_FALSE(view->groupByBox());
    EXPECT_EQ(view->dropDownRows(), 31);
    EXPECT_EQ(view->columnKind(Name), ColumnKind::Label);
    EXPECT_EQ(view->cellAlignment(Name) & Qt::AlignVertical_Mask, Qt::AlignVCenter);
    EXPECT_FALSE(view->columnFilterable(Action));
    EXPECT_FALSE(view->columnSortable(Action));
    EXPECT_EQ(view->dataRowHeight(), 20);

    QList<int> clicked;
    // Row and column go into one flat list, so the comparison below also fails if a single Enter
    // raises the signal twice.
    QObject::connect(view, &GridTableView::buttonClicked, [&](int row, int column) { clicked << row << column; });
    view->tree()->setCurrentIndex(view->rowsModel()->index(2, Action));
    press(Qt::Key_Return);
    EXPECT_EQ(clicked, QList<int>({2, Action}));
}

TEST_F(GridLayer, CountCheckedRowsCountsTickedRowsAFilterHides)
{
    // Tick rows 0, 1 and 2 with Space in the check column.
    for (int r = 0; r < 3; ++r) {
        view->tree()->setCurrentIndex(view->rowsModel()->index(r, Ticked));
        press(Qt::Key_Space);
    }
    EXPECT_TRUE(model->item(1, Ticked)->data(Qt::EditRole).toBool()); // posted at once
    EXPECT_EQ(CountCheckedRows(*view, Ticked), 3);

    // Only 김철수 rows stay visible (0 of the ticked three): still three.
    view->findChild<QLineEdit *>(QStringLiteral("FilterRow0"))->setText(QStringLiteral("김"));
    // 27 names begin with 김: rows 0, 3, ... 78. Of the ticked rows, 0 stays visible while 1 and 2
    // are hidden, so a count taken from the filtered rows would give 1.
    ASSERT_EQ(view->filteredRowCount(), 27);
    EXPECT_EQ(CountCheckedRows(*view, Ticked), 3);
}

TEST_F(GridLayer, GroupingCountsFootersExpandAndCollapse)
{
    view->findChild<QLineEdit *>(QStringLiteral("FilterRow1"))->setText(QStringLiteral("지역0?"));
    view->groupBy(Region);
    view->setSummary(Amount, SummaryKind::Sum);
    view->setGroupFootersVisible(true);
    view->setFooterVisible(true);
    GridRowsModel *rows = view->rowsModel();
    ASSERT_EQ(rows->rowCount(), 9);
    // A plain index, usable to the end because opening and closing groups changes only the tree.
    // Changing the filter or the grouping in between would call for looking it up again.
    const QModelIndex first = rows->index(0, 0);
    EXPECT_EQ(first.data().toString(), QStringLiteral("지역 : 지역01 (2)"));
    EXPECT_EQ(rows->index(0, Amount).data().toString(), QStringLiteral("42,000")); // 1000 + 41000
    // Region r holds 1000 * r and 1000 * (40 + r), together 40000 + 2000 * r; over regions 1 to 9
    // that is 360000 + 90000.
    EXPECT_EQ(view->footerText(Amount), QStringLiteral("450,000"));
    EXPECT_TRUE(view->tree()->isExpanded(first));

    // The current row is a customer inside the group, not the group row: "-" there closes the
    // group around it, and "+" must then open the same group without the test moving the current
    // index.
    view->tree()->setCurrentIndex(rows->index(1, 0, first));
    press(Qt::Key_Minus);
    EXPECT_FALSE(view->tree()->isExpanded(first));
    press(Qt::Key_Plus);
    EXPECT_TRUE(view->tree()->isExpanded(first));
    view->collapseAll();
    EXPECT_FALSE(view->tree()->isExpanded(first));
}

TEST(GridSummaryFormat, PatternsReadAsThePrintTextsWriteThem)
{
    // "0" forces a digit and "#" does not, so zero reads "0 건" under "#,#0 건" but blank under
    // "#,###". Decimals round to the places given, 1234.26 to 1,234.3, and a pattern with no digit
    // place gives its text alone.
    const struct {
        const char *pattern;
        double value;
        const char *text;
    } cases[] = {
        {"#,#0 건", 1234567, "1,234,567 건"}, {"#,#0 건", 0, "0 건"},    {"- # 건", 3, "- 3 건"},
        {"#,###", 0, ""},                     {"#,### ", 6000, "6,000 "}, {"#,##0", -1500, "-1,500"},
        {"0.00", 2.5, "2.50"},                {"#,##0.#", 1234.26, "1,234.3"}, {"건수", 5, "건수"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GridFormatNumber(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text)) << c.pattern;
    // A hook sees the formatted text, blank included.
    const SummaryFormat marked{QStringLiteral("#,###"), [](const QString &t) {
                                   // Blank must stay blank here, or a sum of zero would print the
                                   // label "소계 " with nothing after it.
                                   return t.isEmpty() ? QString() : QStringLiteral("소계 ") + t;
                               }};
    EXPECT_EQ(GridSummaryText(SummaryKind::Sum, {qint64(700), qint64(300)}, marked), QStringLiteral("소계 1,000"));
    EXPECT_EQ(GridSummaryText(SummaryKind::Sum, {qint64(0)}, marked), QString());
    // Count takes the number of values, 2, and not their sum, 3. The empty hook leaves the
    // formatted text as it is.
    EXPECT_EQ(GridSummaryText(SummaryKind::Count, {1, 2}, {QStringLiteral("#,#0 건"), {}}), QStringLiteral("2 건"));
}

TEST_F(GridLayer, NestedGroupsWithCountsOnTheLevelsNamed)
{
    // Regions 01..09 of the 이영희 rows, then by name.
    view->findChild<QLineEdit *>(QStringLiteral("FilterRow1"))->setText(QStringLiteral("지역0?"));
    view->findChild<QLineEdit *>(QStringLiteral("FilterRow0"))->setText(QStringLiteral("이"));
    view->groupBy(QList<int>{Region, Name});
    // The last list of each entry names the group levels that show it, 0 being the outermost. The
    // count therefore appears on regions only and the sum on both levels, in the order given here.
    view->setGroupRowSummaries({{Region, SummaryKind::Count, {QStringLiteral("#,#0 건"), {}}, {0}},
                                {Amount, SummaryKind::Sum, {QStringLiteral("합 #,##0"), {}}, {0, 1}}});
    GridRowsModel *rows = view->rowsModel();
    ASSERT_GT(rows->groupCount(), 0);
    const QModelIndex region = rows->index(0, 0);
    // 지역01 holds rows 0 and 40: only 이영희40 is left by the name filter.
    EXPECT_EQ(region.data().toString(), QStringLiteral("지역 : 지역01 (1 건, 합 41,000)"));
    ASSERT_EQ(rows->rowCount(region), 1);
    const QModelIndex name = rows->index(0, 0, region);
    EXPECT_EQ(rows->groupLevel(name), 1);
    EXPECT_EQ(name.data().toString(), QStringLiteral("성명 : 이영희40 (합 41,000)"));
    ASSERT_EQ(rows->rowCount(name), 1);
    EXPECT_EQ(rows->index(0, Amount, name).data(Qt::EditRole).toLongLong(), 41000);
    EXPECT_TRUE(view->tree()->isExpanded(name));

    // "-" on an open inner group closes it, again on it closes its region.
    view->tree()->setCurrentIndex(name);
    press(Qt::Key_Minus);
    EXPECT_FALSE(view->tree()->isExpanded(name));
    EXPECT_TRUE(view->tree()->isExpanded(region));
    press(Qt::Key_Minus);
    EXPECT_FALSE(view->tree()->isExpanded(region));

    // Removing the outer level from the header menu leaves the names.
    std::unique_ptr<QMenu> menu(view->createHeaderMenu(Region));
    // The action is found by its caption and triggered without showing the menu. Should the
    // caption change, nothing is triggered and the check on the group columns fails.
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("그룹핑 해제"))
            a->trigger();
    EXPECT_EQ(view->groupColumns(), QList<int>{Name});
}

TEST_F(GridLayer, HeaderMenuSpeaksKorean)
{
    QStringList texts;
    // Queued before the key press because the menu runs its own event loop: the timer fires inside
    // it, collects the captions and closes the menu, which lets the key press return. With no menu
    // open the list stays empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            texts << a->text();
            if (a->menu())
                for (QAction *sub : a->menu()->actions())
                    texts << QStringLiteral("  ") + sub->text();
        }
        menu->close();
    });
    press(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(texts, QStringList({QStringLiteral("오름차순"), QStringLiteral("내림차순"), QStringLiteral("소트없음"),
                                  QStringLiteral("이 필드를 그룹으로"), QStringLiteral("그룹박스"),
                                  QStringLiteral("정렬"), QStringLiteral("  왼쪽 맞춤"),
                                  QStringLiteral("  오른쪽 맞춤"), QStringLiteral("  중앙 맞춤"),
                                  QStringLiteral("이 컬럼 숨기기"), QStringLiteral("필드 선택"),
                                  QStringLiteral("최적으로 맞춤"), QStringLiteral("모든 컬럼을 최적으로 맞춤"),
                                  QStringLiteral("합계 보이기"), QStringLiteral("그룹 합계 보이기")}));

    std::unique_ptr<QMenu> footer(view->createFooterMenu(Amount));
    QStringList footerTexts;
    for (QAction *a : footer->actions())
        footerTexts << a->text();
    EXPECT_EQ(footerTexts, QStringList({QStringLiteral("취소"), QStringLiteral("합계"), QStringLiteral("최소"),
                                        QStringLiteral("최대"), QStringLiteral("총수"), QStringLiteral("평균")}));
    // A text is found by group, key and an optional index that tells apart entries with the same
    // key. "AND" has two within one group, while "Delete record?" differs between groups.
    EXPECT_EQ(ComponentText(TextGroup::FilterBuilder, "AND"), QStringLiteral("와(과)"));
    EXPECT_EQ(ComponentText(TextGroup::FilterBuilder, "AND", 1), QStringLiteral("AND"));
    EXPECT_EQ(ComponentText(TextGroup::Grid, "Delete record?"), QStringLiteral("자료를 삭제하겠습니까?"));
    EXPECT_EQ(ComponentText(TextGroup::Editors, "Delete record?"), QStringLiteral("자료를 삭제 하시겠습니까?"));
    // The holiday editor and dialog buttons are installed with the others.
    EXPECT_EQ(ComponentText(TextGroup::Dialogs, "&Yes"), QStringLiteral("예(&Y)"));
    EXPECT_EQ(ComponentText(TextGroup::Dialogs, "Pa&ge Setup..."), QStringLiteral("페이지 설정(&g)"));
    EXPECT_EQ(ComponentText(TextGroup::Dialogs, "Name:"), QStringLiteral("이름 "));
    EXPECT_EQ(ComponentText(TextGroup::Dialogs, "Name:", 1), QStringLiteral("이름"));
    EXPECT_EQ(ComponentText(TextGroup::Dialogs, "&Options..."), QStringLiteral("옵션(&O)..."));
}

TEST_F(GridLayer, SaveGridToExcelForcesXlsxAndOpensThatFile)
{
    // Begins-with match: 72, 75 and 78 are the multiples of 3 from 70 to 79, and 김철수7 itself does
    // not exist because 7 is not one.
    view->findChild<QLineEdit *>(QStringLiteral("FilterRow0"))->setText(QStringLiteral("김철수7"));
    view->setSummary(Amount, SummaryKind::Sum);
    const QString chosen = folders.programFolder() + QStringLiteral("list.xls");
    // The file name is queued before saving, since SaveGridToExcel asks for it while it runs.
    prompts.answerFile(chosen);
    EXPECT_TRUE(SaveGridToExcel(*grid, true));
    const QString written = folders.programFolder() + QStringLiteral("list.xlsx");
    EXPECT_FALSE(QFileInfo::exists(chosen));
    ASSERT_TRUE(QFileInfo::exists(written));
    ASSERT_EQ(prompts.openedUrls().size(), 1);
    EXPECT_EQ(prompts.openedUrls().first().toLocalFile(), written);

    const QJsonObject book = testsupport::readXlsx(written);
    ASSERT_TRUE(book["ok"].toBool()) << book["error"].toString().toStdString();
    const QJsonArray rows = book["rows"].toArray();
    ASSERT_EQ(rows.size(), 4); // header, 김철수72, 75, 78
    EXPECT_EQ(rows[0].toArray()[0].toObject()["v"].toString(), QStringLiteral("성명"));
    EXPECT_EQ(rows[1].toArray()[0].toObject()["v"].toString(), QStringLiteral("김철수72"));
    // The amount must arrive as a numeric cell, not as formatted text; row 72 holds 1000 * 73. The
    // tick in the same row is written as the word "False".
    EXPECT_EQ(rows[1].toArray()[Amount].toObject()["t"].toString(), QStringLiteral("n"));
    EXPECT_EQ(rows[1].toArray()[Amount].toObject()["v"].toDouble(), 73000);
    EXPECT_EQ(rows[1].toArray()[Ticked].toObject()["v"].toString(), QStringLiteral("False"));
}

TEST_F(GridLayer, SaveGridToExcelGroupsExpandedAndNoDialogOnAnEmptyGrid)
{
    view->findChild<QLineEdit *>(QStringLiteral("FilterRow1"))->setText(QStringLiteral("지역01"));
    view->groupBy(Region);
    view->collapseAll();
    prompts.answerFile(folders.programFolder() + QStringLiteral("groups"));
    EXPECT_TRUE(SaveGridToExcel(*grid, false));
    const QJsonArray rows = testsupport::readXlsx(folders.programFolder() + QStringLiteral("groups.xlsx"))["rows"].toArray();
    // Header, group row and both customers of 지역01: the export writes the rows of a group even
    // though it is collapsed on screen. The chosen name had no extension and gets .xlsx.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].toArray()[0].toObject()["v"].toString(), QStringLiteral("지역 : 지역01 (2)"));
    EXPECT_EQ(rows[3].toArray()[0].toObject()["v"].toString(), QStringLiteral("이영희40"));
    EXPECT_TRUE(prompts.openedUrls().isEmpty());

    // Forgets the file question of the first save, so that the check on shown() covers only the
    // second one, where no row passes the filter.
    prompts.clear();
    view->findChild<QLineEdit *>(QStringLiteral("FilterRow1"))->setText(QStringLiteral("없는지역"));
    EXPECT_FALSE(SaveGridToExcel(*grid, false));
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// A change in a grouping column moves its row to the group of its new value
// and leaves every other group open or closed as it was, the current row
// current and the scroll where it was; a group the change makes comes open.
// A change elsewhere is a change of that row and of its group's summaries.
TEST_F(GridLayer, ChangesRegroupWithoutForgettingGroupsCurrentRowOrScroll)
{
    view->groupBy(Region);
    view->setSummary(Amount, SummaryKind::Sum);
    view->setGroupFootersVisible(true);
    GridRowsModel *rows = view->rowsModel();
    GridTree *tree = view->tree();
    ASSERT_EQ(rows->groupCount(), 40);
    view->collapseAll();
    // Looks the group up by its caption each time, because regrouping moves, adds and removes
    // top-level rows and an index kept from before could point elsewhere. It gives an invalid
    // index when the group is gone.
    const auto group = [&](const QString &region) {
        for (int g = 0; g < rows->rowCount(); ++g)
            if (rows->index(g, 0).data().toString().contains(region))
                return rows->index(g, 0);
        return QModelIndex();
    };
    const auto openGroups = [&] {
        QStringList open;
        // Captions read like "지역 : 지역02 (2)", so the third space-separated part is the region
        // alone. The count is left out on purpose, as it changes when rows move.
        for (int g = 0; g < rows->rowCount(); ++g)
            if (tree->isExpanded(rows->index(g, 0)))
                open << rows->index(g, 0).data().toString().section(QLatin1Char(' '), 2, 2);
        return open;
    };
    tree->expand(group(QStringLiteral("지역02")));
    tree->expand(group(QStringLiteral("지역30")));
    // The current row: the second customer of 지역30 (source row 69).
    tree->setCurrentIndex(rows->index(1, Name, group(QStringLiteral("지역30"))));
    ASSERT_EQ(tree->currentIndex().data().toString(), QStringLiteral("김철수69"));
    // Halfway down, so that a jump to the top or to the bottom would both show. Pending layout
    // work is then processed before the position is recorded.
    tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    const int scroll = tree->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);
    const auto readBack = [&](const QStringList &open) {
        QApplication::processEvents();
        // Rendering the grid makes it lay out and paint in its new state, so a late scroll or
        // selection change shows up in the checks that follow; the picture itself is discarded.
        grid->grab();
        EXPECT_EQ(openGroups(), open);
        EXPECT_EQ(tree->currentIndex().data().toString(), QStringLiteral("김철수69"));
        EXPECT_EQ(tree->currentIndex().column(), int(Name));
        EXPECT_EQ(tree->verticalScrollBar()->value(), scroll);
    };

    // 이영희29 of 지역30 moves to 지역02.
    model->item(29, Region)->setText(QStringLiteral("지역02"));
    readBack({QStringLiteral("지역02"), QStringLiteral("지역30")});
    EXPECT_EQ(rows->rowCount(group(QStringLiteral("지역02"))), 3);
    EXPECT_EQ(rows->rowCount(group(QStringLiteral("지역30"))), 1);
    EXPECT_EQ(group(QStringLiteral("지역02")).data().toString(), QStringLiteral("지역 : 지역02 (3)"));

    // The current row itself, the last of 지역30, moves to a region of its
    // own: 지역30 is gone, the new group comes open with it.
    model->item(69, Region)->setText(QStringLiteral("지역99"));
    readBack({QStringLiteral("지역02"), QStringLiteral("지역99")});
    // Still 40: 지역30 lost its last row and went, and 지역99 came in its place.
    EXPECT_EQ(rows->groupCount(), 40);
    EXPECT_FALSE(group(QStringLiteral("지역30")).isValid());

    // An amount changed: the row and its group's sum, nothing regrouped.
    const QModelIndex sum = rows->index(group(QStringLiteral("지역99")).row(), Amount);
    EXPECT_EQ(sum.data().toString(), QStringLiteral("70,000"));
    model->item(69, Amount)->setData(qint64(5), Qt::EditRole);
    readBack({QStringLiteral("지역02"), QStringLiteral("지역99")});
    EXPECT_EQ(sum.data().toString(), QStringLiteral("5"));
    EXPECT_EQ(rows->index(0, Amount, group(QStringLiteral("지역99"))).data().toLongLong(), 5);
}
