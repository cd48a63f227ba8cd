// Two workstations filling the same attendance month at once (F2 after new
// staff were registered): the fill runs under the whole-table write lock
// and adds only the rows still missing, so every staff member has one row.
// The second workstation is a second process on the same data folder; the
// month table is read back by python3-dbfread.
#include "staff/gwn_mon.h"

#include "core/clock.h"
#include "foundation/record_form.h"
#include "tests/staff/gwn_fixture.h"
#include "tests/support/second_process.h"

#include <QMap>

using namespace gw;
using namespace gw::test;

namespace {

constexpr int kNewStaff = 300;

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

// The second workstation: the same month open, F2 when the parent says go.
TEST(AttendanceRaceChild, SecondWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    const QDateTime now = QDateTime::fromString(args.value(0), Qt::ISODate);
    setClock([now] { return now; });
    {
        TFormGWNMon form;
        form.show();
        QApplication::processEvents();
        TellParent("ready");
        ASSERT_EQ(WaitForParent(), QByteArray("go"));
        form.addStaffCommand();
    }
    setClock({});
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

    SecondProcess other(QStringLiteral("AttendanceRaceChild.SecondWorkstation"), {now.toString(Qt::ISODate)});
    ASSERT_TRUE(other.waitForLine("ready")) << other.output().constData();
    other.send("go");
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
    EXPECT_TRUE(twice.isEmpty()) << twice.size() << " names have more than one row, e.g. " << twice.value(0).toStdString();
    EXPECT_EQ(rows.size(), kNewStaff + 1);
}
