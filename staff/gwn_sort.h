#pragma once
// TFormGWNMainAllSort "정렬순서": one of the twelve staff orders on the
// register's grid (Table), applied as soon as an item is chosen.

#include "foundation/sort_dialog.h"

namespace gw {

class TFormGWNMainAllSort : public SortDialog {
    Q_OBJECT
public:
    explicit TFormGWNMainAllSort(QWidget *parent = nullptr);

    CursorGridModel *Table = nullptr;
};

} // namespace gw
