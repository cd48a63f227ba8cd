/*
 * Shows a month's cash book entries grouped by summary text. The constructor copies the cursor's
 * rows into a model of its own, sets up the grid's sums and groups on it and builds the buttons;
 * fitColumns() then measures the finished grid and sizes the columns and the window. After the
 * copy the cursor is not read again, so the dialog shows the month as it was when opened.
 * firstShow() collapses the groups and centres the dialog on its parent's window.
 */
#include "ledger/gwlst2_calc.h"

#include "ledger/gwl_form.h"
#include "core/action.h"
#include "core/cp949.h"
#include "engine/cursor.h"
#include "foundation/grid_look.h"
#include "foundation/grid_models.h"
#include "foundation/grid_view.h"
#include "foundation/record_form.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>

namespace gw {

namespace {

// The month's rows; amounts are numbers shown "#,###" (0 shows nothing).
class MonthRows : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    // QStandardItem keeps the display and edit roles as one value, so the number stored under
    // EditRole arrives here for DisplayRole too. Only the display text is rewritten: 12000 shows
    // as 12,000 while EditRole still gives the plain number.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant value = QStandardItemModel::data(index, role);
        if (role == Qt::DisplayRole
            && (index.column() == TFormGWLST2Calc::Expense || index.column() == TFormGWLST2Calc::Income))
            return GroupedAmount(value.toLongLong(), true);
        return value;
    }
};

QString trimmed(const QByteArray &cp949Text)
{
    return cp949::decode(cp949Text).trimmed();
}

} // namespace

