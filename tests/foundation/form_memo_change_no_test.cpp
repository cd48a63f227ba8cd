/*
 * Drives the memo editor and the change-of-number dialog against a small real table, finding their
 * controls by object name. Each test adds records, places the cursor, hands the form its table and
 * field name, and only then shows it, because the forms take up the current record on opening.
 * Results are read back from the form's result and public fields, from the table cursor and from
 * the stored option. The tests also check that the caller's record order and filter survive the
 * dialog's own key lookup.
 */
#include "core/cp949.h"
#include "core/settings_files.h"
#include "data/table_framework.h"
#include "foundation/form_change_no.h"
#include "foundation/form_memo.h"
#include "foundation/txedit.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using gw::test::ScriptedPrompts;
using gw::test::TestFolders;

namespace {

// A small customer-like table: key GWM05 (C10, tagged), name, memo GWM88.
struct KeyedTableTest : ::testing::Test {
    // Declared before the table so that it is destroyed after it: the folder outlives the open
    // file.
    TestFolders folders;
    ScriptedPrompts prompts;
    DataTable table;

    void SetUp() override
    {
        const QString path = folders.dataFolder() + "GWM.DBF";
        gwdb::Table::create(path, {{"GWM05", 'C', 10}, {"GWM06", 'C', 20}, {"GWM88", 'M', 10}});
        table.setFolder(folders.dataFolder());
        table.setTableName("GWM.DBF");
        table.openWithIndex({{"GWM05", "GWM05", {}, false}});
    }
    // Appends one record with the key right-aligned to ten characters, so "100" is stored as seven
    // spaces and the digits. The record number follows the order of the calls, starting at 1. A
    // deleted record is only marked, so it keeps its number and its place in the file.
    void add(const char *key, bool deleted = false)
    {
        gwdb::Table &t = table.table();
        t.appendBlank();
        t.setText(t.fieldIndex(u"GWM05"), QByteArray(key).rightJustified(10, ' '));
        t.unlock();
        if (deleted) {
            // The append's lock has already been released, so the record is locked again before it
            // is marked.
            t.lockRecord(t.recno());
            t.markDeleted();
            t.unlock();
        }
    }
};

using FormMemoTest = KeyedTableTest;
using FormChangeNoTest = KeyedTableTest;

} // namespace

TEST_F(FormMemoTest, EditsTheCurrentRecordsMemoWithoutTrailingBlankLines)
{
    add("1");
    add("2");
    ASSERT_TRUE(table.cursor().go(2));
    TFormMemo form;
    form.MemoTable = &table;
    form.MemoFieldName = "GWM88";
    form.MemoWidth = 300;
    form.show();
    auto *memo = form.findChild<QPlainTextEdit *>("Memo");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), "");
    // The form's width follows MemoWidth: 300 for the editor plus 25 around it gives 325.
    EXPECT_EQ(form.width(), 325);
    memo->setPlainText("첫째 줄\n둘째 줄  \n\n  \n");
    QTest::keyClick(memo, Qt::Key_F12);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The two spaces after the second line and the blank lines below it are cut, and the remaining
    // line break is stored as CR LF. The editor shows it as a plain line feed again further down.
    EXPECT_EQ(cp949::decode(table.cursor().memo("GWM88")), "첫째 줄\r\n둘째 줄");
    // Record 1 is checked too, to show that the save touched only the record under the cursor.
    table.cursor().go(1);
    EXPECT_TRUE(table.cursor().memo("GWM88").isEmpty());

    // Shown again, Esc inside the editor leaves the stored text alone.
    table.cursor().go(2);
    TFormMemo again;
    again.MemoTable = &table;
    again.MemoFieldName = "GWM88";
    again.show();
    auto *memo2 = again.findChild<QPlainTextEdit *>("Memo");
    EXPECT_EQ(memo2->toPlainText(), "첫째 줄\n둘째 줄");
    memo2->setPlainText("버림");
    QTest::keyClick(memo2, Qt::Key_Escape);
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(cp949::decode(table.cursor().memo("GWM88")), "첫째 줄\r\n둘째 줄");
}

// The emoji has no CP949 code, so the text cannot be stored. OK then gives one message, does not
// accept the form, and leaves the memo empty instead of saving a damaged version.
TEST_F(FormMemoTest, UnencodableTextIsRefusedAndNothingWritten)
{
    add("1");
    table.cursor().go(1);
    TFormMemo form;
    form.MemoTable = &table;
    form.MemoFieldName = "GWM88";
    form.show();
    form.findChild<QPlainTextEdit *>("Memo")->setPlainText("웃음 😀");
    form.findChild<QPushButton *>("BitBtnOK")->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(table.cursor().memo("GWM88").isEmpty());
}

