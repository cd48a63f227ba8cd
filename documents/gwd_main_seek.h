#pragma once
// TFormGWDocMainSeek: the quick search of the trading parties, by business
// name (contains the text), management number or representative (names
// beginning with the text), over a second GWD.DBF the caller opened.

#include "foundation/search_dialog.h"

namespace gw {

class DataTable;

class TFormGWDocMainSeek : public SearchDialog {
    Q_OBJECT
public:
    TFormGWDocMainSeek(DataTable &table, QWidget *parent = nullptr);
    ~TFormGWDocMainSeek() override;

protected:
    void search(int item, const QString &text) override;
    void done(int result) override;

private:
    DataTable &m_table;
};

} // namespace gw
