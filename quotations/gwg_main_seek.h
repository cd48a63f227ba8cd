#pragma once
// TFormGWGMainSeek "빠른검색" of the quotation list: by client name
// (equal to or containing the text) within a period of quotation dates, or
// by document number (the key right-aligned in 10 characters).

#include "data/table_framework.h"
#include "foundation/search_dialog.h"

class TxEdit;

namespace gw {

class TFormGWGMainSeek : public SearchDialog {
    Q_OBJECT
public:
    explicit TFormGWGMainSeek(QWidget *parent = nullptr);
    ~TFormGWGMainSeek() override;

protected:
    void prepare() override;
    void search(int item, const QString &text) override;

private:
    DataTable m_table;
    TxEdit *m_from;
    TxEdit *m_to;
};

} // namespace gw
