// The print engine on its own: conversions, page breaks, mark-up on each
// target, the preview cut, the seal tint, and the printer target read back
// from a PDF (its face, glyphs kept in their cells, nothing past the page).
#include "printing/cell_font.h"
#include "printing/preview_file.h"
#include "tests/printing/print_fixture.h"
#include "tests/support/pdf_layout.h"

#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace printing;
using namespace printing::test;

namespace {

void pageOf90(TxPrtOn &prt)
{
    prt.TopMargin = 2;
    prt.LeftMargin = 2;
    prt.MaxLine = 90;
    prt.MaxChar = 94;
    prt.PixelsY = 6744;
    prt.PixelsX = 4676;
    prt.LastLine = 90;
    prt.PageNo = 1;
}

// The printer target on an A4 page at 600 dpi, printed into a PDF file.
void a4PdfPrinter(TxPrtOn &prt, const QString &pdf)
{
    setPrinterDirectory(std::make_shared<PdfPrinterDirectory>(pdf));
    pageOf90(prt);
    prt.PixelsY = 7016;
    prt.PixelsX = 4960;
    prt.Mode = QStringLiteral("PRT");
}

} // namespace

using PrintEngine = PrintTest;

TEST_F(PrintEngine, RowAndColumnConversions)
{
    TxPrtOn prt;
    pageOf90(prt);
    EXPECT_EQ(prt.RowToDots(1), 149); // 2 / 90 * 6744 = 149.87
    EXPECT_EQ(prt.ColToDots(0), 49);  // column 0 uses the left margin like any other
    EXPECT_EQ(prt.ColToDots(1), 99);
    // A page without lines or columns gives 0, never a division by zero.
    prt.MaxLine = 0;
    prt.MaxChar = 0;
    EXPECT_EQ(prt.RowToDots(5), 0);
    EXPECT_EQ(prt.ColToDots(5), 0);
}

TEST_F(PrintEngine, PreviewTargetRecordsAndPageBreak)
{
    TxPrtOn prt;
    pageOf90(prt);
    prt.LastLine = 3;
    prt.Mode = QStringLiteral("SCR");
    prt.OpenOutput(QStringLiteral("t"));
    prt.PrintAt(1, 5, QByteArray("first"));
    prt.PrintAt(4, 1, QByteArray("breaks")); // beyond the last line
    EXPECT_EQ(prt.CurrentRow, 1);
    EXPECT_EQ(prt.PageNo, 2);
    prt.PrintAt(2, 1, QByteArray("A#F12x PRT#F#L10y"));      // printed unchanged
    prt.PrintAt(3, 1, QByteArray("AB#F14CD#L10EF"));          // flattened
    prt.PrintAt(3, 1, QByteArray(254, 'x') + cp949::encode(QStringLiteral("가"))); // cut before 가
    prt.PrintAtOffset(3, 1, QByteArray(), 0.5, 0.5);           // empty record kept
    prt.CloseOutput();
    const QList<QByteArray> records = readPreviewRecords(previewFilePath());
    const QList<QByteArray> expected = {".TopPage", "first", ".NewPage", "breaks", "A#F12x PRT#F#L10y",
                                        "      ABCD   EF", QByteArray(254, 'x'), "", ".EndPage"};
    EXPECT_EQ(records, expected);
    EXPECT_EQ(readAll(previewFilePath()).size(), 256 * expected.size());
}

TEST_F(PrintEngine, TextTargetWritesWholeLinesWithoutPageFeeds)
{
    TxPrtOn prt;
    pageOf90(prt);
    prt.LastLine = 2;
    prt.Mode = QStringLiteral("TXT");
    prt.TextFileName = folders.programFolder() + QStringLiteral("out.txt");
    prt.OpenOutput(QStringLiteral("t"));
    prt.PrintAt(1, 1, cp949::encode(QStringLiteral("한글")));
    prt.NewPage();
    prt.PrintAt(5, 9, QByteArray(300, 'z'));
    prt.PrintAt(1, 1, QByteArray("AB#F14CD#L10EF"));
    prt.PrintAt(1, 1, QByteArray("#F14 no later L"));
    prt.CloseOutput();
    EXPECT_EQ(readAll(prt.TextFileName), cp949::encode(QStringLiteral("한글")) + "\r\n" + QByteArray(300, 'z')
                                             + "\r\nABCDEF\r\n#F14 no later L\r\n");
}

