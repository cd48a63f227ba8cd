// The preview window paging through REPORT.BAK, and its missing-file error.
#include "printing/preview_file.h"
#include "printing/prt_board.h"
#include "tests/printing/print_fixture.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

using namespace printing;
using namespace printing::test;

class PreviewWindow : public PrintTest {
protected:
    // Records go in as given, so the test supplies the page markers itself. The writer is closed
    // before a window reads the file.
    void writePreview(const QList<QByteArray> &records)
    {
        PreviewFileWriter w;
        w.open(previewFilePath());
        for (const QByteArray &r : records)
            w.append(r);
        w.close();
    }
    // Both helpers find their widget by object name and read what is shown, so renaming Memo1 or
    // StaticText1 in the window breaks these tests.
    static QString memo(TFormPrtBoard &b) { return b.findChild<QTextEdit *>(QStringLiteral("Memo1"))->toPlainText(); }
    static QString indicator(TFormPrtBoard &b) { return b.findChild<QLabel *>(QStringLiteral("StaticText1"))->text(); }
};

TEST_F(PreviewWindow, PagesThroughTheFile)
{
    // The two .NewPage markers split the records into three pages: the first has two records, the
    // others one each. The blanks around the first marker are ignored, while those leading the
    // third page's text must survive.
    writePreview({".TopPage", cp949::encode(QStringLiteral("첫 쪽")), "", "  .NewPage  ", "second", ".NewPage",
                  "  third indented", ".EndPage"});
    TFormPrtBoard board;
    board.PageCount = 3;
    board.show();
    EXPECT_EQ(indicator(board), QStringLiteral("Page: 1 / 3"));
    // Records are joined by line breaks with none after the last, so a text and a blank record end
    // in a single break.
    EXPECT_EQ(memo(board), QStringLiteral("첫 쪽\n")); // the blank record is an empty line
    auto *scroll = board.findChild<QScrollBar *>(QStringLiteral("ScrollBar1"));
    EXPECT_EQ(scroll->minimum(), 1);
    EXPECT_EQ(scroll->maximum(), 3);
    // Moving the scroll bar is enough to turn the page; the test does not call ShowPage here.
    scroll->setValue(2);
    EXPECT_EQ(memo(board), QStringLiteral("second")); // a marker with blanks around counts
    board.findChild<QToolButton *>(QStringLiteral("SpinButton1Down"))->click();
    EXPECT_EQ(indicator(board), QStringLiteral("Page: 3 / 3"));
    EXPECT_EQ(memo(board), QStringLiteral("  third indented"));
    // Text size changes keep the page.
    board.findChild<QPushButton *>(QStringLiteral("BitBtnLittle"))->click();
    EXPECT_EQ(board.findChild<QTextEdit *>(QStringLiteral("Memo1"))->font().pointSize(), 4);
    EXPECT_EQ(memo(board), QStringLiteral("  third indented"));
    board.findChild<QToolButton *>(QStringLiteral("SpinButton1Up"))->click();
    EXPECT_EQ(board.currentPage(), 1);
    // A page number beyond the file must empty the memo and not leave the earlier page's text
    // standing.
    board.ShowPage(7);
    EXPECT_EQ(memo(board), QString());
}

TEST_F(PreviewWindow, OnePageCannotScroll)
{
    writePreview({".TopPage", "only", ".EndPage"});
    TFormPrtBoard board;
    board.PageCount = 1;
    board.show();
    auto *scroll = board.findChild<QScrollBar *>(QStringLiteral("ScrollBar1"));
    // An equal minimum and maximum leave the scroll bar no range to move in.
    EXPECT_EQ(scroll->minimum(), scroll->maximum());
    EXPECT_EQ(indicator(board), QStringLiteral("Page: 1 / 1"));
}

TEST_F(PreviewWindow, MissingFileRaisesError)
{
    TFormPrtBoard board;
    board.PageCount = 1;
    // SetUp prepares the folders and this test writes no preview, so there is no file to open.
    // Calling openPreview directly lets the exception reach EXPECT_THROW without passing through
    // Qt's event handling.
    EXPECT_THROW(board.openPreview(previewFilePath()), gw::UserError);
}
