// The system check refused because another workstation has the customer
// table open: the main window's own tables open again afterwards and the
// next call is written to the call log.
#include "tests/maintenance/other_workstation.h"

#include "app/form_main.h"
#include "callerid/caller_match.h"
#include "core/session.h"
#include "maintenance/system_check_dialog.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

TEST(MenuCheckRefusedChild, OtherWorkstation)
{
    if (SecondProcessArgs().isEmpty())
        GTEST_SKIP() << "runs only as the second process of a maintenance test";
    maint_test::OtherWorkstationKeepsTablesOpenAndSaves();
}

TEST(MenuCheckRefused, CallsAreLoggedAfterACheckRefusedForATableInUse)
{
    TestFolders folders;
    folders.useDataFolder();
    maint_test::PrepareFolderInUse(folders.dataFolder());
    session().edition = 1;
    session().setUser(QStringLiteral("tester"), {QStringLiteral("SYS")}, false);
    ScriptedPrompts prompts;
    SecondProcess other(QStringLiteral("MenuCheckRefusedChild.OtherWorkstation"), {QStringLiteral("1")});
    ASSERT_TRUE(other.waitForLine("ready")) << other.output().constData();

    TFormMain main(1);
    main.callerRoad().openTables();
    prompts.answerDialog([](QDialog *d) {
        qobject_cast<TFormSystem *>(d)->RunCheck(false);
        return d->result();
    });
    main.findChild<QAction *>(QStringLiteral("MenuSysTem"))->trigger();
    session().setLoginsOff();
    // The refusal alone: the window's own tables opened again without a word.
    ASSERT_EQ(prompts.messages().size(), 1) << prompts.messages().join('|').toStdString();
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("시스템점검을 중지하였습니다.")));
    EXPECT_TRUE(prompts.messages()[0].endsWith(QStringLiteral("GWM.DBF\rTIME/QN0001.DBF\r")));

    // A call as the serial port hands it over.
    main.callerRoad().callerNumber(QStringLiteral("L1"), QStringLiteral("0311234567"));
    const QJsonArray log =
        testsupport::readDbf(folders.dataFolder() + "CIDLOG.DBF", true)["records"].toArray();
    ASSERT_EQ(log.size(), 1) << prompts.messages().join('|').toStdString();
    EXPECT_EQ(log[0].toObject()["TEL"].toString(), QStringLiteral("0311234567"));
    main.callerRoad().closeTables();

    other.send("save");
    EXPECT_TRUE(other.waitForLine("saved")) << other.output().constData();
    EXPECT_TRUE(other.finish()) << other.output().constData();
}