TEST_F(PrintEngine, TextFileThatCannotBeCreatedRaisesError)
{
    TxPrtOn prt;
    prt.Mode = QStringLiteral("TXT");
    prt.TextFileName = folders.programFolder() + QStringLiteral("missing/dir/out.txt");
    EXPECT_THROW(prt.OpenOutput(QStringLiteral("t")), gw::UserError);
}

TEST_F(PrintEngine, SealTint)
{
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 129, 129));
    image.setPixel(1, 0, qRgb(255, 255, 128));
    image.setPixel(2, 0, qRgb(10, 200, 255));
    TintStampBitmap(image);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 255, 255));
}

TEST_F(PrintEngine, PrinterBreakPutsTheLineOnRowOneOfTheNextPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("break.pdf"));
    TxPrtOn prt;
    a4PdfPrinter(prt, pdf);
    prt.LastLine = 5;
    prt.OpenOutput(QStringLiteral("t"));
    prt.PrintAt(5, 1, QByteArray("LASTROW"));
    prt.PrintAt(6, 1, cp949::encode(QStringLiteral("다음쪽")));
    EXPECT_EQ(prt.CurrentRow, 1);
    // The seal needs its picture; without it the error says so.
    EXPECT_THROW(prt.PrintStamp(1, 1, 0, 0), gw::UserError);
    prt.CloseOutput();

    const QList<PdfWord> page2 = pdfWords(pdf, 2);
    EXPECT_EQ(joined(wordsAt(page2, prt.RowToDots(1) * 72.0 / 600.0)), QStringLiteral("다음쪽"));
    EXPECT_EQ(page2.size(), 3); // nothing else on the new page
    const QList<PdfWord> page1 = pdfWords(pdf, 1);
    EXPECT_EQ(joined(page1), QStringLiteral("LASTROW"));
}

TEST_F(PrintEngine, TextOnlyPrinterPrintsPlainLinesOnTheGrid)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plain.pdf"));
    TxPrtOn prt;
    a4PdfPrinter(prt, pdf);
    prt.TextOnly = true;
    prt.OpenOutput(QStringLiteral("t"));
    prt.PrintAt(3, 4, QByteArray("AB#F14CD#L10EF"));
    prt.CloseOutput();
    const QList<PdfWord> line = wordsAt(pdfWords(pdf, 1), prt.RowToDots(3) * 72.0 / 600.0);
    ASSERT_FALSE(line.isEmpty());
    EXPECT_EQ(joined(line), QStringLiteral("AB#F14CD#L10EF")); // as it stands, mark-up included
    EXPECT_NEAR(line.first().xMin, prt.ColToDots(4) * 72.0 / 600.0, 1.5);
}

TEST_F(PrintEngine, SealIsDrawnRedOnWhiteIntoItsSquare)
{
    QImage seal(40, 40, QImage::Format_RGB32);
    seal.fill(qRgb(250, 250, 250));
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            seal.setPixel(x, y, qRgb(30, 30, 30));
    // Copied in by hand in another spelling: found all the same.
    QDir().mkpath(folders.dataFolder() + QStringLiteral("image"));
    ASSERT_TRUE(seal.save(folders.dataFolder() + QStringLiteral("image/System01.jpg"), "JPG", 100));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("seal.pdf"));
    TxPrtOn prt;
    a4PdfPrinter(prt, pdf);
    prt.OpenOutput(QStringLiteral("t"));
    prt.PrintStamp(10, 20, 5, -5);
    prt.CloseOutput();

    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // At 60 dpi a printer dot is 1/10 pixel: the 400-dot square is 40 pixels.
    const double x0 = (prt.ColToDots(20) - 5) / 10.0;
    const double y0 = (prt.RowToDots(10) + 5) / 10.0;
    // The picture is compressed inside the PDF: colours within a few steps.
    auto near = [&](double x, double y, QRgb want) {
        const QRgb got = page.pixel(int(x), int(y));
        return std::abs(qRed(got) - qRed(want)) < 16 && std::abs(qGreen(got) - qGreen(want)) < 16
               && std::abs(qBlue(got) - qBlue(want)) < 16;
    };
    EXPECT_TRUE(near(x0 + 20, y0 + 20, qRgb(255, 0, 0)));   // the dark middle turns red
    EXPECT_TRUE(near(x0 + 3, y0 + 3, qRgb(255, 255, 255))); // the light border stays white
    EXPECT_TRUE(near(x0 + 20, y0 + 38, qRgb(255, 255, 255)));
    EXPECT_TRUE(near(x0 + 60, y0 + 20, qRgb(255, 255, 255))); // outside the square
}

