#pragma once
// TFormCIDRep2 "키폰별 처리 현황(인바운드)": how many incoming calls each
// keyphone extension took in a day, a month or a period, the log and its
// archive added; shown in a grid, as a chart ("SYS" right) and saved as a
// workbook.
#include "data/query_routines.h"
#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class QPushButton;
class QTableWidget;

namespace gw {

class CidPeriodBox;

class TFormCIDRep2 : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormCIDRep2(QWidget *parent = nullptr);
    ~TFormCIDRep2() override;

    void runQuery();      // F5
    void showChart();     // F11
    void exportRows();    // F12
    QString reportTitle() const { return m_title; }

protected:
    bool previewKeyPress(QKeyEvent *event) override;
    void firstShow() override;
    void done(int result) override;

private:
    CidPeriodBox *m_period;
    SqlQuery m_query;
    QString m_title;
    QTableWidget *m_grid;
    QPushButton *m_run, *m_chart, *m_xls;
};

} // namespace gw
