// The two call reports over a real log and archive: the caller count list
// printed to a text file (golden CP949 files beside), its charts and its
// workbook, and the keyphone extension counts.
#include "tests/callerid/callroad_fixture.h"

#include "callerid/cid_rep1.h"
#include "callerid/cid_rep1_print.h"
#include "callerid/cid_rep2.h"
#include "core/clock.h"
#include "core/data_folder_initializer.h"
#include "data/query_routines.h"
#include "foundation/txedit.h"
#include "printing/demo_form.h"
#include "tests/support/golden.h"
#include "tests/support/paper_check.h"
#include "tests/support/xlsxread.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// Holds bare pointers, so the texts must live until add() has written them. Literals do; numbers
// built at run time need a list that outlives the call.
struct Call {
    const char *date, *time, *tel, *ext;
};

class CallReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Today is fixed at 2026.03.10, 10:00, because the month and period reports treat today's
        // calls differently from earlier ones. The clock is shared by the process, so TearDown has
        // to put it back.
        setClock([] { return QDateTime(QDate(2026, 3, 10), QTime(10, 0)); });
        RegisterCallCountTemplate();
        DataFolderInitializer::run(data.folders.dataFolder());
        DataFolderInitializer::remove(QStringLiteral("CIDPRT#1.txt"));
    }
    void TearDown() override { setClock({}); }

    // The open function decides whether the rows go to the log or the archive; everything else is
    // the same for both. Every row gets the state "√", which the export test later reads back from
    // the workbook.
    void add(void (*open)(DataTable &), const QList<Call> &calls)
    {
        DataTable table;
        open(table);
        gwdb::Table &t = table.table();
        for (const Call &c : calls) {
            t.appendBlank();
            auto set = [&](const char *f, const char *v) { t.setText(t.fieldIndex(QString::fromLatin1(f)), v); };
            set("DATE", c.date);
            set("TIME", c.time);
            set("TEL", c.tel);
            set("EXT", c.ext);
            set("STAT", cp949::encode(QStringLiteral("√")).constData());
            t.post();
            t.unlock();
        }
    }
    void archive(const QList<Call> &calls) { add(OpenCallArchiveTable, calls); }
    void log(const QList<Call> &calls) { add(OpenCallLogTable, calls); }

    // Presses a key into the focused control of the window.
    static void press(QWidget &w, Qt::Key key)
    {
        w.show();
        w.activateWindow();
        // The window is shown and activated first, since focus is needed to find the control. If
        // nothing has focus, or the focus is in another window, the key goes to the window itself.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target && target->window() == &w ? target : &w, key);
    }
    // Kind 1 is a day, 2 a month and 3 a period, and it picks both the radio button and the edit
    // at kind - 1. Kind 2 with "2026.03" fills xEditMonth. The second text is used for kind 3
    // alone, and a kind outside 1 to 3 would read past the array.
    static void choose(QWidget &w, int kind, const QString &first, const QString &second = {})
    {
        w.findChild<QRadioButton *>(QStringLiteral("RadioButtonKind%1").arg(kind))->click();
        const char *edits[] = {"xEditDay", "xEditMonth", "xEditFrom"};
        w.findChild<TxEdit *>(QLatin1String(edits[kind - 1]))->SetText(first);
        if (kind == 3)
            w.findChild<TxEdit *>(QStringLiteral("xEditTo"))->SetText(second);
    }

    QByteArray printDay(const QString &day)
    {
        // The answers must be queued before F12, because the dialogs come up while the key is
        // being handled.
        answerPrint(64);
        const QString out = data.folders.programFolder() + QStringLiteral("counts.txt");
        TFormCIDRep1 report;
        choose(report, 1, day);
        press(report, Qt::Key_F12);
        QFile f(out);
        // On failure the message lists the prompts nobody answered, which points at a dialog the
        // test did not expect. The function then returns empty bytes.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << data.prompts.unanswered().join(',').toStdString();
        return f.readAll();
    }
    // The print dialog's answers: to the text file counts.txt, the bottom
    // margin given.
    void answerPrint(int bottom)
    {
        // The dialog answer is queued first and the file name second, the order in which printing
        // asks for them. The button is clicked inside the answer, so its result is the dialog's
        // own.
        data.prompts.answerDialog([bottom](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("EditBottom"))->setText(QString::number(bottom));
            d->findChild<QLineEdit *>(QStringLiteral("EditDupe"))->setText(QStringLiteral("1"));
            d->findChild<QPushButton *>(QStringLiteral("BitBtnDoc"))->click();
            return d->result();
        });
        const QString out = data.folders.programFolder() + QStringLiteral("counts.txt");
        // Removes the output of an earlier print, so that a print that writes nothing cannot be
        // mistaken for a good one.
        QFile::remove(out);
        data.prompts.answerFile(out);
    }

    // Runs a chart command and returns the chart window's inputs.
    struct Chart {
        QStringList labels;
        QList<qint64> values;
        QString title;
        bool shown = false;
    };
    // Copies the inputs out while the chart window exists and rejects it without showing it. If
    // the key opens no dialog, shown stays false and the queued answer remains, so a caller
    // expecting that must clear the prompts before the next command.
    Chart chart(QDialog &report, Qt::Key key)
    {
        Chart c;
        data.prompts.answerDialog([&](QDialog *d) {
            auto *demo = qobject_cast<TDemoForm *>(d);
            c.shown = demo != nullptr;
            if (demo) {
                c.labels = demo->Labels;
                c.values = demo->Values;
                c.title = demo->ChartTitle;
            }
            return int(QDialog::Rejected);
        });
        press(report, key);
        return c;
    }

    // Answers the export dialog with F12 and then supplies the file name. The returned rows
    // include the heading, so two calls give three rows.
    QJsonArray exported(QDialog &report, Qt::Key key, const QString &name)
    {
        const QString path = data.folders.programFolder() + name;
        data.prompts.answerDialog([](QDialog *d) {
            d->show();
            // Without an active window there is no focus widget to take F12; the dialog itself is
            // the fallback.
            QApplication::setActiveWindow(d);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_F12);
            EXPECT_FALSE(d->isVisible());
            return d->result();
        });
        data.prompts.answerFile(path);
        press(report, key);
        const QJsonObject book = testsupport::readXlsx(path);
        EXPECT_TRUE(book.value("ok").toBool()) << book.value("error").toString().toStdString();
        return book.value("rows").toArray();
    }

    CallRoadData data;
};

