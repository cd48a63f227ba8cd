#pragma once
// TFormGWMainAllSort "정렬순서": picks the order of a customer list's grid
// (the order changes at once). Items 1 to H select the tags of the same
// order number in GWM.NSX; I (receivables) and J (last transaction) select
// the tags GWM58 and GWM70 by name.

#include "foundation/sort_dialog.h"

namespace gw {

class TFormGWMainAllSort : public SortDialog {
    Q_OBJECT
public:
    explicit TFormGWMainAllSort(QWidget *parent = nullptr);

    CursorGridModel *TargetTable = nullptr;
};

} // namespace gw
