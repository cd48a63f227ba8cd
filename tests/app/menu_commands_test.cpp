// The main window's menu: every wired command opens its window and closes
// it again, with and without the right it needs; commands of modules not in
// this build say so; the maintenance commands release the caller-ID ports
// for the dialog's run and reconnect each port on its own afterwards.
#include "tests/support/pseudo_terminal.h"

#include "app/about_box.h"
#include "app/form_main.h"
#include "app/main_menu.h"
#include "callerid/cid_serial_port.h"
#include "callerid/cid_window.h"
#include "callerid/form_cid_setup.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "core/user_rights.h"
#include "data/data_folder_setup.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QToolButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QDialog>
#include <QSerialPort>
#include <QTest>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// Drives the main window through its actions, toolbar buttons and keys, and checks the dialogs,
// messages and open tables that result. The fixture prepares a data folder and a logged-in user
// before a test makes its TFormMain; run() then triggers one action with rejecting handlers queued
// and returns the dialogs shown. Refusals are read from the same prompts object, which run()
// clears at its start, so a test looks at them before the next run(). The session is shared by the
// tests: those that change the edition set it back to 1, and the fixture's destructor switches
// logins off.
struct MenuFixture {
    explicit MenuFixture(bool withSys)
    {
        // The folder is set up first because the tables are created inside it, and both steps are
        // done before a test can make a window that opens them.
        folders.useDataFolder();
        CreateMissingTables(folders.dataFolder());
        session().edition = 1;
        session().clearCidPopupHolds();
        QSet<QString> rights{QStringLiteral("ADD"), QStringLiteral("REP"), QStringLiteral("DEL"),
                             QStringLiteral("PRT")};
        // SYS is the one right that varies; the other four are granted either way, so two fixtures
        // differ in nothing else.
        if (withSys)
            rights << QStringLiteral("SYS");
        session().setUser(QStringLiteral("tester"), rights, false);
    }
    // The session outlives the fixture, so without this the user "tester" would still be logged in
    // when the next test starts.
    ~MenuFixture() { session().setLoginsOff(); }

    // Runs a command with handlers that close whatever dialogs it opens;
    // returns the names of the dialogs shown.
    QStringList run(TFormMain &main, const QString &action)
    {
        // Drops what earlier commands recorded, so that the prompts describe this command alone.
        prompts.clear();
        // Four handlers allow for commands that open several dialogs in a row; a command that
        // opens fewer leaves the rest unused.
        for (int i = 0; i < 4; ++i)
            prompts.answerDialog([](QDialog *d) {
                d->reject();
                return int(QDialog::Rejected);
            });
        QAction *a = main.findChild<QAction *>(action);
        // The empty list returned here looks just like a refused command, which some callers
        // expect, so the missing action is reported as a failure of its own. The return also keeps
        // trigger() from being called on null.
        if (!a) {
            ADD_FAILURE() << "no action " << action.toStdString();
            return {};
        }
        a->trigger();
        // Messages and questions are recorded in the same list and are filtered out here, so a
        // command that is refused with only a message gives an empty result.
        QStringList dialogs;
        for (const ScriptedPrompts::Shown &s : prompts.shown())
            if (s.kind == ScriptedPrompts::Shown::Dialog)
                dialogs << s.text;
        return dialogs;
    }

    TestFolders folders;
    ScriptedPrompts prompts;
};

// Taken from the program's own function, so the tests follow its wording instead of repeating it.
const QString kRefusal = RightRefusalMessage(QStringLiteral("SYS"));

} // namespace

// Runs the table of commands once with SYS and once without. A command that needs no right has to
// open its dialog both times; one that needs SYS has to open nothing the second time and leave the
// refusal message.
TEST(MainMenu, WiredCommandsOpenTheirDialogsOnlyWithTheirRight)
{
    struct Case {
        const char *action;
        const char *dialog;  // objectName or class of the dialog it opens
        bool needsSys;
    };
    const Case cases[] = {
        {"MenuAbout", "FormLogoGW", false},
        {"MenuUser", "FormUser", true},
        {"MenuServer", "FormServer", false},
        {"MenuSysTem", "FormSystem", true},
        {"MenuDelete", "FormDBClear", true},
        {"MenuBackDiskette", "FormBackDiskette", true},
        {"MenuBackHard", "FormBackHard", true},
        {"MenuCIDSet", "FormCIDsetup", true},
    };
    for (bool withSys : {true, false}) {
        MenuFixture f(withSys);
        TFormMain main(1);
        TFormGWCIDLOG cid;
        TFormGWCIDLOG3 cid3;
        // The windows are handed over before any command runs, because further down MenuSysTem has
        // to close cid and MenuCIDLOG has to show it.
        main.setCallerIdWindows(&cid, &cid3);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.action) + (withSys ? " with SYS" : " without SYS"));
            const QStringList dialogs = f.run(main, QString::fromLatin1(c.action));
            if (withSys || !c.needsSys) {
                ASSERT_FALSE(dialogs.isEmpty()) << f.prompts.messages().join("|").toStdString();
                // A substring match on the first dialog only, so both an object name such as
                // FormSystem and a class name such as TFormSystem satisfy the entry.
                EXPECT_TRUE(dialogs.first().contains(QString::fromLatin1(c.dialog)))
                    << dialogs.join(",").toStdString();
            } else {
                EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(",").toStdString();
                EXPECT_TRUE(f.prompts.messages().contains(kRefusal))
                    << f.prompts.messages().join("|").toStdString();
            }
            EXPECT_FALSE(QApplication::activeModalWidget());
        }
        // The data-folder command (no right) ran the wrapper: without any
        // caller-ID port the main window's tables are open afterwards.
        EXPECT_TRUE(main.callerRoad().tablesOpen());

        // The caller-ID window is closed before the right check.
        cid.show();
        // In the second pass the user lacks SYS and the command is refused, yet cid has to be
        // hidden all the same; that pass is what proves the order.
        f.run(main, QStringLiteral("MenuSysTem"));
        EXPECT_FALSE(cid.isVisible());

        // The caller-ID window command shows it (no right needed).
        f.run(main, QStringLiteral("MenuCIDLOG"));
        EXPECT_TRUE(cid.isVisible());
        cid.close();
    }
}

