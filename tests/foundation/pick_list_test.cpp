/*
 * Drives the pick list window through its buttons, keys and search box, then compares the DBF file
 * on disk with the expected columns. A list is one column (VRK03) or a pair of columns (QNB0211
 * and QNB0212) of a shared table, so entry N is simply record N, and inserting or deleting shifts
 * the values of that list through the records. Dialog tests queue a function with answerDialog
 * before calling Execute, which runs it in place of a user. The race tests start this program
 * again as a second workstation on the same folder and check that a pending change still finds its
 * entry.
 */
#include "core/cp949.h"
#include "data/guarded_edit_texts.h"
#include "data/tables_support.h"
#include "engine/engine_settings.h"
#include "foundation/pick_list.h"
#include "foundation/txedit.h"
#include "tests/support/dbfread.h"
#include "tests/support/minimise.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/second_process.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using gw::test::ScriptedPrompts;
using gw::test::SecondProcess;
using gw::test::TestFolders;

namespace {

struct PickListTest : ::testing::Test {
    TestFolders folders;
    ScriptedPrompts prompts;

    QString path() const { return folders.dataFolder() + "QNWITH.DBF"; }

    void SetUp() override
    {
        folders.useDataFolder();
        DataTable none;
        ASSERT_TRUE(CreatePickListStructure(none, path()));
        gwdb::Table t;
        t.open(path(), gwdb::OpenMode::Exclusive);
        // The lists share the five records: VRK03 is full, the text and code pair has two entries
        // (식대 with 100, 교통비 with 200) and then blanks. QNM04 holds the same word throughout, so
        // that a shift of VRK03 spilling into another list's column would show.
        const char *models[] = {"모델A", "모델B", "모델C", "모델D", "모델E"};
        const char *texts[] = {"식대", "교통비", "", "", ""};
        const char *codes[] = {"100", "200", "", "", ""};
        for (int i = 0; i < 5; ++i) {
            t.appendBlank();
            t.setText(t.fieldIndex(u"VRK03"), cp949::encode(QString::fromUtf8(models[i])));
            t.setText(t.fieldIndex(u"QNB0211"), cp949::encode(QString::fromUtf8(texts[i])));
            t.setText(t.fieldIndex(u"QNB0212"), codes[i]);
            t.setText(t.fieldIndex(u"QNM04"), "other");
            t.unlock();
        }
    }

    // The column as another reader sees it.
    QStringList column(const char *field)
    {
        // Reads the file with the test's own DBF reader instead of the engine under test. The
        // values come in record order and blanks are kept, so position i in the result is entry i
        // + 1.
        QStringList out;
        const QJsonObject o = testsupport::readDbf(path());
        for (const QJsonValue &v : o.value("records").toArray())
            out << v.toObject().value(field).toString();
        return out;
    }
};

template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

} // namespace

TEST_F(PickListTest, PickSearchAndJump)
{
    // The function is only queued here; it runs when Execute brings up its dialog, so it has to be
    // queued first. Its return value stands for the dialog's result.
    prompts.answerDialog([](QDialog *d) {
        d->show();
        EXPECT_EQ(d->windowTitle(), "모델");
        auto *grid = child<QTableWidget>(d, "DBGrid1");
        EXPECT_EQ(grid->rowCount(), 5);
        EXPECT_EQ(grid->item(0, 0)->text(), "01");
        EXPECT_TRUE(grid->isColumnHidden(2));
        auto *search = child<TxEdit>(d, "xEditSearch");
        EXPECT_EQ(search->text(), " ");
        // A slash with a number jumps to that entry, so /4 shows 모델D. A slash alone names no entry
        // and leaves the current one. Other text is looked for inside the entries, so 델B finds 모델B
        // although it does not begin with it.
        search->SetText("/4");
        EXPECT_EQ(child<TxEdit>(d, "MaskEdtData1")->Text(), "모델D");
        search->SetText("/");
        EXPECT_EQ(child<TxEdit>(d, "MaskEdtData1")->Text(), "모델D");
        search->SetText("델B");
        EXPECT_EQ(child<TxEdit>(d, "MaskEdtData1")->Text(), "모델B");
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(child<TxEdit>(d, "MaskEdtData1")->Text(), "모델C");
        QTest::keyClick(d, Qt::Key_Return);
        return d->result();
    });
    TxTable picker;
    EXPECT_TRUE(picker.Execute("VRK03"));
    EXPECT_EQ(picker.Value1, "모델C");
}

