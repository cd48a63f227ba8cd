#pragma once
// TFormGWRMainSeek "빠른검색": finds reservations received in a period by
// customer name, vehicle number, phone number or notes over a view of
// GWR.DBF (its own cursor, so the caller's view is never left filtered);
// a blank text lists the whole period. TFormGWRMainSort "정렬순서" switches
// the reservation list between reservation-date and reception-date order.

#include "foundation/search_dialog.h"
#include "foundation/sort_dialog.h"

class TxEdit;

namespace gw {

class CursorGridModel;
class DataTable;

class TFormGWRMainSeek : public SearchDialog {
    Q_OBJECT
public:
    explicit TFormGWRMainSeek(DataTable &table, QWidget *parent = nullptr);
    // FoundRecNo (SearchDialog) is the chosen reservation.

protected:
    void search(int item, const QString &text) override;

private:
    DataTable &m_table;
    TxEdit *m_from = nullptr;
    TxEdit *m_to = nullptr;
};

class TFormGWRMainSort : public SortDialog {
    Q_OBJECT
public:
    explicit TFormGWRMainSort(CursorGridModel &list, QWidget *parent = nullptr);

protected:
    void applyItem(int item) override;
    int itemOfCurrentOrder() const override;

private:
    CursorGridModel &m_list;
};

} // namespace gw
