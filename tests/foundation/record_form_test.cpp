// The record-form base: modes and their caption, the pop-up hold, the keys,
// the rights checks and the marked delete.
#include "foundation/record_form.h"

#include "core/cp949.h"
#include "core/session.h"
#include "engine/table.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;

namespace {

// Stands in for a real record form: the overridden hooks touch no data but note their names in
// calls, so a test can compare the exact order in which the base class runs them. The two accept
// flags are what the save and delete hooks return.
class ProbeForm : public RecordForm {
public:
    ProbeForm() : RecordForm(QStringLiteral("ProbeForm")) {}
    QStringList calls;
    bool acceptSave = true;
    bool acceptDelete = true;

protected:
    void applyMode(Mode mode) override { calls << QStringLiteral("mode:") + modeCaption(mode); }
    void prepareNewEntry() override { calls << QStringLiteral("clear"); }
    void beginEdit() override { calls << QStringLiteral("beginEdit"); }
    // continuing is true when F2 saves in order to start another record, noted as "save+", and
    // false when F12 saves and returns to browsing.
    bool writeEntry(bool continuing) override
    {
        calls << (continuing ? QStringLiteral("save+") : QStringLiteral("save"));
        return acceptSave;
    }
    void displayRecord() override { calls << QStringLiteral("show"); }
    bool deleteRecord() override
    {
        calls << QStringLiteral("delete");
        return acceptDelete;
    }
    void moveRecord(int delta) override { calls << QStringLiteral("move:%1").arg(delta); }
    void searchRecord() override { calls << QStringLiteral("search"); }
    void listRecords() override { calls << QStringLiteral("list"); }
    void editMemo() override { calls << QStringLiteral("memo"); }
    void closeEvent(QCloseEvent *event) override
    {
        // The base runs first, so hooks it calls while closing are noted ahead of "closed".
        RecordForm::closeEvent(event);
        calls << QStringLiteral("closed");
    }
};

class RecordFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session outlives a single test, so the state an earlier one left behind is reset
        // before the form is shown. A leftover hold would keep cidPopupEnabled false throughout.
        session().setLoginsOff();
        session().clearCidPopupHolds();
        form.show();
    }
    // Drops the user that a test may have set, so that its rights do not reach the next test.
    void TearDown() override { session().setLoginsOff(); }
    void key(Qt::Key k) { QTest::keyClick(&form, k); }
    QString caption() const { return form.modeLabel()->text(); }

    test::TestFolders folders;
    test::ScriptedPrompts prompts;
    ProbeForm form;
};

} // namespace

TEST_F(RecordFormTest, KeysDriveModesAndThePopupHold)
{
    EXPECT_EQ(caption(), QStringLiteral("자료조회"));
    EXPECT_EQ(form.modeLabel()->objectName(), QStringLiteral("LabelMain"));

    key(Qt::Key_F2);
    EXPECT_EQ(caption(), QStringLiteral("자료입력"));
    EXPECT_FALSE(session().cidPopupEnabled());
    // The mode changes before the fields are cleared.
    EXPECT_EQ(form.calls, (QStringList{"mode:자료입력", "clear"}));

    // F2 while adding saves and starts the next record.
    form.calls.clear();
    key(Qt::Key_F2);
    EXPECT_EQ(form.calls, (QStringList{"save+", "mode:자료입력", "clear"}));

    // A declined save keeps the form adding.
    form.calls.clear();
    form.acceptSave = false;
    key(Qt::Key_F12);
    EXPECT_EQ(caption(), QStringLiteral("자료입력"));
    // The hold stays as well, because the form has not left adding.
    EXPECT_FALSE(session().cidPopupEnabled());

    form.acceptSave = true;
    form.calls.clear();
    key(Qt::Key_F12);
    // After a save the mode changes first and the record is shown second; a cancel with Esc,
    // further down, does it the other way round.
    EXPECT_EQ(form.calls, (QStringList{"save", "mode:자료조회", "show"}));
    EXPECT_TRUE(session().cidPopupEnabled());

    // Browse keys.
    form.calls.clear();
    for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8})
        key(k);
    EXPECT_EQ(form.calls, (QStringList{"move:-1", "move:1", "search", "list", "memo"}));

    // Edit, then Esc cancels back to browsing with the record shown again.
    form.calls.clear();
    key(Qt::Key_F3);
    EXPECT_EQ(caption(), QStringLiteral("자료수정"));
    EXPECT_FALSE(session().cidPopupEnabled());
    key(Qt::Key_Escape);
    // Esc shows the record again before the mode returns to browsing, and neither save hook is
    // called.
    EXPECT_EQ(form.calls, (QStringList{"mode:자료수정", "beginEdit", "show", "mode:자료조회"}));
    EXPECT_TRUE(session().cidPopupEnabled());
    EXPECT_TRUE(form.isVisible());

    // Browse keys do nothing while editing; Esc leaves editing, the next
    // Esc closes the window as its close does.
    key(Qt::Key_F3);
    form.calls.clear();
    key(Qt::Key_PageDown);
    // F4 is the delete key; while editing it must not reach the delete hook.
    key(Qt::Key_F4);
    EXPECT_TRUE(form.calls.isEmpty());
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // The first Esc accounts for "show" and the mode change, the second only for "closed".
    EXPECT_EQ(form.calls, (QStringList{"show", "mode:자료조회", "closed"}));
}

