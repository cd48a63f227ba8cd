// The listing overview over fixture listings: groups and footer counts, the
// 15-row rule, the phone search switching the status to "전체", the bulk
// status change over ticked rows (also those a column filter hides, never a
// row deleted meanwhile), the status choice kept in GWUMAIN.INI, and rows
// past the first screen (read when shown) showing and opening their own
// listing, also after a pack moved the records.
#include "listings/gwu_main_all.h"

#include "core/ini_file.h"
#include "core/paths.h"
#include "listings/gwu_rules.h"
#include "foundation/grid_look.h"
#include "foundation/grid_view.h"
#include "foundation/listing_service.h"
#include "foundation/table_holders.h"
#include "engine/table.h"
#include "tests/listings/gwu_fixture.h"
#include "tests/support/minimise.h"
#include "tests/support/focused.h"
#include "tests/support/xlsxread.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QAbstractItemModel>
#include <QTest>

using namespace gw;
using namespace gw::test;

namespace {

using Col = TFormGWUMainALL::Column;

class GwuOverview : public ListingFixture {
protected:
    // n listings: kinds alternate 아파트 / 빌라, every third waits ("N"), the
    // rest contracted ("Y"); listing i has the mobile 010-0000-(1000+i).
    void addListings(int n)
    {
        QList<QList<QPair<QString, QString>>> rows;
        for (int i = 0; i < n; ++i) {
            const QString mobile = QStringLiteral("0100000%1").arg(1000 + i);
            rows << QList<QPair<QString, QString>>{
                {QStringLiteral("GWU01"), QStringLiteral("61010%1").arg(10000 + i)},
                {QStringLiteral("GWU10"), QStringLiteral("2026.01.%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                {QStringLiteral("GWU80"), i % 2 ? QStringLiteral("빌라") : QStringLiteral("아파트")},
                {QStringLiteral("GWU11"), QStringLiteral("단지%1").arg(i % 3)},
                {QStringLiteral("GWU90"), i % 3 == 0 ? QStringLiteral("N") : QStringLiteral("Y")},
                {QStringLiteral("GWU12"), i == 4 ? QStringLiteral("상가 1층") : QStringLiteral("주거")},
                {QStringLiteral("GWM12"), mobile},
                {QStringLiteral("CID12"), mobile},
                {QStringLiteral("CID12N"), mobile.right(4)}};
        }
        appendListings(rows);
    }
    void openForm(const QString &status)
    {
        IniFile(EnsureProgramLogFolder() + QStringLiteral("GWUMAIN.INI"))
            .writeString(QStringLiteral("FormGWUMainALL"), QStringLiteral("RG_GWU90"), status);
        form = std::make_unique<TFormGWUMainALL>();
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        ListingFixture::TearDown();
    }
    QLineEdit *line(const char *name) { return form->findChild<QLineEdit *>(QLatin1String(name)); }
    QAbstractItemModel *rows() { return form->rows(); }
    QString cell(int row, int col) { return rows()->index(row, col).data().toString(); }
    int rowOfKey(const QString &key)
    {
        for (int r = 0; r < rows()->rowCount(); ++r)
            if (cell(r, Col::ColKey) == key)
                return r;
        return -1;
    }
    void tick(const QString &key) { rows()->setData(rows()->index(rowOfKey(key), Col::ColCheck), true, Qt::EditRole); }
    void typeAndSearch(const char *name, const QString &text)
    {
        line(name)->setFocus();
        QWidget *f = FocusedIn(form.get());
        TypeText(f, text);
        QTest::keyClick(f, Qt::Key_Return);
    }

    std::unique_ptr<TFormGWUMainALL> form;
};

// Stands in for the listing form while it lives: records the keys it is
// asked to show.
struct ShownListings : ListingFormService {
    ShownListings() { RegisterListingFormService(this); }
    ~ShownListings() override { RegisterListingFormService(nullptr); }
    bool bringUpListingForCaller(const QString &, const QString &, const QString &, bool) override { return false; }
    void bringUpListing(const QString &key) override { keys << key; }
    QStringList keys;
};

// n waiting listings of one kind and designation, appended with their keys
// falling (record order the reverse of key order); listing k has the key
// 61020(10000 + k), the unit "k동 (100 + k)호", the price "k억" and the
// mobile 0101234(1000 + k).
QList<QList<QPair<QString, QString>>> numberedListings(int n)
{
    QList<QList<QPair<QString, QString>>> rows;
    for (int i = 0; i < n; ++i) {
        const int k = n - 1 - i;
        rows << QList<QPair<QString, QString>>{{QStringLiteral("GWU01"), QStringLiteral("61020%1").arg(10000 + k)},
                                               {QStringLiteral("GWU10"), QStringLiteral("2026.01.05")},
                                               {QStringLiteral("GWU80"), QStringLiteral("아파트")},
                                               {QStringLiteral("GWU11"), QStringLiteral("단지")},
                                               {QStringLiteral("GWU90"), QStringLiteral("N")},
                                               {QStringLiteral("GWU12"), QStringLiteral("%1동 %2호").arg(k).arg(100 + k)},
                                               {QStringLiteral("GWU13"), QStringLiteral("%1억").arg(k)},
                                               {QStringLiteral("GWM12"), QStringLiteral("0101234%1").arg(1000 + k)}};
    }
    return rows;
}

} // namespace

TEST_F(GwuOverview, GroupsCountsAndTheFifteenRowRule)
{
    addListings(48);   // 16 waiting: 8 아파트, 8 빌라
    openForm(QStringLiteral("N"));
    GridTableView *view = form->view();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("매물 현황"));
    EXPECT_EQ(rows()->rowCount(), 16);
    EXPECT_FALSE(form->groupsExpanded());
    EXPECT_EQ(view->rowsModel()->groupCount(), 2);
    EXPECT_EQ(view->footerText(Col::ColDate), QStringLiteral("16 건"));
    const QString group = view->rowsModel()->index(0, 0).data().toString();
    EXPECT_TRUE(group.endsWith(QStringLiteral("(8 건)"))) << group.toStdString();
    // Rows come grouped by kind, then designation.
    EXPECT_EQ(cell(0, Col::ColKind), QStringLiteral("빌라"));
    EXPECT_LE(cell(0, Col::ColDesignation), cell(7, Col::ColDesignation));

