// The document dialogs' entry survives a restore from minimised: the issue
// dialog keeps the typed number, the history range keeps the typed dates and
// the field the user was typing in.
#include "documents/gwscope02.h"
#include "documents/gwscope03.h"
#include "foundation/txedit.h"
#include "tests/support/focused.h"
#include "tests/support/minimise.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

// Types into each dialog, notes what the field then shows, minimises and restores, and compares.
// Each dialog lives in its own block, so the first is destroyed before the second is created, and
// the folders outlive both.
TEST(DocumentDialogs, ARestoreFromMinimisedKeepsTheEntry)
{
    TestFolders folders;
    {
        TFormGWScope02 issue;
        issue.DocumentNo = QStringLiteral("         5");
        issue.WrittenDate = QStringLiteral("2024.05.03");
        issue.show();
        QApplication::setActiveWindow(&issue);
        QTest::keyClicks(FocusedIn(&issue), QStringLiteral("77"));
        // The text is read back from the field, so the test does not depend on how the dialog
        // combines 77 with the preset number.
        const QString typed = issue.findChild<TxEdit *>(QStringLiteral("xEditNo"))->Text();
        // Had the keys not reached the field, the preset 5 would survive the restore and the
        // comparison below would prove nothing.
        ASSERT_NE(typed.trimmed(), QStringLiteral("5"));
        MinimiseAndRestore(&issue);
        EXPECT_EQ(issue.findChild<TxEdit *>(QStringLiteral("xEditNo"))->Text(), typed);
        issue.reject();
    }
    {
        TFormGWScope03 history;
        history.show();
        QApplication::setActiveWindow(&history);
        history.findChild<QRadioButton *>(QStringLiteral("RadioMode3"))->click();
        QTest::keyClicks(FocusedIn(&history), QStringLiteral("20240101"));
        QTest::keyClick(FocusedIn(&history), Qt::Key_Return);
        ASSERT_EQ(FocusedIn(&history)->objectName(), QStringLiteral("xEditTo"));
        // Only the year is typed, so a half-entered date has to survive too.
        QTest::keyClicks(FocusedIn(&history), QStringLiteral("2024"));
        const QString to = history.findChild<TxEdit *>(QStringLiteral("xEditTo"))->Text();
        MinimiseAndRestore(&history);
        EXPECT_EQ(FocusedIn(&history)->objectName(), QStringLiteral("xEditTo"));
        EXPECT_EQ(history.findChild<TxEdit *>(QStringLiteral("xEditTo"))->Text(), to);
        EXPECT_TRUE(history.findChild<QRadioButton *>(QStringLiteral("RadioMode3"))->isChecked());
        history.reject();
    }
}
