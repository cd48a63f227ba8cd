// The report drivers: page breaks, copies, cancel, ranges, sub-reports and
// the page-per-record driver, all run to the preview file and read back.
#include "printing/db_report2.h"
#include "printing/preview_file.h"
#include "printing/prt_stat.h"
#include "tests/printing/print_fixture.h"

#include <QCheckBox>
#include <QGroupBox>

using namespace printing;
using namespace printing::test;

namespace {

// Rows are numbered from 1, so record i always carries the name 고객i, and a test can read a record
// number straight off a printed name. With n = 0 the list is empty.
QList<Row> customers(int n)
{
    QList<Row> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({QStringLiteral("고객%1").arg(i), QStringLiteral("주소%1").arg(i)});
    return rows;
}

// The pages of REPORT.BAK as decoded lines.
QList<QStringList> previewPages(const QString &programFolder)
{
    const QList<QByteArray> records = readPreviewRecords(programFolder + QStringLiteral("REPORT.BAK"));
    QList<QStringList> pages;
    for (const QByteArray &r : records) {
        // Marks are compared on a trimmed copy, while text records are decoded untrimmed so that
        // their leading blanks still count in the comparisons.
        const QByteArray t = r.trimmed();
        // Either mark opens a page. The file must start with one of them, because a text record
        // goes to pages.last(), which needs a page to exist.
        if (t == ".TopPage" || t == ".NewPage")
            pages.append(QStringList());
        else if (t != ".EndPage")
            pages.last().append(cp949::decode(r));
    }
    return pages;
}

} // namespace

class ReportDriver : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        writeFile(sysFile(QStringLiteral("TESTPRT#1.TXT")), CustomerList::templateBytes());
    }
    // Preview run with the page cut to `lastLine` rows and `copies` copies.
    void answerPreviewRun(int lastLine, int copies, const QString &range = {})
    {
        // The lambda runs only when the dialog opens, after this method has returned, so it
        // captures its values by copy.
        answerSetup(QStringLiteral("BitBtnScr"), [=](QDialog *d) {
            // The box takes what is left of 90 rows: lastLine 10 enters 80, lastLine 60 enters 30.
            setBox(d, "EditBottom", QString::number(90 - lastLine));
            setBox(d, "EditDupe", QString::number(copies));
            if (!range.isEmpty())
                setBox(d, "ComboBoxTarget", range);
        });
        // Queued second because the preview opens only after the setup dialog has been answered.
        answerPreview();
    }
};

TEST_F(ReportDriver, PageBreaksLeaveRoomForTheFoot)
{
    ListSource source(customers(10));
    CustomerList list(source, 4);
    answerPreviewRun(10, 1);
    ASSERT_TRUE(list.run());
    const auto pages = previewPages(folders.programFolder());
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(previewIndicator, QStringLiteral("Page: 1 / 3"));
    // Head (3 rows), four bodies (rows 4..7), foot; last page: two bodies.
    EXPECT_EQ(pages[0].size(), 3 + 4 + 3);
    EXPECT_EQ(pages[1].size(), 3 + 4 + 3);
    EXPECT_EQ(pages[2].size(), 3 + 2 + 3);
    EXPECT_EQ(pages[1][1], QStringLiteral("일자: 2026.12.17  쪽:   2"));
    // Index 3 is the first line after the three head lines. Pages one and two used up records 1 to
    // 8, so record 9 comes first here.
    EXPECT_TRUE(pages[2][3].contains(QStringLiteral("고객9")));
    // Three head lines and two bodies fill indexes 0 to 4, so the foot starts at 5 and its total
    // is the second foot line.
    EXPECT_EQ(pages[2][6], QStringLiteral("합계: 10   명"));
    // No row ever passed the last line.
    for (const auto &[row, line] : list.printed)
        EXPECT_LE(row, 10);
}

