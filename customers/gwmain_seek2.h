#pragma once
// TFormGWMainSeek2 "빠른검색": the delivery edition's quick search. Finds
// customers of GWM.DBF by name, phone (four digits: the tails; more: the
// beginning of the full keys), building and address, or notes, and hands
// back the chosen record number (FoundRecNo). With NameToList set it lists
// the namesakes of that name, read-only (OK stays disabled; Enter or a
// double click in the list still ends the dialog with OK).

#include "data/table_framework.h"
#include "foundation/search_dialog.h"

namespace gw {

class TFormGWMainSeek2 : public SearchDialog {
    Q_OBJECT
public:
    explicit TFormGWMainSeek2(QWidget *parent = nullptr);
    ~TFormGWMainSeek2() override;

    bool UseBaseFilter = false;
    QString BaseFilter;   // kept for the callers; the dialog works on its own cursor
    QString NameToList;

protected:
    void search(int item, const QString &text) override;

private:
    bool tryCondition(const gwdb::Condition &condition);
    bool tryRecords(const QList<quint32> &recnos);

    DataTable m_table;
};

} // namespace gw
