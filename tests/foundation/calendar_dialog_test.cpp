/*
 * Drives the perpetual calendar dialog, and the picker and edit helpers built on it, with
 * simulated clicks, keys and spinner steps against a frozen clock. Each test that opens a dialog
 * sets the day first, since the dialog opens on it, then reads the result back from child widgets
 * looked up by object name. The grid has 42 numbered cells, and day d of the month sits in cell
 * GridLead() + d - 1, which is how the tests choose the cells they click. Modal runs are answered
 * by callbacks queued in the scripted prompts before the call that opens the dialog.
 */
#include "foundation/calendar_dialog.h"

#include "core/clock.h"
#include "foundation/txcalendar.h"
#include "foundation/txedit.h"
#include "tests/support/scripted_prompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// Every test runs on a fixed "today".
class CalendarDialogTest : public ::testing::Test {
protected:
    // The closure copies the moment, as the local is gone by the time the clock is asked. The time
    // of day is deliberately not midnight, so a test can see that the dialog drops it.
    void today(int y, int m, int d)
    {
        const QDateTime now(QDate(y, m, d), QTime(10, 20, 30));
        gw::setClock([now] { return now; });
    }
    // The clock is global to the process; without this the frozen day would leak into later tests.
    void TearDown() override { gw::setClock({}); }