    // F7 / F8 pressed into the grid expand and collapse.
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F7);
    EXPECT_TRUE(form->groupsExpanded());
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F8);
    EXPECT_FALSE(form->groupsExpanded());

    // A column filter that leaves 15 rows or fewer expands the groups.
    GridFilterModel::ValueFilter villas;
    villas.mode = GridFilterModel::ValueFilter::Value;
    villas.operand = QStringLiteral("빌라");
    view->filterModel()->setValueFilter(Col::ColKind, villas);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->filteredRowCount(), 8);
    EXPECT_TRUE(form->groupsExpanded());

    // A unit text leaves one row: expanded.
    typeAndSearch("cxTextEdit_GWU12", QStringLiteral("상가"));
    EXPECT_EQ(rows()->rowCount(), 0);   // listing 4 is contracted, the choice is "대기"
    form->setStatusChoice(QStringLiteral("Y"));
    typeAndSearch("cxTextEdit_GWU12", QString());
    EXPECT_EQ(rows()->rowCount(), 1);
    EXPECT_TRUE(form->groupsExpanded());
}

TEST_F(GwuOverview, KindThenDesignationWithCountsInTheGridAndTheWorkbook)
{
    // Waiting listings: 아파트 in 단지B (3) and 단지A (2), 빌라 in 단지C (1).
    const QList<std::pair<const char *, const char *>> listings = {
        {"아파트", "단지B"}, {"아파트", "단지A"}, {"빌라", "단지C"}, {"아파트", "단지B"},
        {"아파트", "단지A"}, {"아파트", "단지B"}};
    QList<QList<QPair<QString, QString>>> rowsIn;
    for (int i = 0; i < listings.size(); ++i)
        rowsIn << QList<QPair<QString, QString>>{{QStringLiteral("GWU01"), QStringLiteral("6101020%1").arg(i)},
                                                 {QStringLiteral("GWU10"), QStringLiteral("2026.02.0%1").arg(i + 1)},
                                                 {QStringLiteral("GWU80"), QString::fromUtf8(listings[i].first)},
                                                 {QStringLiteral("GWU11"), QString::fromUtf8(listings[i].second)},
                                                 {QStringLiteral("GWU90"), QStringLiteral("N")}};
    appendListings(rowsIn);
    openForm(QStringLiteral("N"));
    GridRowsModel *model = form->view()->rowsModel();
    ASSERT_EQ(model->groupCount(), 2);
    const QModelIndex villas = model->index(0, 0);
    const QModelIndex flats = model->index(1, 0);
    EXPECT_EQ(villas.data().toString(), QStringLiteral("물건구분 : 빌라 (1 건)"));
    EXPECT_EQ(flats.data().toString(), QStringLiteral("물건구분 : 아파트 (5 건)"));
    // The second level: designations in order, without counts of their own.
    ASSERT_EQ(model->rowCount(flats), 2);
    const QModelIndex a = model->index(0, 0, flats);
    const QModelIndex b = model->index(1, 0, flats);
    EXPECT_EQ(model->groupLevel(a), 1);
    EXPECT_EQ(a.data().toString(), QStringLiteral("부동산표시 : 단지A"));
    EXPECT_EQ(b.data().toString(), QStringLiteral("부동산표시 : 단지B"));
    EXPECT_EQ(model->groupRowCount(b), 3);
    ASSERT_EQ(model->rowCount(b), 3);
    EXPECT_FALSE(model->isGroupRow(model->index(0, 0, b)));
    EXPECT_EQ(model->index(0, Col::ColDesignation, b).data().toString(), QStringLiteral("단지B"));
    EXPECT_EQ(form->view()->footerText(Col::ColDate), QStringLiteral("6 건"));

    // The workbook reads as the grid: both levels, then the footer's count
    // under "등록일자".
    const QString file = folders.programFolder() + QStringLiteral("overview");
    prompts.answerFile(file);
    ASSERT_TRUE(SaveGridToExcel(*form->findChild<GridControl *>(QStringLiteral("cxGridGWU")), false));
    const QJsonArray sheet = testsupport::readXlsx(file + QStringLiteral(".xlsx"))["rows"].toArray();
    QStringList first;
    for (const auto &row : sheet)
        first << row.toArray()[0].toObject()["v"].toString();
    ASSERT_EQ(sheet.size(), 1 + 2 + 3 + 6 + 1);
    EXPECT_EQ(first.mid(1, 3), QStringList({QStringLiteral("물건구분 : 빌라 (1 건)"),
                                             QStringLiteral("부동산표시 : 단지C"), QStringLiteral("False")}));
    EXPECT_EQ(first.at(4), QStringLiteral("물건구분 : 아파트 (5 건)"));
    EXPECT_EQ(first.at(5), QStringLiteral("부동산표시 : 단지A"));
    EXPECT_EQ(first.at(8), QStringLiteral("부동산표시 : 단지B"));
    EXPECT_EQ(sheet[0].toArray()[1].toObject()["v"].toString(), QStringLiteral("등록일자"));
    EXPECT_EQ(sheet.last().toArray()[1].toObject()["v"].toString(), QStringLiteral("6 건"));
}

