#pragma once
// The ledger's list prints, each filling a text template of the data
// folder's sys through the record-loop driver (which asks for the target):
//  - TGWLPrt5 ("GWLPrt#5", 16 lines): one cash book over a period, by date,
//    with the closing summary (totals, tax-invoiced sales and purchases,
//    one row per summary text);
//  - TGWLPrt1 ("GWLPrt#1", 12 lines): one customer's receipts over a
//    period, by date, the totals so far in every page foot;
//  - TGWLPrt8 ("GWLPrt#8", 14 lines): the entries of every customer's cash
//    book in a period, by date, each with its customer's name, phone and
//    class, the totals so far in every page foot.
// New data folders get default templates of both (RegisterLedgerPrintTemplates).

#include "data/query_routines.h"
#include "printing/print_template.h"

#include <QList>

#include <functional>

namespace gwdb {
class Cursor;
}

namespace printing {
class RecordSource;
class TxDBReport;
}

namespace gw {

class DataTable;

// Sums and page state shared by the ledger prints.
class LedgerPrint {
protected:
    // Loads the template (lines 0..lastIndex) and runs the driver over
    // `table` with 12 foot lines, on landscape paper at cpi characters per
    // inch (the templates are 120 to 151 columns wide): the page head from
    // lines 0-5, then the print's own start (after the shared counters are
    // reset), body and foot. Nothing is printed when the template is missing.
    void run(const QString &reportName, int lastIndex, int cpi, const QString &title, gwdb::Cursor &table,
             const std::function<void()> &start, const std::function<void()> &body,
             const std::function<void()> &foot);
    bool atEnd() const;
    void putHead(const QString &title);
    void put(int line, const printing::TemplateFields &pairs = {});
    static QString amount(qint64 value, const char *width = "9,999,999,999");

    // The cash-book sums: expense, income, and the tax-invoiced sales and
    // purchases (count, amount, VAT); lines 9 to 11 of the templates.
    void resetCashSums();
    void addCashSums(const gwdb::Cursor &entry);
    void putCashTotals();
    qint64 m_sum26 = 0, m_sum27 = 0;
    int m_salesCount = 0, m_purchaseCount = 0;
    qint64 m_sales22 = 0, m_sales23 = 0, m_purchase22 = 0, m_purchase23 = 0;

    QList<QByteArray> m_lines;
    printing::TxDBReport *m_report = nullptr;
    printing::RecordSource *m_source = nullptr;
    int m_page = 1;
    int m_sequence = 0;
};

class TGWLPrt5 : public LedgerPrint {
public:
    gwdb::Cursor *Table = nullptr;       // scoped to the book and period
    SqlQuery *SummaryQuery = nullptr;    // GWLST05, CNT, SUM26, SUM27, SUM2627
    void Print(const QString &title);

private:
    void body();
    void closingSummary();

    bool m_summaryDone = false;
};

class TGWLPrt1 : public LedgerPrint {
public:
    gwdb::Cursor *Table = nullptr;       // scoped to the ledger and period
    void Print(const QString &title);

private:
    void body();
    void foot();

    qint64 m_sum05 = 0, m_sum06 = 0, m_sum07 = 0;
};

class TGWLPrt8 : public LedgerPrint {
public:
    gwdb::Cursor *Table = nullptr;          // the selected entries, by date
    gwdb::Cursor *CustomerTable = nullptr;  // GWM.DBF on tag GWM05
    void Print(const QString &title);

private:
    void body();
    void foot();
};

// The summary text of a cash-book entry in the prints: summary, " - " and
// the details when there are any, blanks squeezed, cut to 30 bytes.
QString LedgerSummaryText(const QString &summary, const QString &details);

// The cash book's print over the period chosen in TFormGWLRep5: scopes
// `second` (open on GWLST2.DBF), runs the summary query and TGWLPrt5.
class TFormGWScope01;
void PrintCashBookPeriod(DataTable &second, const QString &bookKey, const TFormGWScope01 &period);

QByteArray DefaultCashBookPrintTemplate();
QByteArray DefaultReceiptsPrintTemplate();
QByteArray DefaultCustomerBooksPrintTemplate();
void RegisterLedgerPrintTemplates();

} // namespace gw
