// Moves between the open and the closed consultations while another
// workstation (a second process on the same data folder) deletes, changes
// or moves the same records: the bulk close and the undo check each record
// again under its lock, skip what no longer qualifies, and never put one
// record in both tables or in one table twice; the bulk close tells the
// operator how many it left and why. A bulk close killed part-way (a second
// process stopped between two writes of a move and killed there) is settled
// by the next close, the desk's opening or the closed list's opening, so
// that every reception is in one table once. Tables read back by
// python3-dbfread.
#include "consultations/gwtel_all.h"
#include "consultations/gwtel_group_commit.h"
#include "consultations/gwtel_main.h"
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
        // Held by the table's write lock, so that the move's own edit of
        // the record is no edit inside an edit.
        t.lockTable();
        TellParent("locked");
        QThread::msleep(1500);
        ASSERT_NE(MoveConsultation(t, recno, open.table()), 0u);
        t.unlockTable();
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

namespace {

// Stops the process for good at the n-th append (a move's copy) or the n-th
// delete mark (a move's source) its table writes, once the bytes are in the
// file, and tells the parent, which then kills it there.
class StopInsideAMove : public gwdb::TableObserver {
public:
    StopInsideAMove(bool atDelete, int n) : m_atDelete(atDelete), m_left(n) {}
    void recordWritten(gwdb::Table &, quint32, const QByteArray &oldImage, const QByteArray &newImage) override
    {
        const bool hit = m_atDelete ? newImage.startsWith('*') : oldImage.isEmpty();
        if (!hit || --m_left > 0)
            return;
        TellParent("stopped");
        for (;;)
            QThread::sleep(1);
    }
    void tableRewritten(gwdb::Table &) override {}

private:
    bool m_atDelete;
    int m_left;
};

// What runs after the kill: the next bulk close, the desk's opening or the
// closed list's opening.
enum class Next { Close, Desk, ClosedList };

struct KillCase {
    const char *name;
    const char *stopAt;     // "copy" or "source" of the second move
    Next next;
    QStringList closed;     // GWTLST.DBF afterwards, every one once
    QStringList open;       // GWT.DBF afterwards
};

void PrintTo(const KillCase &c, std::ostream *os) { *os << c.name; }

const QStringList kFirstTwo{QStringLiteral("가"), QStringLiteral("나")};
const QStringList kRest{QStringLiteral("다"), QStringLiteral("대기")};

const KillCase kKillCases[] = {
    {"TheNextCloseDeletesTheSourceInsteadOfCopyingItAgain", "copy", Next::Close,
     {QStringLiteral("가"), QStringLiteral("나"), QStringLiteral("다")}, {QStringLiteral("대기")}},
    {"TheDesksOpeningDeletesTheSourceWhoseCopyExists", "copy", Next::Desk, kFirstTwo, kRest},
    {"TheClosedListsOpeningLetsInTheCopyWhoseSourceIsGone", "source", Next::ClosedList, kFirstTwo, kRest},
};

} // namespace

// The killed workstation: a bulk close of every done reception, stopped as
// its argument says.
TEST(ConsultMoveKillChild, BulkCloseStoppedInsideAMove)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the killed process of a move test";
    DataTable source, target;
    OpenConsultTable(source);
    OpenConsultArchiveTable(target);
    RecordForm::setRightChecker([](const QString &) { return true; });
    const bool atDelete = args.value(0) == QLatin1String("source");
    StopInsideAMove stop(atDelete, 2);
    (atDelete ? source : target).table().addObserver(&stop);
    TFormGWTelGroupCommit dialog(source, target);
    dialog.accept();
    TellParent("not stopped");
}

class ConsultMoveKill : public ConsultRace, public ::testing::WithParamInterface<KillCase> {};

TEST_P(ConsultMoveKill, EveryReceptionEndsInOneTableOnce)
{
    const KillCase &c = GetParam();
    appendRows(&OpenConsultTable, {{{"GWT07", "2026.03.01"}, {"GWT01", "가"}, {"GWT40", "1"}, {"GWT10", "첫줄"}},
                                   {{"GWT07", "2026.03.02"}, {"GWT01", "나"}, {"GWT40", "2"}, {"GWT10", "둘째"}},
                                   {{"GWT07", "2026.03.03"}, {"GWT01", "다"}, {"GWT40", "1"}},
                                   {{"GWT07", "2026.03.04"}, {"GWT01", "대기"}, {"GWT40", "0"}}});
    {
        SecondProcess killed(QStringLiteral("ConsultMoveKillChild.BulkCloseStoppedInsideAMove"),
                             {QString::fromLatin1(c.stopAt)});
        ASSERT_TRUE(killed.waitForLine("stopped")) << killed.output().constData();
    }   // killed here
    switch (c.next) {
    case Next::Close: {
        DataTable source, target;
        OpenConsultTable(source);
        OpenConsultArchiveTable(target);
        TFormGWTelGroupCommit dialog(source, target);
        dialog.accept();
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(' ').toStdString();
        break;
    }
    case Next::Desk: {
        TFormGWTelMain desk;
        desk.show();
        EXPECT_TRUE(desk.tablesOpen());
        break;
    }
    case Next::ClosedList: {
        TFormGWTelALL list;
        list.show();
        EXPECT_EQ(list.grid()->model()->rowCount(), 2);
        break;
    }
    }
    EXPECT_EQ(names(QStringLiteral("GWTLST.DBF")), c.closed);
    EXPECT_EQ(names(QStringLiteral("GWT.DBF")), c.open);
    // Every closed record has arrived: no mark of a move left on it.
    const QJsonArray closed = records(QStringLiteral("GWTLST.DBF"));
    for (int i = 0; i < closed.size(); ++i) {
        EXPECT_EQ(field(closed, i, "GWT98"), QString()) << i;
        EXPECT_EQ(field(closed, i, "GWT70").trimmed(), QString()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsultMoveKill, ::testing::ValuesIn(kKillCases),
                         [](const ::testing::TestParamInfo<KillCase> &info) { return std::string(info.param.name); });