// The three parts of a mark-up line on the printer: part 1 at the line's
// position, part 2 (in its own size) one column after part 1, part 3 at
// the column mark less one, read with StrToIntSafe.
TEST_F(PrintEngine, MarkupPartsLandAtTheirColumnsOnThePrinter)
{
    struct Case {
        int row;
        int col;
        const char *line;
        const char *parts[3];
        int part2Cols;   // columns right of x, as ColToDots(n) takes them
        int part3Cols;
    };
    const Case cases[] = {
        {3, 4, "AB#F14CD#L10EF", {"AB", "CD", "EF"}, 2, 8},
        {6, 1, "XY#F08PQ#La9RS", {"XY", "PQ", "RS"}, 2, 7},   // "a9" is 9
        {9, 10, "가#F12다#L20라", {"가", "다", "라"}, 2, 18},   // a syllable takes two columns
        {12, 30, "#F10GH#L12IJ", {nullptr, "GH", "IJ"}, 0, 10},
    };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("markup.pdf"));
    TxPrtOn prt;
    a4PdfPrinter(prt, pdf);
    prt.LeftFine = 12;
    prt.OpenOutput(QStringLiteral("t"));
    for (const Case &c : cases)
        prt.PrintAt(c.row, c.col, cp949::encode(QString::fromUtf8(c.line)));
    prt.CloseOutput();

    const QList<PdfWord> words = pdfWords(pdf, 1);
    const auto points = [](int dots) { return dots * 72.0 / 600.0; };
    for (const Case &c : cases) {
        const int x = prt.ColToDots(c.col) + prt.LeftFine;
        const int xs[3] = {x, x + prt.ColToDots(c.part2Cols), x + prt.ColToDots(c.part3Cols)};
        const QList<PdfWord> line = wordsAt(words, points(prt.RowToDots(c.row)));
        QStringList texts;
        for (const PdfWord &w : line)
            texts << w.text;
        int at = 0;
        for (int part = 0; part < 3; ++part) {
            if (!c.parts[part])
                continue;
            ASSERT_LT(at, line.size()) << c.line;
            EXPECT_EQ(line[at].text, QString::fromUtf8(c.parts[part])) << c.line << " " << texts.join('|').toStdString();
            EXPECT_NEAR(line[at].xMin, points(xs[part]), 1.5) << c.line << " part " << part + 1;
            ++at;
        }
        EXPECT_EQ(line.size(), at) << c.line;
    }
}

// PrintAtOffset on the printer: the row and column positions moved by
// fractions of a line and of a column, plus the fine offsets; the text as
// it stands (no mark-up).
TEST_F(PrintEngine, PrintAtOffsetPlacesTextAtFractionalPositions)
{
    struct Case {
        int row;
        int col;
        double rowOffset;
        double colOffset;
        int topFine;
        int leftFine;
        const char *text;
    };
    const Case cases[] = {
        {3, 1, 0.5, 0.5, 0, 0, "HALF"},
        {10, 20, 0.0, 2.25, 30, -20, "FINE"},
        {20, 5, -0.5, 0.0, 0, 0, "#F12A#L05B"},
        {30, 40, 1.75, -1.5, -15, 25, "MIXED"},
    };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("offset.pdf"));
    TxPrtOn prt;
    a4PdfPrinter(prt, pdf);
    prt.OpenOutput(QStringLiteral("t"));
    for (const Case &c : cases) {
        prt.TopFine = c.topFine;
        prt.LeftFine = c.leftFine;
        prt.PrintAtOffset(c.row, c.col, QByteArray(c.text), c.rowOffset, c.colOffset);
        EXPECT_EQ(prt.CurrentRow, c.row);
    }
    prt.CloseOutput();

    const QList<PdfWord> words = pdfWords(pdf, 1);
    ASSERT_EQ(words.size(), int(std::size(cases)));
    const auto points = [](double dots) { return dots * 72.0 / 600.0; };
    for (const Case &c : cases) {
        const int x = prt.ColToDots(c.col) + int(prt.PixelsX * c.colOffset / prt.MaxChar) + c.leftFine;
        const int y = prt.RowToDots(c.row) + int(prt.PixelsY * c.rowOffset / prt.MaxLine) + c.topFine;
        const auto it = std::find_if(words.begin(), words.end(),
                                     [&](const PdfWord &w) { return w.text == QLatin1String(c.text); });
        ASSERT_NE(it, words.end()) << c.text;
        EXPECT_NEAR(it->xMin, points(x), 1.5) << c.text;
        EXPECT_NEAR(it->yMin, points(y), 2.0) << c.text;
    }
}