TEST_F(GwuOverview, AChoiceAndItsRowsSurviveMinimiseAndRestore)
{
    addListings(6);
    openForm(QStringLiteral("N"));
    const int waiting = rows()->rowCount();
    QTest::mouseClick(form->findChild<QRadioButton *>(QStringLiteral("cxRadioGroup_GWU90Item4")), Qt::LeftButton);
    typeAndSearch("cxTextEdit_GWU12", QStringLiteral("상가"));
    ASSERT_EQ(rows()->rowCount(), 1);
    ASSERT_NE(waiting, 1);
    MinimiseAndRestore(form.get());
    EXPECT_EQ(form->statusChoice(), QStringLiteral("A"));
    EXPECT_EQ(rows()->rowCount(), 1);
}

TEST_F(GwuOverview, PhoneSearchSwitchesToEveryStatusAndComparesFullOrTailKeys)
{
    addListings(6);
    openForm(QStringLiteral("N"));
    typeAndSearch("cxTextEdit_TEL", QStringLiteral("010-0000-1004"));
    EXPECT_EQ(form->statusChoice(), QStringLiteral("A"));
    ASSERT_EQ(rows()->rowCount(), 1);
    EXPECT_EQ(cell(0, Col::ColKey), QStringLiteral("6101010004"));
    EXPECT_EQ(cell(0, Col::ColMobile), QStringLiteral("01000001004"));

    line("cxTextEdit_TEL")->clear();
    form->setStatusChoice(QStringLiteral("N"));
    typeAndSearch("cxTextEdit_TEL", QStringLiteral("1005"));
    EXPECT_EQ(form->statusChoice(), QStringLiteral("A"));
    ASSERT_EQ(rows()->rowCount(), 1);
    EXPECT_EQ(cell(0, Col::ColKey), QStringLiteral("6101010005"));

    // Closing keeps the choice in the program folder's GWUMAIN.INI.
    form->close();
    EXPECT_EQ(IniFile(ProgramLogFolder() + QStringLiteral("GWUMAIN.INI"))
                  .readString(QStringLiteral("FormGWUMainALL"), QStringLiteral("RG_GWU90")),
              QStringLiteral("A"));
}