// The copy count repeats the whole report: the start event fires again, the table goes back to
// record 1 and the head is printed anew. Three records in two copies therefore give six bodies on
// two pages.
TEST_F(ReportDriver, CopiesStartAgainOnANewPage)
{
    ListSource source(customers(3));
    CustomerList list(source);
    answerPreviewRun(60, 2);
    ASSERT_TRUE(list.run());
    EXPECT_EQ(list.starts, 2);
    EXPECT_EQ(list.bodyRecords, (QList<int>{1, 2, 3, 1, 2, 3}));
    const auto pages = previewPages(folders.programFolder());
    ASSERT_EQ(pages.size(), 2); // no page after the second copy
    EXPECT_EQ(pages[0].size(), pages[1].size());
    EXPECT_EQ(pages[1][0], QStringLiteral("   고객목록"));
    EXPECT_EQ(previewIndicator, QStringLiteral("Page: 1 / 2"));
}

TEST_F(ReportDriver, CancelStopsAfterTheCurrentRecordAndShowsWhatWasMade)
{
    ListSource source(customers(10));
    CustomerList list(source);
    bool running = false;
    bool statusHidden = false;
    // Runs inside the report after each body, which is the only point where the test can act while
    // printing is still under way.
    list.afterBody = [&](int seq) {
        // Sampled here because the flag is expected to be false again once the run has returned.
        running = reportRunning();
        if (seq != 2)
            return;
        // The driver owns the status window and the test holds no pointer to it, so it is looked
        // up among the application's top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *stat = qobject_cast<TFormPrtStat *>(w)) {
                EXPECT_EQ(stat->findChild<QGroupBox *>(QStringLiteral("GroupBoxPrtStat"))->title(),
                          QStringLiteral("고객목록"));
                stat->findChild<QPushButton *>(QStringLiteral("BitBtnCancel"))->click();
                // Read straight after the click: the click itself must hide the window, not some
                // later step of the run. The object still exists at this point, so its status text
                // can be checked too.
                statusHidden = stat->isHidden();
                EXPECT_EQ(stat->statusText(), QStringLiteral("인쇄가 취소되었습니다."));
            }
        }
    };
    // Two copies are asked for so that the cancel has a second copy to suppress.
    answerPreviewRun(60, 2);
    ASSERT_TRUE(list.run());
    EXPECT_TRUE(running);
    EXPECT_FALSE(reportRunning());
    EXPECT_TRUE(statusHidden);
    EXPECT_EQ(list.bodyRecords, (QList<int>{1, 2}));
    EXPECT_EQ(list.starts, 1); // no second copy
    const auto pages = previewPages(folders.programFolder());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].size(), 3 + 2); // head and two bodies, no foot
    EXPECT_EQ(previewIndicator, QStringLiteral("Page: 1 / 1"));
    // The status window must be gone after the run, not merely hidden as it was right after the
    // click.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFormPrtStat *>(w), nullptr);
    // A cancelled run must still close the table it opened, so both counts are one.
    EXPECT_EQ(source.begun, 1);
    EXPECT_EQ(source.ended, 1);
}

// The range 현재이하 prints from the current record to the end: starting on record 3 of 4 gives 3 and
// 4. The table must then return to record 3, although printing moved it on.
TEST_F(ReportDriver, RangeFromCurrentRecordAndRestore)
{
    ListSource source(customers(4));
    source.goTo(3);
    CustomerList list(source);
    // Set in each test here that picks a range in the dialog.
    list.report.FreeTarget = true;
    answerPreviewRun(60, 1, QStringLiteral("현재이하"));
    ASSERT_TRUE(list.run());
    EXPECT_EQ(list.bodyRecords, (QList<int>{3, 4}));
    EXPECT_EQ(source.recordNumber(), 3);
}

// The mode alone limits the run, as no range is chosen in the dialog. A single record still gets
// the full frame: three head lines, one body and three foot lines.
TEST_F(ReportDriver, ModeOnePrintsTheCurrentRecordOnly)
{
    ListSource source(customers(4));
    source.goTo(2);
    CustomerList list(source);
    list.report.Mode = QStringLiteral("ONE");
    answerPreviewRun(60, 1);
    ASSERT_TRUE(list.run());
    EXPECT_EQ(list.bodyRecords, (QList<int>{2}));
    const auto pages = previewPages(folders.programFolder());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].size(), 3 + 1 + 3);
    EXPECT_EQ(source.recordNumber(), 2);
}

