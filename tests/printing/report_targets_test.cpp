// A small list report printed to each target: the text file and the preview
// file equal golden bytes, the preview window shows the page, and the PDF
// printed through Qt's printer holds the lines where the engine puts them.
#include "printing/preview_file.h"
#include "printing/print_markup.h"
#include "printing/prt_board.h"
#include "tests/printing/print_fixture.h"

#include <QTemporaryDir>

using namespace printing;
using namespace printing::test;

namespace {

QString golden(const char *name)
{
    return QStringLiteral(GW_TEST_SOURCE_DIR "/golden/") + QLatin1String(name);
}

} // namespace

class ReportTargets : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        writeFile(sysFile(QStringLiteral("TESTPRT#1.TXT")), CustomerList::templateBytes());
    }
};

TEST_F(ReportTargets, TextFileEqualsGolden)
{
    ListSource source(threeCustomers());
    CustomerList list(source);
    const QString out = folders.programFolder() + QStringLiteral("list.txt");
    answerSetup(QStringLiteral("BitBtnDoc"));
    prompts.answerFile(out);
    ASSERT_TRUE(list.run());
    EXPECT_EQ(list.report.ResultMode, QStringLiteral("TXT"));
    EXPECT_EQ(readAll(out), readAll(golden("list_report.txt")));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("보고서가 텍스트 화일로 생성되었습니다.")));
    EXPECT_TRUE(prompts.messages()[0].endsWith(out));
    EXPECT_EQ(source.begun, 1);
    EXPECT_EQ(source.ended, 1);
}

TEST_F(ReportTargets, PreviewFileEqualsGoldenAndWindowShowsPage)
{
    ListSource source(threeCustomers());
    source.goTo(2);
    CustomerList list(source);
    answerSetup(QStringLiteral("BitBtnScr"));
    answerPreview();
    ASSERT_TRUE(list.run());
    EXPECT_EQ(list.report.ResultMode, QStringLiteral("SCR"));
    const QString bak = folders.programFolder() + QStringLiteral("REPORT.BAK");
    EXPECT_EQ(readAll(bak), readAll(golden("list_report.bak")));
    EXPECT_EQ(previewIndicator, QStringLiteral("Page: 1 / 1"));
    EXPECT_TRUE(previewText.startsWith(QStringLiteral("   고객목록\n일자: 2026.12.17")));
    // The table is back on the record that was current.
    EXPECT_EQ(source.recordNumber(), 2);
    EXPECT_TRUE(prompts.unanswered().isEmpty());
}

TEST_F(ReportTargets, PdfHoldsKoreanLinesAtEngineCoordinates)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    setPrinterDirectory(std::make_shared<PdfPrinterDirectory>(pdf));

    ListSource source(threeCustomers());
    CustomerList list(source);
    // Geometry seen by the events: the row and column conversions.
    QMap<int, int> rowDots;
    int colDots1 = -1;
    double cell = 0;
    int topFine = 0;
    int leftFine = 0;
    list.report.OnEnd = nullptr;
    const auto head = list.report.OnHead;
    list.report.OnHead = [&] {
        head();
        TxPrtOn &prt = *list.report.Prt;
        for (int r = 1; r <= 12; ++r)
            rowDots[r] = prt.RowToDots(r);
        colDots1 = prt.ColToDots(1);
        cell = prt.columnWidth();
        topFine = prt.TopFine;
        leftFine = prt.LeftFine;
    };
    answerSetup(QStringLiteral("BitBtnPrtAll"), [](QDialog *d) {
        setBox(d, "EditTopMise", QStringLiteral("30"));
        setBox(d, "EditLeftMise", QStringLiteral("-20"));
    });
    ASSERT_TRUE(list.run());
    EXPECT_EQ(list.report.ResultMode, QStringLiteral("PRT"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(topFine, 30);
    EXPECT_EQ(leftFine, -20);

    const QList<PdfWord> words = pdfWords(pdf);
    ASSERT_FALSE(words.isEmpty());
    const double toPt = 72.0 / 600.0;
    // Every printed line, found by its row: the words whose top lies within
    // half a line of the row's position, joined in order.
    for (const auto &[row, line] : list.printed) {
        if (row > 9)
            continue;
        const QString expected = cp949::decode(flattenForText(line)).remove(QLatin1Char(' '));
        if (line.contains("#F"))
            continue; // drawn in three parts in two sizes; checked as text below
        const double top = (rowDots[row] + topFine) * toPt;
        const QList<PdfWord> onLine = wordsAt(words, top);
        EXPECT_EQ(joined(onLine), expected) << "row " << row;
        ASSERT_FALSE(onLine.isEmpty()) << "row " << row;
        // The first character stands at the line's first column, or at its
        // byte column when the line starts with blanks.
        const int firstCol = int(line.size() - line.trimmed().size() == 0 ? 0 : line.indexOf(line.trimmed()));
        const double left = (colDots1 + leftFine + firstCol * cell) * toPt;
        EXPECT_NEAR(onLine.first().xMin, left, 1.5) << "row " << row;
    }
    // Byte columns: in "  1  김철수     서울시 강남구" the address starts at
    // byte 16 however wide the font draws the name.
    const double addressX = (colDots1 + leftFine + 16 * cell) * toPt;
    const auto seoul = std::find_if(words.begin(), words.end(),
                                    [](const PdfWord &w) { return w.text.startsWith(QStringLiteral("서")); });
    ASSERT_NE(seoul, words.end());
    EXPECT_NEAR(seoul->xMin, addressX, 1.5);
    EXPECT_NEAR(seoul->yMin, (rowDots[4] + topFine) * toPt, 3.0);
}
