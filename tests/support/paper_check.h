#pragma once
// A report on paper: the same print run once to a text file (the report's
// whole text) and once to a printer whose pages go into a PDF, through the
// print dialog as a user starts them (F7, then F5); the PDF is then held
// against the text (pdf_layout.h), and the report's density and orientation
// against its template. Header only: it needs the printing layer, which
// only the test executables that print link.

#include "core/cp949.h"
#include "core/ini_file.h"
#include "printing/page_setup.h"
#include "printing/print_host.h"
#include "printing/prt_on.h"
#include "tests/support/file_bytes.h"
#include "tests/support/pdf_layout.h"
#include "tests/support/pdf_printer.h"
#include "tests/support/scripted_prompts.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>

#include <functional>

namespace gw::test {

// The next print dialog closes with the button named.
inline void answerPrintDialog(ScriptedPrompts &prompts, const QString &button)
{
    prompts.answerDialog([button](QDialog *d) {
        d->findChild<QPushButton *>(button)->click();
        return d->result();
    });
}

// The reports printed so far (their QNPRINT.INI sections) whose density
// and orientation cannot hold their template on the test printer's A4:
// the engine then narrows the columns and the text comes out smaller than
// the report's settings give. Reports on a paper of their own are left out.
inline QStringList presetsThatCannotHoldTheirTemplate(const QString &pdf)
{
    QStringList problems;
    const gw::IniFile ini(printing::printSettingsPath());
    for (const QString &report : ini.sections()) {
        if (ini.readInteger(report, QStringLiteral("PAPERWIDTH"), 0) > 0)
            continue;
        const printing::PageSettings settings = printing::readPageSettings(report);
        printing::TxPrtOn probe;
        probe.ReportName = report;
        probe.LeftMargin = settings.leftMargin;
        const double width = probe.templateColumns();
        if (width <= 0)
            continue;
        auto printer = PdfPrinterDirectory(pdf, PdfPrinterDirectory::Page::Default).createPrinter(QStringLiteral("PDF"));
        printer->setPageOrientation(settings.orientation != 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
        const double inches = double(printer->pageLayout().paintRectPixels(printer->resolution()).width())
                              / printer->resolution();
        const int columns = qRound(inches * settings.cpi);
        if (width + settings.leftMargin > columns)
            problems << QStringLiteral("%1: %2 columns and the margin's %3 on %4 A4 at %5 characters per inch, "
                                       "which holds %6")
                            .arg(report).arg(width).arg(settings.leftMargin)
                            .arg(settings.orientation != 1 ? QStringLiteral("landscape") : QStringLiteral("portrait"))
                            .arg(settings.cpi).arg(columns);
    }
    return problems;
}

struct PaperRun {
    QString text;            // the report's text (the text file, decoded)
    QString pdf;             // the printed pages
    QStringList problems;    // what the paper lost or crossed
};

// Runs print() twice in folder (ending with '/'): to a text file and to a
// PDF printer on A4 with a printer's margins. before queues the answers of
// whatever the command asks ahead of the print dialog (a period, ...).
inline PaperRun printOnPaper(ScriptedPrompts &prompts, const QString &folder, const std::function<void()> &print,
                             const std::function<void()> &before = {})
{
    PaperRun run;
    const QString textFile = folder + QStringLiteral("paper.txt");
    run.pdf = folder + QStringLiteral("paper.pdf");
    QFile::remove(textFile);
    QFile::remove(run.pdf);
    if (before)
        before();
    answerPrintDialog(prompts, QStringLiteral("BitBtnDoc"));
    prompts.answerFile(textFile);
    print();
    printing::setPrinterDirectory(std::make_shared<PdfPrinterDirectory>(run.pdf, PdfPrinterDirectory::Page::Default));
    if (before)
        before();
    answerPrintDialog(prompts, QStringLiteral("BitBtnPrtAll"));
    print();
    printing::setPrinterDirectory(std::make_shared<NoPrinters>());
    if (!QFile::exists(textFile) || !QFile::exists(run.pdf)) {
        run.problems << QStringLiteral("the report was not printed: ") + prompts.unanswered().join(QLatin1Char('|'))
                            + prompts.messages().join(QLatin1Char('|'));
        return run;
    }
    run.text = cp949::decode(testsupport::readAll(textFile));
    run.problems = testsupport::pdfLayoutProblems(run.pdf, run.text) + presetsThatCannotHoldTheirTemplate(run.pdf);
    return run;
}

// The first problems, one a line, for a failure message.
inline std::string paperReport(const QStringList &problems)
{
    QStringList shown = problems.mid(0, 12);
    if (problems.size() > shown.size())
        shown << QStringLiteral("... and %1 more").arg(problems.size() - shown.size());
    return shown.join(QLatin1Char('\n')).toStdString();
}

} // namespace gw::test