TEST_F(PickListTest, InsertChangeAndDeleteArePersisted)
{
    prompts.answerDialog([](QDialog *d) {
        d->show();
        auto *grid = child<QTableWidget>(d, "DBGrid1");
        // The list runs through these states: the insert at entry 3 gives 모델A, 모델B, blank, 모델C,
        // 모델D, 모델E, and the blank is saved as 새모델. Entry 1 then becomes 첫모델, the change of entry 2
        // is dropped, and the delete of entry 2 takes out 모델B.
        grid->setCurrentCell(2, 1); // entry 3
        child<QPushButton>(d, "ButtonAdd")->click();
        // One button inserts a blank and, while an entry is being edited, saves it; its caption
        // tells which. OK and delete stay disabled until the edit is saved or cancelled.
        EXPECT_EQ(child<QPushButton>(d, "ButtonAdd")->text(), "내용저장[F2]");
        EXPECT_FALSE(child<QPushButton>(d, "BitBtnOK")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "ButtonDel")->isEnabled());
        EXPECT_EQ(grid->rowCount(), 6);
        auto *box = child<TxEdit>(d, "MaskEdtData1");
        EXPECT_EQ(box->Text(), "");
        box->SetText("새모델");
        QTest::keyClick(d, Qt::Key_F2); // save
        EXPECT_EQ(child<QPushButton>(d, "ButtonAdd")->text(), "빈칸추가[F2]");
        // Change entry 1, then cancel a change of entry 2.
        grid->setCurrentCell(0, 1);
        child<QPushButton>(d, "ButtonRep")->click();
        box->SetText("첫모델");
        child<QPushButton>(d, "ButtonAdd")->click();
        grid->setCurrentCell(1, 1);
        child<QPushButton>(d, "ButtonRep")->click();
        box->SetText("버림");
        // A second click on the change button cancels the change, so 버림 must not turn up in the
        // file.
        child<QPushButton>(d, "ButtonRep")->click();
        // Delete entry 2.
        grid->setCurrentCell(1, 1);
        QTest::keyClick(d, Qt::Key_F4);
        // The selection stays on the same row, which now shows the entry that moved up.
        EXPECT_EQ(grid->currentRow(), 1);
        child<QPushButton>(d, "BitBtnCancel")->click();
        return d->result();
    });
    TxTable picker;
    // Cancel makes Execute return false but takes nothing back: each insert, change and delete was
    // stored when it was made.
    EXPECT_FALSE(picker.Execute("VRK03"));
    // The insert added a sixth record. The delete moved the later values up by one and blanked the
    // last, so the record count stays at six.
    EXPECT_EQ(column("VRK03"), QStringList({"첫모델", "새모델", "모델C", "모델D", "모델E", ""}));
    EXPECT_EQ(column("QNM04"), QStringList({"other", "other", "other", "other", "other", ""})); // other lists stay
}

TEST_F(PickListTest, TwoColumnListMovesTogetherAndReturnsBoth)
{
    prompts.answerDialog([](QDialog *d) {
        d->show();
        EXPECT_EQ(d->windowTitle(), "금전적요");
        auto *grid = child<QTableWidget>(d, "DBGrid1");
        EXPECT_FALSE(grid->isColumnHidden(2));
        // After this insert the list is blank, 식대, 교통비. Cancelling the edit that follows leaves
        // the blank in place, so 교통비 is then found in row 2.
        grid->setCurrentCell(0, 1);
        child<QPushButton>(d, "ButtonAdd")->click(); // blank at entry 1
        child<QPushButton>(d, "ButtonRep")->click(); // cancel editing, nothing typed
        grid->setCurrentCell(2, 1);                  // 교통비 / 200
        child<TxEdit>(d, "MaskEdtData1")->SetText("unsaved");
        QTest::keyClick(d, Qt::Key_Return);
        return d->result();
    });
    TxTable picker;
    EXPECT_TRUE(picker.Execute("QNB021"));
    EXPECT_EQ(picker.Value1, "교통비"); // the record's values, not the edited box
    EXPECT_EQ(picker.Value2, "200");
    // Both columns have shifted by one, so each text still stands beside its own code.
    EXPECT_EQ(column("QNB0211"), QStringList({"", "식대", "교통비", "", "", ""}));
    EXPECT_EQ(column("QNB0212"), QStringList({"", "100", "200", "", "", ""}));
}

