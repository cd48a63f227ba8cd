// The monthly attendance driven by keys and buttons over a temporary data
// folder and a set clock: the month table created and filled in name order,
// typed codes converted and counted, the start time from the clock, the red
// Sunday columns, F2 for new staff; tables read back with python3-dbfread.
#include "staff/gwn_mon.h"

#include "data/attendance_tables.h"
#include "engine/engine_settings.h"
#include "engine/table.h"
#include "foundation/record_form.h"
#include "tests/staff/gwn_fixture.h"
#include "tests/support/screen_fit.h"

#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

using namespace gw;
using namespace gw::test;

namespace {

// Each test starts with three staff entered out of name order and a month not yet opened. Once
// open() has run, row 0 of the grid is 가 and row 1 is 나, and the tests rely on those positions,
// both in the grid and in the records read back from the file.
class Attendance : public StaffFixture {
protected:
    void SetUp() override
    {
        StaffFixture::SetUp();
        RecordForm::setRightChecker([](const QString &) { return true; });
        // 나 comes before 가 here, so rows left in the order of entry would fail the name order
        // check. 다 is the one left out of the month: the remark naming leave and departure
        // together excludes, while the departure alone on 나 does not.
        addStaff({{{"GWM05", "1"}, {"GWM01", "나"}, {"GWM09", "퇴사"}},
                  {{"GWM05", "2"}, {"GWM01", "가"}},
                  {{"GWM05", "3"}, {"GWM01", "다"}, {"GWM09", "휴직후퇴사"}}});
    }
    // The window goes first, while the fixture it was opened on is still up. The right checker is
    // set on the class, not on this window, so it is emptied or it would stay in force for later
    // tests.
    void TearDown() override
    {
        form.reset();
        RecordForm::setRightChecker({});
        StaffFixture::TearDown();
    }
    // Kept apart from SetUp so that a test decides when the month is first opened. The events
    // queued by show() are handled before the test looks at the grid.
    void open()
    {
        form = std::make_unique<TFormGWNMon>();
        form->show();
        QApplication::processEvents();
    }
    // Reads the file anew at each call. An array taken before an edit does not follow it, so the
    // tests call this again after typing.
    QJsonArray month(const char *file) { return records(QStringLiteral("MONTH/") + QLatin1String(file)); }
    // The full name is needed: within the class a plain typeCell would find this member, which
    // takes no grid.
    void typeCell(int row, int column, const QString &keys) { gw::test::typeCell(form->grid(), row, column, keys); }
    // Column d is day d, as column 0 holds the name. The title item is used unchecked, so the grid
    // must keep one in all 31 day columns, even for a 30-day April.
    QList<int> redTitles()
    {
        QList<int> red;
        for (int d = 1; d <= 31; ++d)
            if (form->grid()->horizontalHeaderItem(d)->foreground().color() == QColor(Qt::red))
                red << d;
        return red;
    }

    std::unique_ptr<TFormGWNMon> form;
};

} // namespace

TEST_F(Attendance, FirstOpeningCreatesTheMonthInNameOrderWithoutStaffOnLeaveAndGone)
{
    open();
    EXPECT_TRUE(ScreenFitProblems(form.get()).isEmpty()) << ScreenFitProblems(form.get()).join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("MONTH/M202603.DBF")));
    const QJsonArray rows = month("M202603.DBF");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(field(rows, 0, "GWMON02"), QStringLiteral("가"));
    EXPECT_EQ(field(rows, 1, "GWMON02"), QStringLiteral("나"));   // "퇴" alone stays
    // The staff number is stored right-aligned in ten characters, nine blanks and the digit here;
    // the blanks are part of what is compared.
    EXPECT_EQ(field(rows, 1, "GWMON01"), QStringLiteral("         1"));
    EXPECT_EQ(rows.at(0).toObject().value("GWMON03").toString().trimmed(), QStringLiteral("0"));
    EXPECT_EQ(form->grid()->rowCount(), 2);

    // F2 adds only staff registered since.
    addStaff({{{"GWM05", "4"}, {"GWM01", "라"}}});
    // Three rows afterwards are 가, 나 and 라: the two already there are not added twice, and 다 is
    // still left out.
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F2);
    EXPECT_EQ(month("M202603.DBF").size(), 3);
    EXPECT_EQ(form->grid()->rowCount(), 3);
}

