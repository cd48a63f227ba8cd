/*
 * Brackets one report run. A guard counts the running reports and tells the record sources when
 * the run begins and ends, while an output object pairs the engine's OpenOutput with CloseOutput
 * and keeps a status window up in between. finish() is the normal end and shows the result; an
 * output destroyed without it is closed quietly.
 */
#include "printing/report_run.h"

#include "core/prompts.h"
#include "printing/preview_file.h"
#include "printing/prt_board.h"
#include "printing/prt_on.h"
#include "printing/prt_stat.h"

#include <QCoreApplication>

namespace printing {

std::unique_ptr<TxPrtOn> ReportPrintSettings::makeEngine(const QString &scope, bool minimized) const
{
    auto prt = std::make_unique<TxPrtOn>();
    prt->Scope = scope;
    prt->Minimized = minimized;
    prt->FontSize = FontSize;
    prt->LPI = LPI;
    prt->CPI = CPI;
    prt->Landscape = Landscape;
    prt->TextOnly = TextOnly;
    prt->FreeTarget = FreeTarget;
    prt->Paper = Paper;
    return prt;
}

namespace {
// A count and not a flag, so that with nested guards reportRunning() stays true until the
// outermost one is gone.
int &runningCount()
{
    static int count = 0;
    return count;
}
} // namespace

bool reportRunning()
{
    return runningCount() > 0;
}

ReportGuard::ReportGuard(RecordSource *a, RecordSource *b)
    : m_a(a)
    , m_b(b)
{
    ++runningCount();
    if (m_a)
        m_a->beginReport();
    if (m_b)
        m_b->beginReport();
}

ReportGuard::~ReportGuard()
{
    // Ends in the reverse of the constructor's order: b, begun last, is released first.
    if (m_b)
        m_b->endReport();
    if (m_a)
        m_a->endReport();
    --runningCount();
}

void processPendingEvents()
{
    QCoreApplication::processEvents();
}

ReportOutput::ReportOutput(TxPrtOn &prt, const QString &title)
    : m_prt(prt)
{
    m_prt.OpenOutput(title);
    m_status = std::make_unique<TFormPrtStat>();
    m_status->Cancelled = false;
    m_status->setJobTitle(title);
    m_status->show();
}

ReportOutput::~ReportOutput()
{
    if (m_finished)
        return;
    m_status.reset();
    // The destructor may run while another exception unwinds, and one escaping here would end the
    // program.
    try {
        m_prt.CloseOutput();
    } catch (...) {
    }
}

bool ReportOutput::cancelled() const
{
    // Valid only before finish(), which destroys the status window; the same holds for
    // statusText().
    return m_status->Cancelled;
}

void ReportOutput::statusText()
{
    m_status->SetStatusText(QStringLiteral("현재 인쇄중인 페이지 : %1").arg(m_prt.PageNo));
}

void ReportOutput::finish()
{
    // Set before the close, so that a throwing CloseOutput is not repeated by the destructor.
    m_finished = true;
    m_status->close();
    m_status.reset();
    const QString mode = m_prt.Mode;
    m_prt.CloseOutput();
    if (mode == QLatin1String("SCR")) {
        TFormPrtBoard board;
        board.PageCount = m_prt.PageNo;
        board.openPreview(previewFilePath());
        gw::prompts().execDialog(&board);
    } else if (mode == QLatin1String("TXT")) {
        gw::ShowInfoMessage(QStringLiteral("보고서가 텍스트 화일로 생성되었습니다.\r"
                                           "편집기(Editor)나 워드프로세서(WordProcessor)에서\r"
                                           "불러들여 재구성이나 인쇄작업이 가능합니다.\r\r")
                            + m_prt.TextFileName);
    }
}

} // namespace printing