TEST_F(PickListTest, ShiftsOfTwoHoldersDoNotInterleave)
{
    // Two separate openings of the same table in one process play the two holders, each with its
    // own list form.
    DataTable a, b;
    OpenPickList(a);
    OpenPickList(b);
    TFormTable formA(a, "VRK03");
    // The timeout is shortened so that the blocked shift gives up after 200 ms. It is a setting of
    // the whole engine, not of one table, so it is raised again before the shifts that should
    // succeed.
    TFormTable formB(b, "VRK03");
    // B holds the table's write lock: A's shift waits, then fails cleanly.
    gwdb::EngineSettings::setLockTimeoutMs(200);
    b.table().lockTable();
    EXPECT_ANY_THROW(formA.insertBlankAt(2));
    b.table().unlockTable();
    gwdb::EngineSettings::setLockTimeoutMs(60000);
    // The refused insert has moved nothing, not even part of the list.
    EXPECT_EQ(column("VRK03"), QStringList({"모델A", "모델B", "모델C", "모델D", "모델E"}));
    formA.insertBlankAt(2);
    // Entries count from 1. The insert made 모델A, blank, 모델B, 모델C, 모델D, 모델E, and the delete takes
    // out 모델A. formB was opened on five records, yet its delete has to move the sixth as well, or
    // 모델E would not end up in place five.
    formB.deleteAt(1);
    EXPECT_EQ(column("VRK03"), QStringList({"", "모델B", "모델C", "모델D", "모델E", ""}));
}

TEST_F(PickListTest, DownTypedInTheSearchBoxMovesToTheNextEntry)
{
    prompts.answerDialog([](QDialog *d) {
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        auto *search = child<TxEdit>(d, "xEditSearch");
        EXPECT_EQ(QApplication::focusWidget(), search);   // focused on show
        QTest::keyClicks(search, "/2");
        EXPECT_EQ(child<TxEdit>(d, "MaskEdtData1")->Text(), "모델B");
        // The key goes to whatever has the focus, here still the search box, and not straight to
        // the grid; the dialog itself has to turn it into a move of the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(child<TxEdit>(d, "MaskEdtData1")->Text(), "모델C");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return d->result();
    });
    TxTable picker;
    EXPECT_TRUE(picker.Execute("VRK03"));
    EXPECT_EQ(picker.Value1, "모델C");
}

TEST_F(PickListTest, ARestoreFromMinimisedKeepsTheSearchAndTheEntry)
{
    prompts.answerDialog([](QDialog *d) {
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        QTest::keyClicks(QApplication::focusWidget(), "/4");
        EXPECT_EQ(child<TxEdit>(d, "MaskEdtData1")->Text(), "모델D");
        // Coming back from minimised must not repeat the set-up of a newly shown dialog, which
        // puts a blank into the search box and would lose both /4 and the entry found with it.
        test::MinimiseAndRestore(d);
        EXPECT_EQ(child<TxEdit>(d, "xEditSearch")->text(), "/4");
        EXPECT_EQ(child<TxEdit>(d, "MaskEdtData1")->Text(), "모델D");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return d->result();
    });
    TxTable picker;
    EXPECT_TRUE(picker.Execute("VRK03"));
    EXPECT_EQ(picker.Value1, "모델D");
}

// --- another workstation shifts the list while an entry is being changed ------

namespace {

// One case of a race: what the second workstation does while entry 3 is being changed here, how
// this side answers, and what must be in the file at the end. The anonymous namespace keeps it
// apart from the type of the same name in the postcode tests.
struct EntryRace {
    const char *name;
    const char *other;        // the other workstation's part (see the child)
    bool answerYes;           // to the question, when one is asked
    QStringList column;       // VRK03 afterwards
    bool gone;                // told the entry was deleted
    bool asked;               // asked over the entry changed on both sides
};

// Here 모델C at entry 3 is always being changed to 모델X. An insert at 2 pushes it to entry 4 and a
// delete of 1 pulls it to entry 2, and 모델X has to follow it there. When the other side saved 모델Y
// into the same entry, Yes keeps 모델Y, while No followed by a second save stores 모델X.
const EntryRace kEntryRaces[] = {
    {"AnInsertAboveMovesTheEntryDown", "insert,2,끼움", false,
     {"모델A", "끼움", "모델B", "모델X", "모델D", "모델E"}, false, false},
    {"ADeleteAboveMovesTheEntryUp", "delete,1", false, {"모델B", "모델X", "모델D", "모델E", ""}, false, false},
    {"TheEntryDeletedIsSaidAndNothingIsWritten", "delete,3", false, {"모델A", "모델B", "모델D", "모델E", ""}, true,
     false},
    {"TheEntryChangedThereToo_YesKeepsTheirs", "change,3,모델Y", true, {"모델A", "모델B", "모델Y", "모델D", "모델E"},
     false, true},
    {"TheEntryChangedThereToo_NoThenSaveWritesThis", "change,3,모델Y", false,
     {"모델A", "모델B", "모델X", "모델D", "모델E"}, false, true},
};

// GoogleTest calls this to show a parameter; without it a failure would print the struct as raw
// bytes.
void PrintTo(const EntryRace &c, std::ostream *os) { *os << c.name; }

// Adds the parameter to the fixture, so that each case starts from a fresh five-entry table.
struct PickListRace : PickListTest, ::testing::WithParamInterface<EntryRace> {};

} // namespace

