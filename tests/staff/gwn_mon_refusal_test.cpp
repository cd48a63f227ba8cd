// A day typed into the attendance grid and refused because another
// workstation deleted the staff member's row, changed the same day or keeps
// the row locked: the refusal is shown in a real modal box (or, for the
// lock, the real wait question answered "아니오"), the grid is read again
// once the cell's editor has closed, and a day typed next into another
// staff member's cell is stored. The other workstation is a second process
// on the same data folder; the month table is read back by python3-dbfread.
#include "staff/gwn_mon.h"

#include "data/attendance_tables.h"
#include "engine/table.h"
#include "foundation/lock_wait_notice.h"
#include "foundation/record_form.h"
#include "tests/staff/gwn_fixture.h"
#include "tests/support/modal_questions.h"
#include "tests/support/second_process.h"

using namespace gw;
using namespace gw::test;

namespace {

class AttendanceRefusal : public StaffFixture {
protected:
    void TearDown() override
    {
        form.reset();
        RecordForm::setRightChecker({});
        StaffFixture::TearDown();
    }
    int rowOf(const QString &name) const
    {
        for (int row = 0; row < form->grid()->rowCount(); ++row)
            if (form->grid()->item(row, 0)->text().trimmed() == name)
                return row;
        return -1;
    }
    // The cell's editor left as the case says: Enter, Right at the end of
    // the typed text, or a click on another cell.
    void leaveCell(const char *how)
    {
        if (qstrcmp(how, "click") == 0) {
            QTableWidget *grid = form->grid();
            const QRect cell = grid->visualRect(grid->model()->index(1, 20));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            QTest::keyClick(FocusedIn(form.get()), qstrcmp(how, "Right") == 0 ? Qt::Key_Right : Qt::Key_Return);
        }
        QApplication::processEvents();
    }
    std::unique_ptr<TFormGWNMon> form;
};

} // namespace

// The other workstation keeps the first row of the parent's month (of 2026,
// the argument) locked until the parent says "go".
TEST(AttendanceRefusalChild, HoldsFirstRow)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    DataTable month;
    OpenAttendanceMonthTable(month, QStringLiteral("2026%1").arg(args.value(0).toInt(), 2, 10, QLatin1Char('0')));
    month.table().lockRecord(1);
    TellParent("locked");
    WaitForParent();
    month.table().unlock(1);
}

TEST_F(AttendanceRefusal, ARefusedDayThenAnotherStaffMembersDayIsStoredAndTheWindowGoesOn)
{
    RecordForm::setRightChecker([](const QString &) { return true; });
    addStaff({{{"GWM05", "1"}, {"GWM01", "가"}}, {{"GWM05", "2"}, {"GWM01", "나"}}});
    const QString changed = QStringLiteral(
        "다른 작업자가 가 직원의 05일 근태를 먼저 변경하였습니다.\n입력한 내용은 저장되지 않았으며, 저장된 내용을 표시합니다.");
    const QString deleted =
        QStringLiteral("다른 작업자가 가 직원의 근태자료를 삭제하였습니다. 입력한 내용은 저장되지 않았습니다.");
    struct Case {
        const char *theirs;   // "delete", "D05" (day 05 typed there) or "hold"
        const char *leave;    // how the refused cell's editor is left
        QString box;          // the box shown for the refusal
        QString theirDay;     // 가's day 05 as stored at the end ("-": the row deleted)
        QString shown;        // 가's day 05 on screen after the refusal
    };
    const Case cases[] = {
        {"delete", "Enter", deleted, QStringLiteral("-"), {}},
        {"delete", "Right", deleted, QStringLiteral("-"), {}},
        {"delete", "click", deleted, QStringLiteral("-"), {}},
        {"D05", "Enter", changed, QStringLiteral("결"), QStringLiteral("결")},
        {"D05", "click", changed, QStringLiteral("결"), QStringLiteral("결")},
        {"hold", "Enter", LockWaitNotice::question().replace(QLatin1Char('\r'), QLatin1Char('\n')), {}, {}},
    };
    int month = 3;   // a month of its own for each case
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.theirs) + " / " + c.leave);
        const bool hold = qstrcmp(c.theirs, "hold") == 0;
        now = QDateTime(QDate(2026, ++month, 17), QTime(8, 57, 30));
        const QString table = QStringLiteral("MONTH/M2026%1.DBF").arg(month, 2, 10, QLatin1Char('0'));
        form = std::make_unique<TFormGWNMon>();
        form->show();
        QApplication::processEvents();
        ASSERT_EQ(form->grid()->rowCount(), 2);

        std::unique_ptr<SecondProcess> other;
        if (hold) {
            other = std::make_unique<SecondProcess>(QStringLiteral("AttendanceRefusalChild.HoldsFirstRow"),
                                                    QStringList{QString::number(month)});
            ASSERT_TRUE(other->waitForLine("locked")) << other->output().constData();
        } else {
            other = std::make_unique<SecondProcess>(QStringLiteral("AttendanceRaceChild.EditsOneStaffDay"),
                                                    QStringList{QLatin1String(c.theirs), QString::number(month)});
            ASSERT_TRUE(other->finish()) << other->output().constData();
        }

        {
            ModalQuestions modal;
            LockWaitNotice notice(200, 10000);
            modal.answerNo();   // the wait for the held row given up
            form->grid()->setFocus();
            form->grid()->setCurrentCell(0, 5);
            keysInto(form.get(), QStringLiteral("1"));
            leaveCell(c.leave);
            ASSERT_EQ(modal.boxes().size(), 1);
            EXPECT_EQ(modal.boxes().at(0).text, c.box);
            EXPECT_TRUE(modal.boxes().at(0).modal);
        }
        if (hold) {
            other->send("go");
            ASSERT_TRUE(other->finish()) << other->output().constData();
        }
        const int ga = rowOf(QStringLiteral("가"));
        if (c.theirDay == QLatin1String("-"))
            EXPECT_EQ(ga, -1);
        else if (ga >= 0)
            EXPECT_EQ(form->grid()->item(ga, 5)->text(), c.shown);

        // Another staff member's day typed next is stored.
        const int na = rowOf(QStringLiteral("나"));
        ASSERT_GE(na, 0);
        typeCell(form->grid(), na, 6, QStringLiteral("2"));
        EXPECT_EQ(form->grid()->item(rowOf(QStringLiteral("나")), 6)->text(), QStringLiteral("결"));

        QMap<QString, QJsonObject> stored;
        for (const QJsonValue &r : records(table))
            stored.insert(r.toObject().value(QStringLiteral("GWMON02")).toString().trimmed(), r.toObject());
        EXPECT_EQ(stored.value(QStringLiteral("나")).value(QStringLiteral("D06")).toString().trimmed(), QStringLiteral("결"));
        EXPECT_EQ(stored.value(QStringLiteral("나")).value(QStringLiteral("GWMON04")).toString().trimmed(), QStringLiteral("1"));
        EXPECT_EQ(stored.contains(QStringLiteral("가")), c.theirDay != QLatin1String("-"));
        if (stored.contains(QStringLiteral("가")))
            EXPECT_EQ(stored.value(QStringLiteral("가")).value(QStringLiteral("D05")).toString().trimmed(), c.theirDay);
        form.reset();
    }
}
