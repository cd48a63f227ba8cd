// Two workstations on one customer: A presses F3, another workstation (a
// second process on the same data folder, with its own customer form)
// saves or deletes the same customer, then A saves. A's save writes nothing
// over the other's work without asking; GWM.DBF read back by
// python3-dbfread.
#include "customers/form_gwmain.h"

#include "foundation/txedit.h"
#include "tests/support/customer_fixture.h"
#include "tests/support/second_process.h"

#include <QLabel>
#include <QPushButton>

using namespace gw;
using namespace gw::test;

namespace {

const QString kChanged = QStringLiteral("다른 작업자가 이 자료를 먼저 변경하였습니다.");
const QString kGone = QStringLiteral("고객자료가 변경되어 처리할수 없습니다. 재시도/확인요망");

void clickIn(QWidget *form, const char *name)
{
    form->findChild<QPushButton *>(QLatin1String(name))->click();
}

class StaleEdit : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        appendRows(OpenCustomerTable, {{{"GWM05", "         1"}, {"GWM01", "홍길동"}, {"GWM14", "12가3456"}}});
        form = std::make_unique<TFormGWMain>();
        form->show();
        ASSERT_TRUE(form->tablesOpen());
    }
    void TearDown() override
    {
        form.reset();
        CustomerFixture::TearDown();
    }
    TxEdit *edit(const char *name) { return form->findChild<TxEdit *>(QLatin1String(name)); }
    void click(const char *name) { clickIn(form.get(), name); }
    QString mode() { return form->findChild<QLabel *>(QStringLiteral("LabelMain"))->text(); }

    // The other workstation does its part through its own customer form.
    void otherWorkstation(const QStringList &args)
    {
        SecondProcess other(QStringLiteral("StaleEditChild.SecondWorkstation"), args);
        ASSERT_TRUE(other.waitForLine("done")) << other.output().constData();
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    // A's entry over the record being edited.
    void typeEntry()
    {
        edit("xEdit01")->SetText(QStringLiteral("김에이"));
        edit("xEdit20")->SetText(QStringLiteral("A면허"));
    }
    QJsonObject stored()
    {
        const QJsonArray gwm = records(QStringLiteral("GWM.DBF"));
        EXPECT_EQ(gwm.size(), 1);
        return gwm.at(0).toObject();
    }

    std::unique_ptr<TFormGWMain> form;
};

} // namespace

// The other workstation: its own customer form on the same data folder,
// changing the customer's name (edit, NAME) or deleting it (delete).
TEST(StaleEditChild, SecondWorkstation)
{
    const QStringList args = SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    ScriptedPrompts prompts;
    TFormGWMain form;
    form.show();
    ASSERT_TRUE(form.tablesOpen());
    if (args.value(0) == QLatin1String("edit")) {
        clickIn(&form, "SpeedButtonRep");
        form.findChild<TxEdit *>(QStringLiteral("xEdit01"))->SetText(args.value(1));
        clickIn(&form, "BitBtnSaveOK");
    } else if (args.value(0) == QLatin1String("delete")) {
        prompts.answerYes();
        clickIn(&form, "SpeedButtonDel");
    }
    EXPECT_TRUE(form.isBrowsing());
    EXPECT_EQ(prompts.unanswered(), QStringList());
    TellParent("done");
}

TEST_F(StaleEdit, ChangedElsewhereWritesNothingAndYesShowsTheStoredRecord)
{
    click("SpeedButtonRep");
    ASSERT_EQ(mode(), QStringLiteral("자료수정"));
    otherWorkstation({QStringLiteral("edit"), QStringLiteral("이비씨")});
    ASSERT_EQ(stored().value(QStringLiteral("GWM01")).toString(), QStringLiteral("이비씨"));

    typeEntry();
    prompts.answerYes();
    click("BitBtnSaveOK");
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions().at(0).startsWith(kChanged)) << prompts.questions().at(0).toStdString();
    // Nothing of A's entry is stored; the other's change stays.
    const QJsonObject gwm = stored();
    EXPECT_EQ(gwm.value(QStringLiteral("GWM01")).toString(), QStringLiteral("이비씨"));
    EXPECT_EQ(gwm.value(QStringLiteral("GWM20")).toString(), QString());
    EXPECT_EQ(gwm.value(QStringLiteral("GWM14")).toString(), QStringLiteral("12가3456"));
    // Yes: the form browses and shows the record as stored.
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("이비씨"));
    EXPECT_EQ(edit("xEdit20")->Text(), QString());
}

