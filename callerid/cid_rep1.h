#pragma once
// TFormCIDRep1 "기간별 발신자 현황": the calls per caller number of a day, a
// month or a period: printed as a list of numbers with their counts
// (TCIDPrt1), as a chart per number or per weekday, or saved as a workbook.
// One query over the log and its archive (dates bound) feeds all four;
// a month or a period leaves out today's calls.
#include "data/query_routines.h"
#include "foundation/key_preview.h"

#include <QDialog>

class QPushButton;

namespace gw {

class CidPeriodBox;

class TFormCIDRep1 : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormCIDRep1(QWidget *parent = nullptr);
    ~TFormCIDRep1() override;

    // The commands (buttons and F9-F12).
    void chartPerNumber();    // F9
    void chartPerWeekday();   // F10
    void exportCalls();       // F11
    void printCounts();       // F12

    // The report title of the current scope; runs the query of every call
    // of the scope (log and archive) with the columns and in the order
    // given, and returns the number of calls.
    int BuildPeriodFilter(const QString &order, const QString &columns = kCallColumns);
    // The calls of the scope counted per value of one column (TEL, DATE),
    // in that column's order: rows of the column and N; returns the number
    // of rows.
    int CountPerValue(const QString &column);
    QString reportTitle() const { return m_title; }
    const SqlQuery &query() const { return m_query; }

    // The columns of a call the export writes.
    static inline const QString kCallColumns = QStringLiteral("DATE, TIME, TEL, STAT, OPNAME, MEMO");

protected:
    bool previewKeyPress(QKeyEvent *event) override;
    void done(int result) override;

private:
    struct PeriodQuery {
        QString sql;
        QVariantList params;
    };
    // Sets the title of the current scope and returns the select of its
    // calls over the columns, the archive's and the log's.
    PeriodQuery periodQuery(const QString &columns);
    void showChart(const QStringList &labels, const QList<qint64> &values, qint64 total,
                   bool showAll, const QString &labelAxis, bool sortByValue);

    CidPeriodBox *m_period;
    SqlQuery m_query;
    QString m_title;
    QPushButton *m_chart1, *m_chart2, *m_xls, *m_print;
};

} // namespace gw