TEST_F(GwuOverview, BulkChangeCoversHiddenTickedRowsAndSkipsRowsDeletedMeanwhile)
{
    addListings(6);
    openForm(QStringLiteral("A"));
    ASSERT_EQ(rows()->rowCount(), 6);

    // Nothing ticked: the message, no question.
    form->findChild<QPushButton *>(QStringLiteral("SpeedButton_Y"))->click();
    EXPECT_EQ(prompts.messages().value(0), QStringLiteral("계약완료로 변경할 자료를 체크해주세요. 확인요망"));

    // Tick three; a column filter hides one of them (kind 빌라 only shows).
    tick(QStringLiteral("6101010000"));   // 아파트, hidden by the filter
    tick(QStringLiteral("6101010001"));   // 빌라
    tick(QStringLiteral("6101010003"));   // 빌라, deleted meanwhile
    GridFilterModel::ValueFilter only;
    only.mode = GridFilterModel::ValueFilter::Value;
    only.operand = QStringLiteral("빌라");
    form->view()->filterModel()->setValueFilter(Col::ColKind, only);
    EXPECT_EQ(form->view()->filteredRowCount(), 3);
    {
        DataTable other;
        OpenListingTable(other);
        const quint32 recno = FindListing(other, QStringLiteral("6101010003"));
        ASSERT_NE(recno, 0u);
        RecordForm::MarkAndDeleteRecord(other.table(), recno, other.table().fieldIndexOrThrow(u"GWU01"));
    }
    prompts.clear();
    prompts.answerYes();
    form->findChild<QPushButton *>(QStringLiteral("SpeedButton_H"))->click();
    EXPECT_EQ(prompts.questions().value(0), QStringLiteral("체크건수 : 3 건\r\n\r\n계약보류로 변경하시겠습니까?"));
    EXPECT_EQ(prompts.messages().value(0),
              QStringLiteral("2 건 계약보류로 변경되었습니다\r\r"
                             "체크한 자료 중 1 건은 다른 작업자가 삭제한 매물자료이므로 변경하지 않았습니다."));

    QHash<QString, QString> status;
    for (const auto &r : records(QStringLiteral("GWU.DBF")))
        status.insert(r.toObject().value(QStringLiteral("GWU01")).toString(),
                      r.toObject().value(QStringLiteral("GWU90")).toString());
    EXPECT_EQ(status.size(), 5);
    EXPECT_EQ(status.value(QStringLiteral("6101010000")), QStringLiteral("H"));
    EXPECT_EQ(status.value(QStringLiteral("6101010001")), QStringLiteral("H"));
    EXPECT_EQ(status.value(QStringLiteral("6101010002")), QStringLiteral("Y"));
    EXPECT_EQ(status.value(QStringLiteral("6101010004")), QStringLiteral("Y"));
    // The deleted row stays ticked and as it was; the changed ones show
    // their new status, unticked.
    EXPECT_EQ(CountCheckedRows(*form->view(), Col::ColCheck), 1);
    EXPECT_EQ(cell(rowOfKey(QStringLiteral("6101010000")), Col::ColStatus), QStringLiteral("H"));
    EXPECT_EQ(cell(rowOfKey(QStringLiteral("6101010001")), Col::ColStatus), QStringLiteral("H"));
    EXPECT_EQ(cell(rowOfKey(QStringLiteral("6101010003")), Col::ColStatus), QStringLiteral("N"));

    // A new search over every status (no condition: every record read)
    // leaves the deleted listing out.
    form->search();
    EXPECT_EQ(rows()->rowCount(), 5);
    EXPECT_EQ(rowOfKey(QStringLiteral("6101010003")), -1);
}

