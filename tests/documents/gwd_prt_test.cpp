// The four document prints against a recording sheet: golden call tables
// of the pre-printed sheets (rows, columns, offsets, fonts, texts) and the
// text of the plain A4 templates.
#include "documents/gwd_prt02.h"

#include "documents/doc_lines.h"
#include "documents/doc_templates.h"
#include "core/data_folder_initializer.h"
#include "printing/print_host.h"
#include "printing/prt_on.h"
#include "tests/documents/doc_fixture.h"
#include "tests/documents/recording_sheet.h"
#include "tests/support/pdf_printer.h"
#include "tests/support/pdf_words.h"
#include "tests/support/golden.h"
#include "tests/support/paper_check.h"
#include "tests/support/widest_numbers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

using namespace gw;
using namespace gw::test;

namespace {

// Both keys are ten characters, padded on the left with blanks as the tables store them, so they
// can be used for rows, seeks and scopes as they are.
const QString kBuyer = QStringLiteral("         1");
const QString kNumber = QStringLiteral("         3");

// Stores one buyer and the lines of one document in real tables and hands them to the print jobs
// through inputs(). The results are judged in two ways: as calls noted by a RecordingSheet,
// compared with golden files or read directly, and as a PDF whose words are checked by text and
// position. Rows have to be added before inputs() is called, because it seeks the buyer at once.
class DocPrints : public DocFixture {
protected:
    // The optional second lines of the buyer's address and business. Left empty, they give the
    // one-line layout; the cases set them to get the two-line one.
    struct Party {
        QString address2;
        QString business2;
        QString notes;
    };
    void addBuyer(const Party &p = {})
    {
        appendRows(OpenDocumentTable, {{{"GWD01", kBuyer}, {"GWD03", QStringLiteral("가나상사")},
                                        {"GWD04", QStringLiteral("김철수")}, {"GWD05", QStringLiteral("서울시 중구 세종대로 1")},
                                        {"GWD06", p.address2}, {"GWD07", QStringLiteral("도소매")},
                                        {"GWD08", p.business2}, {"GWD09", QStringLiteral("문구")},
                                        {"GWD12", QStringLiteral("123-45-67890")}}});
    }
    // n lines of the document (items "품목1".. with prices 1,000 x i).
    void addLines(int n, bool zero = false)
    {
        for (int i = 1; i <= n; ++i)
            addLine(kBuyer, kNumber, QStringLiteral("품목%1").arg(i), zero ? 0 : 1000 * i, zero ? 0 : i,
                    QStringLiteral("202612%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
    }
    // Leaves the party table standing on the buyer and the line table limited to the lines of one
    // document. The result points at the fixture's own tables, so it is usable only as long as
    // they stay open.
    DocPrintInputs inputs()
    {
        OpenDocumentTable(party);
        // The order on GWD01 comes before the seek, because the seek looks the key up in the
        // current order.
        party.cursor().setOrder(QByteArrayLiteral("GWD01"));
        party.cursor().seek(cp949::encode(kBuyer));
        OpenDocumentLineTable(lineTable);
        lineTable.cursor().setOrder(QByteArrayLiteral("LST01"));
        // The scope keeps the lines of this buyer, and the filter then keeps those with the
        // document's number. The scope alone would let in other documents of the same buyer.
        lineTable.cursor().setScope(cp949::encode(kBuyer), cp949::encode(kBuyer));
        lineTable.cursor().setFilter(gwdb::Condition::compare("LST02", gwdb::CompareOp::Equal, cp949::encode(kNumber)));
        DocPrintInputs in;
        in.PartyTable = &party;
        in.LineTable = &lineTable;
        in.DocumentNo = kNumber;
        in.ReceiptKind = QStringLiteral("영수");
        in.WrittenDate = QStringLiteral("2026.12.17");
        // The supplier's second address, business and item are not set here; cases that need
        // two-line boxes add them to the returned inputs.
        in.SupplierRegNo = QStringLiteral("987-65-43210");
        in.SupplierName = QStringLiteral("공급상사");
        in.SupplierCeo = QStringLiteral("홍길동");
        in.SupplierAddress1 = QStringLiteral("부산시 해운대구 1");
        in.SupplierBusiness1 = QStringLiteral("제조");
        in.SupplierItem1 = QStringLiteral("종이");
        in.FootText = QStringLiteral("[재발행] 감사합니다");
        return in;
    }
    // The path is built from the source folder given at compile time, so it does not depend on the
    // folder the test is started in.
    static QString golden(const QString &name)
    {
        return QStringLiteral(GW_TEST_SOURCE_DIR "/golden/") + name;
    }
    // Writes into the "sys" folder of the test's data and creates it when needed. The file is
    // opened without text mode, so the CR LF line ends arrive unchanged.
    void writeTemplate(const QString &name, const QByteArray &content)
    {
        QDir().mkpath(data + QStringLiteral("sys"));
        QFile out(data + QStringLiteral("sys/") + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // Empty tables for the next case.
    void fresh()
    {
        // Both tables are closed before they are emptied, so this fixture does not hold them open
        // itself. The next inputs() opens them again.
        party.close();
        lineTable.close();
        ASSERT_TRUE(ZapTable(data, QStringLiteral("GWD")));
        ASSERT_TRUE(ZapTable(data, QStringLiteral("GWDL")));
    }
    // The tables are closed while the fixture's data folder is still in place; the base class ends
    // after them.
    void TearDown() override
    {
        party.close();
        lineTable.close();
        DocFixture::TearDown();
    }

    // The amount fields of a document line at the widest values they hold.
    static QList<QPair<QString, QString>> widestAmounts()
    {
        // Field and value pairs, so that a test can join them to the other fields of a row with
        // "+".
        QList<QPair<QString, QString>> row;
        for (const char *field : {"LST15", "LST16", "LST17", "LST19"})
            row.append({QLatin1String(field), widestNumber(OpenDocumentLineTable, field)});
        return row;
    }
    // The amounts as printed: of one line, and the totals of n lines.
    static QStringList widestLineTexts()
    {
        QStringList texts;
        for (const char *field : {"LST15", "LST16", "LST17", "LST19"})
            texts << grouped(widestWhole(OpenDocumentLineTable, field));
        return texts;
    }
    // The order is supply, VAT and their sum, and callers cut the list by position: mid(2) leaves
    // the sum, mid(0, 2) the first two. Each is the widest single value times n, for n lines that
    // are all at their widest.
    static QStringList widestTotalTexts(int n)
    {
        const qint64 supply = widestWhole(OpenDocumentLineTable, "LST17") * n;
        const qint64 vat = widestWhole(OpenDocumentLineTable, "LST19") * n;
        return {grouped(supply), grouped(vat), grouped(supply + vat)};
    }
    static QString grouped(qint64 value)
    {
        // The English locale is fixed so that thousands are parted by commas on every machine:
        // 1234560 becomes 1,234,560.
        return QLocale(QLocale::English).toString(value);
    }
    // No two amounts of the paper run together (pdftotext reads them as
    // one word), and the print holds each text of `amounts`.
    static void expectAmountsApart(const PaperRun &run, const QStringList &amounts)
    {
        // Running together and going missing are separate faults: the first check looks at
        // neighbouring amounts in the PDF, the loop at whether each expected amount was printed at
        // all.
        EXPECT_EQ(testsupport::amountsRunTogether(run.pdf), QStringList());
        for (const QString &amount : amounts)
            EXPECT_TRUE(run.text.contains(amount)) << amount.toStdString();
    }

    DataTable party;
    DataTable lineTable;
};

} // namespace

TEST_F(DocPrints, PreprintedTaxInvoiceCallTables)
{
    // `set` changes the inputs for one case and may be empty; it is tested before the call, since
    // calling an empty std::function throws.
    struct Case {
        const char *name;
        int lines;
        bool zero;
        Party party;
        std::function<void(DocPrintInputs &)> set;
    };
    const Case cases[] = {
        {"prt02_1line", 1, false, {}, [](DocPrintInputs &in) { in.SummaryLine = true; }},   // summary ignored
        {"prt02_4lines", 4, false, {}, {}},
        {"prt02_6lines", 6, false, {}, {}},
        {"prt02_6lines_summary", 6, false, {}, [](DocPrintInputs &in) { in.SummaryLine = true; }},
        {"prt02_blankzero", 2, true, {}, [](DocPrintInputs &in) { in.BlankZero = true; }},
        {"prt02_monthonly", 2, false, {}, [](DocPrintInputs &in) { in.MonthOnly = true; }},
        {"prt02_item_size_in_unit_column", 1, false, {}, [](DocPrintInputs &in) { in.SpecInUnitColumn = true; }},
        {"prt02_buyer_two_lines", 1, false, {QStringLiteral("101호"), QStringLiteral("서비스")}, {}},
        {"prt02_supplier_two_lines", 1, false, {}, [](DocPrintInputs &in) {
             in.SupplierAddress2 = QStringLiteral("2층");
             in.SupplierItem2 = QStringLiteral("잡화");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The tables outlive a single case, so without this the lines of the case before would be
        // printed as well.
        fresh();
        addBuyer(c.party);
        addLines(c.lines, c.zero);
        // Taken after the rows are in, because inputs() seeks the buyer and a seek in an empty
        // table finds nothing.
        DocPrintInputs in = inputs();
        if (c.set)
            c.set(in);
        TGWDPrt02 prt(in);
        RecordingSheet sheet(QStringLiteral("SCR"));
        prt.printRecord(sheet);
        // The case name is also the name of the golden file, so renaming a case means renaming its
        // file.
        ExpectGolden(sheet.table(), golden(QLatin1String(c.name) + QStringLiteral(".txt")));
    }
}

TEST_F(DocPrints, TheSealGoesOnThePrinterOnly)
{
    addBuyer();
    addLines(1);
    QDir().mkpath(data + QStringLiteral("IMAGE"));
    // A real picture has to be there: without it, the missing stamps on screen and in text would
    // prove nothing about the mode.
    QImage seal(40, 40, QImage::Format_RGB32);
    seal.fill(Qt::red);
    ASSERT_TRUE(seal.save(data + QStringLiteral("IMAGE/SYSTEM01.JPG"), "JPG"));
    const DocPrintInputs in = inputs();
    for (const QString &mode : {QStringLiteral("PRT"), QStringLiteral("SCR"), QStringLiteral("TXT")}) {
        RecordingSheet invoice(mode), statement(mode);
        TGWDPrt02(in).printRecord(invoice);
        TGWDPrt03(in).printRecord(statement);
        // The invoice's calls come before the statement's, which fixes the order of the expected
        // list. Each paper is stamped once in each copy: rows 7 and 39 on the invoice, 8 and 54 on
        // the statement.
        const QStringList stamps = invoice.calls.filter(QStringLiteral("STAMP")) + statement.calls.filter(QStringLiteral("STAMP"));
        if (mode == QLatin1String("PRT")) {
            // "홍길동" is 6 columns wide: 35 + 6 - 1, 30 dots up; the
            // statement one row above the names row, 50 dots up.
            EXPECT_EQ(stamps, (QStringList{"STAMP 7 40 -30 0", "STAMP 39 40 -30 0", "STAMP 8 37 -50 0",
                                           "STAMP 54 37 -50 0"}));
        } else {
            EXPECT_TRUE(stamps.isEmpty()) << mode.toStdString();
        }
    }
}

TEST_F(DocPrints, PreprintedStatementCallTables)
{
    struct Case {
        const char *name;
        int lines;
        Party party;
        std::function<void(DocPrintInputs &)> set;
    };
    // 16 and 91 are both one more than a multiple of 15 (91 = 6 x 15 + 1), so each leaves a single
    // line over after full groups of 15. The two-line cases try buyer and supplier apart and
    // together.
    const Case cases[] = {
        {"prt03_15lines", 15, {}, {}},
        {"prt03_16lines", 16, {}, {}},
        {"prt03_91lines", 91, {}, {}},
        {"prt03_linedates_monthonly", 2, {}, [](DocPrintInputs &in) {
             in.LineDates = true;
             in.MonthOnly = true;
         }},
        {"prt03_both_two_lines", 1, {QStringLiteral("101호"), QStringLiteral("서비스")},
         [](DocPrintInputs &in) { in.SupplierAddress2 = QStringLiteral("2층"); }},
        {"prt03_supplier_two_lines", 1, {}, [](DocPrintInputs &in) { in.SupplierAddress2 = QStringLiteral("2층"); }},
        {"prt03_buyer_two_lines", 1, {QStringLiteral("101호"), {}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        addBuyer(c.party);
        addLines(c.lines);
        DocPrintInputs in = inputs();
        if (c.set)
            c.set(in);
        // A recording sheet in screen mode, as for the invoice, so the golden tables hold no seal.
        RecordingSheet sheet(QStringLiteral("SCR"));
        TGWDPrt03(in).printRecord(sheet);
        ExpectGolden(sheet.table(), golden(QLatin1String(c.name) + QStringLiteral(".txt")));
    }
}

TEST_F(DocPrints, StatementFootTakesThePartysNotesWithTheSwitch)
{
    DocSettings s;
    // Both feet are switched on with different texts, so the first argument alone decides which
    // one comes out.
    s.statementFootOn = true;
    s.statementFoot = QStringLiteral("감사합니다");
    s.taxFootOn = true;
    s.taxFoot = QStringLiteral("세금");
    // The reissue mark stands directly before the foot with no blank between. The party's notes
    // are passed in but do not appear while their switch is off.
    EXPECT_EQ(DocumentFootText(false, s, QStringLiteral("[재발행]"), QStringLiteral("메모")), QStringLiteral("[재발행]감사합니다"));
    EXPECT_EQ(DocumentFootText(true, s, QString(), QStringLiteral("메모")), QStringLiteral("세금"));
    s.statementFootOn = false;
    // With the statement's own foot off and the notes switch on, the notes take its place behind
    // the same mark.
    s.partyNotesFoot = true;
    EXPECT_EQ(DocumentFootText(false, s, QStringLiteral("[재발행]"), QStringLiteral("메모")), QStringLiteral("[재발행]메모"));
    s.partyNotesFoot = false;
    // With no mark and both switches off the result is one blank, not an empty string.
    EXPECT_EQ(DocumentFootText(false, s, QString(), QStringLiteral("메모")), QStringLiteral(" "));
}

TEST_F(DocPrints, PlainA4TemplatesFilledAsGoldenText)
{
    // The built-in templates are written out as files first, because LoadTemplate() reads them
    // from the data folder and fails when they are not there.
    writeTemplate(QStringLiteral("GWDPRT#4.txt"), DefaultTaxInvoiceTemplate());
    writeTemplate(QStringLiteral("GWDPRT#5.txt"), DefaultStatementTemplate());
    addBuyer({QStringLiteral("101호"), {}});
    addLines(16);
    {
        DocPrintInputs in = inputs();
        in.BlankZero = true;
        TGWDPrt04 tax(in);
        ASSERT_TRUE(tax.LoadTemplate());
        RecordingSheet sheet(QStringLiteral("TXT"));
        tax.printRecord(sheet);
        // The same count as the line ends of the built-in tax template, so filling in the values
        // neither adds nor drops a row. The statement's 109 below agrees with its own template in
        // the same way.
        EXPECT_EQ(sheet.lines.size(), 102);
        ExpectGolden(sheet.text(), golden(QStringLiteral("prt04_text.txt")));
    }
    {
        DocPrintInputs in = inputs();
        // Line dates and month-only are switched on together, so this golden text covers the two
        // combined.
        in.LineDates = true;
        in.MonthOnly = true;
        TGWDPrt05 statement(in);
        ASSERT_TRUE(statement.LoadTemplate());
        RecordingSheet sheet(QStringLiteral("TXT"));
        statement.printRecord(sheet);
        EXPECT_EQ(sheet.lines.size(), 109);
        ExpectGolden(sheet.text(), golden(QStringLiteral("prt05_text.txt")));
    }
}

// The plain A4 tax invoice and statement from a printer: every character
// on the paper and no row over another, as the text of the same run.
TEST_F(DocPrints, PlainA4DocumentsComeOutWholeOnThePaper)
{
    writeTemplate(QStringLiteral("GWDPRT#4.txt"), DefaultTaxInvoiceTemplate());
    writeTemplate(QStringLiteral("GWDPRT#5.txt"), DefaultStatementTemplate());
    addBuyer({QStringLiteral("101호"), QStringLiteral("서비스")});
    addLines(16);
    struct Case {
        const char *name;
        std::function<void(const DocPrintInputs &)> print;
        QStringList texts;
    };
    const Case cases[] = {
        {"tax invoice", [](const DocPrintInputs &in) { TGWDPrt04(in).Print(QStringLiteral("세금계산서 인쇄")); },
         {QStringLiteral("가나상사"), QStringLiteral("16,000"), QStringLiteral("33,000")}},
        {"statement", [](const DocPrintInputs &in) { TGWDPrt05(in).Print(QStringLiteral("거래명세서 인쇄")); },
         {QStringLiteral("가나상사"), QStringLiteral("품목15"), QStringLiteral("1,364,000")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocPrintInputs in = inputs();
        in.SupplierAddress2 = QStringLiteral("2층");
        // The printing goes in as a callback, so that the helper can run it and hand back the
        // PDF's text together with the problems found on the paper.
        const PaperRun run = printOnPaper(prompts, data, [&] { c.print(in); });
        EXPECT_TRUE(run.problems.isEmpty()) << paperReport(run.problems);
        for (const QString &text : c.texts)
            EXPECT_TRUE(run.text.contains(text)) << text.toStdString();
    }
    // Every amount field of the lines at the widest value it holds: each
    // amount and total a word of its own, none run together.
    fresh();
    addBuyer();
    // All 16 lines carry the same widest amounts, so any n of them add up to n times one line,
    // which is what widestTotalTexts(n) works out. The date is given here as separate year, month
    // and day fields.
    for (int i = 1; i <= 16; ++i)
        appendRows(OpenDocumentLineTable, {Row{{"LST01", kBuyer}, {"LST02", kNumber}, {"LST10", QStringLiteral("2026")},
                                               {"LST11", QStringLiteral("12")}, {"LST12", QStringLiteral("17")},
                                               {"LST13", QStringLiteral("품목%1").arg(i)}}
                                           + widestAmounts()});
    // The tax invoice is checked for the grand total of 4 lines only, as mid(2) drops supply and
    // VAT; the statement for all three totals of 15 lines.
    const struct {
        const char *name;
        std::function<void(const DocPrintInputs &)> print;
        QStringList amounts;
    } widest[] = {
        {"tax invoice", [](const DocPrintInputs &in) { TGWDPrt04(in).Print(QStringLiteral("세금계산서 인쇄")); },
         widestLineTexts() + widestTotalTexts(4).mid(2)},
        {"statement", [](const DocPrintInputs &in) { TGWDPrt05(in).Print(QStringLiteral("거래명세서 인쇄")); },
         widestLineTexts() + widestTotalTexts(15)},
    };
    for (const auto &c : widest) {
        SCOPED_TRACE(std::string("widest amounts, ") + c.name);
        // The inputs are made anew inside the callback, so each document starts with the party
        // sought and the lines scoped afresh.
        const PaperRun run = printOnPaper(prompts, data, [&] { c.print(inputs()); });
        EXPECT_TRUE(run.problems.isEmpty()) << paperReport(run.problems);
        expectAmountsApart(run, c.amounts);
    }
}

// The pre-printed tax invoice and statement from a printer, every free
// text as wide as its field holds: each stays inside its box on the form
// (ends before the next text of its line begins, or before the form's
// right edge), made smaller rather than cut; nothing lost, nothing over
// anything else. Every amount field at the widest value it holds, and
// the totals of those: each amount a word of its own, none run together.
TEST_F(DocPrints, PreprintedTextsStayInTheirBoxesOnThePaper)
{
    // Neighbours share no character, so each text is found by its own.
    const QString name = QStringLiteral("가나다라마바사아자차카타");   // 24 bytes, all of GWD03
    const QString ceo = QStringLiteral("황보민준서윤하은");            // 16, all of GWD04
    const QString item = QStringLiteral("아주긴품목이름입니다");      // 20, all of LST13
    const QString spec = QStringLiteral("규격규격규격");              // 12, all of LST14
    const QString supplierName = QStringLiteral("공급상사주식회사서울지점");   // 24, the settings' widest
    const QString supplierCeo = QStringLiteral("홍길동무궁화꽃이피");           // 18
    const QString business = QStringLiteral("제조업도매업소매");                // 16
    appendRows(OpenDocumentTable, {{{"GWD01", kBuyer}, {"GWD03", name}, {"GWD04", ceo},
                                    {"GWD05", QStringLiteral("서울특별시 중구 세종대로 11 가동")},
                                    {"GWD07", QStringLiteral("도소매업서비")}, {"GWD09", QStringLiteral("문구류사무용품류")},
                                    {"GWD12", QStringLiteral("123-45-67890")}}});
    // Two equal lines, so the totals to look for are twice the widest single values.
    for (int i = 1; i <= 2; ++i)
        appendRows(OpenDocumentLineTable,
                   {Row{{"LST01", kBuyer}, {"LST02", kNumber}, {"LST10", QStringLiteral("2026")}, {"LST11", QStringLiteral("12")},
                        {"LST12", QStringLiteral("17")}, {"LST13", item}, {"LST14", spec}}
                    + widestAmounts()});
    // Each long text and the column its box ends at: where the next text
    // of its line begins, or the form's right edge (the column after the
    // widest field of the right half: the buyer's address, 32 bytes).
    struct Box {
        QString text;
        int end;
        double extra = 0;   // the text's own column extra
    };
    // `make` returns the job by its base type, so invoice and statement go through the same
    // printing and measuring below.
    struct Case {
        const char *name;
        std::function<std::unique_ptr<DocPrintJob>(const DocPrintInputs &)> make;
        QList<Box> boxes;
        QStringList amounts;   // as printed
        bool summary = false;
    };
    const QStringList totals = widestTotalTexts(2);
    // The box ends are columns of the form and differ between the two papers: the buyer's name has
    // to end before column 74 on the invoice and before 71 on the statement. On the summary line
    // the single lines are not itemised, so item and spec are left out and only the summed supply
    // and VAT are looked for.
    const Case cases[] = {
        {"tax invoice", [](const DocPrintInputs &in) { return std::make_unique<TGWDPrt02>(in); },
         {{supplierName, 35}, {supplierCeo, 51}, {name, 74}, {ceo, 83}, {business, 31, 0.5}, {item, 28}, {spec, 40}},
         widestLineTexts()},
        {"tax invoice on one summary line", [](const DocPrintInputs &in) { return std::make_unique<TGWDPrt02>(in); },
         {{supplierName, 35}, {name, 74}}, totals.mid(0, 2), true},
        {"statement", [](const DocPrintInputs &in) { return std::make_unique<TGWDPrt03>(in); },
         {{supplierName, 32}, {supplierCeo, 53}, {name, 71}, {ceo, 85}, {business, 28}, {item, 26}, {spec, 38}},
         widestLineTexts() + totals},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocPrintInputs in = inputs();
        in.SummaryLine = c.summary;
        in.SupplierName = supplierName;
        in.SupplierCeo = supplierCeo;
        in.SupplierAddress1 = QStringLiteral("부산광역시 해운대구 센텀로 12 나");
        in.SupplierBusiness1 = business;
        in.SupplierItem1 = QStringLiteral("종이문구사무용품");
        // Where a text put at (row, column) with the offsets lands on the
        // PDF's page, in points.
        std::function<QPointF(int, int, double, double)> place;
        const std::unique_ptr<DocPrintJob> job = c.make(in);
        // The engine's measures are taken in this hook, while the painter is still on the printer.
        // `p` belongs to the running print, so whatever is needed later is copied out of it.
        job->AfterPrintRecord = [&](printing::TxPrtOn &p) {
            // On any device other than a QPrinter nothing is measured and `place` stays empty,
            // which the assertion after the print reports.
            auto *printer = p.painter() ? dynamic_cast<QPrinter *>(p.painter()->device()) : nullptr;
            if (!printer)
                return;
            // The painter counts from the corner of the printable area, but the PDF's words are
            // measured from the corner of the page; the origin makes up the difference.
            const QPointF origin = printer->pageLayout().paintRect(QPageLayout::Point).topLeft();
            // Dots to points, 72 to the inch: at 600 dots an inch, 100 dots are 12 points.
            const double toPt = 72.0 / printer->resolution();
            const int pixelsX = p.PixelsX, pixelsY = p.PixelsY, maxChar = p.MaxChar, maxLine = p.MaxLine;
            QList<int> rows, cols;
            // Rows and columns 0 to 90 are worked out in advance. The furthest box end in the
            // cases is column 85; a box beyond 90 would read past the end of the list.
            for (int i = 0; i <= 90; ++i) {
                rows << p.RowToDots(i) + p.TopFine;
                cols << p.ColToDots(i) + p.LeftFine;
            }
            // Captures by value, so it can be called after the print is over. The offsets are
            // fractions of a row or column and are cut to whole dots before they are turned into
            // points.
            place = [=](int row, int col, double rowOffset, double colOffset) {
                return origin + QPointF((cols[col] + int(pixelsX * colOffset / maxChar)) * toPt,
                                        (rows[row] + int(pixelsY * rowOffset / maxLine)) * toPt);
            };
        };
        const PaperRun run = printOnPaper(prompts, data, [&] { job->Print(QStringLiteral("인쇄")); });
        EXPECT_TRUE(run.problems.isEmpty()) << paperReport(run.problems);
        expectAmountsApart(run, c.amounts);
        // Without this a hook that never ran would end in a call of an empty function.
        ASSERT_TRUE(place);
        // Where each text goes, from the same print on a recording sheet.
        RecordingSheet sheet(QStringLiteral("PRT"));
        // The same job is run a second time, now on the recording sheet: the PDF tells where the
        // ink is, the recorded calls tell where each text was meant to start.
        job->printRecord(sheet);
        const QList<testsupport::PdfWord> words = testsupport::pdfWords(run.pdf);
        for (const Box &box : c.boxes) {
            int found = 0;
            for (const QString &call : sheet.calls) {
                // A text call has its numbers before the bar and the text behind it, followed by
                // one closing character that chopped(1) takes off. Calls without a bar, such as
                // the seal's, are passed over.
                const qsizetype bar = call.indexOf(QLatin1Char('|'));
                if (bar < 0 || call.mid(bar + 1).chopped(1) != box.text)
                    continue;
                ++found;
                // The first four numbers are row, column, row offset and column offset.
                // simplified() folds repeated blanks, which would otherwise split into empty parts
                // and shift the positions.
                const QStringList at = call.left(bar).simplified().split(QLatin1Char(' '));
                const int row = at[0].toInt();
                const double rowOffset = at[2].toDouble(), colOffset = at[3].toDouble();
                const QPointF start = place(row, at[1].toInt(), rowOffset, colOffset);
                // The next box takes the copy's column shift, not the text's extra.
                const double end = place(row, box.end, rowOffset, colOffset - box.extra).x();
                QString inside;
                // A word counts only when it lies wholly in the box: within 3 points of the row,
                // starting at most 0.5 before the text's start and ending less than 0.1 past the
                // box. A word that sticks out is left out entirely, so its characters turn up as
                // missing.
                for (const auto &w : words) {
                    if (std::abs(w.yMin - start.y()) < 3.0 && w.xMin > start.x() - 0.5 && w.xMax < end + 0.1)
                        inside += w.text;
                }
                // Characters are struck off one for one, whatever their order or the words they
                // were split into. Repeats count: "규격규격규격" needs each of its two characters three
                // times.
                QString missing = testsupport::inkOf(box.text);
                for (const QChar ch : inside) {
                    if (const qsizetype i = missing.indexOf(ch); i >= 0)
                        missing.remove(i, 1);
                }
                EXPECT_TRUE(missing.isEmpty()) << box.text.toStdString() << " at row " << row << ": \""
                                               << missing.toStdString() << "\" outside the box ending at column "
                                               << box.end;
            }
            // Also guards the loop itself: a text that matched no call would have been checked
            // nowhere and would pass unnoticed.
            EXPECT_GE(found, 2) << box.text.toStdString();   // in each copy
        }
    }
}

TEST_F(DocPrints, AMissingTemplateStopsThePlainPrint)
{
    addBuyer();
    addLines(1);
    // No template was written in this test, so loading has to return false and tell the user once.
    TGWDPrt04 tax(inputs());
    EXPECT_FALSE(tax.LoadTemplate());
    ASSERT_EQ(prompts.messages().size(), 1);
}

// One pre-printed tax invoice printed to PDF: the digit boxes and the
// grand total stand where the engine's rows, columns and offsets put them.
TEST_F(DocPrints, PreprintedInvoicePdfPutsDigitsInTheirBoxes)
{
    const QString pdf = data + QStringLiteral("invoice.pdf");
    // The printer directory is set for the whole program, not for this test alone, so it has to be
    // put back.
    printing::setPrinterDirectory(std::make_shared<PdfPrinterDirectory>(pdf));
    // The destructor puts the directory back on every way out, including an ASSERT that returns
    // early; otherwise later tests would print into this PDF.
    struct Restore {
        ~Restore() { printing::setPrinterDirectory(nullptr); }
    } restore;
    addBuyer();
    addLine(kBuyer, kNumber, QStringLiteral("품목1"), 123456, 10);   // 1,234,560 and VAT 123,456
    TGWDPrt02 prt(inputs());
    // Where a text put at (row, column) with the offsets lands, in points.
    std::function<QPointF(int, int, double, double)> place;
    // The hook copies the engine's measures while the print is running, as they are needed only
    // after the PDF has been written.
    prt.AfterPrintRecord = [&](printing::TxPrtOn &p) {
        const int pixelsX = p.PixelsX, pixelsY = p.PixelsY, maxChar = p.MaxChar, maxLine = p.MaxLine;
        const int topFine = p.TopFine, leftFine = p.LeftFine;
        QList<int> rows, cols;
        // 0 to 80 is enough here: the last VAT digit stands at column 61 and the lowest row used
        // is 58.
        for (int i = 0; i <= 80; ++i) {
            rows << p.RowToDots(i);
            cols << p.ColToDots(i);
        }
        place = [=](int row, int col, double rowOffset, double colOffset) {
            // This helper reckons with a fixed 600 dots an inch, so one dot is 0.12 points.
            const double toPt = 72.0 / 600.0;
            return QPointF((cols[col] + int(pixelsX * colOffset / maxChar) + leftFine) * toPt,
                           (rows[row] + int(pixelsY * rowOffset / maxLine) + topFine) * toPt);
        };
    };
    // The answer is set before Print() because the print dialog waits for it. Clicking the button,
    // rather than only returning a result, takes the dialog's own way to the printer.
    prompts.answerDialog([](QDialog *d) {
        d->findChild<QPushButton *>(QStringLiteral("BitBtnPrtAll"))->click();
        return d->result();
    });
    prt.Print(QStringLiteral("세금계산서 인쇄"));
    ASSERT_TRUE(place);
    const QList<testsupport::PdfWord> words = testsupport::pdfWords(pdf);
    ASSERT_FALSE(words.isEmpty());
    // Finds the word whose top left corner is within 1.5 points across and 3 points down of the
    // place asked for. When there is none, the marker text makes the failure readable as an empty
    // spot.
    auto wordAt = [&](const QPointF &at) {
        for (const auto &w : words) {
            if (std::abs(w.xMin - at.x()) < 1.5 && std::abs(w.yMin - at.y()) < 3.0)
                return w.text;
        }
        return QStringLiteral("(nothing)");
    };
    // First copy: totals row 14 (row shift 0.3 + 0.3), second copy row 46
    // (0.2 + 0.3, columns shifted 0.4).
    struct Copy {
        int totalsRow;
        double rowOffset;
        double colShift;
        int grandRow;
    };
    // The second copy stands 32 rows below the first, 14 to 46 and 26 to 58, with its own shifts.
    // Both are checked with the same digits.
    for (const Copy &copy : {Copy{14, 0.6, 0.0, 26}, Copy{46, 0.5, 0.4, 58}}) {
        SCOPED_TRACE(copy.totalsRow);
        EXPECT_EQ(wordAt(place(copy.totalsRow, 22, copy.rowOffset, copy.colShift)), QStringLiteral("3"));
        const QString supply = QStringLiteral("1234560");
        // One digit to a box, two columns apart: the seven digits of 1234560 stand at columns 31,
        // 33 and so on to 43.
        for (int i = 0; i < supply.size(); ++i)
            EXPECT_EQ(wordAt(place(copy.totalsRow, 31 + 2 * i, copy.rowOffset, copy.colShift)), supply.mid(i, 1));
        const QString vat = QStringLiteral("123456");
        // The six VAT digits go the same way, from column 51 to 61.
        for (int i = 0; i < vat.size(); ++i)
            EXPECT_EQ(wordAt(place(copy.totalsRow, 51 + 2 * i, copy.rowOffset, copy.colShift)), vat.mid(i, 1));
        // 1,234,560 + 123,456 = 1,358,016, filled up on the left with stars to 14 characters. This
        // row sits 0.1 higher than the totals row, so its offsets are 0.5 and 0.4.
        EXPECT_EQ(wordAt(place(copy.grandRow, 9, copy.rowOffset - 0.1, copy.colShift)), QStringLiteral("*****1,358,016"));
    }
}

TEST_F(DocPrints, NewDataFoldersGetTheThreeTemplatesAndKeepTheirOwn)
{
    // Put there before the initializer runs, to show that a template already in the folder is not
    // overwritten.
    writeTemplate(QStringLiteral("GWDPRT#4.txt"), "own\r\n");
    // Registering comes first, as run() can create only what has been registered by then.
    RegisterDocumentTemplates();
    DataFolderInitializer::run(data);
    // The registrations are shared by the whole program, so they are taken out again for the tests
    // that follow. The files already written stay and are read below.
    for (const char *name : {"GWDPRT#1.txt", "GWDPRT#4.txt", "GWDPRT#5.txt"})
        DataFolderInitializer::remove(QLatin1String(name));
    // A file that cannot be opened reads as empty, so a template that was not created fails on its
    // count of line ends.
    auto read = [&](const char *name) {
        QFile f(data + QStringLiteral("sys/") + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(read("GWDPRT#1.txt").count("\r\n"), 13);
    EXPECT_EQ(read("GWDPRT#5.txt").count("\r\n"), 109);
    EXPECT_EQ(read("GWDPRT#4.txt"), QByteArray("own\r\n"));
    // Counted on the built-in text, because the file of that name in this folder holds the user's
    // own "own" line.
    EXPECT_EQ(DefaultTaxInvoiceTemplate().count("\r\n"), 102);
    // Every key the plain A4 tax invoice fills stands in its template.
    const QByteArray tax = DefaultTaxInvoiceTemplate();
    // Only the presence of each key is checked, not its place; the golden text of the filled
    // template covers the layout.
    for (const char *key : {".L02", ".X12", ".D12", ".X03", ".X10", ".D03", ".D10", ".YY", ".MM", ".DD", ".SPC",
                            ".AA", ".A1", ".B9", ".B1", ".M4", ".D4", ".L13D", ".L14D", ".L16D", ".L15D", ".L17D",
                            ".L19D", ".TOT", ".RES", ".BOT"})
        EXPECT_TRUE(tax.contains(key)) << key;
}
