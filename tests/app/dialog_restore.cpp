// Dialogs minimised and restored under a real window manager (openbox on
// Xvfb, started by the CTest entry) keep what the user typed: the notes
// editor and the customer scope dialog, each run modally over an owner
// window as the program runs them, typed into through the focused field,
// iconified by the window manager and mapped again; the notes saved
// afterwards are the typed ones.
#include "core/cp949.h"
#include "customers/gwmain_all_scope.h"
#include "data/table_framework.h"
#include "foundation/form_memo.h"
#include "foundation/txedit.h"
#include "tests/support/window_manager.h"
#include "tests/support/focused.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using namespace gw;

namespace {

// Minimises the window through the window manager, waits until it is
// iconified, restores it and waits until it is on the screen again with the
// keyboard.
void minimiseAndRestoreUnderTheWindowManager(QWidget *window)
{
    window->showMinimized();
    QTRY_COMPARE_WITH_TIMEOUT(test::WmState(window), QStringLiteral("Iconic"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!window->windowHandle()->isExposed(), 10000);
    window->showNormal();
    QTRY_COMPARE_WITH_TIMEOUT(test::WmState(window), QStringLiteral("Normal"), 10000);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window, 10000));
    QTest::qWait(300);   // whatever the window manager sends after the map
}

// Runs the dialog modally as the program does; `play` acts as the user once
// the dialog stands on the screen with the keyboard.
int runAsTheUser(QDialog &dialog, const std::function<void()> &play)
{
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, 10000));
        play();
        if (dialog.isVisible())
            dialog.reject();
    });
    return dialog.exec();
}

class DialogRestoreUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::WindowManagerUp()) << "no window manager came up";
        folders.useDataFolder();
        owner.setObjectName(QStringLiteral("owner"));
        owner.resize(600, 400);
        ASSERT_TRUE(test::ShowAndWaitExposed(&owner));
    }

    test::TestFolders folders;
    QWidget owner;
};

TEST_F(DialogRestoreUnderWindowManager, TheNotesEditorKeepsTypedNotesAndSavesThem)
{
    const QString path = folders.dataFolder() + QStringLiteral("GWM.DBF");
    gwdb::Table::create(path, {{"GWM05", 'C', 10}, {"GWM88", 'M', 10}});
    DataTable table;
    table.setFolder(folders.dataFolder());
    table.setTableName(QStringLiteral("GWM.DBF"));
    table.openWithIndex({{"GWM05", "GWM05", {}, false}});
    gwdb::Table &t = table.table();
    t.appendBlank();
    t.setText(t.fieldIndex(u"GWM05"), "         1");
    t.setMemo(t.fieldIndex(u"GWM88"), cp949::encode(QStringLiteral("첫 메모")));
    t.unlock();
    table.cursor().go(1);

    TFormMemo memo(&owner);
    memo.MemoTable = &table;
    memo.MemoFieldName = QStringLiteral("GWM88");
    const int result = runAsTheUser(memo, [&] {
        auto *edit = memo.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
        ASSERT_EQ(test::FocusedIn(&memo), edit);
        QTest::keyClicks(test::FocusedIn(&memo), QStringLiteral(" typed"));
        minimiseAndRestoreUnderTheWindowManager(&memo);
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("첫 메모 typed"));
        QTest::keyClicks(test::FocusedIn(&memo), QStringLiteral(" more"));
        QTest::keyClick(test::FocusedIn(&memo), Qt::Key_F12);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(cp949::decode(table.cursor().memo("GWM88")), QStringLiteral("첫 메모 typed more"));
}

TEST_F(DialogRestoreUnderWindowManager, TheScopeDialogKeepsTypedTextsAndTicks)
{
    TFormGWMainAllScope scope(&owner);
    runAsTheUser(scope, [&] {
        ASSERT_EQ(test::FocusedIn(&scope)->objectName(), QStringLiteral("xEditF05"));
        QTest::keyClicks(test::FocusedIn(&scope), QStringLiteral("12"));
        QTest::mouseClick(scope.findChild<QCheckBox *>(QStringLiteral("CheckBox05")), Qt::LeftButton);
        minimiseAndRestoreUnderTheWindowManager(&scope);
        EXPECT_EQ(scope.findChild<TxEdit *>(QStringLiteral("xEditF05"))->Text().trimmed(), QStringLiteral("12"));
        EXPECT_TRUE(scope.findChild<QCheckBox *>(QStringLiteral("CheckBox05"))->isChecked());
        EXPECT_EQ(test::FocusedIn(&scope)->objectName(), QStringLiteral("xEditF05"));
    });
}

} // namespace
