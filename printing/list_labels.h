#pragma once
// Address labels (DM) from a customer or staff list: records of the list's
// selection without a DM address (GWM39 other than 1, 2 or 3) leave the
// selection first; the label dialog then gets the list's second cursor
// standing on the grid's current record, in the grid's order and filter,
// so that F7 prints that record and F8 from it to the end. The grid's own
// cursor never moves, and the second cursor's filter is cleared afterwards.

namespace gw {

class ListForm;

void PrintListLabels(ListForm &list);

} // namespace gw
