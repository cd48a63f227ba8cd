#pragma once
// The attendance month's grid: cells edited in place in a TxEdit that takes
// at most its column's field width in CP949 bytes, where Right at the end
// of the text (or over the whole text selected) leaves the cell for the
// next one and Left at its start for the previous one, so that codes typed
// day after day with the arrow keys land each in its own day.

#include "foundation/in_place_grid.h"

namespace gw {

class AttendanceGrid : public InPlaceGrid {
public:
    AttendanceGrid(int rows, int columns, QWidget *parent = nullptr);

    // The most CP949 bytes a cell of the column takes (0: no limit).
    void setCellWidth(int column, int bytes);
    int cellWidth(int column) const;

    // Stores the open editor's text into its cell and closes it, then
    // moves to the cell `step` columns away in the row (not when refused).
    void leaveEditor(QWidget *editor, int step);

private:
    QList<int> m_widths;
};

} // namespace gw