QString golden(const char *name) { return QStringLiteral(GW_TEST_SOURCE_DIR "/golden/") + QLatin1String(name); }

TEST_F(CallReports, CountListsEqualTheGoldenFiles)
{
    archive({{"2026.03.02", "09:00:00", "0212345678", ""}, {"2026.03.02", "09:05:00", "0212345678", ""},
             {"2026.03.03", "09:00:00", "01011112222", ""}, {"2026.03.03", "09:01:00", "", ""},
             {"2026.03.03", "09:02:00", "0317778888", ""}, {"2026.03.03", "09:03:00", "", ""},
             {"2026.03.03", "09:04:00", "0212345678", ""},
             {"2026.03.04", "09:00:00", "01011112222", ""}, {"2026.03.04", "09:01:00", "", ""},
             {"2026.03.04", "09:02:00", "0317778888", ""}, {"2026.03.04", "09:03:00", "0212345678", ""},
             {"2026.03.04", "09:04:00", "0801234567", ""}, {"2026.03.04", "09:05:00", "0801234567", ""}});
    struct Case {
        const char *day;
        const char *file;
        const char *closing;
    };
    // The closing figure counts different numbers, not calls. On 2026.03.02 one number called
    // twice, giving (1). On 2026.03.03 there are three numbers and two withheld calls, which
    // together count as one more, giving (4). On 2026.03.04 the 080 number called twice among
    // five, giving (5).
    const Case cases[] = {
        {"2026.03.01", "cid_counts_0.txt", "(0)"},
        {"2026.03.02", "cid_counts_1.txt", "(1)"},
        {"2026.03.03", "cid_counts_4.txt", "(4)"},
        {"2026.03.04", "cid_counts_5.txt", "(5)"},
    };
    for (const Case &c : cases) {
        const QByteArray printed = printDay(QString::fromLatin1(c.day));
        ExpectGolden(printed, golden(c.file));
        EXPECT_TRUE(printed.contains(c.closing)) << c.day;
    }
    // The withheld calls are one number printed as such.
    EXPECT_TRUE(printDay("2026.03.03").contains(cp949::encode(QStringLiteral("미표시"))));
    // The counterpart for a day without calls, so the label is known to come from the withheld
    // calls and not from the template.
    EXPECT_FALSE(printDay("2026.03.01").contains(cp949::encode(QStringLiteral("미표시"))));
}

