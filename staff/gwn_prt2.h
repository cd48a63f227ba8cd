#pragma once
// TGWNprt2: the staff list "직원 관리 대장" from the template
// sys/GWNprt#2.txt of the data folder (19 lines: 0-9 the page head, 10 the
// separator between records of a page, 11-15 one staff member, 16-17 the
// page foot) through the list driver.

#include "printing/print_template.h"

#include <QList>

#include <functional>

namespace printing {
class TxDBReport;
}

namespace gw {

class DataTable;

class TGWNprt2 {
public:
    DataTable *Table = nullptr;   // filtered, ordered and positioned
    // Called with true when the report starts walking the cursor and with
    // false when it is done.
    std::function<void(bool)> OnHold;

    void Run(const QString &title);

    printing::TemplateFields bodyFields(int sequence) const;

private:
    void head();
    void body();
    void foot();

    QString m_title;
    QList<QByteArray> m_lines;
    printing::TxDBReport *m_report = nullptr;
    int m_page = 1;
    int m_sequence = 0;
    bool m_firstOnPage = false;
};

} // namespace gw
