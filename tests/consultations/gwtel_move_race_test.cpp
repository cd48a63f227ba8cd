// Moves between the open and the closed consultations while another
// workstation (a second process on the same data folder) deletes, changes
// or moves the same records: the bulk close and the undo check each record
// again under its lock, skip what no longer qualifies, and never put one
// record in both tables or in one table twice; the bulk close tells the
// operator how many it left and why. Tables read back by python3-dbfread.
#include "consultations/gwtel_all.h"
#include "consultations/gwtel_group_commit.h"
#include "consultations/gwtel_move.h"

#include "engine/table.h"
#include "tests/consultations/gwtel_fixture.h"
#include "tests/support/second_process.h"

#include <QPushButton>
#include <QTableView>
#include <QThread>

using namespace gw;
using namespace gw::test;

namespace {

class ConsultRace : public ConsultFixture {
protected:
    QStringList names(const QString &file)
    {
        QStringList out;
        const QJsonArray rows = records(file);
        for (int i = 0; i < rows.size(); ++i)
            out << field(rows, i, "GWT01");
        out.sort();
        return out;
    }
    static quint32 recnoOf(DataTable &t, const QString &name)
    {
        gwdb::Cursor &c = t.cursor();
        c.setOrder(0);
        for (bool ok = c.first(); ok; ok = c.next())
            if (cp949::decode(c.text("GWT01")) == name)
                return c.recno();
        return 0;
    }
};

} // namespace

// The second workstation: holds the records named by its arguments locked,
// tells the parent, waits a moment (the parent's move is then waiting on the
// lock) and does its part before it lets go.
TEST(ConsultRaceChild, SecondWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    const QString mode = args.value(0);
    DataTable open, closed;
    OpenConsultTable(open);
    OpenConsultArchiveTable(closed);
    if (mode == QLatin1String("change-and-delete")) {
        gwdb::Table &t = open.table();
        const quint32 changed = args.value(1).toUInt();
        const quint32 deleted = args.value(2).toUInt();
        t.lockRecord(changed);
        t.lockRecord(deleted);
        TellParent("locked");
        QThread::msleep(1500);
        t.go(changed);
        t.setInteger(t.fieldIndexOrThrow(u"GWT40"), 0);   // back to waiting
        t.post();
        t.go(deleted);
        t.markDeleted();
        t.unlock();
    } else if (mode == QLatin1String("undo")) {
        gwdb::Table &t = closed.table();
        const quint32 recno = args.value(1).toUInt();
        t.lockRecord(recno);
        TellParent("locked");
        QThread::msleep(1500);
        ASSERT_NE(MoveConsultation(t, recno, open.table()), 0u);
    }
    TellParent("done");
}

TEST_F(ConsultRace, BulkCloseSkipsWhatAnotherWorkstationChangedOrDeletedMeanwhile)
{
    appendRows(&OpenConsultTable, {{{"GWT07", "2026.03.01"}, {"GWT01", "완료"}, {"GWT40", "1"}},
                                   {{"GWT07", "2026.03.02"}, {"GWT01", "되돌림"}, {"GWT40", "1"}},
                                   {{"GWT07", "2026.03.03"}, {"GWT01", "지움"}, {"GWT40", "2"}},
                                   {{"GWT07", "2026.03.04"}, {"GWT01", "대기"}, {"GWT40", "0"}}});
    DataTable source, target;
    OpenConsultTable(source);
    OpenConsultArchiveTable(target);
    SecondProcess other(QStringLiteral("ConsultRaceChild.SecondWorkstation"),
                        {QStringLiteral("change-and-delete"), QString::number(recnoOf(source, QStringLiteral("되돌림"))),
                         QString::number(recnoOf(source, QStringLiteral("지움")))});
    ASSERT_TRUE(other.waitForLine("locked")) << other.output().constData();
    TFormGWTelGroupCommit dialog(source, target);
    dialog.accept();
    ASSERT_TRUE(other.finish()) << other.output().constData();
    EXPECT_EQ(dialog.Moved, 1);
    EXPECT_EQ(dialog.Skipped, 2);
    // The operator is told that the period is not wholly closed, and why.
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("다른 작업자가 변경한 접수자료 2건은 마감하지 않았습니다. 다시 조회한 후 마감하십시오.")});
    EXPECT_EQ(names(QStringLiteral("GWTLST.DBF")), QStringList{QStringLiteral("완료")});
    EXPECT_EQ(names(QStringLiteral("GWT.DBF")), (QStringList{QStringLiteral("대기"), QStringLiteral("되돌림")}));
    // The one the other workstation deleted stays as it deleted it.
    const QJsonArray gone = records(QStringLiteral("GWT.DBF"), true);
    QStringList deleted;
    for (int i = 0; i < gone.size(); ++i)
        deleted << field(gone, i, "GWT01") + QLatin1Char('|') + field(gone, i, "GWT07");
    EXPECT_TRUE(deleted.contains(QStringLiteral("지움|2026.03.03"))) << deleted.join(' ').toStdString();
}

TEST_F(ConsultRace, TwoWorkstationsUndoingOneClosedRecordPutItBackOnce)
{
    appendRows(&OpenConsultArchiveTable, {{{"GWT07", "2026.01.05"}, {"GWT01", "마감"}, {"GWT40", "1"}}});
    TFormGWTelALL form;
    form.show();
    ASSERT_EQ(form.grid()->model()->rowCount(), 1);
    form.grid()->selectRow(0);
    SecondProcess other(QStringLiteral("ConsultRaceChild.SecondWorkstation"), {QStringLiteral("undo"), QStringLiteral("1")});
    ASSERT_TRUE(other.waitForLine("locked")) << other.output().constData();
    form.findChild<QPushButton *>(QStringLiteral("SpeedButtonUndo"))->click();
    ASSERT_TRUE(other.finish()) << other.output().constData();
    EXPECT_EQ(names(QStringLiteral("GWT.DBF")), QStringList{QStringLiteral("마감")});
    EXPECT_TRUE(records(QStringLiteral("GWTLST.DBF")).isEmpty());
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("처리할 접수자료가 없습니다. 확인요망")});
}
