// Two workstations on one attendance month. Filling it at once (F2 after
// new staff were registered): the fill runs under the whole-table write
// lock and adds only the rows still missing once it has it, so every staff
// member has one row. One staff-day entered on both: the later write finds
// the stored value no longer what its screen showed, writes nothing, says
// so and shows the stored value; a row deleted there is not written into.
// The second workstation is a second process on the same data folder; the
// month table is read back by python3-dbfread.
#include "staff/gwn_mon.h"

#include "data/attendance_tables.h"
#include "engine/table.h"
#include "foundation/record_form.h"
#include "tests/staff/gwn_fixture.h"
#include "tests/support/second_process.h"

#include <QLabel>
#include <QMap>
#include <QThread>

using namespace gw;
using namespace gw::test;

namespace {

constexpr int kNewStaff = 5;

class AttendanceRace : public StaffFixture {
protected:
    void TearDown() override
    {
        form.reset();
        RecordForm::setRightChecker({});
        StaffFixture::TearDown();
    }
    std::unique_ptr<TFormGWNMon> form;
};

} // namespace

// The second workstation fills the month first: it holds the month's
// whole-table write lock, tells the parent, waits a moment (the parent's
// F2 has then begun) and adds the missing staff before it lets go.
TEST(AttendanceRaceChild, SecondWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    DataTable staff, month;
    OpenStaffTable(staff);
    OpenAttendanceMonthTable(month, args.value(0));
    gwdb::Table &t = month.table();
    t.lockTable();
    TellParent("locked");
    QThread::msleep(1500);
    gwdb::Cursor seek(t, month.index());
    seek.setOrder(QByteArray("GWMON02"));
    gwdb::Cursor &s = staff.cursor();
    for (bool ok = s.first(); ok; ok = s.next()) {
        const QByteArray name = s.paddedText("GWM01");
        if (seek.seek(name) && seek.found())
            continue;
        const quint32 added = t.appendRecord([&] {
            t.setText(t.fieldIndexOrThrow(u"GWMON01"), s.paddedText("GWM05"));
            t.setText(t.fieldIndexOrThrow(u"GWMON02"), name);
        });
        t.unlock(added);
    }
    t.unlockTable();
    TellParent("done");
}

TEST_F(AttendanceRace, TwoWorkstationsFillingOneMonthGiveEachStaffMemberOneRow)
{
    RecordForm::setRightChecker([](const QString &) { return true; });
    addStaff({{{"GWM05", "1"}, {"GWM01", "가"}}});
    form = std::make_unique<TFormGWNMon>();
    form->show();
    QApplication::processEvents();
    ASSERT_EQ(records(QStringLiteral("MONTH/M202603.DBF")).size(), 1);

    QList<Fields> added;
    for (int i = 0; i < kNewStaff; ++i)
        added.append({{"GWM05", QString::number(100 + i)}, {"GWM01", QStringLiteral("직원%1").arg(i, 3, 10, QLatin1Char('0'))}});
    addStaff(added);

    // The other workstation is filling; F2 here waits for it and then finds
    // the rows there.
    SecondProcess other(QStringLiteral("AttendanceRaceChild.SecondWorkstation"), {QStringLiteral("202603")});
    ASSERT_TRUE(other.waitForLine("locked")) << other.output().constData();
    form->addStaffCommand();
    ASSERT_TRUE(other.finish()) << other.output().constData();

    const QJsonArray rows = records(QStringLiteral("MONTH/M202603.DBF"));
    QMap<QString, int> perName;
    for (int i = 0; i < rows.size(); ++i)
        ++perName[field(rows, i, "GWMON02")];
    EXPECT_EQ(perName.size(), kNewStaff + 1);
    QStringList twice;
    for (auto it = perName.begin(); it != perName.end(); ++it)
        if (it.value() != 1)
            twice << it.key();
    EXPECT_TRUE(twice.isEmpty()) << twice.join(' ').toStdString();
    EXPECT_EQ(rows.size(), kNewStaff + 1);
}

// The second workstation's attendance window on the parent's month (of
// 2026, the second argument): row 0
// (가), day 05 or 06 typed, the row deleted, or day 05's start time from
// the clock.
TEST(AttendanceRaceChild, EditsOneStaffDay)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    ScriptedPrompts prompts;
    const int month = args.value(1).toInt();
    setClock([month] { return QDateTime(QDate(2026, month, 17), QTime(8, 57, 30)); });
    RecordForm::setRightChecker([](const QString &) { return true; });
    {
        TFormGWNMon form;
        form.show();
        QApplication::processEvents();
        const QString mode = args.value(0);
        if (mode == QLatin1String("D05") || mode == QLatin1String("D06")) {
            typeCell(form.grid(), 0, mode.mid(1).toInt(), QStringLiteral("2"));
        } else if (mode == QLatin1String("delete")) {
            form.grid()->setFocus();
            form.grid()->setCurrentCell(0, 0);
            prompts.answerYes();
            QTest::keyClick(FocusedIn(&form), Qt::Key_F4);
        } else {
            form.grid()->setCurrentCell(0, 5);
            form.findChild<QPushButton *>(QStringLiteral("SpeedButtonStartNow"))->click();
        }
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('/').toStdString();
    }
    RecordForm::setRightChecker({});
    setClock({});
}

