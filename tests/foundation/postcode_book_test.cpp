/*
 * Drives the postcode book and its search window on a scratch table of four entries and checks
 * both the windows and the DBF file behind them. Keys start and finish the work: F2 adds, F3
 * changes, F4 deletes, F5 searches and F12 saves or accepts. Questions and messages go to
 * ScriptedPrompts, so an answer has to be queued before the key that raises the question. The race
 * tests let a second process save the same entry while it is being changed here, and check how the
 * two sets of edits are merged.
 */
#include "core/cp949.h"
#include "core/session.h"
#include "core/settings_files.h"
#include "data/guarded_edit_texts.h"
#include "data/tables_support.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/postcode_book.h"
#include "foundation/txedit.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/second_process.h"
#include "tests/support/test_folders.h"

#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using gw::test::ScriptedPrompts;
using gw::test::TestFolders;

namespace {

struct PostCodeBookTest : ::testing::Test {
    TestFolders folders;
    ScriptedPrompts prompts;

    QString path() const { return folders.dataFolder() + "POSTCODE.DBF"; }

    void SetUp() override
    {
        folders.useDataFolder();
        // The session outlives a single test, and one test below gives it a user with limited
        // rights, so logins are switched off both before and after each test.
        session().setLoginsOff();
        DataTable none;
        ASSERT_TRUE(CreatePostCodeStructure(none, path()));
        gwdb::Table t;
        t.open(path(), gwdb::OpenMode::Exclusive);
        // The codes are stored in three forms: with a hyphen, with five digits and with six.
        // Record order differs from code order, which is 03154, 100-011, 110-061, 135080, so a
        // test can tell which one a grid follows. Only the whole address in ETC is filled; the
        // separate address parts stay blank.
        const char *rows[][2] = {{"110-061", "서울 종로구 세종로"},
                                 {"03154", "서울 종로구 세종대로 175"},
                                 {"135080", "서울 강남구 역삼동"},
                                 {"100-011", "서울 중구 충무로1가"}};
        for (const auto &r : rows) {
            t.appendBlank();
            t.setText(t.fieldIndex(u"ZIPCODE"), r[0]);
            t.setText(t.fieldIndex(u"ETC"), cp949::encode(QString::fromUtf8(r[1])));
            t.setText(t.fieldIndex(u"DDD"), "02");
            t.unlock();
        }
    }
    void TearDown() override { session().setLoginsOff(); }

    QJsonObject read() { return testsupport::readDbf(path()); }
    // The table's change counter: one step per record write.
    quint32 writes() const
    {
        // Opens the table afresh each time, so that the count comes from the file and not from a
        // window's own copy.
        gwdb::Table t;
        t.open(path());
        return t.changeCounter();
    }
};

template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QString cell(QTableView *grid, int row, int col)
{
    return grid->model()->index(row, col).data().toString();
}

} // namespace

TEST_F(PostCodeBookTest, BrowsesInCodeOrderAndRemembersTheSort)
{
    {
        TFormPostMain form;
        form.show();
        auto *grid = child<QTableView>(&form, "DBGrid1");
        EXPECT_EQ(grid->model()->rowCount(), 4);
        // Record 2 comes first because the book opens in code order.
        EXPECT_EQ(cell(grid, 0, 0), "03154");
        EXPECT_EQ(child<QLabel>(&form, "StaticTextRec")->text(), "1 / 4");
        EXPECT_EQ(child<QGroupBox>(&form, "GroupBoxMain")->title(), "자료조회");
        // The edit shows the field at its full width of seven, so a five-digit code is followed by
        // two blanks.
        EXPECT_EQ(child<TxEdit>(&form, "xEditZIPCODE")->Text(), "03154  ");
        auto radios = child<QGroupBox>(&form, "RadioGroupSort")->findChildren<QRadioButton *>();
        ASSERT_EQ(radios.size(), 2);
        radios[1]->click(); // address order
        // In address order 강남구 sorts ahead of 종로구 and 중구.
        EXPECT_EQ(cell(grid, 0, 1), "서울 강남구 역삼동");
        form.reject();
    }
    // Read after the window is gone: the chosen order is kept as a setting, with 1 standing for
    // the second radio button.
    EXPECT_EQ(ReadStringSetting("TFormPostMain", "SORTORD", "0"), "1");
}

