/*
 * Prints one page per record, or the current record once per copy. Run shows the setup dialog
 * until it is left or not to be repeated, places the table for the chosen range and hands over to
 * PrintRange, which calls the two print handlers and puts page breaks between pages. Prt is valid
 * for handlers only while Run works.
 */
#include "printing/db_report2.h"

#include "printing/prt_on.h"
#include "printing/report_run.h"

namespace printing {

namespace {
void call(const ReportEvent &event)
{
    if (event)
        event();
}
} // namespace

void TxDBReport2::Run()
{
    if (!Table)
        return;
    ReportGuard guard(Table);
    const qint64 saved = Table->recordNumber();

    auto prt = makeEngine((!FreeTarget && AllRecords) ? QStringLiteral("ALL") : QStringLiteral("ONE"), Minimized);
    Prt = prt.get();
    // Destroyed before the engine declared above it, so Mode can still be read, also when a
    // handler throws.
    struct Done {
        TxDBReport2 *self;
        ~Done()
        {
            if (self->Prt)
                self->ResultMode = self->Prt->Mode;
            self->Prt = nullptr;
        }
    } done{this};

    while (true) {
        prt->Setup(ReportName);
        prt->KeepPaper(ReportName);
        if (prt->Mode == QLatin1String("LOOP"))
            continue;
        if (prt->Mode != QLatin1String("PRT") && prt->Mode != QLatin1String("SCR")
            && prt->Mode != QLatin1String("TXT"))
            break;
        const QString &range = prt->Target;
        if (range == QStringLiteral("처음부터") || range == QStringLiteral("전체자료")
            || range == QStringLiteral("선택자료")) {
            Table->first();
            PrintRange(true);
        } else if (range == QStringLiteral("현재위치")) {
            PrintRange(false);
        } else if (range == QStringLiteral("현재이하")) {
            // An earlier round of the dialog may have moved the table, so the range starts from
            // the position noted when Run began.
            Table->goTo(saved);
            PrintRange(true);
        }
        if (prt->RepeatDialog == QLatin1String("N"))
            break;
        processPendingEvents();
    }
}

void TxDBReport2::PrintRange(bool range)
{
    Prt->PageNo = 1;
    ReportOutput output(*Prt, Title);
    // Tested before each record, so a cancel or a printer abort lets the record in hand finish.
    auto going = [&] { return !output.cancelled() && !Prt->PrinterAborted(); };
    if (range) {
        const qint64 start = Table->recordNumber();
        for (int copy = 1; copy <= Prt->Copies && !output.cancelled(); ++copy) {
            // The first copy starts where Run placed the table; later ones must go back, as the
            // copy before ran to the end.
            if (copy > 1)
                Table->goTo(start);
            while (!Table->eof() && going()) {
                output.statusText();
                call(OnBeforePrint);
                call(OnPrintRecord);
                Table->next();
                processPendingEvents();
                // The step to the next record comes first, so this can tell whether a page is
                // still to follow. Three records in two copies make six pages and five breaks.
                if (!Table->eof() || copy < Prt->Copies)
                    Prt->NewPage();
            }
        }
    } else {
        for (int copy = 1; copy <= Prt->Copies && going(); ++copy) {
            output.statusText();
            call(OnBeforePrint);
            call(OnPrintRecord);
            processPendingEvents();
            if (copy < Prt->Copies)
                Prt->NewPage();
        }
    }
    output.finish();
}

} // namespace printing
