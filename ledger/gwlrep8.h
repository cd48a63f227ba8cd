#pragma once
// TFormGWLRep8: "기간별 고객 입출금 현황", the entries of every customer's
// cash book (never the general book) in a day, month or range, printed by
// date with each entry's customer (TGWLPrt8). The period choices are those
// of the period dialog without "전  체"; OK (or F12) prints and the dialog
// stays open for another print; Esc closes it. It opens centred on the
// screen every time and keeps no place of its own.

#include "foundation/gwscope01.h"
#include "data/table_framework.h"
#include "engine/condition.h"

namespace gw {

class TFormGWLRep8 : public TFormGWScope01 {
    Q_OBJECT
public:
    explicit TFormGWLRep8(QWidget *parent = nullptr);

    // The report title and the record condition of the chosen period.
    void BuildSelection(QString &title, gwdb::Condition &selection);

protected:
    void firstShow() override;
    void done(int result) override;
    void accept() override;

private:
    DataTable m_book;
    DataTable m_customers;
};

} // namespace gw
