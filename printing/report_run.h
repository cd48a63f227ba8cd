#pragma once
// What every report driver does around one run: open the engine's output,
// show the status window, and at the end close the output and show its
// result (the printer job ends; the preview window opens on REPORT.BAK; or
// the text file's message). Also the run guard that marks a running report
// and brackets the record source.

#include "printing/record_source.h"

#include <QPageSize>
#include <QString>
#include <memory>

namespace printing {

class TxPrtOn;
class TFormPrtStat;

// The page settings a print class gives its driver, and the print engine
// the driver makes from them for one job.
struct ReportPrintSettings {
    bool Landscape = false;
    bool TextOnly = false;
    bool FreeTarget = false;
    int FontSize = 0;
    int LPI = 0;
    int CPI = 0;
    // The report's own paper (a continuous form); invalid: the printer's.
    // It is the report's default in QNPRINT.INI (see TxPrtOn::KeepPaper).
    QPageSize Paper;

    std::unique_ptr<TxPrtOn> makeEngine(const QString &scope, bool minimized) const;
};

class ReportOutput {
public:
    // Opens the output of prt.Mode and shows the status window titled title.
    ReportOutput(TxPrtOn &prt, const QString &title);
    // Closes the status window and the output (without showing anything
    // when finish() was not reached, as after an error).
    ~ReportOutput();
    ReportOutput(const ReportOutput &) = delete;
    ReportOutput &operator=(const ReportOutput &) = delete;

    TFormPrtStat &status() { return *m_status; }
    bool cancelled() const;
    // "현재 인쇄중인 페이지 : " and the page number.
    void statusText();
    // Closes everything and shows the result.
    void finish();

private:
    TxPrtOn &m_prt;
    std::unique_ptr<TFormPrtStat> m_status;
    bool m_finished = false;
};

class ReportGuard {
public:
    ReportGuard(RecordSource *a, RecordSource *b = nullptr);
    ~ReportGuard();
    ReportGuard(const ReportGuard &) = delete;
    ReportGuard &operator=(const ReportGuard &) = delete;

private:
    RecordSource *m_a;
    RecordSource *m_b;
};

// Lets the status window's cancel button and F12 work between records.
void processPendingEvents();

} // namespace printing
