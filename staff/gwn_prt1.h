#pragma once
// TGWNprt1: one staff member's personal card from the template
// sys/GWNprt#1.txt of the data folder, through the page-per-record driver:
// template lines 0-25 with the staff dot-fields at rows 1-26, then the
// notes (line 27 once, line 28 per notes line with ".MEMO") and the closing
// lines 29 and 30.

#include "printing/print_template.h"

#include <QList>
#include <QString>

namespace printing {
class TxDBReport2;
}

namespace gw {

class DataTable;

class TGWNprt1 {
public:
    DataTable *Table = nullptr;   // the staff table standing on the record

    void Run(const QString &title);

    // The 34 dot-fields of the current record.
    printing::TemplateFields cardFields() const;

private:
    void printRecord();

    QList<QByteArray> m_lines;
    printing::TxDBReport2 *m_report = nullptr;
};

// The staff print templates shipped with the program, written under the
// data folder's sys on first start when missing.
QByteArray DefaultStaffCardTemplate();
QByteArray DefaultStaffListTemplate();
void RegisterStaffTemplates();

} // namespace gw
