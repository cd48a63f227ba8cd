// Two workstations filling the same attendance month at once (F2 after new
// staff were registered): the fill runs under the whole-table write lock
// and adds only the rows still missing once it has it, so every staff
// member has one row.
// The second workstation is a second process on the same data folder; the
// month table is read back by python3-dbfread.
#include "staff/gwn_mon.h"

#include "data/attendance_tables.h"
#include "engine/table.h"
#include "foundation/record_form.h"
#include "tests/staff/gwn_fixture.h"
#include "tests/support/second_process.h"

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