TEST_F(PostCodeBookTest, AddBuildsTheAddressAndChangeRewritesIt)
{
    TFormPostMain form;
    form.show();
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_EQ(child<QGroupBox>(&form, "GroupBoxMain")->title(), "자료입력");
    EXPECT_EQ(child<TxEdit>(&form, "xEditSIDO")->Text(), " ");
    child<TxEdit>(&form, "xEditZIPCODE")->SetText("110-050");
    child<TxEdit>(&form, "xEditSIDO")->SetText("서울");
    // The blank typed after 종로구 must not double the separator when the address is put together
    // from its parts.
    child<TxEdit>(&form, "xEditGUGUN")->SetText("종로구 ");
    child<TxEdit>(&form, "xEditDONG")->SetText("세종로");
    child<TxEdit>(&form, "xEditBUNJI")->SetText("81-3");
    EXPECT_TRUE(form.isEditing());
    EXPECT_TRUE(child<QPushButton>(&form, "BitBtnSaveOK")->isEnabled());
    QTest::keyClick(&form, Qt::Key_F12);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("/").toStdString();
    EXPECT_FALSE(form.isEditing());
    auto records = read().value("records").toArray();
    // The new entry is record 5, behind the four of the fixture, and the window stays on it, so F3
    // below changes this very entry.
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records[4].toObject().value("ETC").toString(), "서울 종로구 세종로 81-3");
    EXPECT_EQ(form.currentRecNo(), 5u);

    QTest::keyClick(&form, Qt::Key_F3);
    child<TxEdit>(&form, "xEditBUNJI")->SetText("82");
    child<QPushButton>(&form, "BitBtnSaveOK")->click();
    records = read().value("records").toArray();
    ASSERT_EQ(records.size(), 5);
    // Only BUNJI was typed again, yet the whole address was rebuilt from all the parts.
    EXPECT_EQ(records[4].toObject().value("ETC").toString(), "서울 종로구 세종로 82");
}

TEST_F(PostCodeBookTest, AFailedAddLeavesNoBlankEntry)
{
    // A book from an older installation without the area-code column: the
    // save fails on that field, after the other fields were set.
    QFile::remove(path());
    // The index file goes with the table, since it belongs to the records just removed.
    QFile::remove(folders.dataFolder() + "POSTCODE.NSX");
    gwdb::Table::create(path(), {{"ZIPCODE", 'C', 7}, {"SIDO", 'C', 4}, {"GUGUN", 'C', 13},
                                 {"DONG", 'C', 51}, {"BUNJI", 'C', 26}, {"ETC", 'C', 70}});
    {
        gwdb::Table t;
        t.open(path(), gwdb::OpenMode::Exclusive);
        t.appendBlank();
        t.setText(t.fieldIndex(u"ZIPCODE"), "110-061");
        t.unlock();
    }
    TFormPostMain form;
    form.show();
    // Without this, the message from showing the entry would be counted together with the one from
    // the save.
    prompts.clear(); // showing the entry already misses the column
    QTest::keyClick(&form, Qt::Key_F2);
    child<TxEdit>(&form, "xEditZIPCODE")->SetText("110-050");
    child<TxEdit>(&form, "xEditSIDO")->SetText("서울");
    QTest::keyClick(&form, Qt::Key_F12);
    EXPECT_EQ(prompts.messages(), QStringList{"필드를 찾을 수 없습니다: DDD"});
    // The count kept in the file and the records actually read must both be one, so the entry
    // begun by the save has been taken back completely.
    EXPECT_EQ(read().value("numrecords").toInt(), 1);
    EXPECT_EQ(read().value("records").toArray().size(), 1);
}

TEST_F(PostCodeBookTest, DeleteMarksTheEntryAfterAskingAndNeedsTheRight)
{
    TFormPostMain form;
    form.show();
    auto *grid = child<QTableView>(&form, "DBGrid1");
    // This user holds the right ADD but none to delete, so F4 ends in a message and never gets as
    // far as the question.
    session().setUser("김", {"ADD"}, false);
    QTest::keyClick(&form, Qt::Key_F4);
    EXPECT_EQ(prompts.messages(), QStringList{"자료 삭제(취소) 권한이 없습니다. 관리자에게 확인요망"});
    session().setLoginsOff();

    // Row 1 in code order is 100-011, which is record 4 in the file.
    grid->setCurrentIndex(grid->model()->index(1, 0)); // 100-011
    prompts.answerNo();
    QTest::keyClick(&form, Qt::Key_F4);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    // Taken after the refused delete and right before the confirmed one, so that the difference
    // counts that delete alone.
    const quint32 before = writes();
    prompts.answerYes();
    QTest::keyClick(&form, Qt::Key_F4);
    EXPECT_EQ(writes(), before + 1);   // the marker and the delete mark in one write
    ASSERT_EQ(prompts.questions().size(), 2);
    // The list of questions includes the one answered No, so the confirmed delete is the second.
    EXPECT_EQ(prompts.questions()[1], "우편번호 : 100-011\r주      소 : 서울 중구 충무로1가\r\r현재 자료를 정말로 삭제하겠습니까 ?");
    EXPECT_EQ(grid->model()->rowCount(), 3);
    const QJsonObject o = read();
    // The record is gone from the grid but still in the file, marked as deleted and with its
    // address replaced by the marker text.
    ASSERT_EQ(o.value("deleted").toArray().size(), 1);
    EXPECT_EQ(o.value("deleted").toArray()[0].toObject().value("ETC").toString(), "<삭제자료>");
}