TEST_F(GwuOverview, RowsPastTheFirstScreenShowTheirOwnListingAndAPickThereOpensIt)
{
    ShownListings shown;
    appendListings(numberedListings(60));
    openForm(QStringLiteral("N"));
    ASSERT_EQ(rows()->rowCount(), 60);
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F7);
    GridRowsModel *model = form->view()->rowsModel();
    GridTree *tree = form->view()->tree();
    const QModelIndex group = model->index(0, 0, model->index(0, 0));
    ASSERT_EQ(model->rowCount(group), 60);

    // Scrolled to the end: the rows there are drawn with their own cells,
    // in key order.
    tree->scrollToBottom();
    form->grab();
    const QModelIndex lastRow = model->index(59, Col::ColUnit, group);
    ASSERT_TRUE(tree->viewport()->rect().contains(tree->visualRect(lastRow).center()));
    ASSERT_FALSE(tree->viewport()->rect().intersects(tree->visualRect(model->index(0, 0, group))));
    for (int r : {59, 45, 30, 0}) {
        const auto cell = [&](int column) { return model->index(r, column, group).data().toString(); };
        EXPECT_EQ(cell(Col::ColKey), QStringLiteral("61020%1").arg(10000 + r));
        EXPECT_EQ(cell(Col::ColUnit), QStringLiteral("%1동 %2호").arg(r).arg(100 + r));
        EXPECT_EQ(cell(Col::ColPrice), QStringLiteral("%1억").arg(r));
        EXPECT_EQ(cell(Col::ColMobile), QStringLiteral("0101234%1").arg(1000 + r));
    }

    // A row picked there opens its listing.
    const QModelIndex picked = model->index(57, Col::ColDate, group);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(picked).center());
    form->findChild<QPushButton *>(QStringLiteral("SpeedButtonGuest"))->click();
    EXPECT_EQ(shown.keys, QStringList{QStringLiteral("6102010057")});
}