TEST_F(AttendanceRace, OneStaffDayOnTwoWorkstationsIsNeverOverwrittenUnseen)
{
    RecordForm::setRightChecker([](const QString &) { return true; });
    addStaff({{{"GWM05", "1"}, {"GWM01", "가"}}, {{"GWM05", "2"}, {"GWM01", "나"}}});
    const QString changed = QStringLiteral(
        "다른 작업자가 가 직원의 %1 먼저 변경하였습니다.\r입력한 내용은 저장되지 않았으며, 저장된 내용을 표시합니다.");
    const QString deleted =
        QStringLiteral("다른 작업자가 가 직원의 근태자료를 삭제하였습니다. 입력한 내용은 저장되지 않았습니다.");
    struct Case {
        const char *theirs;   // the other workstation's part
        const char *here;     // "typed": "1" into day 05; "set": the start hour 09 set; "now": the start from the clock
        QString message;      // empty: none
        QMap<QString, QString> stored;   // row 가 afterwards ("deleted": in its deleted record)
        QString shown;        // day 05's cell, or the start time label
    };
    const Case cases[] = {
        {"D05", "typed", changed.arg(QStringLiteral("05일 근태를")), {{"D05", "결"}, {"GWMON03", "0"}, {"GWMON04", "1"}},
         QStringLiteral("결")},
        {"D06", "typed", {}, {{"D05", "지"}, {"D06", "결"}, {"GWMON03", "1"}, {"GWMON04", "1"}}, QStringLiteral("지")},
        {"start", "set", changed.arg(QStringLiteral("05일 출근시간을")), {{"D05S", "08:56"}}, QStringLiteral("08:56")},
        // Stored there as the same time: still a change this screen did not see.
        {"start", "now", changed.arg(QStringLiteral("05일 출근시간을")), {{"D05S", "08:56"}}, QStringLiteral("08:56")},
        {"delete", "typed", deleted, {{"deleted", "1"}, {"D05", ""}}, {}},
    };
    int month = 3;   // a month of its own for each case
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.theirs) + " / " + c.here);
        const bool time = qstrcmp(c.here, "typed") != 0;
        prompts.clear();
        now = QDateTime(QDate(2026, ++month, 17), QTime(8, 57, 30));
        const QString table = QStringLiteral("MONTH/M2026%1.DBF").arg(month, 2, 10, QLatin1Char('0'));
        form = std::make_unique<TFormGWNMon>();
        form->show();
        QApplication::processEvents();
        form->grid()->setFocus();
        form->grid()->setCurrentCell(0, 5);

        SecondProcess other(QStringLiteral("AttendanceRaceChild.EditsOneStaffDay"), {QLatin1String(c.theirs), QString::number(month)});
        ASSERT_TRUE(other.finish()) << other.output().constData();

        if (qstrcmp(c.here, "set") == 0) {
            click(form.get(), "StartHour09");
            click(form.get(), "SpeedButtonStartSet");
        } else if (time) {
            click(form.get(), "SpeedButtonStartNow");
        } else {
            keysInto(form.get(), QStringLiteral("1"));
            QTest::keyClick(FocusedIn(form.get()), Qt::Key_Return);
        }
        QApplication::processEvents();
        EXPECT_EQ(prompts.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});

        const bool gone = c.stored.contains(QStringLiteral("deleted"));
        const QJsonArray rows = records(table, gone);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(field(rows, 0, "GWMON02"), QStringLiteral("가"));
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
            if (it.key() != QLatin1String("deleted"))
                EXPECT_EQ(field(rows, 0, it.key().toLatin1().constData()).trimmed(), it.value()) << it.key().toStdString();
        if (gone) {
            EXPECT_EQ(form->grid()->rowCount(), 1);
            EXPECT_EQ(form->grid()->item(0, 0)->text(), QStringLiteral("나"));
        } else if (time) {
            EXPECT_EQ(label(form.get(), "LabelTimeStart"), c.shown);
        } else {
            EXPECT_EQ(form->grid()->item(0, 5)->text(), c.shown);
        }
        form.reset();
    }
}
