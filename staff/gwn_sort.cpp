/*
 * Offers the shared staff sort orders in a sort dialog, passing on the dialog caption and index
 * tag of every entry.
 */
#include "staff/gwn_sort.h"

#include "staff/gwn_orders.h"

namespace gw {

namespace {

QList<SortItem> sortItems()
{
    QList<SortItem> items;
    for (const StaffOrder &o : StaffOrders())
        items.append({o.dialogCaption, {}, o.tag});
    return items;
}

} // namespace

// The base receives the address of Table, not its value, because the member is initialised after
// the base and set later.
TFormGWNMainAllSort::TFormGWNMainAllSort(QWidget *parent)
    : SortDialog(QStringLiteral("FormGWNMainAllSort"), QStringLiteral("정렬순서"), sortItems(), &Table, parent)
{
}

} // namespace gw
