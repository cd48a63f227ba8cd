// The consultation desk while another workstation (a second process on the
// same data folder) changes what the desk is about to write: the customer
// of an entry in progress, and a reception whose state the status dialog or
// the context menu is about to change. The desk writes back only what its
// user changed and never over another workstation's change; a state change
// finds the reception as it showed it or refuses, saying what happened.
// Tables read back by python3-dbfread.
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

const QString kCode = QStringLiteral("         1");

// The other workstation, in the mode its first argument names:
// "customer" stores FIELD=value pairs into customer 1 in one write;
// "process", "rename", "close", "delete" and "mark" process, rename, close
// (as the bulk close moves it), delete reception 1, or mark it deleted as a
// delete of the old two-step kind did before it stopped.
void otherWorkstation(const QStringList &args)
{
    const QString mode = args.value(0);
    if (mode == QLatin1String("customer")) {
        DataTable gwm;
        OpenCustomerTable(gwm);
        gwdb::Table &t = gwm.table();
        t.editRecord(1, [&] {
            for (const QString &pair : args.mid(1))
                t.setText(t.fieldIndexOrThrow(pair.section(QLatin1Char('='), 0, 0)),
                          cp949::encode(pair.section(QLatin1Char('='), 1)));
        });
        return;
    }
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
    } else if (mode == QLatin1String("rename")) {
        t.editRecord(1, [&] { t.setText(t.fieldIndexOrThrow(u"GWT01"), cp949::encode(QStringLiteral("다른이름"))); });
    } else if (mode == QLatin1String("close")) {
        ASSERT_NE(MoveConsultation(t, 1, closed.table()), 0u);
    } else if (mode == QLatin1String("delete")) {
        RecordForm::MarkAndDeleteRecord(t, 1, t.fieldIndexOrThrow(u"GWT07"));
    } else if (mode == QLatin1String("mark")) {
        t.editRecord(1, [&] { t.setText(t.fieldIndexOrThrow(u"GWT07"), cp949::encode(RecordForm::deletedMarker())); });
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

// --- the customer's write-back ----------------------------------------------

struct CustomerCase {
    const char *name;
    bool editOld;             // F3 on the customer's older reception; else a call's new one
    QStringList other;        // what the other workstation stores meanwhile
    Fields typed;             // controls the user types into
    Fields customer;          // GWM.DBF afterwards
    Fields reception;         // GWT.DBF afterwards
    QStringList messages;
};

const QString kMobileKept = QStringLiteral(
    "다른 작업자가 고객자료의 휴대폰을(를) 먼저 변경하였습니다.\r입력한 내용은 접수자료에만 저장되었고, "
    "고객자료의 해당 항목은 변경하지 않았습니다.");

const CustomerCase kCustomerCases[] = {
    {"NewEntryKeepsTheOthersNameAndMobile",
     false,
     {QStringLiteral("customer"), QStringLiteral("GWM01=다른이름"), QStringLiteral("GWM12=010-9999-8888"),
      QStringLiteral("CID12=01099998888")},
     {{"xEdit10", "수리 요청"}, {"xEdit04", "일반"}},
     {{"GWM01", "다른이름"}, {"GWM12", "010-9999-8888"}, {"CID12", "01099998888"}, {"GWM04", "일반"},
      {"GWM22", "서울 중구"}, {"GWM70", "2026.03.09"}},
     {{"GWT01", "가나"}, {"GWT04", "일반"}, {"GWT05", "         1"}},
     {}},
    {"AnOlderReceptionEditedWritesNoneOfItsOldCopy",
     true,
     {QStringLiteral("customer"), QStringLiteral("GWM01=다른이름")},
     {{"xEdit10", "추가 문의"}},
     {{"GWM01", "다른이름"}, {"GWM12", "010-1111-2222"}, {"CID12", "01011112222"}, {"GWM04", "단골"},
      {"GWM22", "서울 중구"}, {"GWM70", "2026.01.01"}},
     {{"GWT01", "옛이름"}, {"GWT12", "010-0000-0000"}, {"GWT04", "옛분류"}},
     {}},
    {"BothChangingTheMobileKeepTheOthersAndSaySo",
     false,
     {QStringLiteral("customer"), QStringLiteral("GWM12=010-9999-8888"), QStringLiteral("CID12=01099998888")},
     {{"xEdit12", "010-3333-4444"}, {"xEdit01", "새이름"}},
     {{"GWM01", "새이름"}, {"GWM12", "010-9999-8888"}, {"CID12", "01099998888"}},
     {{"GWT01", "새이름"}, {"GWT12", "010-3333-4444"}},
     {kMobileKept}},
};

void PrintTo(const CustomerCase &c, std::ostream *os) { *os << c.name; }

class ConsultCustomerRace : public ConsultDeskRace, public ::testing::WithParamInterface<CustomerCase> {};

// --- the state change ---------------------------------------------------------

struct StateCase {
    const char *name;
    const char *other;        // "process", "rename", "close", "delete" or "mark"
    bool menu;                // the context menu's "접수취소"; else F9 choosing "3.처리취소"
    const char *message;
    int waiting;              // rows of the waiting view, read again
    Fields open;              // GWT.DBF's reception 1 afterwards (live or deleted)
    Fields closed;            // GWTLST.DBF's one record, when closed
};

const StateCase kStateCases[] = {
    {"ProcessedByAnotherDeskIsRefusedAndKept", "process", false,
     "다른 작업자가 이 접수자료의 처리상태를 먼저 변경하였습니다.\r처리상태는 변경되지 않았습니다. 변경된 자료를 "
     "확인한 후 다시 처리하십시오.",
     0, {{"GWT40", "1"}, {"GWT41", "처리완료"}, {"GWT62", "다른담당"}}, {}},
    {"ChangedByAnotherDeskIsRefused", "rename", true,
     "다른 작업자가 이 접수자료를 먼저 변경하였습니다.\r처리상태는 변경되지 않았습니다. 변경된 자료를 확인한 후 "
     "다시 처리하십시오.",
     1, {{"GWT40", "0"}, {"GWT41", "처리대기"}, {"GWT01", "다른이름"}}, {}},
    {"ClosedByAnotherDeskIsRefusedAndTheClosedCopyKept", "close", true,
     "다른 작업자가 이 자료를 마감하여 보관자료로 옮겼습니다.\r처리상태는 변경되지 않았습니다.",
     0, {{"GWT40", "0"}, {"GWT41", "처리대기"}}, {{"GWT40", "0"}, {"GWT41", "처리대기"}, {"GWT98", ""}}},
    {"DeletedByAnotherDeskIsRefused", "delete", false,
     "다른 작업자가 이 접수자료를 삭제하였습니다.\r처리상태는 변경되지 않았습니다.",
     0, {{"GWT40", "0"}, {"GWT41", "처리대기"}, {"GWT07", "<삭제자료>"}}, {}},
    {"MarkedDeletedByAnotherDeskIsRefusedAsDeleted", "mark", true,
     "다른 작업자가 이 접수자료를 삭제하였습니다.\r처리상태는 변경되지 않았습니다.",
     1, {{"GWT40", "0"}, {"GWT41", "처리대기"}, {"GWT07", "<삭제자료>"}}, {}},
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

TEST_P(ConsultCustomerRace, WritesBackOnlyWhatTheUserChanged)
{
    const CustomerCase &c = GetParam();
    appendRows(&OpenCustomerTable, {{{"GWM05", kCode}, {"GWM01", "가나"}, {"GWM04", "단골"}, {"GWM12", "010-1111-2222"},
                                     {"CID12", "01011112222"}, {"GWM22", "서울 중구"}, {"GWM70", "2026.01.01"}}});
    if (c.editOld)
        appendRows(&OpenConsultTable, {{{"GWT05", kCode}, {"GWT07", "2025.12.01"}, {"GWT50", "10:00"}, {"GWT01", "옛이름"},
                                        {"GWT04", "옛분류"}, {"GWT12", "010-0000-0000"}, {"GWT32", "옛주소"},
                                        {"GWT40", "0"}, {"GWT41", "처리대기"}}});
    open();
    if (c.editOld) {
        press(Qt::Key_F3);
        ASSERT_EQ(caption(), QStringLiteral("자료수정"));
    } else {
        ASSERT_TRUE(form->bringUpEntryForCaller(kCode, QString()));
        ASSERT_EQ(caption(), QStringLiteral("자료입력"));
    }
    runOtherWorkstation(c.other);
    for (const auto &[name, text] : c.typed)
        form->findChild<TxEdit *>(QLatin1String(name))->SetText(QString::fromUtf8(text));
    press(Qt::Key_F12);
    EXPECT_EQ(caption(), QStringLiteral("자료조회"));
    EXPECT_EQ(prompts.messages(), c.messages);
    const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
    ASSERT_EQ(gwm.size(), 1);
    expectFields(gwm.at(0).toObject(), c.customer);
    // The reception holds what its entry showed and the user typed.
    const QJsonArray gwt = records(QStringLiteral("GWT.DBF"));
    ASSERT_EQ(gwt.size(), 1);
    expectFields(gwt.at(0).toObject(), c.reception);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsultCustomerRace, ::testing::ValuesIn(kCustomerCases),
                         caseName<CustomerCase>);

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
    // The list was read again.
    EXPECT_EQ(grid()->model()->rowCount(), c.waiting);
    const bool gone = qstrcmp(c.other, "close") == 0 || qstrcmp(c.other, "delete") == 0;
    const QJsonArray open = records(QStringLiteral("GWT.DBF"), gone);
    ASSERT_EQ(open.size(), 1);
    expectFields(open.at(0).toObject(), c.open);
    const QJsonArray closed = records(QStringLiteral("GWTLST.DBF"));
    ASSERT_EQ(closed.size(), c.closed.isEmpty() ? 0 : 1);
    if (!c.closed.isEmpty())
        expectFields(closed.at(0).toObject(), c.closed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsultStateRace, ::testing::ValuesIn(kStateCases), caseName<StateCase>);

// --- an edit saved over a reception gone elsewhere ------------------------------

namespace {

struct GoneCase {
    const char *name;
    const char *other;        // "close" or "delete"
    const char *message;
};

const GoneCase kGoneCases[] = {
    {"ClosedSaysItWasClosed", "close",
     "다른 작업자가 이 자료를 마감하여 보관자료로 옮겼습니다.\r입력한 내용은 저장할 수 없습니다."},
    {"DeletedSaysItWasDeleted", "delete", "다른 작업자가 이 자료를 삭제하였습니다.\r입력한 내용은 저장할 수 없습니다."},
};

void PrintTo(const GoneCase &c, std::ostream *os) { *os << c.name; }

class ConsultGoneRace : public ConsultDeskRace, public ::testing::WithParamInterface<GoneCase> {};

} // namespace

// F3, another desk closes or deletes the reception, F12: nothing is
// written, the entry stays, and the message says what became of it.
TEST_P(ConsultGoneRace, AnEditSavedOverItWritesNothingAndSaysWhatHappened)
{
    const GoneCase &c = GetParam();
    appendRows(&OpenConsultTable, {{{"GWT07", "2026.03.01"}, {"GWT01", "대기"}, {"GWT40", "0"}, {"GWT41", "처리대기"}}});
    open();
    press(Qt::Key_F3);
    ASSERT_EQ(caption(), QStringLiteral("자료수정"));
    runOtherWorkstation({QString::fromLatin1(c.other)});
    form->findChild<TxEdit *>(QStringLiteral("xEdit10"))->SetText(QStringLiteral("늦은 수정"));
    press(Qt::Key_F12);
    EXPECT_EQ(prompts.messages(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(caption(), QStringLiteral("자료수정"));
    const QJsonArray open = records(QStringLiteral("GWT.DBF"), true);
    ASSERT_EQ(open.size(), 1);
    EXPECT_NE(open.at(0).toObject().value(QLatin1String("GWT10")).toString(), QStringLiteral("늦은 수정"));
    for (const QJsonValue &row : records(QStringLiteral("GWTLST.DBF")))
        EXPECT_NE(row.toObject().value(QLatin1String("GWT10")).toString(), QStringLiteral("늦은 수정"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsultGoneRace, ::testing::ValuesIn(kGoneCases), caseName<GoneCase>);
