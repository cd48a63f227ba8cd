#pragma once
// TFormGWMScan2 "고객검색 - 신규고객 또는 등록고객을 검색한후 입력": the customer
// lookup before a new consultation. The operator finds a customer of
// GWM.DBF (by name or company, by phone, by member number) or declares a
// new one; the dialog hands back which.

#include "data/table_framework.h"
#include "engine/condition.h"
#include "foundation/key_preview.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class TxEdit;

namespace gw {

class CursorGridModel;

class TFormGWMScan2 : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    enum Kind { ByName = 0, ByPhone = 1, ByMember = 2 };

    // customers: the caller's open customer table; the dialog filters its
    // own grid and leaves the caller's cursor as it was.
    explicit TFormGWMScan2(DataTable &customers, QWidget *parent = nullptr);
    ~TFormGWMScan2() override;

    // "FOUND", "NEW" or "CANCEL" after the dialog closed.
    QString Result = QStringLiteral("CANCEL");
    quint32 ResultRecNo = 0;   // FOUND: the customer's record number
    QString SearchText;        // NEW: the search text, trimmed
    int SearchKind = ByName;

    // The condition of a search (text as data): name / company, the phone
    // keys (exactly four digits: the last-four keys), the member number.
    static gwdb::Condition searchCondition(int kind, const QString &text);

    void search();
    void chooseNew();
    void select();
    void searchAgain();

protected:
    bool previewKeyPress(QKeyEvent *event) override;
    void done(int result) override;

private:
    void setKind(int kind);
    void showResult(const QString &line1, const QString &line2);

    DataTable &m_customers;
    CursorGridModel *m_model;
    QTableView *m_grid;
    TxEdit *m_search;
    QLabel *m_line1;
    QLabel *m_line2;
    QPushButton *m_select;
    QRadioButton *m_kinds[3];
};

} // namespace gw
