#pragma once
// TFormGWNMainALL "전체직원 관리대장": every staff record of GWN.DBF in a
// grid, marked by the selection stamp GWM99 (by hand or through the
// selection dialog); list print, XLS export, bulk SMS and DM labels on the
// marked rows or, after a question, on all staff; key change (with the
// staff picture), delete, quick search and sort order.

#include "foundation/list_form.h"

namespace gw {

class TFormGWNMainALL : public ListForm {
    Q_OBJECT
public:
    explicit TFormGWNMainALL(QWidget *parent = nullptr);
    ~TFormGWNMainALL() override;

    void keyChangeCommand();
    void deleteCommand();
    void searchCommand();
    void sortCommand();
    void scopeCommand();
    void showAllCommand();
    void printCommand();
    void xlsCommand();
    void smsCommand();
    void labelsCommand();

protected:
    QList<CursorGridModel::Column> gridColumns() const override;
    bool commandKey(int key) override;
    void afterOpen() override;
    void beforeClose() override;

private:
    // Selection or all: the second cursor on the selection (true), or the
    // whole table after the command's question (true on Yes).
    bool selectionOrAll(const QString &question);

    DataTable m_event;
};

} // namespace gw