TEST_F(GwuOverview, RowsShownAfterAPackMovedTheRecordsStillShowTheirOwnListing)
{
    appendListings(numberedListings(20));
    openForm(QStringLiteral("N"));
    ASSERT_EQ(rows()->rowCount(), 20);
    ASSERT_FALSE(form->groupsExpanded());   // no listing row read yet

    // The maintenance lets go of the tables; the first record (listing 19)
    // is deleted and packed away, so every other listing moves up one.
    ReleaseTableHolders();
    {
        gwdb::Table t;
        t.open(data + QStringLiteral("GWU.DBF"), gwdb::OpenMode::Exclusive);
        t.go(1);
        t.markDeleted();
        t.pack();
    }
    ASSERT_TRUE(ReopenTableHolders().isEmpty());
    for (int r = 0; r < 19; ++r) {
        EXPECT_EQ(cell(r, Col::ColKey), QStringLiteral("61020%1").arg(10000 + r));
        EXPECT_EQ(cell(r, Col::ColUnit), QStringLiteral("%1동 %2호").arg(r).arg(100 + r));
        EXPECT_EQ(cell(r, Col::ColMobile), QStringLiteral("0101234%1").arg(1000 + r));
    }
    EXPECT_EQ(cell(19, Col::ColKey), QStringLiteral("6102010019"));   // gone since: its key stays
}

namespace {

// The open state of every group, outermost first, as the view shows it.
QList<bool> groupsOpen(GridTableView *view, const QModelIndex &parent = {})
{
    QList<bool> open;
    GridRowsModel *model = view->rowsModel();
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex row = model->index(r, 0, parent);
        if (!model->isGroupRow(row))
            break;
        open << view->tree()->isExpanded(row);
        open += groupsOpen(view, row);
    }
    return open;
}

} // namespace

// Ticking a row with Space and the bulk status change are changes of the
// rows: the groups stay open or closed as they were, the current row stays
// current and the grid stays scrolled where it was.
TEST_F(GwuOverview, TickAndBulkChangeKeepGroupsCurrentRowAndScroll)
{
    addListings(48);
    openForm(QStringLiteral("A"));
    form->resize(900, 420);
    ASSERT_EQ(rows()->rowCount(), 48);
    ASSERT_FALSE(form->groupsExpanded());
    GridTableView *view = form->view();
    GridRowsModel *model = view->rowsModel();
    GridTree *tree = view->tree();
    // 빌라 open with two of its three designations, 아파트 closed.
    const QModelIndex villas = model->index(0, 0);
    ASSERT_TRUE(villas.data().toString().contains(QStringLiteral("빌라")));
    tree->expand(villas);
    tree->expand(model->index(0, 0, villas));
    tree->expand(model->index(2, 0, villas));
    const QList<bool> open = groupsOpen(view);
    ASSERT_EQ(open, (QList<bool>{true, true, false, true, false, false, false, false}));
    // The last designation's fourth row, the grid scrolled to the end.
    const QModelIndex last = model->index(2, 0, villas);
    const auto keyOf = [&](const QModelIndex &i) { return model->index(i.row(), Col::ColKey, i.parent()).data().toString(); };
    tree->setFocus();
    tree->setCurrentIndex(model->index(3, Col::ColCheck, last));
    tree->scrollToBottom();
    QApplication::processEvents();
    const int scroll = tree->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);
    const QString key = keyOf(tree->currentIndex());

    const auto readBack = [&](const char *step) {
        SCOPED_TRACE(step);
        QApplication::processEvents();
        form->grab();
        EXPECT_EQ(groupsOpen(view), open);
        EXPECT_EQ(keyOf(tree->currentIndex()), key);
        EXPECT_EQ(tree->currentIndex().column(), int(Col::ColCheck));
        EXPECT_EQ(tree->verticalScrollBar()->value(), scroll);
    };
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_Space);
    EXPECT_EQ(cell(rowOfKey(key), Col::ColCheck), QStringLiteral("true"));
    EXPECT_EQ(CountCheckedRows(*view, Col::ColCheck), 1);
    readBack("tick");

    prompts.answerYes();
    form->findChild<QPushButton *>(QStringLiteral("SpeedButton_H"))->click();
    EXPECT_EQ(prompts.messages().value(0), QStringLiteral("1 건 계약보류로 변경되었습니다"));
    EXPECT_EQ(cell(rowOfKey(key), Col::ColStatus), QStringLiteral("H"));
    EXPECT_EQ(CountCheckedRows(*view, Col::ColCheck), 0);
    readBack("bulk change");
}
