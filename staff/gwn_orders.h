#pragma once
// The twelve staff sort orders of GWN.DBF: the record form's drop-down
// caption, the register's sort-dialog caption, the field and the index tag
// number. Tags 7 (GWM09) and 13 (GWM26) are not offered.

#include <QList>
#include <QString>

namespace gw {

struct StaffOrder {
    QString formCaption;
    QString dialogCaption;
    const char *field;
    int tag;
};

const QList<StaffOrder> &StaffOrders();

} // namespace gw