TEST(MainMenu, AttendanceNeedsTheSystemRight)
{
    MenuFixture noSys(false);
    TFormMain plain(1);
    noSys.run(plain, QStringLiteral("MenuGWNMon"));
    // Equality, not containment: the refusal has to be the only message.
    EXPECT_EQ(noSys.prompts.messages(), QStringList{kRefusal});
}

TEST(MainMenu, CustomerListsOpenFromTheMenuAndTheToolbar)
{
    MenuFixture f(true);
    TFormMain main(1);
    EXPECT_EQ(f.run(main, QStringLiteral("MenuGWMainALL")), QStringList{QStringLiteral("FormGWMainALL")});
    EXPECT_EQ(f.run(main, QStringLiteral("MenuGWMainSMS")), QStringList{QStringLiteral("FormGWMainSMS")});
    // run() finds QAction objects only, so for the toolbar button the clearing and the handler are
    // set up by hand.
    f.prompts.clear();
    f.prompts.answerDialog([](QDialog *d) {
        d->reject();
        return int(QDialog::Rejected);
    });
    main.findChild<QToolButton *>(QStringLiteral("ToolButtonSMSAll"))->click();
    ASSERT_EQ(f.prompts.shown().size(), 1);
    EXPECT_EQ(f.prompts.shown().first().text, QStringLiteral("FormGWMainSMS"));

    // The delivery edition has its own SMS list.
    session().edition = 2;
    // The window was made for edition 1 and is still the same one, so the list is chosen from
    // session().edition at the moment the command runs. MenuGWMainALL below opens the same dialog
    // in both editions.
    EXPECT_EQ(f.run(main, QStringLiteral("MenuGWMainSMS")), QStringList{QStringLiteral("FormGWMainSMS2")});
    EXPECT_TRUE(f.prompts.messages().isEmpty());
    EXPECT_EQ(f.run(main, QStringLiteral("MenuGWMainALL")), QStringList{QStringLiteral("FormGWMainALL")});
    session().edition = 1;
}

TEST(MainMenu, EditionThreeHasTheListingMenuAndToolbarButtons)
{
    MenuFixture f(true);
    session().edition = 3;
    TFormMain main(3);
    EXPECT_TRUE(main.findChild<QAction *>("MenuGWUMain"));
    EXPECT_TRUE(main.findChild<QWidget *>("ToolButtonGWU"));
    // The session still says 3 here, so the missing item shows that the menu follows the
    // constructor's argument.
    TFormMain general(1);
    EXPECT_FALSE(general.findChild<QAction *>("MenuGWUMain"));
    session().edition = 1;
}

TEST(MainMenu, AboutBoxOpensOnlyConfiguredAddressesThroughThePrompts)
{
    MenuFixture f(true);
    TFormLogoGW2 box;
    EXPECT_EQ(box.findChild<QWidget *>("LabelVersion")->property("text").toString(), "Version 2.60");
    // Nothing set up: the commands say so and open nothing.
    box.openHomePage();
    box.remoteSupport();
    EXPECT_TRUE(f.prompts.openedUrls().isEmpty());
    EXPECT_EQ(f.prompts.messages().size(), 2);

    // The addresses are written only now, so the box above ran without them; a new box is made for
    // the configured case.
    IniFile ini(SharedUserIniPath());
    ini.writeString("SERVER", "SUPPORTURL", "http://127.0.0.1:9/home");
    ini.writeString("SERVER", "SUPPORTPHONE", "1588-0000");
    ini.writeString("SERVER", "REMOTEURL", "http://127.0.0.1:9/remote");
    TFormLogoGW configured;
    configured.openHomePage();
    // Answering no must open nothing: the count of opened addresses stays at 1, from the home
    // page, and reaches 2 only after the yes below.
    f.prompts.answerNo();
    configured.remoteSupport();
    ASSERT_EQ(f.prompts.openedUrls().size(), 1);
    EXPECT_TRUE(f.prompts.questions().last().contains("1588-0000"));
    f.prompts.answerYes();
    configured.remoteSupport();
    ASSERT_EQ(f.prompts.openedUrls().size(), 2);
    EXPECT_EQ(f.prompts.openedUrls().at(1).toString(), "http://127.0.0.1:9/remote");
    // Still the value a QDialog starts with, so neither command has accepted the box.
    EXPECT_EQ(configured.result(), QDialog::Rejected);
}

