// The consultation desk while another workstation (a second process on the
// same data folder) changes what the desk is about to write: a reception
// whose state the status dialog or the context menu is about to change. A
// state change finds the reception as it showed it or refuses, saying what
// happened. Tables read back by python3-dbfread.
#include "consultations/gwtel_move.h"

#include "engine/table.h"
#include "foundation/txedit.h"
#include "tests/consultations/gwtel_fixture.h"
#include "tests/support/second_process.h"

#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using namespace gw;
using namespace gw::test;

namespace {

using Fields = QList<QPair<const char *, const char *>>;

// The other workstation, in the mode its first argument names: "process",
// "close" and "delete" process, close (as the bulk close moves it) or
// delete reception 1.
void otherWorkstation(const QStringList &args)
{
    const QString mode = args.value(0);
    DataTable open, closed;
    OpenConsultTable(open);
    OpenConsultArchiveTable(closed);
    gwdb::Table &t = open.table();
    if (mode == QLatin1String("process")) {
        t.editRecord(1, [&] {
            t.setInteger(t.fieldIndexOrThrow(u"GWT40"), 1);
            t.setText(t.fieldIndexOrThrow(u"GWT41"), cp949::encode(QStringLiteral("처리완료")));
            t.setText(t.fieldIndexOrThrow(u"GWT62"), cp949::encode(QStringLiteral("다른담당")));
        });
    } else if (mode == QLatin1String("close")) {
        ASSERT_NE(MoveConsultation(t, 1, closed.table()), 0u);
    } else if (mode == QLatin1String("delete")) {
        RecordForm::MarkAndDeleteRecord(t, 1, t.fieldIndexOrThrow(u"GWT07"));
    }
}

// Runs the other workstation to its end.
void runOtherWorkstation(const QStringList &args)
{
    SecondProcess other(QStringLiteral("ConsultDeskRaceChild.OtherWorkstation"), args);
    EXPECT_TRUE(other.finish()) << other.output().constData();
}

class ConsultDeskRace : public ConsultDeskFixture {
protected:
    static void expectFields(const QJsonObject &row, const Fields &fields)
    {
        for (const auto &[name, value] : fields)
            EXPECT_EQ(row.value(QLatin1String(name)).toString(), QString::fromUtf8(value)) << name;
    }
};

// --- the state change ---------------------------------------------------------

struct StateCase {
    const char *name;
    const char *other;        // "process", "close" or "delete"
    bool menu;                // the context menu's "접수취소"; else F9 choosing "3.처리취소"
    const char *message;
    Fields open;              // GWT.DBF's reception 1 afterwards (live or deleted)
    Fields closed;            // GWTLST.DBF's one record, when closed
};

const StateCase kStateCases[] = {
    {"ProcessedByAnotherDeskIsRefusedAndKept", "process", false,
     "다른 작업자가 이 접수자료의 처리상태를 먼저 변경하였습니다.\r처리상태는 변경되지 않았습니다. 변경된 자료를 "
     "확인한 후 다시 처리하십시오.",
     {{"GWT40", "1"}, {"GWT41", "처리완료"}, {"GWT62", "다른담당"}}, {}},
    {"ClosedByAnotherDeskIsRefusedAndTheClosedCopyKept", "close", true,
     "다른 작업자가 이 접수자료를 마감(보관)하였습니다.\r처리상태는 변경되지 않았습니다.",
     {{"GWT40", "0"}, {"GWT41", "처리대기"}}, {{"GWT40", "0"}, {"GWT41", "처리대기"}, {"GWT98", ""}}},
    {"DeletedByAnotherDeskIsRefused", "delete", false,
     "다른 작업자가 이 접수자료를 삭제하였습니다.\r처리상태는 변경되지 않았습니다.",
     {{"GWT40", "0"}, {"GWT41", "처리대기"}, {"GWT07", "<삭제자료>"}}, {}},
};

void PrintTo(const StateCase &c, std::ostream *os) { *os << c.name; }

class ConsultStateRace : public ConsultDeskRace, public ::testing::WithParamInterface<StateCase> {};

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

} // namespace

TEST(ConsultDeskRaceChild, OtherWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a desk race test";
    otherWorkstation(args);
}

TEST_P(ConsultStateRace, RefusesAReceptionNoLongerAsShownAndReloads)
{
    const StateCase &c = GetParam();
    appendRows(&OpenConsultTable, {{{"GWT07", "2026.03.01"}, {"GWT01", "대기"}, {"GWT40", "0"}, {"GWT41", "처리대기"}}});
    open();
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    const QStringList other{QString::fromLatin1(c.other)};
    if (c.menu) {
        emit grid()->customContextMenuRequested(QPoint(5, 5));
        auto *menu = form->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        ASSERT_TRUE(menu);
        runOtherWorkstation(other);
        menu->actions().at(1)->trigger();
        menu->close();
    } else {
        prompts.answerDialog([&](QDialog *d) {
            runOtherWorkstation(other);
            d->findChild<QRadioButton *>(QStringLiteral("RadioButtonState2"))->setChecked(true);
            d->findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
            return d->result();
        });
        press(Qt::Key_F9);
    }
    EXPECT_EQ(prompts.messages(), QStringList{QString::fromUtf8(c.message)});
    // The list was read again: the reception is no longer waiting.
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    const bool gone = QLatin1String(c.other) != QLatin1String("process");
    const QJsonArray open = records(QStringLiteral("GWT.DBF"), gone);
    ASSERT_EQ(open.size(), 1);
    expectFields(open.at(0).toObject(), c.open);
    const QJsonArray closed = records(QStringLiteral("GWTLST.DBF"));
    ASSERT_EQ(closed.size(), c.closed.isEmpty() ? 0 : 1);
    if (!c.closed.isEmpty())
        expectFields(closed.at(0).toObject(), c.closed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsultStateRace, ::testing::ValuesIn(kStateCases), caseName<StateCase>);
