#include "staff/gwn_sort.h"

#include "foundation/cursor_grid_model.h"
#include "staff/gwn_orders.h"

namespace gw {

namespace {

QStringList sortItems()
{
    QStringList items;
    for (const StaffOrder &o : StaffOrders())
        items << o.dialogCaption;
    return items;
}

} // namespace

TFormGWNMainAllSort::TFormGWNMainAllSort(QWidget *parent)
    : SortDialog(QStringLiteral("FormGWNMainAllSort"), QStringLiteral("정렬순서"), sortItems(), parent)
{
}

void TFormGWNMainAllSort::applyItem(int item)
{
    if (Table && item >= 0 && item < StaffOrders().size())
        Table->setOrder(StaffOrders().at(item).tag);
}

int TFormGWNMainAllSort::itemOfCurrentOrder() const
{
    return Table ? StaffOrderItemOfTag(Table->order()) : -1;
}

} // namespace gw
