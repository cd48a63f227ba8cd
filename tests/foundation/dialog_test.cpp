// The dialogs' opening rule: a dialog does its opening work once per
// opening; a restore from minimised (a spontaneous show) keeps what the user
// typed, ticked or chose and where the focus stood.
#include "core/cp949.h"
#include "core/settings_files.h"
#include "data/table_framework.h"
#include "foundation/dialog.h"
#include "foundation/form_change_no.h"
#include "foundation/form_memo.h"
#include "foundation/form_pass_ok.h"
#include "foundation/form_user.h"
#include "foundation/form_xls_to_dbf.h"
#include "foundation/gwscope01.h"
#include "foundation/search_dialog.h"
#include "foundation/sort_dialog.h"
#include "tests/support/minimise.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace gw;
using gw::test::MinimiseAndRestore;

namespace {

// Counts calls to the firstShow hook, so a test can tell a new opening from a show event that
// merely brings the same opening back.
class OpeningProbe : public Dialog {
public:
    int openings = 0;

protected:
    void firstShow() override { ++openings; }
};

// Follows the counter through each way of closing. It reaches 1 on the first show and stays there
// through a restore and a second show(), then rises to 2, 3 and 4 as accept, reject and close each
// end an opening and the next show() begins another. The last restore checks that the rule still
// holds for a dialog that has been reopened.
TEST(Dialog, OpeningWorkRunsOncePerOpeningAndNeverOnARestore)
{
    OpeningProbe dialog;
    dialog.show();
    EXPECT_EQ(dialog.openings, 1);
    MinimiseAndRestore(&dialog);
    dialog.show();   // already open
    EXPECT_EQ(dialog.openings, 1);

    dialog.accept();
    dialog.show();
    EXPECT_EQ(dialog.openings, 2);
    dialog.reject();
    dialog.show();
    EXPECT_EQ(dialog.openings, 3);
    dialog.close();
    dialog.show();
    EXPECT_EQ(dialog.openings, 4);
    MinimiseAndRestore(&dialog);
    EXPECT_EQ(dialog.openings, 4);
}

// A search dialog with two items to choose from and a search() that does nothing, so a test can
// click and type in it without needing a table behind it.
class ProbeSearch : public SearchDialog {
public:
    ProbeSearch()
        : SearchDialog(QStringLiteral("FormProbeSeek"), QStringLiteral("검색"),
                       {QStringLiteral("1.성명"), QStringLiteral("2.전화")}, {QStringLiteral("성명")})
    {
    }

protected:
    void search(int, const QString &) override {}
};

// A sort dialog with three choices. It always reports 0 as the current order, so a changed choice
// during the test can only come from the click, and applying an item has no effect.
class ProbeSort : public SortDialog {
public:
    ProbeSort()
        : SortDialog(QStringLiteral("FormProbeSort"), QStringLiteral("정렬순서"),
                     {QStringLiteral("1.성명"), QStringLiteral("2.번호"), QStringLiteral("3.일자")})
    {
    }

protected:
    void applyItem(int) override {}
    int itemOfCurrentOrder() const override { return 0; }
};

// Gives each test a one-record table on disk, with a key field and a memo field, for the dialogs
// that need a table to work on.
class DialogRestore : public ::testing::Test {
protected:
    // The order matters: the data folder is set up first, the file is created in it, and only then
    // is the table opened with an index on GWM05. The record is added after that, through the open
    // table.
    void SetUp() override
    {
        folders.useDataFolder();
        const QString path = folders.dataFolder() + "GWM.DBF";
        gwdb::Table::create(path, {{"GWM05", 'C', 10}, {"GWM88", 'M', 10}});
        table.setFolder(folders.dataFolder());
        table.setTableName("GWM.DBF");
        table.openWithIndex({{"GWM05", "GWM05", {}, false}});
        gwdb::Table &t = table.table();
        t.appendBlank();
        // The key is right-aligned in its ten-character field: nine spaces and the digit. The
        // change-of-number case below passes the same padded form as OldNumber.
        t.setText(t.fieldIndex(u"GWM05"), "         1");
        // The memo is stored as CP949 bytes, so the Korean text must be encoded here and decoded
        // again when a test reads it back.
        t.setMemo(t.fieldIndex(u"GWM88"), cp949::encode(QStringLiteral("저장된 메모")));
        t.unlock();
        // The memo form works on the cursor's current record, so the cursor has to stand on record
        // 1 before a dialog is shown.
        table.cursor().go(1);
    }

    // Members are destroyed in reverse order, so the table goes before the prompts and the folders
    // that hold its file.
    test::TestFolders folders;
    test::ScriptedPrompts prompts;
    DataTable table;
};

// Gives the named control the focus and types text into it as a user does.
std::function<void(QDialog *)> typeInto(const char *name, const QString &text)
{
    // The name is captured as a bare pointer, so it must outlive the returned function; the string
    // literals passed below do. The text is captured by copy.
    return [name, text](QDialog *d) {
        auto *w = d->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        w->setFocus();
        // In a line edit the typed text replaces what was there. A plain text edit gets no
        // selection, so there the keys add to the loaded text.
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->selectAll();
        QTest::keyClicks(w, text);
    };
}

// The text of the named control and the control that has the focus.
std::function<QString(QDialog *)> textOf(const char *name)
{
    // Puts text and focus into one string, so a single comparison catches the loss of either. A
    // control of another kind contributes an empty text.
    return [name](QDialog *d) {
        auto *w = d->findChild<QWidget *>(QLatin1String(name));
        QString text;
        if (auto *line = qobject_cast<QLineEdit *>(w))
            text = line->text();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            text = plain->toPlainText();
        // The dialog's own focusWidget() is asked, not the application's, because it still names
        // the dialog's focus child when the window is not the active one.
        QWidget *focus = d->focusWidget();
        return text + QStringLiteral(" | focus ") + (focus ? focus->objectName() : QString());
    };
}

} // namespace