TFormGWLST2Calc::TFormGWLST2Calc(gwdb::Cursor &month, QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("FormGWLST2Calc"));
    setWindowTitle(QStringLiteral("적요별 금액 내역"));
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);

    auto *rows = new MonthRows(0, 5, this);
    rows->setHorizontalHeaderLabels({QStringLiteral("날짜"), QStringLiteral("상세"), QStringLiteral("출금/매입"),
                                     QStringLiteral("입금/매출"), QStringLiteral("적요")});
    // first() is false for a month without entries, which leaves the grid with no rows.
    for (bool more = month.first(); more; more = month.next()) {
        QList<QStandardItem *> row;
        row << new QStandardItem(trimmed(month.text("GWLST02")))
            << new QStandardItem(trimmed(month.memo("GWLST06")));
        // The order has to match the Column enum, as cells are placed by position: GWLST26 lands
        // in Expense and GWLST27 in Income.
        for (const char *field : {"GWLST26", "GWLST27"}) {
            auto *item = new QStandardItem;
            item->setData(month.integer(field), Qt::EditRole);
            row << item;
        }
        // This is the value grouped on. Trimmed, entries whose texts differ only in surrounding
        // blanks fall into one group.
        row << new QStandardItem(trimmed(month.text("GWLST05")));
        rows->appendRow(row);
    }

    m_grid = new GridControl(this);
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    m_view = new GridTableView(GridViewKind::Table);
    m_view->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_grid->addView(m_view);
    m_view->setDataModel(rows);
    SetGridLook(*m_grid, true, false);
    m_view->setCellAlignment(Date, Qt::AlignHCenter);
    m_view->setColumnSortable(Date, false);
    for (int c : {Expense, Income}) {
        m_view->setColumnSortable(c, false);
        m_view->setColumnFilterable(c, false);
        m_view->setCellAlignment(c, Qt::AlignRight);
    }
    m_view->setSummary(Date, SummaryKind::Count);
    m_view->setSummary(Expense, SummaryKind::Sum);
    m_view->setSummary(Income, SummaryKind::Sum);
    // Per group: the count "- # 건" and each sum marked "소계 " unless blank
    // (a sum of 0 shows nothing); the footer: "#,##0 건" and "#,##0".
    using Place = GridTableView::SummaryPlace;
    const auto subtotal = [](const QString &text) {
        return text.trimmed().isEmpty() ? QString() : QStringLiteral("소계 ") + text;
    };
    m_view->setSummaryFormat(Date, Place::Group, {QStringLiteral("- # 건"), {}});
    m_view->setSummaryFormat(Expense, Place::Group, {QStringLiteral("#,### "), subtotal});
    m_view->setSummaryFormat(Income, Place::Group, {QStringLiteral("#,###"), subtotal});
    m_view->setSummaryFormat(Date, Place::Footer, {QStringLiteral("#,##0 건"), {}});
    m_view->setSummaryFormat(Expense, Place::Footer, {QStringLiteral("#,##0"), {}});
    m_view->setSummaryFormat(Income, Place::Footer, {QStringLiteral("#,##0"), {}});
    m_view->setGroupFootersVisible(true);
    m_view->setFooterVisible(true);
    m_view->groupBy(Summary);
    m_view->tree()->setColumnHidden(Summary, true);

    auto *expand = new QAction(QStringLiteral("전체 펼치기(&Expand)"), this);
    connect(expand, &QAction::triggered, m_view, &GridTableView::expandAll);
    auto *collapse = new QAction(QStringLiteral("전체 접기(&Collapse)"), this);
    connect(collapse, &QAction::triggered, m_view, &GridTableView::collapseAll);
    m_view->tree()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_view->tree()->addActions({expand, collapse});

    auto *excel = new QPushButton(QStringLiteral("엑셀파일저장"), this);
    excel->setObjectName(QStringLiteral("BitBtnExcel"));
    excel->setToolTip(QStringLiteral("현재 모든 자료를 엑셀(XLS)파일로 생성합니다"));
    // A push button in a QDialog is an auto-default button unless told otherwise, and Enter could
    // then press it.
    excel->setAutoDefault(false);
    connect(excel, &QPushButton::clicked, this, [this] { RunAction([this] { saveToExcel(); }); });
    auto *exit = new QPushButton(QStringLiteral("닫기"), this);
    exit->setObjectName(QStringLiteral("BitBtnExit"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(excel);
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(640, 480);
    // Comes after the data, summaries, layout and starting size are in place, since it measures
    // the footer texts and widens the window from its present width.
    fitColumns();
    enableKeyPreview(this);
}

void TFormGWLST2Calc::fitColumns()
{
    GridTree *tree = m_view->tree();
    QHeaderView *header = tree->header();
    GridRowsModel *rows = m_view->rowsModel();
    // The delegate's text margins on both sides, and a little air.
    const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + 4;
    const QFontMetrics footer(m_view->font());
    QList<int> widths;
    // Summary is the last value of the enum, so the loops up to it cover the four visible columns
    // and leave out the hidden one.
    for (int column = 0; column < Summary; ++column)
        widths << qMax(header->sectionSizeHint(column), footer.horizontalAdvance(m_view->footerText(column)) + margin);
    // Every row, the (bold) group rows with their texts and subtotals
    // included, collapsed or not.
    std::function<void(const QModelIndex &)> measure = [&](const QModelIndex &parent) {
        // Walks the rows model and not the rows on display, which is why a closed group's entries
        // count towards the widths.
        for (int r = 0; r < rows->rowCount(parent); ++r) {
            for (int column = 0; column < Summary; ++column) {
                const QModelIndex cell = rows->index(r, column, parent);
                // A font the model gives is completed from the tree's font; a cell without one
                // yields an empty QFont, which resolves to the tree's font itself.
                const QFont font = cell.data(Qt::FontRole).value<QFont>().resolve(tree->font());
                const int width = QFontMetrics(font).horizontalAdvance(cell.data().toString()) + margin;
                widths[column] = qMax(widths[column], width);
            }
            // Child rows hang under column 0 of their parent row, so one call per row is enough.
            measure(rows->index(r, 0, parent));
        }
    };
    measure({});
    // The tree's first column also holds the group's branch.
    widths[Date] += tree->indentation();
    int total = 0;
    for (int column = 0; column < Summary; ++column)
        total += widths[column];
    // The window widens to show every column, within the screen; the
    // details keep what is left beyond their own need.
    // What lies around the tree's columns: laid out once from the window
    // down to the tree (the window is not shown yet).
    QList<QWidget *> chain;
    // Stops at this dialog, so the parent window's layouts are left alone. The outermost widget
    // comes first, because an inner layout can only divide the width its outer one has already
    // given it.
    for (QWidget *w = tree->parentWidget(); w; w = w == this ? nullptr : w->parentWidget())
        chain.prepend(w);
    for (QWidget *w : chain)
        if (w->layout())
            w->layout()->activate();
    // The width the window needs beyond its columns: the margins beside the tree, its frame on
    // both sides and room for a vertical scroll bar, counted even when none shows.
    const int around = width() - tree->width() + 2 * tree->frameWidth()
                       + tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    const int screenWidth = screen() ? screen()->availableGeometry().width() : 1024;
    // The window is only ever widened here, and no further than 16 pixels short of the screen's
    // width. Columns that need more keep their widths and run past the view.
    const int wanted = qMin(total + around, screenWidth - 16);
    if (wanted > width())
        resize(wanted, height());
    // With a window of 640, 40 around the columns and columns of 500 in total, 200 of them
    // details, the details become 640 - 40 - 300 = 300 and the row is filled. Where the screen
    // stopped the widening, the second figure is the smaller one and the details keep their own
    // need.
    widths[Details] = qMax(widths[Details], width() - around - (total - widths[Details]));
    for (int column = 0; column < Summary; ++column)
        header->resizeSection(column, widths[column]);
}

void TFormGWLST2Calc::firstShow()
{
    m_view->collapseAll();
    // Without a parent the dialog is not moved here. With one, it is centred on the whole
    // top-level window and not just on the parent widget.
    if (parentWidget()) {
        const QPoint centre = parentWidget()->window()->geometry().center();
        move(centre - QPoint(width() / 2, height() / 2));
    }
}

void TFormGWLST2Calc::saveToExcel()
{
    // The right that guards prints guards this file too, as it always has.
    if (!RecordForm::checkRight(QStringLiteral("PRT")))
        return;
    SaveGridToExcel(*m_grid, true);
}

} // namespace gw
