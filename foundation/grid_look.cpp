/*
 * Applies one set of view settings to a grid's table views, exports the focused view to a
 * workbook, and counts the ticked rows of a column. The export walks the rows model from the top,
 * not the tree on screen, and turns each data row into a filter model row to read its cells there.
 * Sheet columns follow the order on screen, and one running row number is shared by all group
 * levels.
 */
#include "foundation/grid_look.h"

#include "core/prompts.h"
#include "foundation/grid_view.h"
#include "foundation/korean_texts.h"
#include "foundation/xlsx_sheet.h"

#include <QDir>
#include <QHeaderView>
#include <QUrl>

#include <functional>

namespace gw {

void SetGridLook(GridControl &grid, bool columnFiltering, bool filterRow)
{
    grid.setFrameStyle(QFrame::Panel | QFrame::Raised);
    grid.setLineWidth(1);
    for (GridTableView *view : grid.views()) {
        if (view->kind() == GridViewKind::Table || view->kind() == GridViewKind::BandedTable)
            SetTableViewLook(*view, columnFiltering, filterRow);
    }
}

void SetTableViewLook(GridTableView &view, bool columnFiltering, bool filterRow)
{
    // Repaints are held back until the last statement, so a return added in between would leave
    // the view frozen.
    view.setUpdatesEnabled(false);
    view.filterModel()->setWildcards(QLatin1Char('*'), QLatin1Char('?'));
    view.setFilterBoxVisible(false);
    view.setDropDownRows(31);
    view.setFilterRowVisible(filterRow && !view.isDetail());
    view.setColumnFiltering(columnFiltering && !view.isDetail());
    view.setGridLines(false);
    view.setGroupByBox(false);
    view.tree()->header()->setDefaultAlignment(Qt::AlignCenter);
    // Only columns still at Default become labels, so a kind chosen before this call is kept.
    for (int c = 0; c < view.columnCount(); ++c) {
        switch (view.columnKind(c)) {
        case ColumnKind::Default:
            view.setColumnKind(c, ColumnKind::Label);
            break;
        case ColumnKind::Button:
            view.setColumnFilterable(c, false);
            view.setColumnSortable(c, false);
            // The height is set on the view, not on the column, so one button column decides it
            // for the view.
            view.setDataRowHeight(20);
            break;
        default:
            break;
        }
    }
    view.setUpdatesEnabled(true);
}

namespace {

// One cell, its type by the column's kind and value: check columns as
// "True" / "False", image combos as their shown text, numbers as numbers.
void writeCell(XlsxSheet &sheet, int row, int column, const GridTableView &view, const QModelIndex &cell)
{
    const QVariant value = cell.data(Qt::EditRole);
    switch (view.columnKind(cell.column())) {
    case ColumnKind::CheckBox:
        sheet.writeText(row, column, GridValueIsTrue(value) ? QStringLiteral("True") : QStringLiteral("False"));
        return;
    case ColumnKind::ImageCombo:
        sheet.writeText(row, column, view.imageItem(cell.column(), cell.data(Qt::DisplayRole).toString().trimmed()).first);
        return;
    default:
        break;
    }
    // Only these three types become numeric cells. A number held as text, such as "1,200", stays
    // text.
    const int type = value.typeId();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double)
        sheet.writeNumber(row, column, value.toDouble());
    else
        sheet.writeText(row, column, cell.data(Qt::DisplayRole).toString());
}

} // namespace

bool SaveGridToExcel(GridControl &grid, bool openAfterwards)
{
    GridTableView *view = grid.focusedView();
    if (!view || view->filteredRowCount() == 0)
        return false;
    QString file = prompts().saveFileName(QStringLiteral("Excel File"), QDir::homePath(), QString(),
                                          QStringLiteral("Excel File (*.xls *.xlsx)"));
    if (file.isEmpty()) {
        view->tree()->setFocus();
        return false;
    }
    // Settled before the sheet is made, so the path written and the path opened afterwards are the
    // same.
    file = WithExtension(file, QStringLiteral("xlsx"));

    XlsxSheet sheet(file);
    const int columns = view->columnCount();
    const QHeaderView *header = view->tree()->header();
    // The shown columns in their shown order.
    QList<int> shown;
    // v is a place on screen and c the model's column. With column 2 dragged to the front, v = 0
    // gives c = 2, and the list starts with 2.
    for (int v = 0; v < columns; ++v) {
        const int c = header->logicalIndex(v);
        if (!header->isSectionHidden(c))
            shown << c;
    }
    for (int i = 0; i < shown.size(); ++i)
        sheet.writeText(0, i, view->columnCaption(shown[i]));

    const GridRowsModel *rows = view->rowsModel();
    const GridFilterModel *filter = view->filterModel();
    int out = 1;
    // Group rows as they read: the group's text in the first cell, its
    // aligned summaries under their columns; the levels one within another.
    const std::function<void(const QModelIndex &)> writeRows = [&](const QModelIndex &parent) {
        // One call writes the children of one parent, and out is shared by reference. Group A with
        // two rows and group B with one fill sheet rows 1 (A), 2 and 3, 4 (B) and 5.
        for (int r = 0; r < rows->rowCount(parent); ++r) {
            const QModelIndex row = rows->index(r, 0, parent);
            if (!rows->isGroupRow(row)) {
                // The row's place inside its group is not its filter model row, so it has to be
                // translated before a cell is read.
                const int filterRow = rows->filterRow(row);
                for (int i = 0; i < shown.size(); ++i)
                    writeCell(sheet, out, i, *view, filter->index(filterRow, shown[i]));
                ++out;
                continue;
            }
            sheet.writeText(out, 0, row.data(Qt::DisplayRole).toString());
            for (int i = 1; i < shown.size(); ++i) {
                const QString summary = row.siblingAtColumn(shown[i]).data(Qt::DisplayRole).toString();
                if (!summary.isEmpty())
                    sheet.writeText(out, i, summary);
            }
            ++out;
            writeRows(row);
        }
    };
    writeRows({});
    // The footer's summaries under their columns, as the grid shows them.
    if (view->footerVisible()) {
        bool any = false;
        for (int i = 0; i < shown.size(); ++i) {
            const QString text = view->footerText(shown[i]);
            if (!text.isEmpty()) {
                sheet.writeText(out, i, text);
                any = true;
            }
        }
        if (any)
            ++out;
    }
    if (!sheet.commit()) {
        ShowInfoMessage(ComponentText(TextGroup::Grid, "Can't create the export output file"));
        return false;
    }
    if (openAfterwards)
        prompts().openUrl(QUrl::fromLocalFile(file));
    return true;
}

// Uses the same truth test as the export's "True" texts and the rows model's ticks, so the three
// agree on what is ticked.
int CountCheckedRows(const GridTableView &view, int column)
{
    const QAbstractItemModel *model = view.dataModel();
    if (!model)
        return 0;
    int count = 0;
    for (int r = 0; r < model->rowCount(); ++r)
        if (GridValueIsTrue(model->index(r, column).data(Qt::EditRole)))
            ++count;
    return count;
}

} // namespace gw
