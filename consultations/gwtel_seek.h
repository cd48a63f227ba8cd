#pragma once
// TFormGWTelSeek "빠른검색": finds open or closed consultations by name,
// phone number, address or handler (the open list optionally restricted to
// one reception kind) and hands back one record number. TFormGWTelSort
// "정렬순서": one of the nine index orders of a consultation list.

#include "engine/condition.h"
#include "foundation/search_dialog.h"
#include "foundation/sort_dialog.h"

class TxEdit;

namespace gw {

class CursorGridModel;
class DataTable;

class TFormGWTelSeek : public SearchDialog {
    Q_OBJECT
public:
    // searched: the list's second table; closed: the closed list (its base
    // condition GWT98 = " ", the reception kind ignored).
    TFormGWTelSeek(DataTable &searched, bool closed, QWidget *parent = nullptr);
    ~TFormGWTelSeek() override;

    // The condition of a search (texts as data).
    gwdb::Condition condition(int item, const QString &text) const;
    TxEdit *kindEdit() const { return m_kind; }

protected:
    void search(int item, const QString &text) override;
    void prepare() override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void pickKind();
    DataTable &m_searched;
    bool m_closed;
    TxEdit *m_kind;
};

class TFormGWTelSort : public SortDialog {
    Q_OBJECT
public:
    explicit TFormGWTelSort(CursorGridModel &model, QWidget *parent = nullptr);

protected:
    void applyItem(int item) override;
    int itemOfCurrentOrder() const override;

private:
    CursorGridModel &m_model;
};

} // namespace gw
