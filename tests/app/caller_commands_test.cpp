// The caller-ID window's commands handing the caller to the real forms: the
// consultation desk (F8) and the customer form (F12), keys pressed into the
// window, rows read back by another reader.
#include "callerid/caller_match.h"
#include "callerid/cid_window.h"
#include "core/cp949.h"
#include "core/session.h"
#include "customers/form_gwmain.h"
#include "data/data_folder_setup.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "data/tables_service.h"
#include "foundation/customer_services.h"
#include "foundation/txedit.h"
#include "consultations/gwtel_main.h"
#include "tests/support/dbfread.h"
#include "tests/support/focused.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// Gives the tests a data folder with one customer, an open caller road and a caller-ID window set
// as its pop-up. A test rings with call(), sends a command key with press() and then reads
// CIDLOG.DBF from disk through row() and stat(), so it checks what was really written and not what
// the window holds in memory.
class CallerCommands : public ::testing::Test {
protected:
    // The order matters: the tables must exist before the customer is appended, and the customer
    // is stored and its table closed before the road opens its own tables. The window is handed to
    // the road last.
    void SetUp() override
    {
        folders.useDataFolder();
        CreateMissingTables(folders.dataFolder());
        session().edition = 1;
        session().setLoginsOff();
        session().clearCidPopupHolds();
        DataTable gwm;
        OpenCustomerTable(gwm);
        gwdb::Table &t = gwm.table();
        t.appendBlank();
        t.setText(t.fieldIndex(QStringLiteral("GWM05")), "         8");
        t.setText(t.fieldIndex(QStringLiteral("GWM01")), cp949::encode(QStringLiteral("홍길동")));
        t.setText(t.fieldIndex(QStringLiteral("GWM12")), "010-2222-3333");
        // The same number is stored twice: GWM12 with hyphens, as the desk later shows it, and
        // CID12 as bare digits, the form in which the tests ring.
        t.setText(t.fieldIndex(QStringLiteral("CID12")), "01022223333");
        t.post();
        t.unlock();
        gwm.close();
        road.openTables();
        window = std::make_unique<TFormGWCIDLOG>();
        window->setTreatAsActive(true);
        road.setPopup(window.get());
    }
    void TearDown() override
    {
        // The road was given a plain pointer to the window, so it is cleared before the window is
        // destroyed.
        road.setPopup(nullptr);
        window.reset();
        road.closeTables();
    }
    // One call; the window shows (reading the operator's name), then the
    // operator types his name.
    void call(const QString &number)
    {
        // A failed ASSERT returns from this helper only; the calling test still runs on.
        ASSERT_TRUE(road.processCallerNumber(QStringLiteral("L1"), number));
        window->findChild<QLineEdit *>(QStringLiteral("edtOperator"))->setText(QStringLiteral("김상담"));
    }
    // The key goes to the grid, not to the window itself, so the way from the child control to the
    // window's command is tested too.
    void press(Qt::Key key) { QTest::keyClick(window->findChild<QTableView *>(QStringLiteral("grid")), key); }
    // Reads the file anew at each call. n counts from 0; past the last row the result is an empty
    // object, whose fields read as empty strings.
    QJsonObject row(int n) const
    {
        return testsupport::readDbf(folders.dataFolder() + QStringLiteral("CIDLOG.DBF"), true)
            .value(QStringLiteral("records")).toArray().at(n).toObject();
    }
    QString stat(int n) const { return row(n).value(QStringLiteral("STAT")).toString(); }
    void setState(int n, const QString &state)
    {
        gwdb::Table &t = road.callLog().table();
        // Record numbers start at 1 while n starts at 0, so setState(0, ...) locks and writes
        // record 1. The lock is held until the change is posted.
        t.lockRecord(quint32(n + 1));
        t.setText(t.fieldIndex(QStringLiteral("STAT")), cp949::encode(state));
        t.post();
        t.unlock();
    }

    // Members are destroyed in reverse order, so the folders outlive the road and the window that
    // work on files in them.
    TestFolders folders;
    ScriptedPrompts prompts;
    CallerRoad road;
    std::unique_ptr<TFormGWCIDLOG> window;
};

QString deskText(const char *edit) { return FormGWTelMain()->findChild<TxEdit *>(QLatin1String(edit))->Text(); }

// Runs the same command twice on one row: No must leave the row and the desk untouched, Yes must
// stamp the operator and start an entry for the caller.
TEST_F(CallerCommands, ConsultationOnAHandledRowAsksThenStartsTheDesk)
{
    RegisterConsultationDesk();
    call(QStringLiteral("01022223333"));
    // Puts the row into the handled state by hand; this is what makes F8 ask first.
    setState(0, QStringLiteral("전화접수"));
    // The answer is queued before the key, because the question comes up while keyClick is still
    // running.
    prompts.answerNo();
    press(Qt::Key_F8);
    EXPECT_EQ(prompts.questions(), QStringList{QStringLiteral("접수처리한 자료입니다. 확인요망\r\r다시 접수처리 하시겠습니까?")});
    EXPECT_EQ(stat(0), QStringLiteral("전화접수"));
    EXPECT_EQ(row(0).value(QStringLiteral("OPNAME")).toString(), QString());
    EXPECT_FALSE(FormGWTelMain()->isEditing());

    prompts.answerYes();
    press(Qt::Key_F8);
    EXPECT_EQ(row(0).value(QStringLiteral("OPNAME")).toString(), QStringLiteral("김상담"));
    EXPECT_TRUE(FormGWTelMain()->isEditing());
    // The code keeps its leading blanks, exactly as stored in GWM05.
    EXPECT_EQ(FormGWTelMain()->currentCode(), QStringLiteral("         8"));
    EXPECT_EQ(deskText("xEdit12").trimmed(), QStringLiteral("010-2222-3333"));
    FormGWTelMain()->cancelCommand();
    // The service is unregistered before the desk is deleted, so no registration is left for a
    // desk that is gone. The test deletes the desk itself, which keeps its state out of the next
    // test.
    RegisterConsultationEntryService(nullptr);
    delete FormGWTelMain();
}

