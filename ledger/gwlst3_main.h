#pragma once
// TFormGWLST3Main: a book's fixed monthly items (GWLST3.DBF, caption
// "현금출납 고정항목 관리"). The cash book copies them into a month of the
// book that is shown while it has no entry. Created per use by the cash
// book with BookKey set, shown modally and centred on it.

#include "ledger/gwl_form.h"
#include "data/table_framework.h"

class QLabel;

namespace gw {

class CursorGridModel;

class TFormGWLST3Main : public LedgerForm {
    Q_OBJECT
public:
    explicit TFormGWLST3Main(QWidget *parent = nullptr);
    ~TFormGWLST3Main() override;

    QString BookKey;

    bool start();
    // Modal, centred on `over` (not stored).
    int exec(QWidget *over);

    // Leaving the day: outside 1..31 becomes "01"; leaving the kind:
    // anything but "1" or "2" becomes "1".
    void dayLeft();
    void kindLeft();

protected:
    void prepareNewEntry() override;
    void beginEdit() override;
    bool writeEntry(bool continuing) override;
    void displayRecord() override;
    bool deleteRecord() override;
    void leaving() override;
    bool hasCurrentEntry() override;
    bool previewKeyPress(QKeyEvent *event) override;
    DataTable &entryTable() override { return m_table; }

private:
    void buildLayout();

    DataTable m_table;
    QLabel *m_position = nullptr;
};

} // namespace gw