TEST_F(StaleEdit, ChangedElsewhereNoKeepsTheEntryAndTheNextSaveStoresIt)
{
    click("SpeedButtonRep");
    otherWorkstation({QStringLiteral("edit"), QStringLiteral("이비씨")});
    typeEntry();
    prompts.answerNo();
    click("BitBtnSaveOK");
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions().at(0).startsWith(kChanged));
    EXPECT_EQ(stored().value(QStringLiteral("GWM01")).toString(), QStringLiteral("이비씨"));
    // No: the entry stays on screen, still being edited.
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("김에이"));
    EXPECT_EQ(edit("xEdit20")->Text(), QStringLiteral("A면허"));

    // The second F12 saves knowingly, without asking again.
    click("BitBtnSaveOK");
    EXPECT_EQ(prompts.questions().size(), 1);
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    const QJsonObject gwm = stored();
    EXPECT_EQ(gwm.value(QStringLiteral("GWM01")).toString(), QStringLiteral("김에이"));
    EXPECT_EQ(gwm.value(QStringLiteral("GWM20")).toString(), QStringLiteral("A면허"));
}

TEST_F(StaleEdit, DeletedElsewhereIsRefusedWithItsMessageAndStaysDeleted)
{
    click("SpeedButtonRep");
    otherWorkstation({QStringLiteral("delete")});
    ASSERT_TRUE(records(QStringLiteral("GWM.DBF")).isEmpty());

    typeEntry();
    click("BitBtnSaveOK");
    EXPECT_EQ(prompts.messages(), QStringList{kGone});
    EXPECT_EQ(prompts.questions(), QStringList());
    // The entry stays until the user leaves it.
    EXPECT_EQ(mode(), QStringLiteral("자료수정"));
    EXPECT_EQ(edit("xEdit01")->Text(), QStringLiteral("김에이"));
    EXPECT_TRUE(records(QStringLiteral("GWM.DBF")).isEmpty());
    const QJsonArray deleted = records(QStringLiteral("GWM.DBF"), true);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(field(deleted, 0, "GWM05"), QStringLiteral("<삭제자료>"));
    EXPECT_EQ(field(deleted, 0, "GWM01"), QStringLiteral("홍길동"));
    EXPECT_EQ(field(deleted, 0, "GWM20"), QString());

    click("BitBtnSaveCancel");
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
}

// The counter buttons store the record at once while it is being edited:
// that write of the form's own never counts as another workstation's
// change, and another workstation's change is still seen after it.
TEST_F(StaleEdit, OwnCounterWritesDuringTheEditDoNotHideAnothersChange)
{
    click("SpeedButtonRep");
    click("SpeedButton56P");
    click("SpeedButton56P");
    edit("xEdit20")->SetText(QStringLiteral("A면허"));
    click("BitBtnSaveOK");
    EXPECT_EQ(prompts.questions(), QStringList());
    EXPECT_EQ(mode(), QStringLiteral("자료조회"));
    EXPECT_EQ(stored().value(QStringLiteral("GWM20")).toString(), QStringLiteral("A면허"));
    EXPECT_EQ(stored().value(QStringLiteral("GWM56")).toString().trimmed(), QStringLiteral("2"));

    click("SpeedButtonRep");
    otherWorkstation({QStringLiteral("edit"), QStringLiteral("이비씨")});
    click("SpeedButton56P");
    typeEntry();
    prompts.answerYes();
    click("BitBtnSaveOK");
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions().at(0).startsWith(kChanged));
    const QJsonObject gwm = stored();
    EXPECT_EQ(gwm.value(QStringLiteral("GWM01")).toString(), QStringLiteral("이비씨"));
    EXPECT_EQ(gwm.value(QStringLiteral("GWM56")).toString().trimmed(), QStringLiteral("3"));
}
