#pragma once
// TFormGWMainAllSort2 "정렬순서": the order of the delivery edition's
// customer list, five items chosen by tag name. The last choice is kept in
// GWMAIN2.INI (section FormGWMainAllSort2, SORTORD; -1 when none is
// chosen) and applied again when the dialog opens.

#include "foundation/sort_dialog.h"

namespace gw {

class TFormGWMainAllSort2 : public SortDialog {
    Q_OBJECT
public:
    explicit TFormGWMainAllSort2(QWidget *parent = nullptr);

    CursorGridModel *TargetTable = nullptr;

protected:
    // The item remembered on this workstation, not the list's order.
    int itemOfCurrentOrder() const override;
    void firstShow() override;
    void done(int result) override;
};

} // namespace gw
