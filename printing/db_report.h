#pragma once
// TxDBReport and TxDBReportSQL: record-loop drivers for list reports over
// a table cursor or a query result. They own the print engine for the job,
// run the print dialog (again while its repeat option is set), open and
// close the chosen output and call the print class's events: a head per
// page, a body per record, a foot per page, automatic page breaks when the
// rows left for the foot are reached, optional group breaks, a closing foot
// and an optional sub-report per record. A run makes the chosen number of
// copies; the status window's cancel ends the run after the current record.

#include "printing/record_source.h"
#include "printing/report_run.h"

#include <QString>
#include <functional>
#include <memory>

namespace printing {

class TxPrtOn;
class ReportOutput;

using ReportEvent = std::function<void()>;
using ReportQuestion = std::function<bool()>;

class ListReportDriver : public ReportPrintSettings {
public:
    virtual ~ListReportDriver();

    QString Title;
    QString ReportName;
    int FootLines = 0;
    // Empty: the records are positioned before each copy; "ONE": only the
    // current record is printed and nothing is moved.
    QString Mode;
    // The engine while Run is working (events reach it here).
    TxPrtOn *Prt = nullptr;

    ReportEvent OnHead;
    ReportEvent OnBody;
    ReportEvent OnFoot;
    ReportEvent OnEnd;
    ReportEvent OnStart;
    ReportQuestion OnBreak;
    ReportQuestion OnLastPage;
    ReportQuestion OnEof;
    ReportEvent OnSubBody;
    ReportEvent OnSubEnd;
    QString ResultMode;

    // The whole job.
    void Run();
    // Breaks the page when the current row has passed the last line less
    // the foot lines (for bodies that put several lines).
    void CheckPageBreak();

protected:
    virtual RecordSource *mainSource() const = 0;
    virtual RecordSource *subSource() const = 0;

private:
    void PrintRange(qint64 start);
    void PrintSubReport();
    void pageBreak(bool withFoot);

    ReportOutput *m_output = nullptr;
};

class TxDBReport : public ListReportDriver {
public:
    RecordSource *Table = nullptr;
    RecordSource *SubTable = nullptr;

protected:
    RecordSource *mainSource() const override { return Table; }
    RecordSource *subSource() const override { return SubTable; }
};

class TxDBReportSQL : public ListReportDriver {
public:
    RowSource *Query = nullptr;
    RowSource *SubQuery = nullptr;

protected:
    RecordSource *mainSource() const override { return Query; }
    RecordSource *subSource() const override { return SubQuery; }
};

} // namespace printing
