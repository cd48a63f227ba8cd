#pragma once
// TFormGWNMainALL "전체직원 관리대장": every staff record of GWN.DBF in a
// grid, marked by the selection stamp GWM99 (by hand or through the
// selection dialog); list print, XLS export, bulk SMS and DM labels on the
// marked rows or, after a question, on all staff; key change (with the
// staff picture), delete, quick search and sort order. Delete, sort, the
// selection dialog and the SMS are the list base's, on this window's hooks.

#include "foundation/list_form.h"

namespace gw {

class TFormGWNMainALL : public ListForm {
    Q_OBJECT
public:
    explicit TFormGWNMainALL(QWidget *parent = nullptr);
    ~TFormGWNMainALL() override;

    void keyChangeCommand();
    void searchCommand();
    void showAllCommand();
    void printCommand();
    void xlsCommand();
    void smsCommand();
    void labelsCommand();

protected:
    QList<CursorGridModel::Column> gridColumns() const override;
    void afterOpen() override;
    void beforeClose() override;
    QString deleteQuestion(const gwdb::Cursor &record) override;
    void removeRecord(const gwdb::Cursor &record) override;
    std::unique_ptr<SortDialog> makeSortDialog() override;
    std::unique_ptr<ScopeDialog> makeScopeDialog() override;

private:
    DataTable m_event;
};

} // namespace gw
