#pragma once
// TxDBReport2: page-per-record driver (cards, waybills, pre-printed
// documents). For each record of the chosen range, or for the current record
// once per copy, it calls OnBeforePrint and OnPrintRecord, with a new page
// between records and between copies.

#include "printing/db_report.h"

namespace printing {

class TxDBReport2 : public ReportPrintSettings {
public:
    QString Title;
    QString ReportName;
    RecordSource *Table = nullptr;
    // With a fixed range: true = every record from the first, false = the
    // current record.
    bool AllRecords = false;
    TxPrtOn *Prt = nullptr;
    bool Minimized = false;
    ReportEvent OnPrintRecord;
    ReportEvent OnBeforePrint;
    QString ResultMode;

    void Run();

private:
    void PrintRange(bool range);
};

} // namespace printing
