#pragma once
// TGWMprt1: one customer's personal card ("신상카드") from the template
// sys/GWMPRT#1.txt of the data folder, through the page-per-record driver:
// lines 1-31 with the customer's dot-fields, then the notes (line 33, line
// 34 per notes line with ".MEMO", lines 35 and 36).

#include "printing/print_template.h"

#include <QList>
#include <QString>

namespace printing {
class TxDBReport2;
}

namespace gw {

class DataTable;

class TGWMprt1 {
public:
    QString Title;
    DataTable *Table = nullptr;   // the customer table standing on the customer
    bool FreeTarget = false;

    void PrintCard(const QString &title);

    // The 42 dot-fields of the current record.
    printing::TemplateFields cardFields() const;

private:
    void PrintCardRecord();

    QList<QByteArray> m_lines;
    printing::TxDBReport2 *m_report = nullptr;
};

// The card template shipped with the program, written under the data
// folder's sys on first start when missing (registered with the data-folder
// initializer by RegisterCardTemplate).
QByteArray DefaultCardTemplate();
void RegisterCardTemplate();

} // namespace gw