// The other workstation: its own list window on the same data folder, on
// entry N: insert a blank there and save TEXT into it (insert,N,TEXT),
// delete it (delete,N) or change it to TEXT (change,N,TEXT).
TEST(PickListChild, SecondWorkstation)
{
    // Works without the fixture, because it must use the folder the parent has prepared. In an
    // ordinary run there are no arguments and the test skips itself.
    const QStringList args = test::SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    ScriptedPrompts prompts;
    DataTable table;
    OpenPickList(table);
    TFormTable form(table, "VRK03");
    form.show();
    child<QTableWidget>(&form, "DBGrid1")->setCurrentCell(args.value(1).toInt() - 1, 1);
    const QString mode = args.value(0);
    if (mode == "delete") {
        child<QPushButton>(&form, "ButtonDel")->click();
    } else {
        // Insert and change differ only in the button that starts them; the second click on
        // ButtonAdd saves in both.
        child<QPushButton>(&form, mode == "insert" ? "ButtonAdd" : "ButtonRep")->click();
        child<TxEdit>(&form, "MaskEdtData1")->SetText(args.value(2));
        child<QPushButton>(&form, "ButtonAdd")->click();
    }
    EXPECT_FALSE(form.isEditing());
    // A question without an answer here would mean that this side met a conflict, although it is
    // meant to save before the parent does.
    EXPECT_EQ(prompts.unanswered(), QStringList());
    test::TellParent("done");
}

// Entry 3 is being changed to 모델X here while the other workstation
// shifts the list or changes the entry: the save lands on entry 3 where it
// stands now, or says it is gone, and the other's entries stay.
TEST_P(PickListRace, TheSaveFindsItsEntryWhereItStandsNow)
{
    const EntryRace &c = GetParam();
    DataTable table;
    OpenPickList(table);
    TFormTable form(table, "VRK03");
    form.show();
    child<QTableWidget>(&form, "DBGrid1")->setCurrentCell(2, 1);
    child<QPushButton>(&form, "ButtonRep")->click();
    child<TxEdit>(&form, "MaskEdtData1")->SetText("모델X");
    {
        // The change here is typed but not saved when the other process starts. Waiting for its
        // line and then for its end makes sure its edit is on disk before the save below, so the
        // order of the two writes is fixed.
        SecondProcess other("PickListChild.SecondWorkstation", QString::fromUtf8(c.other).split(','));
        ASSERT_TRUE(other.waitForLine("done")) << other.output().constData();
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    // An answer is queued only for the cases that expect a question, and before the click that
    // raises it.
    if (c.asked)
        c.answerYes ? prompts.answerYes() : prompts.answerNo();
    child<QPushButton>(&form, "ButtonAdd")->click();
    EXPECT_EQ(prompts.questions(), c.asked ? QStringList{guardtext::BothChangedQuestion({"모델"})} : QStringList());
    EXPECT_EQ(prompts.messages(),
              c.gone ? QStringList{guardtext::GoneMessage(GoneReason::Deleted)} : QStringList());
    // No writes nothing yet. The form stays in editing with 모델X in the box, and the next save
    // stores it.
    if (c.asked && !c.answerYes) {
        ASSERT_TRUE(form.isEditing());   // the typed entry stays; saved again
        child<QPushButton>(&form, "ButtonAdd")->click();
    }
    EXPECT_FALSE(form.isEditing());
    EXPECT_EQ(column("VRK03"), c.column);
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PickListRace, ::testing::ValuesIn(kEntryRaces),
                         [](const ::testing::TestParamInfo<EntryRace> &info) { return std::string(info.param.name); });