// The printer's face: the program names its monospace Korean face for the
// Windows fixed-pitch faces and for faces this desk lacks; an installed
// face stays.
TEST_F(PrintEngine, PrinterFaceIsNamedByTheProgram)
{
    EXPECT_EQ(printerFace(QStringLiteral("굴림체")), QStringLiteral("NanumGothicCoding"));
    EXPECT_EQ(printerFace(QStringLiteral(" GulimChe ")), QStringLiteral("NanumGothicCoding"));
    EXPECT_EQ(printerFace(QString()), QStringLiteral("NanumGothicCoding"));
    EXPECT_EQ(printerFace(QStringLiteral("없는글꼴")), QStringLiteral("NanumGothicCoding"));
    const QString installed = QFontDatabase::families().value(0);
    EXPECT_EQ(printerFace(installed.toUpper()), installed);
}

// On the printer every glyph stays in its cells and its row, whatever size
// the dialog asked for and whatever the pitch; a line wider than the page
// is narrowed to end inside it; a template wider than the page at the
// chosen characters per inch narrows the columns of the whole page.
TEST_F(PrintEngine, PrinterTextStaysInsideItsCellsAndThePage)
{
    struct Case {
        const char *name;
        int fontSize;
        int maxLine;
        QByteArray templ;           // the report's template ("" none)
        QList<QByteArray> lines;    // put on rows 1, 2, ...
        int maxCharAfter;           // the page's columns once the output is open
    };
    const QByteArray wide = QByteArray(120, 'x') + cp949::encode(QStringLiteral("끝"));
    const Case cases[] = {
        {"big font, tight pitch", 20, 140, {},
         {cp949::encode(QStringLiteral("가나다ABC 漢字 123")), cp949::encode(QStringLiteral("라마바WWW@@@ 한글")),
          cp949::encode(QStringLiteral("가나다ABC 漢字 123"))}, 94},
        {"a line wider than the page", 8, 90, {}, {wide, "short"}, 94},
        {"a template wider than the page", 8, 90, QByteArray(128, '=') + "\r\n", {QByteArray(127, '=') + "|"}, 130},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = dir.filePath(QStringLiteral("cells.pdf"));
        QFile::remove(pdf);
        QFile::remove(sysFile(QStringLiteral("WIDE.TXT")));
        TxPrtOn prt;
        a4PdfPrinter(prt, pdf);
        prt.PrinterFontSize = c.fontSize;
        prt.MaxLine = prt.LastLine = c.maxLine;
        if (!c.templ.isEmpty()) {
            writeFile(sysFile(QStringLiteral("WIDE.TXT")), c.templ);
            prt.ReportName = QStringLiteral("WIDE");
        }
        prt.OpenOutput(QStringLiteral("t"));
        EXPECT_EQ(prt.MaxChar, c.maxCharAfter);
        QString expected;
        for (int i = 0; i < c.lines.size(); ++i) {
            prt.PrintAt(i + 1, 1, c.lines[i]);
            expected += cp949::decode(c.lines[i]);
        }
        prt.CloseOutput();
        const QStringList problems = testsupport::pdfLayoutProblems(pdf, expected);
        EXPECT_TRUE(problems.isEmpty()) << problems.mid(0, 10).join(QLatin1Char('\n')).toStdString();
    }
}