TEST(MainMenu, SystemCheckReleasesThePortsAndReconnectsEachOnItsOwn)
{
    MenuFixture f(true);
    PseudoTerminal pty1;
    // Held by pointer so that the dialog handler can destroy it in the middle of the command,
    // while pty1 lives to the end of the test.
    auto pty2 = std::make_unique<PseudoTerminal>();
    ASSERT_TRUE(pty1.isValid() && pty2->isValid());
    IniFile ini(f.folders.programLog() + "GWTYPE.INI");
    ini.writeString("SET", "CIDOK", "Y");
    ini.writeString("SET", "CIDPORT", "COM1");
    ini.writeString("SET", "CIDTYPE", "4");
    ini.writeString("SET", "CIDOK2", "Y");
    ini.writeString("SET", "CIDPORT2", "COM2");
    ini.writeString("SET", "CIDTYPE2", "4");
    // The mapping is crossed on purpose: COM1, the first port in the list, gets the device that
    // disappears. Its failure comes before the second port's turn, which shows that one failed
    // port does not stop the next from reconnecting.
    ini.writeString("PORTMAP", "COM1", pty2->slavePath()); // port 1 will vanish
    ini.writeString("PORTMAP", "COM2", pty1.slavePath());

    TFormMain main(1);
    CidSettings settings;
    LoadCidSettings(settings);
    CidLineLabel label;
    // The ports only (no notice sender): nothing leaves the test.
    const QList<CidPortOpenResult> results =
        main.ports().start(settings, false, &label, &main.callerRoad());
    ASSERT_EQ(results.size(), 2);
    ASSERT_TRUE(results[0].opened && results[1].opened);
    {
        // A second open of the same device is the probe for who holds it: it has to fail here,
        // succeed while the dialog runs, and fail again at the end.
        QSerialPort other(pty1.slavePath());
        ASSERT_FALSE(other.open(QIODevice::ReadWrite)) << "the program holds the port exclusively";
    }

    // Both facts are recorded inside the handler, because by the time trigger() returns the second
    // port and the tables are open again.
    bool freeDuringDialog = false;
    bool tablesClosedDuringDialog = false;
    f.prompts.clear();
    f.prompts.answerDialog([&](QDialog *d) {
        QSerialPort other(pty1.slavePath());
        freeDuringDialog = other.open(QIODevice::ReadWrite);
        // The probe has to let go of the device, or the program could not reconnect to it after
        // the dialog.
        other.close();
        tablesClosedDuringDialog = !main.callerRoad().tablesOpen();
        pty2.reset(); // port 1's device goes away meanwhile
        d->reject();
        return int(QDialog::Rejected);
    });
    main.findChild<QAction *>("MenuSysTem")->trigger();
    EXPECT_TRUE(freeDuringDialog);
    EXPECT_TRUE(tablesClosedDuringDialog);

    // Port 1 failed and says so; port 2 after it is connected again.
    EXPECT_FALSE(main.ports().ports().at(0)->isOpen());
    EXPECT_TRUE(main.ports().ports().at(1)->isOpen());
    EXPECT_TRUE(f.prompts.messages().contains(
        CidPortFailedMessage(main.ports().ports().at(0)->displayName())))
        << f.prompts.messages().join("|").toStdString();
    EXPECT_TRUE(main.callerRoad().tablesOpen());
    QSerialPort other(pty1.slavePath());
    EXPECT_FALSE(other.open(QIODevice::ReadWrite));
    // The ports were given the address of label, which is declared after main and so destroyed
    // before it; they are closed here while both still exist.
    main.ports().closeAll();
}

TEST(MainMenu, DeviceTestCallKeyNeedsTheSystemRight)
{
    MenuFixture f(false);
    TFormMain main(1);
    QTest::keyClick(&main, Qt::Key_F12, Qt::AltModifier);
    EXPECT_EQ(f.prompts.messages(), QStringList{kRefusal});
    // The refused key press must not leave the call tables open either.
    EXPECT_FALSE(main.callerRoad().tablesOpen());
}

TEST(MainMenu, DeviceSetupTestResultMakesATestCall)
{
    MenuFixture f(true);
    TFormMain main(1);
    f.prompts.clear();
    // The returned kResultYes alone makes the command place a test call; the handler does nothing
    // to the dialog itself.
    f.prompts.answerDialog([](QDialog *) { return int(TFormCIDsetup::kResultYes); });
    main.findChild<QAction *>("MenuCIDSet")->trigger();
    const QJsonArray log =
        testsupport::readDbf(f.folders.dataFolder() + "CIDLOG.DBF", true).value("records").toArray();
    EXPECT_EQ(log.size(), 1);
    // The tables were closed before, so they are closed again.
    EXPECT_FALSE(main.callerRoad().tablesOpen());
}
