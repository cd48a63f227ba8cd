#pragma once
// A report on paper: the same print run once to a text file (the report's
// whole text) and once to a printer whose pages go into a PDF, through the
// print dialog as a user starts them (F7, then F5); the PDF is then held
// against the text (pdf_layout.h). Header only: it needs the printing
// layer, which only the test executables that print link.

#include "core/cp949.h"
#include "printing/print_host.h"
#include "tests/support/file_bytes.h"
#include "tests/support/pdf_layout.h"
#include "tests/support/pdf_printer.h"
#include "tests/support/scripted_prompts.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>

#include <functional>

namespace gw::test {

// The dialog answers: tweak may set its controls, then the button is
// clicked.
inline void answerPrintDialog(ScriptedPrompts &prompts, const QString &button,
                              std::function<void(QDialog *)> tweak = {})
{
    prompts.answerDialog([button, tweak](QDialog *d) {
        if (tweak)
            tweak(d);
        d->findChild<QPushButton *>(button)->click();
        return d->result();
    });
}

struct PaperRun {
    QString text;            // the report's text (the text file, decoded)
    QString pdf;             // the printed pages
    QStringList problems;    // what the paper lost or crossed
};

// Runs print() twice in folder (ending with '/'): to a text file and to a
// PDF printer on A4 with a printer's margins. tweak sets the dialog's
// controls for both runs (copies, margins, ...).
inline PaperRun printOnPaper(ScriptedPrompts &prompts, const QString &folder, const std::function<void()> &print,
                             std::function<void(QDialog *)> tweak = {})
{
    PaperRun run;
    const QString textFile = folder + QStringLiteral("paper.txt");
    run.pdf = folder + QStringLiteral("paper.pdf");
    QFile::remove(textFile);
    QFile::remove(run.pdf);
    answerPrintDialog(prompts, QStringLiteral("BitBtnDoc"), tweak);
    prompts.answerFile(textFile);
    print();
    printing::setPrinterDirectory(std::make_shared<PdfPrinterDirectory>(run.pdf, PdfPrinterDirectory::Page::Default));
    answerPrintDialog(prompts, QStringLiteral("BitBtnPrtAll"), tweak);
    print();
    printing::setPrinterDirectory(std::make_shared<NoPrinters>());
    if (!QFile::exists(textFile) || !QFile::exists(run.pdf)) {
        run.problems << QStringLiteral("the report was not printed: ") + prompts.unanswered().join(QLatin1Char('|'))
                            + prompts.messages().join(QLatin1Char('|'));
        return run;
    }
    run.text = cp949::decode(testsupport::readAll(textFile));
    run.problems = testsupport::pdfLayoutProblems(run.pdf, run.text);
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
