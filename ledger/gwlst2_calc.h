#pragma once
// TFormGWLST2Calc: one month of one cash book grouped by summary text (적요),
// with the count and the sums of each group and the month's totals in the
// footer; read-only, exportable to Excel. The cash book hands it a cursor
// scoped to the shown month and clears the scope afterwards.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

namespace gwdb {
class Cursor;
}

namespace gw {

class GridControl;
class GridTableView;

class TFormGWLST2Calc : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    // Reads every entry of the cursor's scope (the cursor is left at its end).
    explicit TFormGWLST2Calc(gwdb::Cursor &month, QWidget *parent = nullptr);

    GridTableView *view() const { return m_view; }
    // "엑셀파일저장": after the right "PRT", SaveGridToExcel opening the file.
    void saveToExcel();

    // The grid's columns; the summary text is the hidden group column (the
    // group rows show it with their count under the date).
    enum Column { Date, Details, Expense, Income, Summary };

protected:
    void firstShow() override;

private:
    // Widens each column to its widest text, the bold group rows (the
    // group's summary text and count under the date, the subtotals) and the
    // footer included, and the window to show them all.
    void fitColumns();

    GridControl *m_grid;
    GridTableView *m_view;
};

} // namespace gw