TEST_F(CallReports, MonthCountsTheLogBeforeTodayButNotToday)
{
    archive({{"2026.03.02", "09:00:00", "0212345678", ""}, {"2026.02.28", "09:00:00", "0212345678", ""}});
    log({{"2026.03.08", "09:00:00", "0212345678", ""}, {"2026.03.09", "09:00:00", "01011112222", ""},
         {"2026.03.10", "09:00:00", "0212345678", ""}});
    TFormCIDRep1 report;
    choose(report, 2, QStringLiteral("2026.03"));
    const Chart perNumber = chart(report, Qt::Key_F9);
    ASSERT_TRUE(perNumber.shown);
    EXPECT_EQ(perNumber.labels, QStringList({"01011112222", "0212345678"}));
    // 0212345678 counts 03.02 from the archive and 03.08 from the log. The call of 02.28 is
    // outside the month and the one of 03.10 is today's, which leaves 1 + 2 = 3 in the title.
    EXPECT_EQ(perNumber.values, QList<qint64>({1, 2}));
    EXPECT_EQ(perNumber.title, "기간별 발신자 현황 ( 월별: 2026.03 )   전체 콜수 : 3");
    EXPECT_FALSE(report.isVisible());   // the window closes after its chart

    // A day still in the log counts today's calls.
    TFormCIDRep1 today;
    choose(today, 1, QStringLiteral("2026.03.10"));
    // Asked for as a single day, today is counted, unlike in the month above.
    EXPECT_EQ(chart(today, Qt::Key_F9).values, QList<qint64>({1}));

    // Weekdays of a period: 03.02 Monday, 03.08 Sunday, 03.09 Monday.
    TFormCIDRep1 period;
    choose(period, 3, QStringLiteral("2026.03.01"), QStringLiteral("2026.03.10"));
    const Chart weekdays = chart(period, Qt::Key_F10);
    EXPECT_EQ(weekdays.labels.first(), "월요일");
    // The period runs to 03.10, yet today's call is left out here too: two Mondays and one Sunday
    // make the total of 3.
    EXPECT_EQ(weekdays.values, QList<qint64>({2, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(weekdays.title, "기간별 발신자 현황 ( 기간별: 2026.03.01 ~ 2026.03.10 )   전체 콜수 : 3");
}

// The charts count many calls of one number or one day across both tables,
// withheld calls as one number.
TEST_F(CallReports, ChartsAddEveryCallOfANumberAndOfADay)
{
    archive({{"2026.03.02", "09:00:00", "0212345678", ""}, {"2026.03.02", "09:01:00", "", ""},
             {"2026.03.02", "09:02:00", "0212345678", ""}, {"2026.03.03", "09:00:00", "01011112222", ""},
             {"2026.03.03", "09:01:00", "", ""}});
    // The log has a call on 03.02 as well, a day already in the archive, so one day and one number
    // must be added up across both tables.
    log({{"2026.03.02", "10:00:00", "0212345678", ""}, {"2026.03.09", "09:00:00", "", ""}});
    TFormCIDRep1 perNumber;
    choose(perNumber, 3, QStringLiteral("2026.03.01"), QStringLiteral("2026.03.09"));
    const Chart numbers = chart(perNumber, Qt::Key_F9);
    EXPECT_EQ(numbers.labels, QStringList({"미표시", "01011112222", "0212345678"}));
    // Withheld calls are two archived and one logged, 0212345678 the same, and 01011112222 has
    // one: 3 + 1 + 3 = 7. The blank number sorts first.
    EXPECT_EQ(numbers.values, QList<qint64>({3, 1, 3}));
    EXPECT_TRUE(numbers.title.endsWith("전체 콜수 : 7")) << numbers.title.toStdString();

    // 03.02 and 03.09 Mondays, 03.03 a Tuesday.
    TFormCIDRep1 perWeekday;
    choose(perWeekday, 2, QStringLiteral("2026.03"));
    const Chart weekdays = chart(perWeekday, Qt::Key_F10);
    // Monday takes three archived calls and one logged on 03.02 plus one on 03.09, which makes 5;
    // Tuesday has the two of 03.03.
    EXPECT_EQ(weekdays.values, QList<qint64>({5, 2, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(weekdays.title.endsWith("전체 콜수 : 7")) << weekdays.title.toStdString();
}

// Calls counted per number print exactly as the calls themselves, page
// breaks and the closing lines included, whatever page a list ends on.
TEST_F(CallReports, CountedCallsPrintAsTheCallsThemselves)
{
    QList<Call> calls;
    // Keeps the number texts alive, since the calls below store pointers into them. All have ten
    // digits, 0200000100 to 0200000123, so TEL <= ? in text order takes exactly the first n.
    QList<QByteArray> numbers;
    for (int i = 0; i < 24; ++i)
        numbers << "0200000" + QByteArray::number(100 + i);
    for (const QByteArray &n : numbers)
        for (const char *time : {"09:00:00", "10:00:00"})
            calls.append({"2026.03.02", time, n.constData(), ""});
    archive(calls);
    // Drives the printer class directly with a query of its own, bypassing the report window. The
    // query is declared before the printer that points to it, so it outlives it.
    auto print = [&](const QString &sql, const QByteArray &last, int bottom) {
        SqlQuery query(data.folders.dataFolder());
        RunQuery(query, sql, {QString::fromLatin1(last)});
        answerPrint(bottom);
        TCIDPrt1 prt;
        prt.Table = &query;
        prt.PrintCallCounts(QStringLiteral("counts"));
        QFile f(data.folders.programFolder() + QStringLiteral("counts.txt"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    // Bottom margins that leave pages of a few body lines each.
    int pages = 0;
    for (int bottom : {71, 73, 75}) {
        // Growing the list by one number at a time moves its end down the page and over each
        // break. For n numbers the first query gives 2n rows and the second n rows with a count of
        // 2, and both must print the same bytes.
        for (int n = 1; n <= numbers.size(); ++n) {
            const QByteArray each = print(QStringLiteral("SELECT TEL FROM CIDLOG1 WHERE TEL <= ? ORDER BY TEL"),
                                          numbers.at(n - 1), bottom);
            const QByteArray counted =
                print(QStringLiteral("SELECT TEL, COUNT(*) AS N FROM CIDLOG1 WHERE TEL <= ? GROUP BY TEL ORDER BY TEL"),
                      numbers.at(n - 1), bottom);
            // Compared as a bool so that a failure names the case instead of dumping two whole
            // listings, and stops the loop at the first difference.
            ASSERT_TRUE(counted == each) << n << " numbers, bottom margin " << bottom;
            pages = std::max(pages, int(each.count(cp949::encode(QStringLiteral("페이지 :")))));
        }
    }
    // Guards the test itself: if the margins left room for everything on one page, the page breaks
    // would never have been compared.
    EXPECT_GE(pages, 3);   // the lists ran over several pages
}

// The caller count list from a printer at its presets: every number, count
// and name on A4, no row over another.
TEST_F(CallReports, CountListComesOutWholeOnThePaper)
{
    // Thirty numbers with three calls each make 90 calls but 30 printed rows. The list must stay
    // alive until archive() has copied the texts its calls point to.
    QList<QByteArray> tels;
    for (int i = 0; i < 30; ++i)
        tels << "0101234" + QByteArray::number(1000 + i);
    QList<Call> calls;
    for (const QByteArray &tel : tels)
        for (const char *time : {"09:00:00", "10:00:00", "11:00:00"})
            calls.append({"2026.03.02", time, tel.constData(), "12"});
    archive(calls);
    TFormCIDRep1 report;
    choose(report, 1, QStringLiteral("2026.03.02"));
    const PaperRun run = printOnPaper(data.prompts, data.folders.programFolder(), [&] { press(report, Qt::Key_F12); });
    EXPECT_TRUE(run.problems.isEmpty()) << paperReport(run.problems);
    // The last number in order, so finding it shows that the list was printed to its end. It is
    // stored as 01012341029 and printed with hyphens.
    EXPECT_TRUE(run.text.contains(QStringLiteral("010-1234-1029"))) << run.text.left(3000).toStdString();
}

TEST_F(CallReports, CallsExportAsTextCells)
{
    archive({{"2026.03.02", "09:00:00", "0212345678", ""}});
    log({{"2026.03.09", "10:00:00", "01011112222", ""}});
    TFormCIDRep1 report;
    choose(report, 2, QStringLiteral("2026.03"));
    const QJsonArray rows = exported(report, Qt::Key_F11, QStringLiteral("calls.xlsx"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).toArray().at(0).toObject().value("v").toString(), "발신일자");
    EXPECT_EQ(rows.at(1).toArray().at(2).toObject().value("v").toString(), "0212345678");
    EXPECT_EQ(rows.at(2).toArray().at(2).toObject().value("v").toString(), "01011112222");
    // A text cell, not a number, or the leading zero of the telephone number would be lost.
    EXPECT_EQ(rows.at(2).toArray().at(2).toObject().value("t").toString(), "s");
    EXPECT_EQ(rows.at(2).toArray().at(3).toObject().value("v").toString(), "√");
    EXPECT_TRUE(report.isVisible());   // the window stays open after the export
}

TEST_F(CallReports, KeyphoneCountsAddLogAndArchive)
{
    archive({{"2026.03.02", "09:00:00", "0212345678", "301"}, {"2026.03.03", "09:00:00", "0212345678", "301"},
             {"2026.03.04", "09:00:00", "0212345678", "301"}, {"2026.03.05", "09:00:00", "0212345678", "301"},
             {"2026.03.06", "09:00:00", "0212345678", "301"}, {"2026.03.06", "09:30:00", "0212345678", "302"},
             {"2026.02.27", "09:30:00", "0212345678", "302"}, {"2026.03.06", "09:40:00", "0212345678", ""}});
    log({{"2026.03.09", "09:00:00", "01011112222", "301"}, {"2026.03.09", "09:01:00", "01011112222", "301"},
         {"2026.03.10", "09:00:00", "01011112222", "301"}, {"2026.03.10", "09:01:00", "01011112222", "301"},
         {"2026.03.10", "09:02:00", "01011112222", "301"}, {"2026.03.10", "09:02:00", "", "303"}});
    TFormCIDRep2 report;
    auto *chartButton = report.findChild<QPushButton *>(QStringLiteral("BitBtnChart"));
    // Disabled until a listing has found rows, and disabled again when a later one finds none.
    EXPECT_FALSE(chartButton->isEnabled());
    choose(report, 2, QStringLiteral("2026.03"));
    press(report, Qt::Key_F5);
    auto *grid = report.findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(grid->rowCount(), 3);
    // The grid pads the extension to five characters, while the chart labels and the workbook
    // below have the bare "301".
    EXPECT_EQ(grid->item(0, 0)->text(), "  301");
    // Today's three calls are counted here, unlike in the caller count report for a month. The
    // call without an extension gets no row, and the 302 call of 02.27 falls outside the month.
    EXPECT_EQ(grid->item(0, 1)->text(), "10");   // 5 archived + 5 logged
    EXPECT_EQ(grid->item(1, 1)->text(), "1");
    EXPECT_TRUE(chartButton->isEnabled());

    // The chart needs the "SYS" right.
    session().setUser(QStringLiteral("kim"), {QStringLiteral("ADD")}, false);
    EXPECT_FALSE(chart(report, Qt::Key_F11).shown);
    EXPECT_EQ(data.prompts.messages().size(), 1);
    session().setLoginsOff();
    // The refused command left its dialog answer queued. Unless cleared, it would be used up by
    // the next chart, whose own answer would then never run.
    data.prompts.clear();
    const Chart c = chart(report, Qt::Key_F11);
    ASSERT_TRUE(c.shown);
    EXPECT_EQ(c.labels, QStringList({"301", "302", "303"}));
    EXPECT_EQ(c.values, QList<qint64>({10, 1, 1}));
    // The title's total is the sum of the bars: 10 + 1 + 1 = 12.
    EXPECT_EQ(c.title, "키폰별 처리 현황 ( 월별: 2026.03 )   전체 건수 : 12");

    const QJsonArray rows = exported(report, Qt::Key_F12, QStringLiteral("ext.xlsx"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0).toArray().at(1).toObject().value("v").toString(), "처리건수");
    EXPECT_EQ(rows.at(1).toArray().at(0).toObject().value("v").toString(), "301");
    EXPECT_EQ(rows.at(1).toArray().at(1).toObject().value("v").toString(), "10");
    // Counts are exported as text cells too, so the workbook holds "10" as a string.
    EXPECT_EQ(rows.at(1).toArray().at(1).toObject().value("t").toString(), "s");

    // A day without calls: nothing to chart or save.
    choose(report, 1, QStringLiteral("2026.03.01"));
    // Reuses the same window, so the old rows and both buttons have to be reset by the empty
    // result.
    press(report, Qt::Key_F5);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_FALSE(chartButton->isEnabled());
    EXPECT_FALSE(report.findChild<QPushButton *>(QStringLiteral("BitBtnXls"))->isEnabled());
}

TEST_F(CallReports, KeyphoneCountsOpenInTheScreenCentre)
{
    // Opened over a window in the screen's corner, it stands in the centre.
    QWidget opener;
    opener.setGeometry(10, 40, 300, 200);
    opener.show();
    // A dialog with a parent is normally placed over that parent, here near the top left corner,
    // so a plain default would fail the check. Being declared after the opener, the report is
    // destroyed first and is never deleted by its parent.
    TFormCIDRep2 report(&opener);
    report.show();
    // Lets pending show and move events run before the frame is measured.
    QCoreApplication::processEvents();
    const QPoint centre = report.screen()->availableGeometry().center();
    // The distance is horizontal plus vertical, so being 2 pixels off both ways still passes. That
    // leaves room for rounding and for the window frame.
    EXPECT_LE((report.frameGeometry().center() - centre).manhattanLength(), 4)
        << report.frameGeometry().center().x() << "," << report.frameGeometry().center().y();
}

} // namespace