TEST_F(RecordFormTest, EachFormHoldsThePopupUntilItLeavesEditingOrCloses)
{
    ProbeForm other;
    other.show();
    key(Qt::Key_F3);
    EXPECT_FALSE(session().cidPopupEnabled());
    // Another form browsing (or entering browse again) does not release
    // this form's hold.
    QTest::keyClick(&other, Qt::Key_F2);
    // Ends the hold that the other form took with F2; the form under test is still editing and
    // keeps its own.
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_EQ(other.modeLabel()->text(), QStringLiteral("자료조회"));
    EXPECT_FALSE(session().cidPopupEnabled());
    // Both holding, one closed while adding: still held by the other.
    QTest::keyClick(&other, Qt::Key_F2);
    // Closing in the middle of adding also returns the form to browsing and gives up its hold,
    // without Esc being pressed first.
    other.close();
    EXPECT_EQ(other.modeLabel()->text(), QStringLiteral("자료조회"));
    EXPECT_FALSE(session().cidPopupEnabled());
    // The last holder closed while editing: the pop-up is back.
    form.close();
    EXPECT_EQ(caption(), QStringLiteral("자료조회"));
    EXPECT_TRUE(session().cidPopupEnabled());
}

TEST_F(RecordFormTest, MissingRightsRefuseTheCommand)
{
    // This user holds only the code REP, which is enough for F3 below but not for F2 or F4.
    session().setUser(QStringLiteral("kim"), {QStringLiteral("REP")}, false);
    key(Qt::Key_F2);
    key(Qt::Key_F4);
    EXPECT_EQ(caption(), QStringLiteral("자료조회"));
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("자료 입력(접수) 권한이 없습니다. 관리자에게 확인요망"),
                                               QStringLiteral("자료 삭제(취소) 권한이 없습니다. 관리자에게 확인요망")}));
    // The refusal comes before the hook, so a derived form's deleteRecord is not reached without
    // the right.
    EXPECT_FALSE(form.calls.contains(QStringLiteral("delete")));
    key(Qt::Key_F3);
    EXPECT_EQ(caption(), QStringLiteral("자료수정"));

    // An installed checker replaces the session's.
    RecordForm::setRightChecker([](const QString &code) { return code != QLatin1String("REP"); });
    // Leaves the editing begun above, so that the next F3 asks the new checker from browsing.
    key(Qt::Key_Escape);
    key(Qt::Key_F3);
    EXPECT_EQ(caption(), QStringLiteral("자료조회"));
    // The checker belongs to the class and not to one form, so it would go on deciding in later
    // tests if it stayed installed.
    RecordForm::setRightChecker({});
}

TEST_F(RecordFormTest, MarkAndDeleteWritesTheMarkerAndTheDeleteMarkTogether)
{
    const QString path = folders.dataFolder() + QStringLiteral("T.DBF");
    gwdb::Table::create(path, {{QStringLiteral("CODE"), 'C', 10, 0}, {QStringLiteral("NAME"), 'C', 10, 0}});
    gwdb::Table t;
    t.open(path);
    for (const char *name : {"one", "two"}) {
        const quint32 r = t.appendBlank();
        // Nine blanks and one letter fill the ten bytes of CODE, so the first record holds "o"
        // right-aligned.
        t.setText(0, QByteArray("         ") + name[0]);
        t.setText(1, name);
        // The appended record is locked for writing and has to be released; otherwise the lock
        // check below would prove nothing about the delete.
        t.unlock(r);
    }
    // Record 1 is the one named "one", and field 0 is CODE, which receives the marker.
    RecordForm::MarkAndDeleteRecord(t, 1, 0);
    EXPECT_FALSE(t.isRecordLocked(1));

    // Closed first, so that the separate reader checks what has reached the file.
    t.close();

    const QJsonObject o = testsupport::readDbf(path);
    ASSERT_TRUE(o.value(QStringLiteral("ok")).toBool());
    const QJsonArray deleted = o.value(QStringLiteral("deleted")).toArray();
    ASSERT_EQ(deleted.size(), 1);
    // In CP949 the marker takes 1 + 8 + 1 = 10 bytes, exactly the width of CODE.
    EXPECT_EQ(deleted.at(0).toObject().value(QStringLiteral("CODE")).toString(), QStringLiteral("<삭제자료>"));
    // The record "two" is left and not marked as deleted.
    EXPECT_EQ(o.value(QStringLiteral("records")).toArray().size(), 1);
}