TEST_F(PostCodeBookTest, SearchFindsCodesInEveryStoredFormAndWordsByAddress)
{
    // The search window works on the caller's table and does not open its own, so scope is
    // declared first and outlives it.
    DataTable scope;
    OpenPostCodeBook(scope);
    TFormPostSeek seek(scope);
    seek.show();
    auto *grid = child<QTableView>(&seek, "DBGrid1");
    struct Case { const char *typed; const char *code; };
    // A hyphen counts neither in what is typed nor in what is stored: 110061 finds 110-061, and
    // 135-080 finds 135080. The beginning of a code is enough, and the first match in code order
    // wins, so 1 stops at 100-011 although 110-061 is the earlier record.
    const Case cases[] = {{"110-061", "110-061"}, {"110061", "110-061"}, {"135-080", "135080"},
                          {"03154", "03154"}, {"031-54", "03154"}, {"1", "100-011"}};
    for (const Case &c : cases) {
        seek.runSearch(QString::fromUtf8(c.typed));
        EXPECT_EQ(cell(grid, grid->currentIndex().row(), 0).trimmed(), c.code) << c.typed;
    }
    seek.runSearch("종로구");
    // Words filter the grid instead of moving within it; two addresses contain 종로구. In code order
    // 03154 would come first, so the rows below show that a filtered list follows the records.
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(grid, 0, 0), "110-061"); // record order
    EXPECT_EQ(cell(grid, 1, 0), "03154");
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClick(&seek, Qt::Key_F12);
    EXPECT_EQ(seek.result(), QDialog::Accepted);
    EXPECT_EQ(seek.ChosenRecNo, 2u);
    // The filter was set on the shared table, so closing has to lift it, or the caller would go on
    // seeing two entries.
    EXPECT_EQ(grid->model()->rowCount(), 4); // the filter is gone after closing
}

TEST_F(PostCodeBookTest, SearchWindowMovesTheBook)
{
    TFormPostMain form;
    form.show();
    prompts.answerDialog([](QDialog *d) {
        // F5 opens the search window, so the dialog handed over here is known to be of this type
        // and runSearch can be called on it.
        auto *seek = static_cast<TFormPostSeek *>(d);
        seek->show();
        seek->runSearch("역삼");
        d->findChild<QPushButton *>("BitBtnOK")->click();
        return d->result();
    });
    QTest::keyClick(&form, Qt::Key_F5);
    // 역삼 occurs only in record 3, and the book moves to the record chosen in the search.
    EXPECT_EQ(form.currentRecNo(), 3u);
    EXPECT_EQ(child<TxEdit>(&form, "xEditZIPCODE")->Text().trimmed(), "135080");
}

// --- two workstations change the same entry ------------------------------------

namespace {

// Sets edits of the open entry: pairs of an edit's name and its text.
void typeInto(QWidget *form, const QStringList &pairs)
{
    // The bound i + 1 leaves out a last name that has no text with it.
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        child<TxEdit>(form, pairs.at(i).toLatin1().constData())->SetText(pairs.at(i + 1));
}

// One case of a race on entry 1: the edits of both sides, whether the save here must ask and with
// what answer, and the fields expected in the file. Both edit lists are pairs as typeInto takes
// them.
struct EntryRace {
    const char *name;
    QStringList other;    // the other workstation's edits
    QStringList mine;     // this workstation's edits
    bool asked;           // over 상세주소, changed on both sides
    bool answerYes;
    QStringList stored;   // DDD, DONG, BUNJI, ETC of entry 1 afterwards
};

// Entry 1 starts with DDD 02 and blank address parts, and each save rebuilds ETC from the parts,
// so the address of the fixture gives way to whatever was typed. Yes drops all edits made here:
// 032 is lost too and DDD stays 02. No keeps the other side's 031, which was not touched here, and
// leaves 이쪽동 to be stored by the next save.
const EntryRace kEntryRaces[] = {
    {"DifferentValuesAreBothKept", {"xEditDDD", "031"}, {"xEditBUNJI", "1번지"}, false, false,
     {"031", "", "1번지", "1번지"}},
    {"TheSameValueIsAsked_YesShowsTheirs", {"xEditDONG", "저쪽동"}, {"xEditDONG", "이쪽동", "xEditDDD", "032"}, true,
     true, {"02", "저쪽동", "", "저쪽동"}},
    {"TheSameValueIsAsked_NoThenSaveWritesThis", {"xEditDONG", "저쪽동", "xEditDDD", "031"},
     {"xEditDONG", "이쪽동"}, true, false, {"031", "이쪽동", "", "이쪽동"}},
};

// Lets GoogleTest show the case by its name in place of the raw bytes of the struct.
void PrintTo(const EntryRace &c, std::ostream *os) { *os << c.name; }

struct PostCodeBookRace : PostCodeBookTest, ::testing::WithParamInterface<EntryRace> {};

} // namespace