TEST_F(Attendance, TypedCodesAreConvertedAndCounted)
{
    open();
    // The digit is turned into its code on the way to the table, and column 32 shows the same
    // count that GWMON03 stores.
    typeCell(0, 5, QStringLiteral("1"));
    EXPECT_EQ(form->grid()->item(0, 5)->text(), QStringLiteral("지"));
    EXPECT_EQ(form->grid()->item(0, 32)->text(), QStringLiteral("1"));
    EXPECT_EQ(form->grid()->currentRow(), 1);   // Enter moved down
    QJsonArray rows = month("M202603.DBF");
    EXPECT_EQ(field(rows, 0, "D05"), QStringLiteral("지"));
    EXPECT_EQ(rows.at(0).toObject().value("GWMON03").toString().trimmed(), QStringLiteral("1"));

    // Typing 0 empties the day, and the count must fall back from 1 to 0, so a count that merely
    // grows with each code would fail here.
    typeCell(0, 5, QStringLiteral("0"));
    EXPECT_EQ(form->grid()->item(0, 5)->text(), QString());
    EXPECT_EQ(form->grid()->item(0, 32)->text(), QStringLiteral("0"));
    rows = month("M202603.DBF");
    EXPECT_EQ(field(rows, 0, "D05"), QString());
    EXPECT_EQ(rows.at(0).toObject().value("GWMON03").toString().trimmed(), QStringLiteral("0"));

    // The second code has a counter of its own, GWMON04. Another row is used, so row 0's edits
    // cannot account for the 1.
    typeCell(1, 7, QStringLiteral("2"));
    EXPECT_EQ(form->grid()->item(1, 7)->text(), QStringLiteral("결")) << prompts.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(month("M202603.DBF").at(1).toObject().value("GWMON04").toString().trimmed(), QStringLiteral("1"));
}

TEST_F(Attendance, StartTimeFromTheClockAndTheTimePanel)
{
    open();
    // Choosing the cell is what ties the time buttons to a day: column 5 selects D05, and the
    // start and end then go to D05S and D05E.
    form->grid()->setCurrentCell(0, 5);
    EXPECT_EQ(form->SelectedField, QStringLiteral("D05"));
    click(form.get(), "SpeedButtonStartNow");
    // The stored start is not the plain clock time: the race tests press this button at 08:57:30
    // and expect 08:56 as well.
    EXPECT_EQ(field(month("M202603.DBF"), 0, "D05S"), QStringLiteral("08:56"));
    EXPECT_EQ(label(form.get(), "LabelTimeStart"), QStringLiteral("08:56"));

    // An end hour alone gives ":00"; a minute alone the hour 12.
    click(form.get(), "EndHour18");
    EXPECT_EQ(label(form.get(), "LabelTimeEnd"), QStringLiteral("18:00"));
    // The hour button has changed the label; the set button is what the stored end is checked
    // after.
    click(form.get(), "SpeedButtonEndSet");
    EXPECT_EQ(field(month("M202603.DBF"), 0, "D05E"), QStringLiteral("18:00"));
    // Day 06 begins with no end time of its own. The 18 chosen for day 05 must not carry over, or
    // the label would read 18:30.
    form->grid()->setCurrentCell(0, 6);
    click(form.get(), "EndMinute30");
    EXPECT_EQ(label(form.get(), "LabelTimeEnd"), QStringLiteral("12:30"));
}

TEST_F(Attendance, ExactlyTheSundaysAreRed)
{
    open();
    // 1 March 2026 is a Sunday, so the others follow at steps of seven up to 29.
    EXPECT_EQ(redTitles(), (QList<int>{1, 8, 15, 22, 29}));
    // April's first Sunday is the 5th. No March Sunday falls on an April one, so a title left red
    // from the month before would show up in the list.
    click(form.get(), "SpeedButtonNext");
    EXPECT_EQ(form->ShownMonth, 4);
    EXPECT_EQ(redTitles(), (QList<int>{5, 12, 19, 26}));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("MONTH/M202604.DBF")));
}

