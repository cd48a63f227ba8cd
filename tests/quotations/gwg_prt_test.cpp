// The quotation and the delivery note from a printer: every character on
// the paper, no row over another, as the text of the same run.
#include "quotations/gwg_prt1.h"

#include "tests/quotations/gwg_fixture.h"
#include "tests/support/paper_check.h"

using namespace gw;
using namespace gw::test;

TEST_F(QuoteFixture, QuotationComesOutWholeOnThePaper)
{
    RegisterQuoteTemplates();
    DataFolderInitializer::run(data);
    const QString key = store(QStringLiteral("가나상사"),
                              {line(QStringLiteral("사무용 책상 1200x700 (월넛)"), 3, 86500),
                               line(QStringLiteral("회의용 의자"), 12, 45000), line(QStringLiteral("설치비"), 1, 150000)},
                              949500);
    DataTable quotes, lines;
    OpenQuoteForPrint(quotes, lines, key);
    for (const int form : {0, 1}) {
        SCOPED_TRACE(form);
        lines.cursor().first();
        TGWGPrt1 print;
        print.Values = ReadQuotePrintValues();
        print.Values.printForm = form;
        print.QuoteTable = &quotes;
        print.LineTable = &lines;
        const PaperRun run = printOnPaper(prompts, data, [&] { print.Execute(QStringLiteral("견적서 인쇄")); });
        EXPECT_TRUE(run.problems.isEmpty()) << paperReport(run.problems);
        for (const char *text : {"259,500", "540,000", "949,500"})
            EXPECT_TRUE(run.text.contains(QLatin1String(text))) << text;
    }
}