// With no records the body is skipped but head and foot still come out, three lines each. Index 4
// is the second foot line, where the count 0 is padded with blanks to the same five columns as the
// 10 of the ten-record test.
TEST_F(ReportDriver, EmptyTablePrintsHeadAndClosingFoot)
{
    ListSource source({});
    CustomerList list(source);
    answerPreviewRun(60, 1);
    ASSERT_TRUE(list.run());
    const auto pages = previewPages(folders.programFolder());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].size(), 3 + 3);
    EXPECT_EQ(pages[0][4], QStringLiteral("합계: 0    명"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// The sub-table is walked from its first row again for every main record, and its end event closes
// each walk. Two main records over the rows a and b give a, b, end twice.
TEST_F(ReportDriver, SubReportAfterEachBody)
{
    ListSource source(customers(2));
    ListSource sub({{QStringLiteral("a"), {}}, {QStringLiteral("b"), {}}});
    CustomerList list(source);
    list.report.SubTable = &sub;
    QStringList events;
    list.report.OnSubBody = [&] { events << sub.current().name; };
    list.report.OnSubEnd = [&] { events << QStringLiteral("end"); };
    answerPreviewRun(60, 1);
    ASSERT_TRUE(list.run());
    EXPECT_EQ(events, (QStringList{"a", "b", "end", "a", "b", "end"}));
}

// A cancelled file prompt leads back to the setup dialog instead of ending the run, so two setup
// answers are queued around one file answer. Closing the second dialog leaves the result mode
// empty and nothing printed.
TEST_F(ReportDriver, RepeatedDialogAfterCancelledSaveAndCancel)
{
    ListSource source(customers(2));
    CustomerList list(source);
    answerSetup(QStringLiteral("BitBtnDoc"));   // the save dialog is cancelled: LOOP
    prompts.cancelFile();
    answerSetup(QStringLiteral("BitBtnCancel")); // then the dialog is closed
    ASSERT_TRUE(list.run());
    EXPECT_EQ(list.report.ResultMode, QString());
    EXPECT_TRUE(list.printed.isEmpty());
    EXPECT_TRUE(prompts.unanswered().isEmpty());
}

// The query variant must honour the range and restore the position like the table driver: from row
// 2 of 3 it prints 2 and 3, then stands on 2 again.
TEST_F(ReportDriver, QueryDriverPositionsByRowNumber)
{
    ListSource query(customers(3));
    query.goTo(2);
    TxDBReportSQL report;
    report.ReportName = QLatin1String(CustomerList::kName);
    report.Query = &query;
    report.FreeTarget = true;
    QList<int> rows;
    // Printing at CurrentRow + 1 puts each body one row below the last.
    report.OnBody = [&] { rows << int(query.recordNumber()); report.Prt->PrintAt(report.Prt->CurrentRow + 1, 1, QByteArray("x")); };
    answerPreviewRun(60, 1, QStringLiteral("현재이하"));
    report.Run();
    EXPECT_EQ(rows, (QList<int>{2, 3}));
    EXPECT_EQ(query.recordNumber(), 2);
}

// Shares the set-up of the tests above but runs the driver that gives each record a page of its
// own. The helper returns the record numbers in the order they were printed.
class PagePerRecord : public ReportDriver {
protected:
    QList<int> run(ListSource &source, const QString &range, int copies, bool allRecords)
    {
        TxDBReport2 report;
        report.Title = QStringLiteral("카드");
        report.ReportName = QLatin1String(CustomerList::kName);
        report.Table = &source;
        report.AllRecords = allRecords;
        QList<int> printed;
        int before = 0;
        report.OnBeforePrint = [&] { ++before; };
        report.OnPrintRecord = [&] {
            printed << int(source.recordNumber());
            // Fixed at row 1, column 1, since each record starts on a fresh page.
            report.Prt->PrintAt(1, 1, cp949::encode(source.current().name));
        };
        answerPreviewRun(60, copies, range);
        report.Run();
        // The before-print event belongs to the record, not to the job: it fires once for each
        // record printed, copies included.
        EXPECT_EQ(before, printed.size());
        EXPECT_EQ(report.ResultMode, QStringLiteral("SCR"));
        return printed;
    }
};

// Without AllRecords only the current record is printed, once per copy, so three copies of record
// 2 make three pages.
TEST_F(PagePerRecord, CurrentRecordOncePerCopy)
{
    ListSource source(customers(3));
    source.goTo(2);
    EXPECT_EQ(run(source, {}, 3, false), (QList<int>{2, 2, 2}));
    const auto pages = previewPages(folders.programFolder());
    ASSERT_EQ(pages.size(), 3);
    for (const auto &page : pages)
        EXPECT_EQ(page, QStringList{QStringLiteral("고객2")});
    EXPECT_EQ(previewIndicator, QStringLiteral("Page: 1 / 3"));
}

// AllRecords ignores the current position and starts at record 1. Copies follow each other as
// whole sets, 1, 2, 3 and then 1, 2, 3, not record by record.
TEST_F(PagePerRecord, AllRecordsTwiceEndsAtTheEnd)
{
    ListSource source(customers(3));
    source.goTo(2);
    EXPECT_EQ(run(source, {}, 2, true), (QList<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(previewPages(folders.programFolder()).size(), 6);
    // Here the table stays at its end; this driver does not go back to record 2 as the list driver
    // would.
    EXPECT_TRUE(source.eof());
}

TEST_F(ReportDriver, RepeatedDialogPrintsFromTheSavedRecordEachTime)
{
    ListSource source(customers(4));
    source.goTo(3);
    CustomerList list(source);
    list.report.FreeTarget = true;
    // The ticked loop box brings the dialog back after the preview, so a second pair of answers is
    // queued below.
    answerSetup(QStringLiteral("BitBtnScr"), [](QDialog *d) {
        setBox(d, "ComboBoxTarget", QStringLiteral("현재이하"));
        d->findChild<QCheckBox *>(QStringLiteral("CheckBoxLoopMenu"))->setChecked(true);
    });
    answerPreview();
    // This round leaves the range box alone, yet records 3 and 4 print again: the earlier choice
    // is kept and the table went back to record 3 between the rounds.
    answerSetup(QStringLiteral("BitBtnScr"), [](QDialog *d) {
        auto *loop = d->findChild<QCheckBox *>(QStringLiteral("CheckBoxLoopMenu"));
        EXPECT_TRUE(loop->isChecked()); // kept for the report
        // Unticked so that the run ends after this round.
        loop->setChecked(false);
    });
    answerPreview();
    ASSERT_TRUE(list.run());
    EXPECT_EQ(list.bodyRecords, (QList<int>{3, 4, 3, 4}));
    EXPECT_TRUE(prompts.unanswered().isEmpty());
}

TEST_F(ReportDriver, CheckPageBreakInsideALongBody)
{
    ListSource source(customers(3));
    CustomerList list(source, 4);
    // Each body puts three lines and checks for a break before each.
    list.report.OnBody = [&] {
        TxPrtOn &prt = *list.report.Prt;
        for (int i = 0; i < 3; ++i) {
            // Checked before every line, so a page may end in the middle of a record: page one
            // takes all of record 1 and the first line of record 2.
            list.report.CheckPageBreak();
            prt.PrintAt(prt.CurrentRow + 1, 1, QByteArray("body"));
            // Logged by hand because this handler replaces the list's own body; the row check
            // below reads this log.
            list.printed.append({prt.CurrentRow, "body"});
        }
    };
    answerPreviewRun(10, 1);
    ASSERT_TRUE(list.run());
    for (const auto &[row, line] : list.printed)
        EXPECT_LE(row, 10);
    const auto pages = previewPages(folders.programFolder());
    ASSERT_EQ(pages.size(), 3); // 4 body lines per page: 4 + 4 + 1
    EXPECT_EQ(pages[0].mid(3, 4), QStringList(4, QStringLiteral("body")));
    EXPECT_EQ(pages[2].mid(3, 1), QStringList{QStringLiteral("body")});
}

// The events the print classes rarely set: a group break, a last page
// before the closing foot, starting again at the end of the data, and a
// closing event in place of the foot (which then also leaves the foot out
// of page breaks). Calls are logged as S start, H<page> head, B<record>
// body, F foot, E end.
TEST_F(ReportDriver, BreakLastPageEofAndEndEvents)
{
    struct Case {
        const char *name;
        int lastLine;
        int footLines;
        // Installs the events under test. It also gets the source, because the break condition
        // depends on the current record.
        std::function<void(TxDBReport &, ListSource &)> set;
        QStringList calls;
        int pages;
    };
    int eofAnswers = 0;
    const Case cases[] = {
        {"break before record 3", 60, 0,
         [](TxDBReport &r, ListSource &s) { r.OnBreak = [&s] { return s.recordNumber() == 3; }; },
         {"S", "H1", "B1", "B2", "F", "H2", "B3", "F"}, 2},
        {"no break asked", 60, 0,
         [](TxDBReport &r, ListSource &) { r.OnBreak = [] { return false; }; },
         {"S", "H1", "B1", "B2", "B3", "F"}, 1},
        {"last page", 60, 0,
         [](TxDBReport &r, ListSource &) { r.OnLastPage = [] { return true; }; },
         {"S", "H1", "B1", "B2", "B3", "H2", "F"}, 2},
        {"eof starts again once, then ends without a foot", 60, 0,
         [&eofAnswers](TxDBReport &r, ListSource &) {
             // Reset when the case is set up, so the count starts at zero for its run.
             eofAnswers = 0;
             // True only at the first end of the data. Records 1 to 3 then run again on the same
             // page with no new start or head; the second end gets false and finishes the report.
             r.OnEof = [&eofAnswers] { return ++eofAnswers == 1; };
         },
         {"S", "H1", "B1", "B2", "B3", "B1", "B2", "B3"}, 1},
        {"end in place of the foot", 60, 0,
         [](TxDBReport &r, ListSource &) { r.OnEnd = [&r] { r.Prt->PrintAt(r.Prt->CurrentRow + 1, 1, QByteArray("E")); }; },
         {"S", "H1", "B1", "B2", "B3", "E"}, 1},
        {"end: page breaks without a foot", 3, 2,
         [](TxDBReport &r, ListSource &) { r.OnEnd = [&r] { r.Prt->PrintAt(r.Prt->CurrentRow + 1, 1, QByteArray("E")); }; },
         {"S", "H1", "B1", "H2", "B2", "H3", "B3", "E"}, 3},
        {"page breaks with the foot", 3, 2, [](TxDBReport &, ListSource &) {},
         {"S", "H1", "B1", "F", "H2", "B2", "F", "H3", "B3", "F"}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListSource source(customers(3));
        TxDBReport report;
        report.Title = QStringLiteral("events");
        report.ReportName = QLatin1String(CustomerList::kName);
        report.FootLines = c.footLines;
        report.Table = &source;
        report.FreeTarget = false;
        QStringList calls;
        // Logs the call and prints exactly one row, which the page break cases count on.
        const auto put = [&](const QString &what) {
            calls << what;
            report.Prt->PrintAt(report.Prt->CurrentRow + 1, 1, what.toLatin1());
        };
        report.OnStart = [&] { calls << QStringLiteral("S"); };
        // Logs the page number as it stands when the head is printed, so H2 shows that the break
        // had already moved to page 2.
        report.OnHead = [&] {
            calls << QStringLiteral("H%1").arg(report.Prt->PageNo);
            report.Prt->PrintAt(1, 1, QByteArray("head"));
        };
        report.OnBody = [&] { put(QStringLiteral("B%1").arg(source.recordNumber())); };
        report.OnFoot = [&] { put(QStringLiteral("F")); };
        c.set(report, source);
        if (report.OnEnd) {
            // The handler is copied first because OnEnd is replaced next; calling report.OnEnd
            // from the wrapper would make it call itself without end.
            const ReportEvent end = report.OnEnd;
            report.OnEnd = [&calls, end] {
                calls << QStringLiteral("E");
                end();
            };
        }
        answerPreviewRun(c.lastLine, 1);
        report.Run();
        EXPECT_EQ(calls, c.calls) << calls.join(' ').toStdString();
        // Each page starts with a head, so the expected page count equals the number of H entries
        // in the log.
        EXPECT_EQ(previewPages(folders.programFolder()).size(), c.pages);
    }
    EXPECT_TRUE(prompts.unanswered().isEmpty());
}