    // Pads the number to two digits: cell 5 is "StaticText05", cell 42 is "StaticText42". Being
    // static, it can be called from prompt callbacks that capture nothing. An unknown name gives
    // null, which callers dereference unchecked.
    static QLabel *cell(QDialog *dialog, int i)
    {
        return dialog->findChild<QLabel *>(QStringLiteral("StaticText%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    static QString shown(QDialog *dialog)
    {
        return dialog->findChild<QLineEdit *>(QStringLiteral("EditYYYYMMDD"))->text();
    }
    static QSpinBox *spin(QDialog *dialog, const char *name)
    {
        return dialog->findChild<QSpinBox *>(QString::fromLatin1(name));
    }
    static QPushButton *button(QDialog *dialog, const char *name)
    {
        return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    gw::test::ScriptedPrompts prompts;
};

TEST_F(CalendarDialogTest, OpensOnTodayWithTheMonthGrid)
{
    today(2024, 3, 15); // March 2024 begins on a Friday
    TCalendar dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u("만세력"));
    EXPECT_EQ(shown(&dialog), u("2024.03.15"));
    // Midnight, although the clock stands at 10:20:30.
    EXPECT_EQ(dialog.SelectedDate(), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(spin(&dialog, "SpinEditYYYY")->value(), 2024);
    EXPECT_EQ(spin(&dialog, "SpinEditMM")->value(), 3);
    // Weekdays count from Sunday as 1, so Friday is 6. With a lead of 6 the 15th falls in cell 6 +
    // 15 - 1 = 20, and cell 42 is day 37 of March, that is 6 April.
    EXPECT_EQ(dialog.MonthStartWeekday(), 6);
    EXPECT_EQ(dialog.GridLead(), 6);
    EXPECT_EQ(cell(&dialog, 5)->text(), u("29")); // 29 February, not clickable
    EXPECT_FALSE(cell(&dialog, 5)->isEnabled());
    EXPECT_EQ(cell(&dialog, 6)->text(), u("1"));
    EXPECT_TRUE(cell(&dialog, 6)->isEnabled());
    EXPECT_EQ(cell(&dialog, 20)->text(), u("15"));
    EXPECT_TRUE(cell(&dialog, 20)->styleSheet().contains(u("yellow")));
    EXPECT_FALSE(cell(&dialog, 21)->styleSheet().contains(u("yellow")));
    EXPECT_EQ(cell(&dialog, 42)->text(), u("6")); // 6 April
    const QString memo = dialog.findChild<QPlainTextEdit *>(u("MemoDisp"))->toPlainText();
    EXPECT_TRUE(memo.startsWith(u("양력 2024년 3월 15일 금요일 "))) << memo.toStdString();
    EXPECT_EQ(memo.split(QLatin1Char('\n')).size(), 9);
}

TEST_F(CalendarDialogTest, AMonthBeginningOnSundayStartsInTheSecondRow)
{
    today(2024, 9, 10);
    TCalendar dialog;
    // Sunday is weekday 1, yet the lead is 8 and not 1: a whole row of the previous month stays
    // visible, here 25 to 31 August.
    EXPECT_EQ(dialog.GridLead(), 8);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(cell(&dialog, i)->text(), QString::number(24 + i));
        EXPECT_FALSE(cell(&dialog, i)->isEnabled());
    }
    EXPECT_EQ(cell(&dialog, 8)->text(), u("1"));
    EXPECT_TRUE(cell(&dialog, 8)->isEnabled());
}

TEST_F(CalendarDialogTest, SpinnersMoveMonthsAndYears)
{
    today(2024, 1, 31);
    TCalendar dialog;
    dialog.show();
    spin(&dialog, "SpinEditMM")->stepBy(1);
    EXPECT_EQ(shown(&dialog), u("2024.02.29")); // the day falls back to the month's end
    EXPECT_EQ(cell(&dialog, 5)->text(), u("1")); // February 2024 begins on a Thursday
    spin(&dialog, "SpinEditMM")->stepBy(1);
    // The day carried on is the shortened 29, not the 31 the dialog opened with.
    EXPECT_EQ(shown(&dialog), u("2024.03.29"));
    spin(&dialog, "SpinEditYYYY")->stepBy(-1);
    EXPECT_EQ(shown(&dialog), u("2023.03.29"));

    // 29 February in a year without one: back to today, spinners follow.
    spin(&dialog, "SpinEditYYYY")->stepBy(1);
    spin(&dialog, "SpinEditMM")->stepBy(-1);
    EXPECT_EQ(shown(&dialog), u("2024.02.29"));
    // 2025 has no 29 February. A year step does not shorten the day as a month step does.
    spin(&dialog, "SpinEditYYYY")->stepBy(1);
    EXPECT_EQ(shown(&dialog), u("2024.01.31"));
    EXPECT_EQ(spin(&dialog, "SpinEditYYYY")->value(), 2024);
    EXPECT_EQ(spin(&dialog, "SpinEditMM")->value(), 1);
    // January 2024 begins on a Monday, so the lead is 2 and cell 32 holds the 31st.
    EXPECT_TRUE(cell(&dialog, 32)->isEnabled()); // January's days stay clickable
}

TEST_F(CalendarDialogTest, ClicksAndArrowsSelectDaysInsideTheMonth)
{
    today(2024, 3, 3);
    TCalendar dialog;
    dialog.show();
    QPushButton *ok = button(&dialog, "BitBtnOK");
    QTest::keyClick(ok, Qt::Key_Up); // the 3rd, a week back: wraps to the month's end
    EXPECT_EQ(shown(&dialog), u("2024.03.31"));
    // The year box gets the key, but the day moves from the 31st round to the 1st and the year
    // stays.
    QTest::keyClick(spin(&dialog, "SpinEditYYYY"), Qt::Key_Right); // previewed whatever has the focus
    EXPECT_EQ(shown(&dialog), u("2024.03.01"));
    EXPECT_EQ(spin(&dialog, "SpinEditYYYY")->value(), 2024);
    QTest::keyClick(ok, Qt::Key_Left);
    EXPECT_EQ(shown(&dialog), u("2024.03.31"));

    // 33 - 6 + 1 = 28. A single click selects and leaves the dialog open.
    QTest::mouseClick(cell(&dialog, 33), Qt::LeftButton); // the 28th
    EXPECT_EQ(shown(&dialog), u("2024.03.28"));
    EXPECT_TRUE(dialog.isVisible());
    // 28 + 7 passes the 31st, so the selection wraps to the 1st instead of entering April.
    QTest::keyClick(ok, Qt::Key_Down);
    EXPECT_EQ(shown(&dialog), u("2024.03.01"));

    QTest::mouseClick(cell(&dialog, 1), Qt::LeftButton); // 25 February: disabled
    EXPECT_EQ(shown(&dialog), u("2024.03.01"));
}

TEST_F(CalendarDialogTest, DayInformation)
{
    // The static text separates its lines with CR, while the memo box above is split at LF. The
    // moon lines are compared by their beginnings, which leaves the exact time open.
    const QStringList lines = TCalendar::DayInformation(QDate(2024, 2, 10)).split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[0].startsWith(u("양력 2024년 2월 10일 토요일 "))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], u("음력 2024년 1월 1일 소월 평달"));
    EXPECT_TRUE(lines[2].startsWith(u("甲辰년 "))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], u("이번달 절입: 입춘 양력2024년 2월 4일 17시 0분"));
    EXPECT_EQ(lines[4], u("이번달 중기: 우수 양력2024년 2월 19일 12시 55분"));
    EXPECT_EQ(lines[5], u("다음달 절입: 경칩 양력2024년 3월 5일 11시 3분"));
    EXPECT_TRUE(lines[6].startsWith(u("이번달 합삭일시: 양력 2024년 2월 10일 "))) << lines[6].toStdString();
    EXPECT_TRUE(lines[7].startsWith(u("이번달   망일시: 양력 2024년 2월 2"))) << lines[7].toStdString();
    EXPECT_TRUE(lines[8].startsWith(u("다음달 합삭일시: 양력 2024년 3월 "))) << lines[8].toStdString();

