/*
 * Runs list reports: Run repeats the setup dialog, PrintRange walks the main records and calls the
 * handlers, and PrintSubReport runs inside it after a body. Prt is set only while Run works and
 * m_output only while PrintRange does. Run notes the table's position at the start and tries to
 * return to it however the job ends.
 */
#include "printing/db_report.h"

#include "printing/prt_on.h"
#include "printing/report_run.h"

namespace printing {

namespace {

bool ask(const ReportQuestion &question)
{
    // A question without a handler counts as no.
    return question ? question() : false;
}

void call(const ReportEvent &event)
{
    if (event)
        event();
}

bool isTarget(const QString &mode)
{
    return mode == QLatin1String("PRT") || mode == QLatin1String("SCR") || mode == QLatin1String("TXT");
}

} // namespace

ListReportDriver::~ListReportDriver() = default;

void ListReportDriver::Run()
{
    RecordSource *table = mainSource();
    if (!table)
        return;
    ReportGuard guard(table, subSource());
    const qint64 saved = table->recordNumber();

    auto prt = makeEngine(QStringLiteral("ALL"), false);
    Prt = prt.get();

    // Declared after the guard and the engine, this is destroyed before them: the engine's Mode
    // can still be read, and the table moves back while the guard holds. The catch matters because
    // an exception leaving a destructor would end the program.
    struct Restore {
        ListReportDriver *self;
        RecordSource *table;
        qint64 saved;
        ~Restore()
        {
            if (self->Prt)
                self->ResultMode = self->Prt->Mode;
            self->Prt = nullptr;
            try {
                table->goTo(saved);
            } catch (...) {
                // Already unwinding from the run's own error, or the record
                // is gone: the table stays where it is.
            }
        }
    } restore{this, table, saved};

    while (true) {
        prt->Setup(ReportName);
        prt->KeepPaper(ReportName);
        // LOOP asks for the dialog again without printing; any other mode that is no output target
        // ends the job.
        if (prt->Mode == QLatin1String("LOOP"))
            continue;
        if (!isTarget(prt->Mode))
            break;
        if (prt->Target == QStringLiteral("처음부터") || prt->Target == QStringLiteral("전체자료"))
            PrintRange(0);
        else if (prt->Target == QStringLiteral("현재이하"))
            PrintRange(saved);
        if (prt->RepeatDialog == QLatin1String("N"))
            break;
        processPendingEvents();
    }
}

void ListReportDriver::pageBreak(bool withFoot)
{
    if (withFoot)
        call(OnFoot);
    Prt->NewPage();
    call(OnHead);
    m_output->statusText();
}

void ListReportDriver::CheckPageBreak()
{
    // With LastLine 60 and FootLines 3, row 57 may still be used and row 58 starts a new page.
    if (Prt && m_output && Prt->CurrentRow > Prt->LastLine - FootLines)
        pageBreak(true);
}

void ListReportDriver::PrintRange(qint64 start)
{
    RecordSource *table = mainSource();
    Prt->PageNo = 1;
    ReportOutput output(*Prt, Title);
    m_output = &output;
    // Clears m_output on every way out, exceptions included, since output is a local object.
    struct Clear {
        ReportOutput *&ref;
        ~Clear() { ref = nullptr; }
    } clear{m_output};

    const bool one = Mode == QLatin1String("ONE");
    for (int copy = 1; copy <= Prt->Copies && !output.cancelled(); ++copy) {
        if (Mode.isEmpty()) {
            if (start == 0)
                table->first();
            else
                table->goTo(start);
        }
        call(OnStart);
        call(OnHead);
        bool printedOne = false;
        while (!output.cancelled()) {
            // At the end OnEof may ask for another pass, which starts again at the first record.
            // If the table is still at its end after that, as an empty one is, the closing branch
            // below runs.
            if (table->eof() && OnEof) {
                if (!OnEof())
                    break;
                table->first();
            }
            // In ONE mode the table never advances, so the flag ends the loop after one body. An
            // empty table comes here at once and gets a head and a closing, but no body.
            if (table->eof() || (one && printedOne)) {
                if (ask(OnLastPage)) {
                    Prt->NewPage();
                    call(OnHead);
                    output.statusText();
                }
                if (OnEnd)
                    OnEnd();
                else
                    call(OnFoot);
                break;
            }
            if (ask(OnBreak))
                pageBreak(true);
            // With an OnEnd handler these automatic breaks leave out the foot; a group break from
            // OnBreak still prints it.
            if (Prt->CurrentRow > Prt->LastLine - FootLines)
                pageBreak(!OnEnd);
            processPendingEvents();
            call(OnBody);
            printedOne = true;
            if (OnSubBody)
                PrintSubReport();
            if (!one)
                table->next();
        }
        // Copies are parted by a new page, and none follows the last copy.
        if (copy < Prt->Copies && !output.cancelled() && !Prt->PrinterAborted())
            Prt->NewPage();
    }
    output.finish();
}

void ListReportDriver::PrintSubReport()
{
    RecordSource *sub = subSource();
    if (!sub)
        return;
    sub->first();
    while (!m_output->cancelled()) {
        if (sub->eof()) {
            call(OnSubEnd);
            return;
        }
        // A page that fills up inside the sub-report is closed by OnSubEnd instead of OnFoot, then
        // the head opens the next one.
        if (Prt->CurrentRow > Prt->LastLine - FootLines) {
            call(OnSubEnd);
            Prt->NewPage();
            call(OnHead);
            m_output->statusText();
        }
        processPendingEvents();
        call(OnSubBody);
        sub->next();
    }
}

} // namespace printing