// Runs the same five steps on each dialog: open, record the state, act as a user, minimise and
// restore, compare. A new dialog is covered by adding a row with its maker, its action and its
// state reader.
TEST_F(DialogRestore, DialogsKeepWhatWasTypedAcrossMinimiseAndRestore)
{
    WriteStringSetting(QStringLiteral("PASS"), QStringLiteral("USERID"), QStringLiteral("kim"));
    struct Case {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> make;
        std::function<void(QDialog *)> act;
        std::function<QString(QDialog *)> state;
    };
    const QList<Case> cases = {
        {"notes editor",
         [this] {
             auto memo = std::make_unique<TFormMemo>();
             memo->MemoTable = &table;
             memo->MemoFieldName = QStringLiteral("GWM88");
             return memo;
         },
         typeInto("Memo", QStringLiteral(" plus typed")), textOf("Memo")},
        {"period dialog", [] { return std::make_unique<TFormGWScope01>(); },
         typeInto("xEditDay", QStringLiteral("20190305")), textOf("xEditDay")},
        {"change of number",
         [this] {
             auto form = std::make_unique<TFormChangeNo>();
             form->KeyTable = &table;
             form->KeyFieldName = QStringLiteral("GWM05");
             form->OldNumber = QStringLiteral("         1");
             return form;
         },
         typeInto("xEditANo", QStringLiteral("777")), textOf("xEditANo")},
        {"login", [] { return std::make_unique<TFormPassOk>(); }, typeInto("EditID", QStringLiteral("lee")),
         textOf("EditID")},
        {"owner details", [] { return std::make_unique<TFormUser>(); },
         typeInto("xEditUser_Name", QStringLiteral("typed shop")), textOf("xEditUser_Name")},
        {"quick search", [] { return std::make_unique<ProbeSearch>(); },
         [](QDialog *d) {
             // The search case changes two things, the chosen item and the typed text, and its
             // state reader reports both, so a restore that reset only the radio button would
             // still fail.
             d->findChild<QAbstractButton *>(QStringLiteral("RadioGroupScopeItem2"))->click();
             typeInto("EditData", QStringLiteral("abc"))(d);
         },
         [](QDialog *d) {
             return textOf("EditData")(d).trimmed()
                    + (d->findChild<QAbstractButton *>(QStringLiteral("RadioGroupScopeItem2"))->isChecked()
                           ? QStringLiteral(" item 2")
                           : QString());
         }},
        {"sort order", [] { return std::make_unique<ProbeSort>(); },
         [](QDialog *d) { QTest::mouseClick(d->findChild<QAbstractButton *>(QStringLiteral("RadioGroupSort2")), Qt::LeftButton); },
         [](QDialog *d) {
             // The cast holds because this row's maker builds a ProbeSort, which derives from
             // SortDialog.
             return QString::number(static_cast<SortDialog *>(d)->checkedItem());
         }},
        {"import", [] { return std::make_unique<TFormXLStoDBF>(); }, typeInto("xEditDDD", QStringLiteral("031")),
         textOf("xEditDDD")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        // Without an active window the focus changes and key presses of the next steps might not
        // reach the controls.
        QApplication::setActiveWindow(dialog.get());
        const QString opened = c.state(dialog.get());
        c.act(dialog.get());
        const QString typed = c.state(dialog.get());
        // Guards the comparison below: had the action changed nothing, the state after the restore
        // would match even if the dialog had reloaded its opening values.
        ASSERT_NE(typed, opened);
        MinimiseAndRestore(dialog.get());
        EXPECT_EQ(c.state(dialog.get()), typed);
        dialog->reject();
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
}

// Checks the stored result and not just the display: the text typed before the restore has to
// reach the table when F12 accepts the form.
TEST_F(DialogRestore, NotesTypedBeforeARestoreAreTheNotesSaved)
{
    TFormMemo memo;
    memo.MemoTable = &table;
    memo.MemoFieldName = QStringLiteral("GWM88");
    memo.show();
    QApplication::setActiveWindow(&memo);
    auto *edit = memo.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    ASSERT_EQ(edit->toPlainText(), QStringLiteral("저장된 메모"));
    QTest::keyClicks(edit, QStringLiteral(" and more"));
    MinimiseAndRestore(&memo);
    QTest::keyClick(edit, Qt::Key_F12);
    EXPECT_EQ(memo.result(), QDialog::Accepted);
    EXPECT_EQ(cp949::decode(table.cursor().memo("GWM88")), QStringLiteral("저장된 메모 and more"));

    // The next opening loads what is stored now.
    table.table().editRecord(1, [&] { table.table().setMemo(table.table().fieldIndex(u"GWM88"), "other"); });
    table.cursor().refresh();
    memo.show();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("other"));
}