    const QStringList leap = TCalendar::DayInformation(QDate(2023, 3, 22)).split(QLatin1Char('\r'));
    EXPECT_EQ(leap[1], u("음력 2023년 2월 1일 소월 윤달")); // the leap second month, 29 days
}

TEST_F(CalendarDialogTest, ExecuteReturnsThePickedDate)
{
    today(2024, 3, 15);
    TxCalendar picker;
    // Queued before Execute(), which does not return until the dialog is closed. The click must
    // precede the month step: in April's grid, with a lead of 2, cell 25 would be the 24th.
    prompts.answerDialog([](QDialog *dialog) {
        QTest::mouseClick(cell(dialog, 25), Qt::LeftButton); // the 20th
        spin(dialog, "SpinEditMM")->stepBy(1);
        QTest::keyClick(button(dialog, "BitBtnOK"), Qt::Key_F12);
        return dialog->result();
    });
    EXPECT_TRUE(picker.Execute());
    EXPECT_EQ(picker.Date(), QDate(2024, 4, 20));
    EXPECT_EQ(picker.sDate(), u("2024.04.20"));

    // Cancel leaves the picked date as it was.
    prompts.answerDialog([](QDialog *dialog) {
        // A day is selected first, to show that a selection alone does not reach the picker.
        QTest::mouseClick(cell(dialog, 10), Qt::LeftButton);
        button(dialog, "BitBtnClose")->click();
        return dialog->result();
    });
    EXPECT_FALSE(picker.Execute());
    prompts.answerDialog([](QDialog *dialog) {
        QTest::keyClick(button(dialog, "BitBtnOK"), Qt::Key_Escape);
        return dialog->result();
    });
    EXPECT_FALSE(picker.Execute());
    EXPECT_EQ(picker.sDate(), u("2024.04.20"));
    // Proves that each queued callback met a dialog.
    EXPECT_TRUE(prompts.unanswered().isEmpty());
}

TEST_F(CalendarDialogTest, PickDateForEditFillsOnlyABlankDate)
{
    today(2024, 3, 15);
    TxEdit edit;
    edit.setTextFormat(u("9999.99.99"));
    prompts.answerDialog([](QDialog *dialog) {
        button(dialog, "BitBtnOK")->click();
        return dialog->result();
    });
    PickDateForEdit(&edit);
    EXPECT_EQ(edit.Text(), u("2024.03.15"));

    PickDateForEdit(&edit); // filled: no dialog
    // Still the one dialog of the first call; no answer is queued for a second.
    EXPECT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(edit.Text(), u("2024.03.15"));
}

} // namespace
