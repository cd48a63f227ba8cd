#pragma once
// TFormGWRRep1 "고객 예약/접수 현황": selects the reservations of a day, a
// month or a period, by reservation date or by reception date, and prints
// them (TGWRPrt1 or TGWRPrtA after ReportLayout) or exports them to Excel.
// The selection stays on its own view of GWR.DBF between prints.

#include "data/table_framework.h"
#include "foundation/key_preview.h"

#include <QDialog>

class QRadioButton;
class TxEdit;

namespace gw {

class TFormGWRRep1 : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWRRep1(QWidget *parent = nullptr);
    ~TFormGWRRep1() override;

    QString ReportLayout = QStringLiteral("1");
    QString Title;

    void buildSelection();
    void print();
    void exportToExcel();
    DataTable &reportTable() { return m_table; }

protected:
    bool previewKeyPress(QKeyEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void showKind();

    DataTable m_table;
    QRadioButton *m_day = nullptr;
    QRadioButton *m_month = nullptr;
    QRadioButton *m_period = nullptr;
    QRadioButton *m_reservations = nullptr;
    QRadioButton *m_receptions = nullptr;
    TxEdit *m_dayEdit = nullptr;
    TxEdit *m_monthEdit = nullptr;
    TxEdit *m_from = nullptr;
    TxEdit *m_to = nullptr;
};

} // namespace gw