// The other workstation: its own book window changes entry 1 (record 1)
// with the edits given (name, text, ...) and saves.
TEST(PostCodeBookChild, SecondWorkstation)
{
    // Without arguments this is an ordinary run of the suite and there is nothing to do. With
    // them, the folder is the one the parent test has filled, which is why no fixture is used
    // here.
    const QStringList args = test::SecondProcessArgs();
    if (args.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a race test";
    // The session belongs to a process, so the parent's setting does not reach this one.
    session().setLoginsOff();
    ScriptedPrompts prompts;
    TFormPostMain form;
    form.show();
    // The book opens in code order on 03154, so the entry has to be chosen by its record number.
    form.goToRecNo(1);
    QTest::keyClick(&form, Qt::Key_F3);
    typeInto(&form, args);
    child<QPushButton>(&form, "BitBtnSaveOK")->click();
    EXPECT_FALSE(form.isEditing());
    // This side saves first and must not meet a conflict; a question left without an answer would
    // show that it did.
    EXPECT_EQ(prompts.unanswered(), QStringList());
    test::TellParent("done");
}

// Entry 1 is changed here while the other workstation changes it too.
TEST_P(PostCodeBookRace, ASaveMergesTheOtherWorkstationsChange)
{
    const EntryRace &c = GetParam();
    TFormPostMain form;
    form.show();
    form.goToRecNo(1);
    QTest::keyClick(&form, Qt::Key_F3);
    // The edits are typed before the other process starts, so this window has loaded the entry as
    // it was before the other side's save.
    typeInto(&form, c.mine);
    {
        // Waits for the line and for the end of the process, so that the other save is complete
        // before the one below is tried.
        test::SecondProcess other("PostCodeBookChild.SecondWorkstation", c.other);
        ASSERT_TRUE(other.waitForLine("done")) << other.output().constData();
        ASSERT_TRUE(other.finish()) << other.output().constData();
    }
    if (c.asked)
        c.answerYes ? prompts.answerYes() : prompts.answerNo();
    child<QPushButton>(&form, "BitBtnSaveOK")->click();
    // Only the value changed on both sides is asked about. In TheSameValueIsAsked_YesShowsTheirs
    // the DDD was changed here alone, and the question does not mention it.
    EXPECT_EQ(prompts.questions(),
              c.asked ? QStringList{guardtext::BothChangedQuestion({"상세주소"})} : QStringList());
    if (c.asked && !c.answerYes) {
        // After No the window shows the merge, this side's 이쪽동 together with the other's DDD, but
        // nothing of it is stored until the second save.
        ASSERT_TRUE(form.isEditing());   // the merged entry stays; saved again
        EXPECT_EQ(child<TxEdit>(&form, "xEditDONG")->Text(), "이쪽동");
        child<QPushButton>(&form, "BitBtnSaveOK")->click();
    }
    EXPECT_FALSE(form.isEditing());
    const QJsonObject entry = read().value("records").toArray().at(0).toObject();
    QStringList stored;
    for (const char *f : {"DDD", "DONG", "BUNJI", "ETC"})
        stored << entry.value(f).toString().trimmed();
    EXPECT_EQ(stored, c.stored);
    // The code was edited by neither side, so it shows that both saves went to record 1 and left
    // the rest of it alone.
    EXPECT_EQ(entry.value("ZIPCODE").toString(), "110-061");
}

// Names each test after its case, so the names in the table have to be unique and free of blanks
// and punctuation other than the underscore.
INSTANTIATE_TEST_SUITE_P(Cases, PostCodeBookRace, ::testing::ValuesIn(kEntryRaces),
                         [](const ::testing::TestParamInfo<EntryRace> &info) { return std::string(info.param.name); });