TEST_F(Attendance, F4DeletesTheRowAndLetsGoOfItsLock)
{
    open();
    form->grid()->setFocus();
    form->grid()->setCurrentCell(0, 0);
    // The answer is laid ready before the key, because the question comes up while the key press
    // is still being handled.
    prompts.answerYes();
    QTest::keyClick(FocusedIn(form.get()), Qt::Key_F4);
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions()[0].endsWith(QStringLiteral("\r\r확실히 삭제하겠습니까?")));
    const QJsonArray rows = month("M202603.DBF");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(field(rows, 0, "GWMON02"), QStringLiteral("나"));
    EXPECT_EQ(form->grid()->rowCount(), 1);
    // Another holder of the month can take the deleted record's lock.
    DataTable other;
    OpenAttendanceMonthTable(other, QStringLiteral("202603"));
    // With the short wait a lock left behind fails the test after 200 ms instead of a minute. The
    // setting is shared by the whole process, so it is put back; the expectation in between does
    // not end the test, so that line is reached.
    gwdb::EngineSettings::setLockTimeoutMs(200);
    EXPECT_NO_THROW(other.table().lockRecord(1));
    gwdb::EngineSettings::setLockTimeoutMs(60000);
    other.table().unlock();
}

// Codes typed day after day with the arrow keys (as the note above the grid
// says) land each in its own day; a cell takes no more than its field's two
// bytes.
TEST_F(Attendance, CodesTypedWithTheArrowKeysLandEachInTheirDay)
{
    open();
    {
        // The codes are written past the window, which leaves both counts at zero. The inner block
        // closes this table before the window reads the month again.
        DataTable t;
        OpenAttendanceMonthTable(t, QStringLiteral("202603"));
        t.table().editRecord(1, [&] {
            t.table().setText(t.table().fieldIndexOrThrow(u"D01"), cp949::encode(QStringLiteral("지")));
            t.table().setText(t.table().fieldIndexOrThrow(u"D02"), cp949::encode(QStringLiteral("결")));
        });
    }
    click(form.get(), "SpeedButtonToday");   // read again
    ASSERT_EQ(form->grid()->item(0, 1)->text(), QStringLiteral("지"));
    struct Case {
        int column;   // where the keys begin
        QString keys;
        QString editor;   // the cell's editor before Enter (when checked)
        QMap<QString, QString> days;   // stored after Enter
    };
    // In the second row the first Left puts the caret before the 1, the second leaves for day 10,
    // where the 2 lands. A Hangul syllable takes two bytes in CP949, so 지 fills the cell as fully
    // as 12 does, and the next character is dropped.
    const Case cases[] = {
        {1, QStringLiteral("0→0→1→2"), {}, {{"D01", ""}, {"D02", ""}, {"D03", "지"}, {"D04", "결"}}},
        // Left inside the text moves the caret; at its start it leaves.
        {11, QStringLiteral("1←←2"), {}, {{"D10", "결"}, {"D11", "지"}}},
        {20, QStringLiteral("123"), QStringLiteral("12"), {{"D20", "12"}, {"D21", ""}}},
        {22, QStringLiteral("지결"), QStringLiteral("지"), {{"D22", "지"}, {"D23", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        form->grid()->setFocus();
        form->grid()->setCurrentCell(0, c.column);
        keysInto(form.get(), c.keys);
        // Looked at before Enter, which closes the editor; afterwards a character refused while
        // typing could not be told from one cut off on storing.
        if (!c.editor.isEmpty()) {
            auto *editor = qobject_cast<QLineEdit *>(FocusedIn(form.get()));
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), c.editor);
        }
        QTest::keyClick(FocusedIn(form.get()), Qt::Key_Return);
        const QJsonObject row = month("M202603.DBF").at(0).toObject();
        for (auto it = c.days.begin(); it != c.days.end(); ++it)
            EXPECT_EQ(row.value(it.key()).toString().trimmed(), it.value()) << it.key().toStdString();
    }
    const QJsonObject row = month("M202603.DBF").at(0).toObject();
    // 지 is left on days 3, 11 and 22, 결 on days 4 and 10; the 12 on day 20 counts as neither.
    // Adding and subtracting from the stored zeros would end at 2 and 1, because the two cleared
    // codes had not been counted.
    EXPECT_EQ(row.value("GWMON03").toString().trimmed(), QStringLiteral("3"));
    EXPECT_EQ(row.value("GWMON04").toString().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(form->grid()->item(0, 3)->text(), QStringLiteral("지"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
}
