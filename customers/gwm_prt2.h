#pragma once
// TGWMprt2: the customer ledger "고객 관리 대장" from the template
// sys/GWMprt#2.txt of the data folder (19 lines: 1-10 the page head, 11 the
// separator between customers, 12-16 the customer, 17-18 the page foot)
// through the list driver, five lines per customer. As it prints it
// collects the mobile numbers of the customers not excluded from bulk SMS
// and, when it found any, writes them to LOG/XLS.TXT of the data folder
// (CP949, CR LF, first line "전화번호"); an earlier file stays when nothing
// was collected.

#include "printing/print_template.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace gwdb {
class Cursor;
}

namespace printing {
class TxDBReport;
}

namespace gw {

class TGWMprt2 {
public:
    gwdb::Cursor *SourceTable = nullptr;   // filtered, ordered and positioned
    bool FreeTarget = false;
    // Called with true when the report starts walking the cursor and with
    // false when it is done (the list holds its grid meanwhile).
    std::function<void(bool)> OnHold;

    void Run(const QString &title);

    // The body fields of the cursor's current record and the counter.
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
    QStringList m_numbers;
};

// The ledger template shipped with the program, written under the data
// folder's sys on first start when missing.
QByteArray DefaultLedgerTemplate();
void RegisterLedgerTemplate();

} // namespace gw
