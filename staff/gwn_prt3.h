#pragma once
// TGWNPrt3: one month of the attendance table from the template
// sys/GWNPRT#3.txt of the data folder (15 lines: 1-7 the page head with the
// weekday of every day, 8 the separator, 9-11 a staff row of codes, start
// and end times, 12-13 the closing foot, 14-15 every page's foot with the
// running totals) through the list driver, landscape.

#include "printing/print_template.h"

#include <QList>

namespace printing {
class TxDBReport;
class CursorSource;
}

namespace gw {

class DataTable;

class TGWNPrt3 {
public:
    DataTable *Table = nullptr;   // the month table, in its current order
    int FirstWeekday = 1;         // 1 Sunday ... 7 Saturday
    int DaysInMonth = 31;
    bool FreeTarget = false;

    void Print(const QString &title);

    // .W01 ... .W31 of the head.
    printing::TemplateFields weekdayFields() const;

private:
    void head();
    void body();
    void foot();

    QString m_title;
    QList<QByteArray> m_lines;
    printing::TxDBReport *m_report = nullptr;
    printing::CursorSource *m_source = nullptr;
    int m_page = 1;
    int m_row = 0;
    qint64 m_late = 0;
    qint64 m_absent = 0;
    bool m_firstOnPage = false;
};

QByteArray DefaultAttendanceTemplate();

} // namespace gw