namespace {

// Enters a number, presses OK and returns the text of the result label. An accepted number closes
// the form, so callers check form.result() as well.
QString tryNumber(TFormChangeNo &form, const QString &typed)
{
    auto *edit = form.findChild<TxEdit *>("xEditANo");
    edit->SetText(typed);
    form.findChild<QPushButton *>("BitBtnOK")->click();
    return form.findChild<QLabel *>("LabelResult")->text();
}

} // namespace

// The four calls give records 1 to 4, with record 2 deleted. The cursor stands on 3, so the dialog
// must note 3 as the current record and 4 as the next. The form stays open after each refusal,
// which lets one form try several numbers in turn.
TEST_F(FormChangeNoTest, RefusesBlankAndExistingKeysAcceptsFreeOnes)
{
    add("100");
    add("123", /*deleted=*/true);
    add("200");
    add("300");
    table.cursor().go(2 + 1); // record 3, key 200
    TFormChangeNo form;
    form.KeyTable = &table;
    form.KeyFieldName = "GWM05";
    form.OldNumber = "       200";
    form.show();
    EXPECT_EQ(form.CurrentRecNo, 3u);
    EXPECT_EQ(form.NextRecNo, 4u);
    EXPECT_EQ(form.findChild<TxEdit *>("xEditBNo")->Text(), "       200");
    EXPECT_EQ(form.findChild<TxEdit *>("xEditANo")->maxLength(), 10);

    EXPECT_EQ(tryNumber(form, "   "), "변경후 고유번호가 공백이므로 작업이 불가능합니다.");
    EXPECT_EQ(tryNumber(form, "200"), "변경후 고유번호가 이미 존재하므로 작업이 불가능합니다.");
    EXPECT_EQ(tryNumber(form, "100"), "변경후 고유번호가 이미 존재하므로 작업이 불가능합니다.");
    EXPECT_FALSE(form.result() == QDialog::Accepted);
    EXPECT_EQ(table.cursor().order(), 0); // the caller's order is back
    // "20" is a prefix of an existing key but not that key.
    tryNumber(form, "20");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The accepted number comes back padded to the key's width, eight spaces and "20", ready to
    // compare with stored keys.
    EXPECT_EQ(form.NewNumber, "        20");
}

TEST_F(FormChangeNoTest, DeletedKeyIsFreeLastRecordHasItselfAsNextAndChoiceIsKept)
{
    add("100");
    add("123", /*deleted=*/true);
    table.cursor().go(1);
    // Record 2 is deleted, so the last visible record is number 1; with nothing after it, the form
    // gives 1 as the next record too.
    table.cursor().last();
    {
        TFormChangeNo form;
        form.KeyTable = &table;
        form.KeyFieldName = "GWM05";
        form.show();
        EXPECT_EQ(form.CurrentRecNo, 1u);
        EXPECT_EQ(form.NextRecNo, 1u);
        EXPECT_FALSE(form.findChild<QCheckBox *>("CheckBoxPos")->isChecked());
        form.findChild<QCheckBox *>("CheckBoxPos")->setChecked(true);
        EXPECT_EQ(tryNumber(form, "123"), "");
        EXPECT_EQ(form.NewNumber, "       123");
        EXPECT_TRUE(form.MoveToNext);
    }
    // The ticked box is stored as an option when the first form is accepted, and the second form
    // starts from it.
    EXPECT_EQ(ReadFoundOption("xChangeNo", false), 1);
    TFormChangeNo form;
    form.KeyTable = &table;
    form.KeyFieldName = "GWM05";
    form.show();
    EXPECT_TRUE(form.findChild<QCheckBox *>("CheckBoxPos")->isChecked());
    form.reject();
    EXPECT_TRUE(form.MoveToNext);
}

// The filter leaves only key 200 visible. A lookup that respected it would miss 100 and hand out a
// duplicate key, so the dialog must search past the filter and then leave it in place.
TEST_F(FormChangeNoTest, AKeyHiddenByTheCallersFilterIsStillTaken)
{
    add("100");
    add("200");
    table.cursor().setFilter(QByteArrayView("GWM05 = '       200'"));   // a filtered list
    table.cursor().first();
    TFormChangeNo form;
    form.KeyTable = &table;
    form.KeyFieldName = "GWM05";
    form.OldNumber = "       200";
    form.show();
    EXPECT_EQ(tryNumber(form, "100"), "변경후 고유번호가 이미 존재하므로 작업이 불가능합니다.");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(table.cursor().hasFilter());   // the caller's list is left as it was
    tryNumber(form, "300");
    EXPECT_EQ(form.result(), QDialog::Accepted);
}
