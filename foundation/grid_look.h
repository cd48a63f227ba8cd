#pragma once
// What every grid of the program shares: its look and filter behaviour
// (SetGridLook / SetTableViewLook), saving a grid to an Excel workbook, and
// counting ticked rows.

#include <QString>

namespace gw {

class GridControl;
class GridTableView;

// The grid's frame, then SetTableViewLook on each table or banded table
// view (other kinds are left alone).
void SetGridLook(GridControl &grid, bool columnFiltering, bool filterRow);

// The view settings: wildcards "*" and "?", no filter box, drop-downs of 31
// rows; the filter row only with filterRow and not on a detail view; header
// filter buttons only with columnFiltering and not on a detail view; no grid
// lines and no group-by box; headers centred; button columns neither
// filtered nor sorted, with 20-pixel rows; image-combo columns centred.
void SetTableViewLook(GridTableView &view, bool columnFiltering, bool filterRow);

// Saves the focused view's rows (after its filters, every group expanded,
// each group row with its text and aligned summaries, the footer's
// summaries last when the footer shows) to an .xlsx workbook chosen in a
// save dialog; the chosen name always gets
// the extension ".xlsx". Nothing happens on a view without rows. With
// openAfterwards the file is opened through the prompts interface. True when
// a file was written.
bool SaveGridToExcel(GridControl &grid, bool openAfterwards);

// The rows of the view's data model (every row, also those a filter hides)
// whose value in the column reads as true.
int CountCheckedRows(const GridTableView &view, int column);

} // namespace gw