// Follows one call through to the stored consultation: the desk opens with the customer's data,
// the operator types and saves, and GWT.DBF must hold one row with the customer's code, name and
// hyphenated number.
TEST_F(CallerCommands, ConsultationForACallerShowsTheDeskAndSavesTheCallersEntry)
{
    RegisterConsultationDesk();
    TFormGWTelMain *desk = FormGWTelMain();
    ASSERT_FALSE(desk->isVisible());
    call(QStringLiteral("01022223333"));
    press(Qt::Key_F8);
    ASSERT_TRUE(desk->isVisible());
    ASSERT_TRUE(desk->isEditing());
    EXPECT_EQ(deskText("xEdit01").trimmed(), QStringLiteral("홍길동"));
    EXPECT_EQ(stat(0), QStringLiteral("전화접수"));

    // The operator types the consultation into the field the desk offers
    // and saves it with F12.
    QWidget *field = FocusedIn(desk);
    // The focus must already be in the consultation field, since the text is typed into whatever
    // control has it; xEdit10 ends up in the memo GWT10.
    EXPECT_EQ(field->objectName(), QStringLiteral("xEdit10"));
    QTest::keyClicks(field, QStringLiteral("CALL BACK"));
    QTest::keyClick(FocusedIn(desk), Qt::Key_F12);
    EXPECT_FALSE(desk->isEditing());
    const QJsonArray rows = testsupport::readDbf(folders.dataFolder() + QStringLiteral("GWT.DBF"), true)
                                .value(QStringLiteral("records")).toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("GWT05")).toString().trimmed(), QStringLiteral("8"));
    EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("GWT01")).toString().trimmed(), QStringLiteral("홍길동"));
    EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("GWT12")).toString().trimmed(), QStringLiteral("010-2222-3333"));
    // The typed consultation is in the memo file.
    DataTable gwt;
    OpenConsultTable(gwt);
    // The cursor has to stand on a record before its memo can be read; first() also fails the test
    // if the table is empty.
    ASSERT_TRUE(gwt.cursor().first());
    EXPECT_EQ(cp949::decode(gwt.cursor().memo("GWT10")).trimmed(), QStringLiteral("CALL BACK"));
    gwt.close();
    desk->close();
    RegisterConsultationEntryService(nullptr);
    delete desk;
}

// A second call arrives while the first caller's consultation is unfinished. Answering No must
// keep the typed text and leave the second log row without state or operator.
TEST_F(CallerCommands, ConsultationBeingTypedIsKeptWhenTheOperatorSaysNo)
{
    RegisterConsultationDesk();
    call(QStringLiteral("0311112222"));   // an unknown caller: no re-confirm
    press(Qt::Key_F8);
    ASSERT_TRUE(FormGWTelMain()->isEditing());
    EXPECT_EQ(stat(0), QStringLiteral("전화접수"));
    // A text that neither call could supply, so finding it again later proves the entry was not
    // restarted.
    FormGWTelMain()->findChild<TxEdit *>(QStringLiteral("xEdit01"))->SetText(QStringLiteral("입력중"));

    call(QStringLiteral("0322223333"));   // logged; the desk holds the pop-up
    window->ShowOrRefresh();             // the operator brings the window up
    prompts.answerNo();   // keep the consultation being typed
    press(Qt::Key_F8);
    // Exactly one question: the second row has no state yet, so the question about handled rows
    // does not join the one about the unfinished entry.
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions().at(0).startsWith(QStringLiteral("입력(수정) 중인 상담자료가 있습니다.")))
        << prompts.questions().at(0).toStdString();
    EXPECT_EQ(deskText("xEdit01"), QStringLiteral("입력중"));
    // Row 1 is the second call. Its stamps depend on the desk taking the caller, so after No both
    // fields are still empty.
    EXPECT_EQ(stat(1), QString());
    EXPECT_EQ(row(1).value(QStringLiteral("OPNAME")).toString(), QString());
    FormGWTelMain()->cancelCommand();
    RegisterConsultationEntryService(nullptr);
    delete FormGWTelMain();
}

// F12 marks the row with a different state than F8 does, 자료조회 instead of 전화접수, and stamps the
// operator as well.
TEST_F(CallerCommands, OpenCustomerStampsAndShowsTheRecord)
{
    TFormGWMain form;
    RegisterCustomerFormService(&form);
    call(QStringLiteral("01022223333"));
    press(Qt::Key_F12);
    // The form is a local object, so the service must let go of it before the test ends.
    RegisterCustomerFormService(nullptr);
    EXPECT_EQ(stat(0), QStringLiteral("자료조회"));
    EXPECT_EQ(row(0).value(QStringLiteral("OPNAME")).toString(), QStringLiteral("김상담"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.findChild<TxEdit *>(QStringLiteral("xEdit01"))->Text(), QStringLiteral("홍길동"));
    form.close();
}

} // namespace
